/*
 * Helpers that the basic-data forms share: a fixed category list, a dataset reset, a row delete,
 * navigator and title set-up, and checks on numeric entries. NumberTextOk picks a classifier by
 * column type and turns its verdict into true or a refusal. Range failures go through
 * RefuseOutOfRange, so both refusals read alike. DeleteCurrentRow checks for an empty list, then
 * asks, then deletes, so no question is asked about an empty list.
 */
#include "basic/BasicUi.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/DataControls.h"

#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

const QStringList& GoodsCategories()
{
    // Built once on the first call and returned by reference, so every caller sees the same list
    // in the same order.
    static const QStringList categories{QStringLiteral("手机"),   QStringLiteral("CDMA机"),
                                        QStringLiteral("小灵通"), QStringLiteral("电话机"),
                                        QStringLiteral("SIM卡"),  QStringLiteral("配件")};
    return categories;
}

void ClearFilterAndOpen(Dataset& dataset)
{
    // An empty filter with filtering left on lets every row through. The dataset is reopened when
    // it is already active and opened otherwise.
    dataset.setFilter(QString(), QVariant());
    dataset.setFiltered(true);
    if (dataset.active()) {
        dataset.reopen();
    } else {
        dataset.open();
    }
}

void ShowMovingButtons(DBNavigator& navigator)
{
    navigator.setVisibleButtons(
        {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
}

QLabel* TitleLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    // Half again the default size: a 9-point font becomes 13.5 points.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

bool NumberTextOk(QWidget* edit, const QString& text, const QString& label, const QString& caption,
                  FieldType column)
{
    // Q_ASSERT checks only in debug builds. In release, any other column type falls to the
    // real-number branch.
    Q_ASSERT(column == FieldType::Money || column == FieldType::Integer ||
             column == FieldType::Real);
    NumberTextKind kind = NumberTextKind::NotNumber;
    switch (column) {
    case FieldType::Money:
        kind = Money::classify(text);
        break;
    case FieldType::Integer:
        kind = ClassifyIntegerText(text);
        break;
    default: // a real column holds every finite number
        kind = ParseNumber(text) ? NumberTextKind::Number : NumberTextKind::NotNumber;
        break;
    }
    switch (kind) {
    case NumberTextKind::Number:
        return true;
    case NumberTextKind::NotNumber:
        Refuse(edit, QStringLiteral("“%1”不是有效的数值，请重新输入！").arg(label), caption,
               MsgIcon::Information);
        return false;
    case NumberTextKind::OutOfRange:
        RefuseOutOfRange(edit, label, caption);
        return false;
    }
    // Reached only for a kind value outside the three enumerators.
    return false;
}

void RefuseOutOfRange(QWidget* edit, const QString& label, const QString& caption)
{
    Refuse(edit, QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！").arg(label), caption,
           MsgIcon::Information);
}

void DeleteCurrentRow(Dataset& dataset, const QString& emptyText, const QString& question)
{
    if (dataset.isEmpty()) {
        Refuse(nullptr, emptyText, QStringLiteral("删除警告"), MsgIcon::Warning);
        return;
    }
    if (!Confirm(question, ConfirmCaption())) {
        return;
    }
    // A DataError skips the success message and shows the error instead.
    try {
        dataset.deleteRecord();
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    ShowMessage(QStringLiteral("删除成功！"));
}
