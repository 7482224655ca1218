/*
 * Edits a stock-transfer document that moves goods from a source warehouse (调出仓库) to a receiving
 * one (调入仓库), in the new and modify modes kept by the TDocumentEditor base. The constructor lays
 * out the form and hands its controls to bindRoles. That call's lookups list is ordered source,
 * receiving, handler, and SourceInForce, ReceivingInForce, HandlerInForce and BitBtn5Click all
 * read it by index. Commit and save check the choices, that the warehouses differ and that lines
 * exist, then pass headerFromEdits with a TransferSteps to runCommit or runModifySave. Adding a
 * line first loads the source warehouse's stock rows into DM1->AQkcfx1 for the picker Fjtmx1, and
 * printing fills Fdyjtz1 from the same values in force.
 */
#include "stock/Unittjjtz1.h"

#include "stock/TransferSteps.h"
#include "stock/Unitdyjtz1.h"
#include "stock/Unitjtmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitcksz.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "documents/EditorLayout.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "documents/DocumentLines.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtCore/QLocale>

#include <cmath>

// Global instance pointer; null until the form is assigned to it.
TFtjjtz* Ftjjtz = nullptr;

namespace
{

// Shared by warehousesDiffer and BitBtn4Click so both refusals show the same text.
const QString SameWarehouseText = QStringLiteral("调出仓库不可与调入仓库相同，请重新选择！");

} // namespace

// The Transfer kind supplies the number prefix and the commit, modify and empty-list texts used
// further down.
TFtjjtz::TFtjjtz(QWidget* parent) : TDocumentEditor(Kind(DocKind::Transfer), parent)
{
    using A = EditorArea;
    using T = EditorTrait;
    // clang-format off
    BuildEditorLook(
        *this,
        {.name = "Ftjjtz",
         .caption = u"新增存货调库单",
         .width = 760,
         .height = 520,
         .title = &StaticText1,
         .controls =
             {
                 {.member = &Edit1, .name = "Edit1", .label = u"单号", .place = {A::Header, 0, 1}},
                 {.member = &Edit2, .name = "Edit2", .place = {A::Header, 0, 1},
                  .traits = T::GreyReadOnly},
                 {.member = &DateTimePicker1, .name = "DateTimePicker1", .label = u"开单日期",
                  .place = {A::Header, 0, 3}, .traits = T::LongDate},
                 {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .label = u"调出仓库",
                  .place = {A::Header, 1, 1}, .list = &TDM1::DScksz1, .listField = u"mc"},
                 {.member = &Edit4, .name = "Edit4", .place = {A::Header, 1, 1},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn7, .name = "BitBtn7", .text = u"...",
                  .place = {A::Header, 1, 1}, .tip = u"新增仓库资料"},
                 {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .label = u"调入仓库",
                  .place = {A::Header, 1, 3}, .list = &TDM1::DScksz1, .listField = u"mc"},
                 {.member = &Edit10, .name = "Edit10", .place = {A::Header, 1, 3},
                  .traits = T::ReadOnly},
                 {.member = &BitBtn8, .name = "BitBtn8", .text = u"...",
                  .place = {A::Header, 1, 3}, .tip = u"新增仓库资料"},
                 {.member = &DBLookupComboBox3, .name = "DBLookupComboBox3", .label = u"经手人",
                  .place = {A::People, 0, 1}, .list = &TDM1::DSygsz1, .listField = u"xm"},
                 {.member = &Edit9, .name = "Edit9", .place = {A::People, 0, 1},
                  .traits = T::ReadOnly},
                 {.member = &SpeedButton1, .name = "SpeedButton1", .text = u"...",
                  .place = {A::People, 0, 1}, .tip = u"新增员工资料"},
                 {.member = &Edit3, .name = "Edit3", .label = u"调库说明",
                  .place = {A::Header, 2, 1, 3}},
                 {.member = &Edit7, .name = "Edit7", .text = u"0.00", .label = u"合计金额",
                  .place = {A::Under, 0, 2}, .traits = T::GreyReadOnly},
                 {.member = &Edit8, .name = "Edit8", .label = u"操作员",
                  .place = {A::People, 0, 0}, .traits = T::GreyReadOnly},
                 {.member = &Edit5, .name = "Edit5", .place = {A::People, 0, 2},
                  .traits = T::Hidden},
                 EditorRowStretch(A::People, 3),
                 {.member = &DBGrid1, .name = "DBGrid1"},
                 {.member = &DBNavigator1, .name = "DBNavigator1", .place = {A::Under, 0, 0}},
                 EditorRowStretch(A::Under, 1),
                 EditorText(u"金额单位为：元", {A::Under, 0, 3}),
                 {.member = &BitBtn5, .name = "BitBtn5", .text = u"增加明细",
                  .place = {A::Buttons, 0, 0}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn6, .name = "BitBtn6", .text = u"删除明细",
                  .place = {A::Buttons, 0, 1}},
                 EditorRowStretch(A::Buttons, 2),
                 {.member = &BitBtn2, .name = "BitBtn2", .text = u"提交单据",
                  .place = {A::Buttons, 0, 4}},
                 {.member = &BitBtn4, .name = "BitBtn4", .text = u"保存单据",
                  .place = {A::Buttons, 0, 5}},
                 {.member = &BitBtn3, .name = "BitBtn3", .text = u"打印单据",
                  .place = {A::Buttons, 0, 3}, .traits = T::EnterMovesNext},
                 {.member = &BitBtn1, .name = "BitBtn1", .text = u"关闭",
                  .place = {A::Buttons, 0, 6}, .traits = T::Cancel},
             },
         .lineSource = &TDM1::DSjtzc,
         .lineColumns = {{QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
                         {QStringLiteral("gg"), QStringLiteral("型号"), 90},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("折扣"), 50},
                         {QStringLiteral("je"), QStringLiteral("金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("ghs"), QStringLiteral("供应商"), 70},
                         {QStringLiteral("bz"), QStringLiteral("摘要"), 90}},
         .linesTitle = u"调库明细"});
    // clang-format on

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit2;
    r.date = DateTimePicker1;
    // Index order matters: 0 is source, 1 is receiving and 2 is handler. Each entry pairs a combo
    // with the read-only edit that loadStored fills, the header column, and the message shown when
    // nothing is chosen.
    r.lookups = {{DBLookupComboBox1, Edit4, QStringLiteral("dcck"),
                  QStringLiteral("调出仓库不可为空，请选择！")},
                 {DBLookupComboBox2, Edit10, QStringLiteral("drck"),
                  QStringLiteral("调入仓库不可为空，请选择！")},
                 {DBLookupComboBox3, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit5;
    // Only a total is bound; resetAfterCommit clears it through money().reset().
    r.money = {.total = Edit7};
    r.grid = DBGrid1;
    r.navigator = DBNavigator1;
    r.commit = BitBtn2;
    r.save = BitBtn4;
    DocumentEditorTexts t;
    t.deleteEmpty = QStringLiteral("没有调库明细可删除！");
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn6Click);
    // BitBtn7 and BitBtn8 both open the same warehouse form, one beside each warehouse combo.
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn8Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjjtz::SpeedButton1Click);
}

int TFtjjtz::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    // Cleared after PrepareNew so the note of the previous document is not carried into a new one.
    Edit3->clear();
    return ShowModal(*this);
}

int TFtjjtz::OpenForModify(std::function<void()> writtenHook)
{
    // When PrepareModify refuses, given the kind's empty-list text, the form is not shown and
    // mrNone is returned.
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

// The stored number goes to the read-only Edit2, not the editable Edit1. The stored warehouses and
// handler go to the read-only edits beside their combos.
void TFtjjtz::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit3->setText(text("bz"));
    Edit2->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    Edit4->setText(text("dcck"));
    Edit10->setText(text("drck"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
}

QString TFtjjtz::SourceInForce() const
{
    return valueInForce(roles().lookups[0]);
}

QString TFtjjtz::ReceivingInForce() const
{
    return valueInForce(roles().lookups[1]);
}

QString TFtjjtz::HandlerInForce() const
{
    return valueInForce(roles().lookups[2]);
}

// Only a new document puts dh and kdrq into the header; in modify mode they are left out. hjje is
// parsed from Edit7's text through Money rather than copied as text.
DocumentHeader TFtjjtz::headerFromEdits() const
{
    DocumentHeader h;
    if (mode() == EditorMode::New) {
        h.set(QStringLiteral("dh"), Edit1->text());
        h.set(QStringLiteral("kdrq"), DateTimePicker1->dateText());
    }
    putLookups(h);
    h.set(QStringLiteral("hjje"), MoneyValue(Money::fromText(Edit7->text())));
    h.set(QStringLiteral("zd"), Edit8->text());
    h.set(QStringLiteral("bz"), Edit3->text());
    return h;
}

// When both combos are hidden, the pair is accepted without comparing. Otherwise the two values in
// force are compared as text, and equality is refused with SameWarehouseText.
bool TFtjjtz::warehousesDiffer(const QString& caption)
{
    const bool sourceShown = !DBLookupComboBox1->isHidden();
    const bool receivingShown = !DBLookupComboBox2->isHidden();
    if (!sourceShown && !receivingShown) {
        return true; // the stored pair was checked when it was saved
    }
    if (SourceInForce() == ReceivingInForce()) {
        Refuse(nullptr, SameWarehouseText, caption, MsgIcon::Information);
        return false;
    }
    return true;
}

void TFtjjtz::BitBtn1Click()
{
    close();
}

void TFtjjtz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    // The checks short-circuit, so only the first failing one shows a message: number, then the
    // three choices, then the warehouse pair.
    if (!numberComplete(caption) || !lookupsChosen(caption) || !warehousesDiffer(caption)) {
        return;
    }
    // On an empty document the user is sent straight into adding a line, which repeats its own
    // checks before the picker opens.
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("调库明细不可为空，请输入！"), caption);
        BitBtn5Click();
        return;
    }
    // The steps carry their own warning caption, separate from the prompt caption passed to
    // runCommit.
    TransferSteps steps(QStringLiteral("提交警告"));
    if (!runCommit(steps, headerFromEdits(), caption)) {
        return;
    }
    ShowMessage(kind().commitSuccessText.toString());
    // Runs only after a successful commit, so a refused commit keeps everything the user entered.
    resetAfterCommit();
}

// Prepares the form for the next new document. The same today value dates the picker and prefixes
// the number, e.g. today's date plus kind().prefix, so the two cannot disagree across midnight.
void TFtjjtz::resetAfterCommit()
{
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    Edit3->clear();
    Edit1->setText(DocumentNumber::Prefill(kind().prefix.toString(), today));
    selectLinesInForce();
    money().reset();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFtjjtz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    // Saving skips numberComplete because the stored number is not edited in this mode.
    if (!lookupsChosen(caption)) {
        return;
    }
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("存货调库明细不可为空，请输入！"), caption);
        BitBtn5Click();
        return;
    }
    // Also with both stored values shown: a pair saved equal is not saved again.
    if (SourceInForce() == ReceivingInForce()) {
        Refuse(nullptr, SameWarehouseText, caption, MsgIcon::Information);
        return;
    }
    TransferSteps steps(caption);
    if (!runModifySave(steps, headerFromEdits(), caption)) {
        return;
    }
    ShowMessage(kind().modifySuccessText.toString());
    // Unlike a commit, which resets the form for another document, a successful save closes the
    // editor.
    close();
}

void TFtjjtz::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption)) {
        return;
    }
    // Source and receiving are tested for an empty choice before warehousesDiffer. Otherwise two
    // empty combos would compare equal and be reported as the same warehouse.
    for (std::size_t i = 0; i < 2; ++i) {
        const EditorLookup& lookup = roles().lookups[i];
        if (!lookup.lookup->isHidden() && lookup.lookup->text().isEmpty()) {
            Refuse(lookup.lookup, lookup.emptyText, caption, MsgIcon::Information);
            return;
        }
    }
    if (!warehousesDiffer(caption)) {
        return;
    }
    // The handler is checked last, after the warehouse pair is known to be valid.
    const EditorLookup& handler = roles().lookups[2];
    if (!handler.lookup->isHidden() && handler.lookup->text().isEmpty()) {
        Refuse(handler.lookup, handler.emptyText, caption, MsgIcon::Information);
        return;
    }
    // Loads every kcfx row of the source warehouse, ordered by pp, gg, id, into DM1->AQkcfx1. When
    // none is found the user is told to pick another warehouse, and the picker is not opened.
    if (!SelectForPicker(
            *DM1->AQkcfx1, QStringLiteral("SELECT * FROM kcfx WHERE ck = ? order by pp,gg,id"),
            {SourceInForce()}, QStringLiteral("该仓库没有商品可调出，请重新选择！"), caption)) {
        return;
    }
    // The picker receives this editor, and added lines go to the lines source bound through
    // DSjtzc.
    Fjtmx1->OpenForAdd(this);
}

void TFtjjtz::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjjtz::BitBtn7Click()
{
    ShowModal(*Fcksz);
}

void TFtjjtz::BitBtn8Click()
{
    ShowModal(*Fcksz);
}

void TFtjjtz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

// Printing needs at least one line. The total is reparsed from Edit7, and when PrintCapitals
// yields no value nothing is filled.
void TFtjjtz::BitBtn3Click()
{
    Dataset& lines = lineDataset();
    if (RefuseEmptyReport(lines, QStringLiteral("调库明细不可为空，请输入！"))) {
        return;
    }
    const Money total = Money::fromText(Edit7->text());
    const std::optional<QString> capitals = PrintCapitals(total);
    if (!capitals) {
        return;
    }
    // The date uses the locale's short format, and the warehouse and handler names are the values
    // in force, not necessarily the stored ones.
    FillTransferReport(*Fdyjtz1,
                       {.number = numberInForce(),
                        .date = QLocale().toString(DateTimePicker1->date(), QLocale::ShortFormat),
                        .source = SourceInForce(),
                        .receiving = ReceivingInForce(),
                        .note = Edit3->text(),
                        .operatorName = Edit8->text(),
                        .handler = HandlerInForce(),
                        .total = Edit7->text(),
                        .capitals = *capitals},
                       lines);
}
