/*
 * Builds the line picker for the price adjustment editor. It is a stock row picker filtered by the
 * supplier in force, with a second search by warehouse and two entry panels: one for a single line
 * and one for a batch. OpenForAdd records the owning editor, which supplies the supplier, the
 * document number and the amount check, and FormShow resets everything on each show. Picking a row
 * fills the before-adjustment fields, and price or discount changes recompute the before and after
 * amounts. Single submit computes one row's difference and appends it to ADOC1; batch submit
 * appends every listed row with one shared after price.
 */
#include "stock/Unitwxmx1.h"
#include "stock/ColumnName.h"

#include "stock/AdjustmentSteps.h"
#include "stock/Unittjwxz1.h"

#include "documents/DocumentLines.h"
#include "documents/DocumentMoney.h"
#include "documents/EditorLayout.h"
#include "documents/LineRows.h"

#include "basic/BasicUi.h"
#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QSet>
#include <QtWidgets/QGroupBox>

TFwxmx1* Fwxmx1 = nullptr;

// The main filter compares ghs with supplierInForce, called through the lambda when the query
// runs, so it follows the editor set by OpenForAdd. The other filter searches the ck column using
// the warehouse list's mc names.
TFwxmx1::TFwxmx1(QWidget* parent)
    : TStockRowPicker(
          {
              .column = col("ghs"),
              .value = [this] { return supplierInForce(); },
              .otherColumn = col("ck"),
              .otherCaption = QStringLiteral("按仓库查询"),
              .otherList = &TDM1::DScksz1,
              .otherListField = col("mc"),
              .otherEmpty = QStringLiteral("仓库不可为空，请选择！"),
              .gridColumns = StockPickerColumns({"ch", "pp", "gg", "lb", "sl", "dj", "zk", "je",
                                                 "dw", "ys", "pz", "bz", "ck", "kdrq", "ghs"}),
              .gridNote = QStringLiteral("双击表中数据，可录入基本信息！"),
          },
          parent)
{
    setObjectName(QStringLiteral("Fwxmx1"));
    setWindowTitle(QStringLiteral("增加存货调价明细"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(780, 600);

    using A = EditorArea;
    using T = EditorTrait;
    // The before-adjustment quantity, price, discount and amount are grey and read-only.
    // fillFields sets them from the picked row, so only the after-adjustment edits are typed by
    // hand.
    const EditorTrait grey = T::GreyReadOnly;
    const EditorTrait refilled = T::Refill | T::GreyReadOnly;
    // The button row of the single panel. The unit note, a stretch and the two buttons share it,
    // along with the hidden Edit14, which holds the row's ck warehouse, and Edit16, which holds
    // its bz summary.
    const EditorPlace buttons{A::Entry, 9, 0, 4};
    // clang-format off
    BuildLineFormGroups(*this, EditorTable({{
            {.member = &GroupBox1, .name = "GroupBox1", .text = u"单个录入调价明细",
             .place = {A::Entry, 0}},
            {.member = &Edit1, .name = "Edit1", .label = u"串号/条码/编码", .place = {A::Entry, 0, 1, 3}},
            {.member = &Edit2, .name = "Edit2", .label = u"单位", .place = {A::Entry, 3, 3}, .traits = grey},
            {.member = &Edit3, .name = "Edit3", .text = u"0", .label = u"数量",
             .place = {A::Entry, 4, 1}, .traits = refilled},
            {.member = &Edit4, .name = "Edit4", .text = u"0.00", .label = u"调前单价",
             .place = {A::Entry, 4, 3}, .traits = refilled},
            {.member = &Edit7, .name = "Edit7", .text = u"100", .label = u"折扣(%)",
             .place = {A::Entry, 5, 1}, .traits = refilled},
            {.member = &Edit5, .name = "Edit5", .text = u"0.00", .label = u"调前合计额",
             .place = {A::Entry, 5, 3}, .traits = refilled},
            {.member = &Edit8, .name = "Edit8", .label = u"类别", .place = {A::Entry, 1, 1}, .traits = grey},
            {.member = &Edit9, .name = "Edit9", .label = u"品牌", .place = {A::Entry, 1, 3}, .traits = grey},
            {.member = &Edit10, .name = "Edit10", .label = u"型号", .place = {A::Entry, 2, 1}, .traits = grey},
            {.member = &Edit12, .name = "Edit12", .label = u"颜色", .place = {A::Entry, 2, 3}, .traits = grey},
            {.member = &Edit15, .name = "Edit15", .label = u"配置", .place = {A::Entry, 3, 1}, .traits = grey},
        }, HiddenEdits(buttons, {{&Edit14, "Edit14"}, {&Edit16, "Edit16"}}), {
            {.member = &Edit6, .name = "Edit6", .text = u"0.00", .label = u"调后单价",
             .place = {A::Entry, 6, 1}, .traits = T::MinusLeading},
            {.member = &Edit17, .name = "Edit17", .text = u"100", .label = u"调后折扣",
             .place = {A::Entry, 6, 3}, .traits = T::Numeric},
            {.member = &Edit18, .name = "Edit18", .label = u"调后摘要", .place = {A::Entry, 7, 3}},
            {.member = &Edit19, .name = "Edit19", .text = u"0.00", .label = u"调后合计额",
             .place = {A::Entry, 7, 1}, .traits = refilled},
            EditorText(u"金额单位：元", buttons),
            {.member = EditorStretch{}, .place = buttons},
            {.member = &BitBtn1, .name = "BitBtn1", .text = u"提交", .place = buttons},
            {.member = &BitBtn2, .name = "BitBtn2", .text = u"取消", .place = buttons},
            {.member = &GroupBox2, .name = "GroupBox2", .text = u"批量录入调价明细",
             .place = {A::Batch, 1}},
            {.member = &Edit20, .name = "Edit20", .text = u"0.00", .label = u"调后单价",
             .place = {A::Batch, 0, 1}, .traits = T::MinusLeading},
            {.member = &Edit21, .name = "Edit21", .text = u"100", .label = u"调价折扣（%）",
             .place = {A::Batch, 1, 1}, .traits = T::Numeric},
            {.member = &Edit22, .name = "Edit22", .label = u"调价摘要", .place = {A::Batch, 2, 1}},
        }, EditorTexts({A::Batch, 3, 0, 2}, {
            u"1、本方式适用于录入一批同类的商品信息", u"2、本方式的调价数量不可修改，建议使用于非配件商品信",
            u"息的录入", u"3、已存在（重复）的明细会自动不录入", u"操作步骤：", u"1、搜索满足条件的商品",
            u"2、输入调后单价、调价折扣、调价摘要", u"2、点击“提交”，即可批量录入"}), {
            {.member = EditorStretch{}, .place = {A::Batch, 11, 0, 2}},
            {.member = &BitBtn5, .name = "BitBtn5", .text = u"提交", .place = {A::Batch, 11, 0, 2}},
            {.member = &BitBtn6, .name = "BitBtn6", .text = u"取消", .place = {A::Batch, 11, 0, 2}},
        }}));
    // clang-format on

    buildPicker(GroupBox1, GroupBox2, Edit1);
    setCancelButton(BitBtn2);

    // Any change to the before quantity, price or discount runs BeforeChange. It recomputes the
    // before amount and then, through AfterChange, the after amount.
    for (Edit* e : {Edit3, Edit4, Edit7}) {
        connect(e, &Edit::changed, this, &TFwxmx1::BeforeChange);
    }
    // The after price and discount affect only the after amount in Edit19.
    for (Edit* e : {Edit6, Edit17}) {
        connect(e, &Edit::changed, this, &TFwxmx1::AfterChange);
    }
    connect(RadioGroup1, &RadioGroup::changed, this, &TFwxmx1::ModeChange);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn2Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFwxmx1::BitBtn6Click);
}

// Returns empty until OpenForAdd has set the editor, so the picker filter has no supplier before
// then.
QString TFwxmx1::supplierInForce() const
{
    return m_editor ? m_editor->SupplierInForce() : QString();
}

// BitBtn1Click and BitBtn5Click use m_editor directly. The editor must therefore be set here
// before the form is shown.
int TFwxmx1::OpenForAdd(TFtjwxz* editor)
{
    m_editor = editor;
    return ShowModal(*this);
}

// Runs on every show, so nothing typed or picked during the last use carries over.
void TFwxmx1::FormShow()
{
    resetPicker();
    clearFields();
    resetBatch();
    // A code left from the last use is cleared, which lists the supplier's rows again.
    if (!Edit1->text().isEmpty()) {
        Edit1->clear();
    }
}

// Only switching into batch mode restores the batch defaults. Switching back leaves the
// single-entry fields as they were.
void TFwxmx1::ModeChange()
{
    if (batchMode()) {
        resetBatch();
    }
}

void TFwxmx1::resetBatch()
{
    Edit20->setText(QStringLiteral("0.00"));
    Edit21->setText(QStringLiteral("100"));
    Edit22->clear();
}

// Resets every field the single panel fills or computes, including the after price, after
// discount, after summary and after amount.
void TFwxmx1::clearFields()
{
    ResetEdits({Edit2, Edit8, Edit9, Edit10, Edit12, Edit15, Edit14, Edit16, Edit18, Edit3, Edit4,
                Edit7, Edit5, Edit6, Edit17, Edit19});
}

// A row with id 0 means nothing was found or picked. In that case only the before fields and the
// hidden edits are reset, and the after price, discount, summary and amount stay as typed.
void TFwxmx1::fillFields(const DocumentRow& row)
{
    if (row.id == 0) {
        ResetEdits({Edit2, Edit8, Edit9, Edit10, Edit12, Edit15, Edit14, Edit16, Edit3, Edit4,
                    Edit7, Edit5});
        return;
    }
    Edit2->setText(row.text(col("dw")));
    Edit8->setText(row.text(col("lb")));
    Edit9->setText(row.text(col("pp")));
    Edit10->setText(row.text(col("gg")));
    Edit12->setText(row.text(col("ys")));
    Edit15->setText(row.text(col("pz")));
    Edit14->setText(row.text(col("ck")));
    Edit16->setText(row.text(col("bz")));
    Edit3->setText(NumberText(row.number(col("sl"))));
    Edit4->setText(row.money(col("dj")).toText());
    Edit7->setText(NumberText(row.number(col("zk"))));
    // Last, so that it shows the row's own amount.
    Edit5->setText(row.money(col("je")).toText());
}

void TFwxmx1::BeforeChange()
{
    // A price that does not parse counts as zero. WithinRange guards the recomputed before amount
    // under the 金额 caption. AfterChange then runs whether or not that succeeded, since the after
    // amount uses the same quantity.
    const Money price = ParseAmount(Edit4->text()).value_or(Money());
    WithinRange(Edit4, QStringLiteral("金额"), QStringLiteral("提示"), [&] {
        Edit5->setText(
            AdjustedAmount(NumberFromText(Edit3->text()), price, NumberFromText(Edit7->text()))
                .toText());
    });
    AfterChange();
}

// A zero after price or discount sets the after amount to 0.00 without a range check. Otherwise
// the amount is AdjustedAmount of the Edit3 quantity, the after price and the after discount, and
// a result out of range also falls back to 0.00.
void TFwxmx1::AfterChange()
{
    const Money price = ParseAmount(Edit6->text()).value_or(Money());
    const double discount = NumberFromText(Edit17->text());
    if (price.isZero() || discount == 0) {
        Edit19->setText(QStringLiteral("0.00"));
        return;
    }
    if (!WithinRange(Edit6, QStringLiteral("调后金额"), QStringLiteral("提示"), [&] {
            Edit19->setText(
                AdjustedAmount(NumberFromText(Edit3->text()), price, discount).toText());
        })) {
        Edit19->setText(QStringLiteral("0.00"));
    }
}

void TFwxmx1::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    // enteredRow looks up the code in AQwxzc. It returns a row with id 0 after refusing in three
    // cases: no row is picked, the code is empty, or the supplier has no row with that code.
    const DocumentRow row = enteredRow(
        *DM1->AQwxzc,
        {.picked = {Edit8, Edit9, Edit10},
         .notPicked = QStringLiteral("调价明细不可为空,请补充！"),
         .noCode = QStringLiteral("串号/条码/编码不可为空，请输入！"),
         .noRow = QStringLiteral("该供应商没有串号/条码/编码为“%1”的商品，请重新选择或输入！")});
    if (row.id == 0) {
        return;
    }
    // The after price must parse and the after discount must not be negative before any amount is
    // computed.
    const std::optional<Money> price = AmountOrRefuse(Edit6, QStringLiteral("调后单价"), caption);
    if (!price || !DiscountNotNegative(Edit17, QStringLiteral("调后折扣"), caption)) {
        return;
    }
    const AdjustmentPrice after{*price, NumberFromText(Edit17->text()), Edit18->text()};
    // The adjusted amount, the difference and the document's total must fit first.
    Money difference;
    // The difference is the row's before amount je minus the adjusted amount for the same
    // quantity. For example, je 100.00 and an adjusted 80.00 give 20.00, which is positive,
    // meaning the supplier owes. LineAmountFits then checks the document total with this
    // difference added and no old amount (Money()) taken away.
    if (!WithinRange(Edit6, QStringLiteral("调后金额"), caption,
                     [&] {
                         difference = row.money(col("je")) -
                                      AdjustedAmount(row.number(col("sl")), after.dj2, after.zk2);
                     }) ||
        !m_editor->LineAmountFits(Money(), difference, Edit6, caption)) {
        return;
    }
    // The line is built from the looked-up row rather than the shown edits. It takes the editor's
    // number in force and the after price, discount and summary. On failure the fields stay for
    // another try.
    if (!AddEnteredLine(
            *m_editor,
            [&] {
                AppendLineRow(DM1->ADOC1, Kind(DocKind::PriceAdjustment),
                              AdjustmentLineOf(row, m_editor->numberInForce(), after));
            },
            QStringLiteral("明细单个录入成功！"))) {
        return;
    }
    // Clears the panel and refocuses the code edit, ready for the next single entry.
    clearFields();
    Edit1->clear();
    FocusSelected(Edit1);
}

void TFwxmx1::BitBtn5Click()
{
    const QString caption = QStringLiteral("提交提示");
    // Batch submit needs an open, non-empty search result from the picker.
    if (!stock().active() || stock().isEmpty()) {
        Inform(QStringLiteral("没有满足条件的商品，请重新搜索！"), caption);
        return;
    }
    const std::optional<Money> price = AmountOrRefuse(Edit20, QStringLiteral("调后单价"), caption);
    if (!price || !DiscountNotNegative(Edit21, QStringLiteral("调后折扣"), caption)) {
        return;
    }
    const AdjustmentPrice after{*price, NumberFromText(Edit21->text()), Edit22->text()};
    // appendListed passes the listed rows and a code set to AppendAdjustmentLines. Every row gets
    // the same after price, discount and summary, and Edit20 carries the range refusal. Only on
    // success are the batch fields reset and Edit20 refocused.
    if (appendListed(
            *m_editor,
            [&](const std::vector<DocumentRow>& rows, QSet<QString>& codes) {
                return AppendAdjustmentLines(DM1->ADOC1, m_editor->numberInForce(), rows, after,
                                             codes);
            },
            Edit20, QStringLiteral("调后金额"))) {
        resetBatch();
        Edit20->setFocus(Qt::OtherFocusReason);
    }
}

void TFwxmx1::BitBtn2Click()
{
    close();
}

void TFwxmx1::BitBtn6Click()
{
    close();
}
