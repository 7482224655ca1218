/*
 * A dialog that adds lines to the stock transfer being edited. Its TStockRowPicker base queries
 * stock rows by warehouse (ck), following the editor's source in force, with a supplier search as
 * the other way in. The single path fills read-only fields from the picked row and lets the
 * quantity be typed only for counted categories. It then checks stock and amount range and writes
 * the line at once. The batch path writes every listed row. OpenForAdd must run first, because
 * both submit handlers use the editor it stores.
 */
#include "stock/Unitjtmx1.h"
#include "stock/ColumnName.h"

#include "stock/TransferSteps.h"
#include "stock/Unittjjtz1.h"

#include "documents/DocumentLines.h"
#include "documents/DocumentMoney.h"
#include "documents/EditorLayout.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"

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

TFjtmx1* Fjtmx1 = nullptr;

// The value lambda calls sourceInForce each time the picker asks, so it follows the editor's
// current source rather than one fixed at construction.
TFjtmx1::TFjtmx1(QWidget* parent)
    : TStockRowPicker(
          {
              .column = col("ck"),
              .value = [this] { return sourceInForce(); },
              .otherColumn = col("ghs"),
              .otherCaption = QStringLiteral("按供应商查询"),
              .otherList = &TDM1::DSghs1,
              .otherListField = col("jc"),
              .otherEmpty = QStringLiteral("供应商不可为空，请选择！"),
              .gridColumns = StockPickerColumns({"ch", "pp", "gg", "lb", "sl", "dj", "zk", "je",
                                                 "ys", "dw", "pz", "bz", "ghs", "kdrq", "ck"}),
              .gridNote = QStringLiteral("<<双击表中数据，可录入基本信息！"),
          },
          parent)
{
    setObjectName(QStringLiteral("Fjtmx1"));
    setWindowTitle(QStringLiteral("增加存货调库明细"));
    setClientSize(760, 580);

    using A = EditorArea;
    using T = EditorTrait;
    // grey makes a field display-only; refilled adds Refill to that for the price, discount and
    // amount fields.
    const EditorTrait grey = T::GreyReadOnly;
    const EditorTrait refilled = T::Refill | T::GreyReadOnly;
    // All three entry buttons share this place, after a stretch, so they line up together at the
    // end of row 8.
    const EditorPlace buttons{A::Entry, 8, 0, 4};
    // clang-format off
    const std::vector<EditorControl> entry = {
        {.member = &GroupBox1, .name = "GroupBox1", .text = u"单个录入调库明细",
         .place = {A::Entry, 0}},
        {.member = &Edit1, .name = "Edit1", .label = u"串号/条码/编码", .place = {A::Entry, 0, 1, 3}},
        {.member = &Edit2, .name = "Edit2", .label = u"单位", .place = {A::Entry, 3, 3}, .traits = grey},
        {.member = &Edit3, .name = "Edit3", .text = u"0", .label = u"数量",
         .place = {A::Entry, 4, 1}, .traits = T::Numeric | grey},
        {.member = &Edit4, .name = "Edit4", .text = u"0.00", .label = u"单价",
         .place = {A::Entry, 4, 3}, .traits = refilled},
        {.member = &Edit7, .name = "Edit7", .text = u"100", .label = u"折扣(%)",
         .place = {A::Entry, 5, 1}, .traits = refilled},
        {.member = &Edit5, .name = "Edit5", .text = u"0.00", .label = u"合计金额",
         .place = {A::Entry, 5, 3}, .traits = refilled},
        {.member = &Edit6, .name = "Edit6", .label = u"调库摘要", .place = {A::Entry, 6, 1}},
        {.member = &Edit8, .name = "Edit8", .label = u"类别", .place = {A::Entry, 1, 1}, .traits = grey},
        {.member = &Edit9, .name = "Edit9", .label = u"品牌", .place = {A::Entry, 1, 3}, .traits = grey},
        {.member = &Edit10, .name = "Edit10", .label = u"型号", .place = {A::Entry, 2, 1}, .traits = grey},
        {.member = &Edit12, .name = "Edit12", .label = u"颜色", .place = {A::Entry, 2, 3}, .traits = grey},
        {.member = &Edit15, .name = "Edit15", .label = u"配置", .place = {A::Entry, 3, 1}, .traits = grey},
        EditorText(u"金额单位：元", {A::Entry, 6, 2, 2}),
    };
    const std::vector<EditorControl> rest = {
        {.member = EditorStretch{}, .place = buttons},
        {.member = &BitBtn1, .name = "BitBtn1", .text = u"提交", .place = buttons},
        {.member = &BitBtn2, .name = "BitBtn2", .text = u"取消", .place = buttons},
        {.member = &GroupBox2, .name = "GroupBox2", .text = u"批量录入调库明细",
         .place = {A::Batch, 1}},
        {.member = EditorStretch{}, .place = {A::Batch, 8, 0}},
        {.member = &BitBtn5, .name = "BitBtn5", .text = u"提交", .place = {A::Batch, 8, 0}},
        {.member = &BitBtn6, .name = "BitBtn6", .text = u"取消", .place = {A::Batch, 8, 0}},
    };
    // The hidden edits receive the picked row's supplier and its dh, bz, kdrq and jsr values.
    // Because of that, fillFields and clearFields fill and reset them together with the visible
    // fields.
    BuildLineFormGroups(
        *this,
        EditorTable({entry,
                     // The stock origin of the goods, carried with the line.
                     HiddenEdits(buttons, {{&Edit14, "Edit14"}, {&ydh, "ydh"}, {&ybz, "ybz"},
                                           {&ykdrq, "ykdrq"}, {&ysh, "ysh"}}),
                     rest,
                     EditorTexts({A::Batch, 0, 0},
                                 {u"操作说明：", u"1、本方式适用于录入一批同类的商品信息",
                                  u"2、本方式的调拨数量不可修改，建议使用于手机或", u"SIM卡信息录入",
                                  u"3、已存在（重复）的明细会自动不录入", u"操作步骤：",
                                  u"1、搜索满足条件的商品", u"2、点击“提交”，即可批量录入"})}));
    // clang-format on

    buildPicker(GroupBox1, GroupBox2, Edit1);
    setCancelButton(BitBtn2);
    // A handset's quantity is fixed: its scanned code and Enter enter the line, so that
    // the next scan finds the code field again, not the memo. Goods counted by quantity
    // move on to their quantity.
    Edit1->setEnterAction([this] {
        // Edit3 is read-only exactly when Edit8Change found the category not counted, so this test
        // follows the picked row's category.
        if (Edit3->isReadOnly()) {
            BitBtn1Click();
        } else {
            MoveToNextControl(Edit1);
        }
    });

    // The category decides whether the quantity can be typed, and the quantity decides the amount
    // shown in Edit5.
    connect(Edit8, &Edit::changed, this, &TFjtmx1::Edit8Change);
    connect(Edit3, &Edit::changed, this, &TFjtmx1::Edit3Change);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFjtmx1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFjtmx1::BitBtn2Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFjtmx1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFjtmx1::BitBtn6Click);
}

QString TFjtmx1::sourceInForce() const
{
    // Gives an empty QString until OpenForAdd has stored an editor.
    return m_editor ? m_editor->SourceInForce() : QString();
}

int TFjtmx1::OpenForAdd(TFtjjtz* editor)
{
    // The editor pointer outlives the dialog; the next OpenForAdd replaces it.
    m_editor = editor;
    return ShowModal(*this);
}

void TFjtmx1::FormShow()
{
    // Each showing starts from a reset picker and cleared fields, so nothing from the previous
    // entry carries over.
    resetPicker();
    clearFields();
    // An emptied code lists every stock row of the source warehouse.
    if (Edit1->text().isEmpty()) {
        // An already empty code would not change when cleared, so the listing is started
        // explicitly here.
        CodeChange();
    } else {
        Edit1->clear();
    }
}

void TFjtmx1::clearFields()
{
    // Also clears the memo Edit6, which an empty pick in fillFields leaves as typed.
    ResetEdits({Edit2, Edit6, Edit8, Edit9, Edit10, Edit12, Edit15, Edit14, ydh, ybz, ykdrq, ysh,
                Edit3, Edit4, Edit7, Edit5});
}

void TFjtmx1::fillFields(const DocumentRow& row)
{
    // An id of 0 stands for no row picked; the memo is kept so the user can type it before
    // picking.
    if (row.id == 0) {
        ResetEdits({Edit2, Edit8, Edit9, Edit10, Edit12, Edit15, Edit14, ydh, ybz, ykdrq, ysh,
                    Edit3, Edit4, Edit7, Edit5});
        return;
    }
    Edit2->setText(row.text(col("dw")));
    Edit8->setText(row.text(col("lb")));
    Edit9->setText(row.text(col("pp")));
    Edit10->setText(row.text(col("gg")));
    Edit12->setText(row.text(col("ys")));
    Edit15->setText(row.text(col("pz")));
    Edit14->setText(row.text(col("ghs")));
    ydh->setText(row.text(col("dh")));
    ybz->setText(row.text(col("bz")));
    ykdrq->setText(row.text(col("kdrq")));
    ysh->setText(row.text(col("jsr")));
    // Price, discount and quantity are shown as the stock row holds them.
    Edit4->setText(row.money(col("dj")).toText());
    Edit7->setText(NumberText(row.number(col("zk"))));
    // Writing the quantity may run Edit3Change; the amount written just after it puts back the
    // row's own je.
    Edit3->setText(NumberText(row.number(col("sl"))));
    // The row's own value, until the quantity is changed.
    Edit5->setText(row.money(col("je")).toText());
}

void TFjtmx1::Edit8Change()
{
    // Only a category IsCountedCategory accepts gets an editable quantity; any other stays grey
    // and read-only with the row's quantity.
    Edit3->setGreyReadOnly(!IsCountedCategory(Edit8->text()));
}

void TFjtmx1::Edit3Change()
{
    const double quantity = NumberFromText(Edit3->text());
    // Without a picked row, or with a zero quantity, the amount shows 0.00 rather than a share.
    if (picked().id == 0 || quantity == 0) {
        Edit5->setText(QStringLiteral("0.00"));
        return;
    }
    // A quantity whose share of the row's value leaves the range is refused as typed.
    ShowLineAmount(Edit3, QStringLiteral("金额"), Edit5,
                   [&] { return ShareOf(picked(), quantity); });
}

void TFjtmx1::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    // The lookup is against DM1->AQjtzc, and the messages given are what it reports when it
    // refuses. An id of 0 coming back means it refused.
    const DocumentRow row = enteredRow(
        *DM1->AQjtzc,
        {.picked = {Edit8, Edit9, Edit10},
         .notPicked = QStringLiteral("调库明细不可为空,请补充！"),
         .noCode = QStringLiteral("串号/条码/编码不可为空，请选择或输入！"),
         .noRow = QStringLiteral("调出仓库中没有串号/条码/编码为“%1”的商品，请重新选择或输入！")});
    if (row.id == 0) {
        return;
    }
    // A zero quantity is refused before any stock test is run.
    if (!QuantityNotZero(Edit3, QStringLiteral("调拨数量不可为0，请输入！"), caption)) {
        return;
    }
    const double quantity = NumberFromText(Edit3->text());
    // The line's own row at the source, with the document's other lines of its key; the
    // source stays at a modification, where removed lines give theirs back first.
    const QString source = sourceInForce();
    // The key holds the row's code, colour, category, brand, model, configuration and supplier
    // plus the source warehouse. The stock test therefore counts only the same goods in the same
    // warehouse.
    const StockKey key{
        row.text(col("ch")), row.text(col("ys")), row.text(col("lb")),  row.text(col("pp")),
        row.text(col("gg")), row.text(col("pz")), row.text(col("ghs")), source};
    const bool modify = m_editor->mode() == EditorMode::Modify;
    // A true result means the quantity exceeds what the source can give, so the line is refused
    // and the quantity field is flagged.
    if (LineStockTest(DM1->ADOC1, Kind(DocKind::Transfer), m_editor->numberInForce(), key, quantity,
                      {.lineColumn = col("ghs")}, modify ? std::optional(source) : std::nullopt)) {
        Refuse(Edit3, QStringLiteral("“调拨数量”不可大于“库存量”，请重新输入调拨数量！"),
               QStringLiteral("提交警告"), MsgIcon::Warning);
        return;
    }
    // The line's amount, and the transfer's total it joins, must fit before the line is
    // written.
    Money amount;
    // The chain stops at the first failure. The share must be computed within range, and the
    // editor must accept the amount joining its total, with an empty Money as the replaced amount.
    // Only then is the line appended. Any failure returns with the fields untouched.
    if (!WithinRange(Edit3, QStringLiteral("金额"), caption,
                     [&] { amount = ShareOf(row, quantity); }) ||
        !m_editor->LineAmountFits(Money(), amount, Edit3, caption) ||
        !AddEnteredLine(
            *m_editor,
            [&] {
                AppendLineRow(
                    DM1->ADOC1, Kind(DocKind::Transfer),
                    TransferLineOf(row, m_editor->numberInForce(), quantity, Edit6->text()));
            },
            QStringLiteral("明细单个录入成功！"))) {
        return;
    }
    // On success the memo and code are cleared and focus goes back to the code, ready for the next
    // scan.
    Edit6->clear();
    Edit1->clear();
    FocusSelected(Edit1);
}

void TFjtmx1::BitBtn5Click()
{
    // The batch path writes the listed rows under the editor's current number through
    // AppendTransferLines, passing on the code set appendListed supplies.
    appendListed(*m_editor, [this](const std::vector<DocumentRow>& rows, QSet<QString>& codes) {
        return AppendTransferLines(DM1->ADOC1, m_editor->numberInForce(), rows, codes);
    });
}

void TFjtmx1::BitBtn2Click()
{
    // Closing does not undo anything: each line was already written when it was submitted.
    close();
}

void TFjtmx1::BitBtn6Click()
{
    close();
}
