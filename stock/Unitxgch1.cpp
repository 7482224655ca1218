/*
 * Builds and runs the code replacement dialog. Three data-bound boxes show the current stock row
 * of DM1's DSkcfx1 source, the navigator moves over those rows, and Edit1 takes the new code.
 * Confirming checks the new code and renames it across the database through RenameSerialCode. It
 * then shows the rename in every loaded dataset and puts the stock dataset back on the renamed
 * row. The box is cleared after each success, so another row can be chosen and renamed in the same
 * visit.
 */
#include "stock/Unitxgch1.h"

#include "stock/SerialRename.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "documents/StockRows.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TFxgch1* Fxgch1 = nullptr;

TFxgch1::TFxgch1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fxgch1"));
    setWindowTitle(QStringLiteral("修改串号/条码/编码"));
    setClientSize(460, 280);

    DBEdit1 = Named(new DBEdit(this), "DBEdit1");
    DBEdit2 = Named(new DBEdit(this), "DBEdit2");
    DBEdit3 = Named(new DBEdit(this), "DBEdit3");
    Edit1 = Named(new Edit(this), "Edit1");
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    // Only the four moving buttons are shown, so only these four get hints.
    const std::pair<NavButton, const char16_t*> hints[] = {{NavButton::First, u"第一条"},
                                                           {NavButton::Prior, u"上一条"},
                                                           {NavButton::Next, u"下一条"},
                                                           {NavButton::Last, u"最后一条"}};
    for (const auto& [button, hint] : hints) {
        DBNavigator1->button(button)->setToolTip(QString::fromUtf16(hint));
    }
    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    setCancelButton(BitBtn2);
    // Without the data module the boxes stay unbound, and the form is still built.
    if (DM1) {
        DBEdit1->setDataSource(DM1->DSkcfx1, QStringLiteral("gg"));
        DBEdit2->setDataSource(DM1->DSkcfx1, QStringLiteral("pp"));
        DBEdit3->setDataSource(DM1->DSkcfx1, QStringLiteral("ch"));
        DBNavigator1->setDataSource(DM1->DSkcfx1);
    }

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("型号"), this), 0, 0);
    fields->addWidget(DBEdit1, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("品牌"), this), 1, 0);
    fields->addWidget(DBEdit2, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("串号/条码/编码（修改前）"), this), 2, 0);
    fields->addWidget(DBEdit3, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("串号/条码/编码（修改后）"), this), 3, 0);
    fields->addWidget(Edit1, 3, 1);
    auto* notes = new QVBoxLayout;
    for (const char16_t* note : {u"说明——", u"修改本串号，必须保证串号的唯一性",
                                 u"修改本串号，其他信息里对应的串号也会随之修改"}) {
        notes->addWidget(new QLabel(QString::fromUtf16(note), this));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(notes);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFxgch1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFxgch1::BitBtn2Click);
}

// Each showing starts with an empty new-code box that holds focus.
void TFxgch1::FormShow()
{
    Edit1->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFxgch1::BitBtn1Click()
{
    const QString caption = QStringLiteral("修改提示");
    const QString code = Edit1->text().trimmed();
    // The text is trimmed first, so a box holding only spaces counts as empty and is refused.
    if (code.isEmpty()) {
        Refuse(Edit1, QStringLiteral("\"串号/条码/编码\"不可为空，请输入！"), caption,
               MsgIcon::Information);
        return;
    }
    Dataset& stock = *DM1->AQkcfx1;
    // With no stock row there is nothing to rename: the click does nothing and shows no message.
    if (stock.isEmpty()) {
        return;
    }
    // The form promises a unique code: one another row already holds would make two
    // items of one code.
    if (CodeHeld(DM1->ADOC1, code)) {
        Refuse(Edit1, QStringLiteral("该串号/条码/编码已存在，请重输入！"), caption,
               MsgIcon::Information);
        return;
    }
    // The id and the old code are read before the rename, because the rename rewrites the code the
    // datasets show; the id then lets locate find the same row again.
    const qlonglong rowId = stock.rowId(stock.recNo());
    const QString oldCode = stock.field(QStringLiteral("ch")).asString();
    try {
        const QStringList changed = RenameSerialCode(DM1->ADOC1, oldCode, code, rowId);
        ShowRenameInDatasets(DM1->datasets(), changed, code, rowId);
        stock.locate(QStringLiteral("id"), rowId);
    } catch (const DataError& error) {
        ShowWriteFailure(error);
        return;
    }
    ShowMessage(QStringLiteral("修改成功!"));
    Edit1->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFxgch1::BitBtn2Click()
{
    close();
}
