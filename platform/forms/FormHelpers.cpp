#include "forms/FormHelpers.h"

#include "forms/Controls.h"

#include "data/DataError.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

QString ConfirmCaption()
{
    return QStringLiteral("确认");
}

void FocusSelected(QWidget* control)
{
    if (!control || !control->isVisible() || !control->isEnabled()) {
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
    }
}

void Refuse(QWidget* focus, const QString& text, const QString& caption, MsgIcon icon)
{
    MessageBox(text, caption, icon, MsgButtons::Ok);
    if (!focus || !focus->isVisible() || !focus->isEnabled()) {
        return;
    }
    // A refused code is the scanner's to replace; elsewhere the operator types on where
    // the refusal stopped (a refusal while typing a figure keeps the keys typed so far).
    auto* code = qobject_cast<Edit*>(focus);
    if (code && code->takesScans()) {
        FocusSelected(code);
    } else {
        focus->setFocus(Qt::OtherFocusReason);
    }
    // Put right there, the field's Enter may take up the refused entry (EnterRule).
    NoteRefusalFocus(focus);
}

void Inform(const QString& text, const QString& caption)
{
    MessageBox(text, caption, MsgIcon::Information, MsgButtons::Ok);
}

bool Confirm(const QString& text, const QString& caption)
{
    return MessageBox(text, caption, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

void ShowDataError(const DataError& error)
{
    // What the engine refused is told in the words of a failed read or write; the
    // statement and the engine's text are in the log.
    if (const auto* engine = dynamic_cast<const EngineError*>(&error)) {
        if (engine->writing()) {
            ShowWriteFailure(error);
        } else {
            MessageBox(QStringLiteral("数据读取失败！\n") + engine->message(),
                       QStringLiteral("数据库错误"), MsgIcon::Error);
        }
        return;
    }
    MessageBox(error.message(), applicationTitle(), MsgIcon::Error, MsgButtons::Ok);
}

void ShowWriteFailure(const QString& reason)
{
    MessageBox(QStringLiteral("数据写入失败，本次操作的修改已全部撤销！\n") + reason,
               QStringLiteral("数据库错误"), MsgIcon::Error);
}

void ShowWriteFailure(const DataError& error)
{
    // The rollback is told only where a transaction had begun and was undone; a write
    // on its own, or one refused at the transaction's begin, changed nothing.
    const auto* engine = dynamic_cast<const EngineError*>(&error);
    if (engine && engine->inTransaction()) {
        ShowWriteFailure(error.message());
        return;
    }
    ShowWriteRefused(error.message());
}

void ShowWriteRefused(const QString& reason)
{
    MessageBox(QStringLiteral("数据写入失败，数据未作任何修改！\n") + reason,
               QStringLiteral("数据库错误"), MsgIcon::Error);
}
