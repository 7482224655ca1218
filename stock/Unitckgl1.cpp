/*
 * Analyses stock rows of the kcfx table and acts on the selected row. The TAnalysisForm base runs
 * the filtered query into DM1->AQkcfx1 and fills the grid and the two totals. The buttons that
 * carry no ButtonRole are connected here to their own slots. Direct stock-in, modify, delete,
 * change-serial and new-goods each open another form or act on the current row. After stock-in or
 * modify, the totals are refreshed through the callback handed to the stock-in form.
 */
#include "stock/Unitckgl1.h"

#include "stock/DirectStockIn.h"
#include "stock/Unitdykcfx1.h"
#include "stock/Unitsprk1.h"
#include "stock/Unitxgch1.h"

#include "basic/Unitspsz1.h"
#include "core/CurrentOperator.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"

// The form's global handle; it starts as null.
TFckgl1* Fckgl1 = nullptr;

namespace
{

// BitBtn8Click compares the operator name to this text exactly, so any other name is refused.
const QString Administrator = QStringLiteral("系统管理员");

// The base form queries table kcfx into TDM1::AQkcfx1 under the action word 分析. The date range
// opens on today, and rows are ordered by brand, then model.
AnalysisSetup StockAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFckgl1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("kcfx"),
        .dataset = &TDM1::AQkcfx1,
        .opening = OpeningRange::Today,
        .order = QStringLiteral("order by pp,gg"),
    };
}

} // namespace

TFckgl1::TFckgl1(QWidget* parent) : TAnalysisForm(StockAnalysisSetup(), parent)
{
    // Edit3 totals the quantity column sl by the WholeQuantity rule, and Edit4 totals the amount
    // column je. PrintReport later copies their text onto the print form.
    build({
        .name = "Fckgl1",
        .caption = u"库存商品分析",
        .width = 900,
        .height = 600,
        .dialog = false,
        .fixedSize = false,
        .filterTitle = u"分析条件",
        .serial = {{&Edit1, "Edit1"}, u"按串号/条码/编码分析", {0, 0}},
        .model = {{&Edit2, "Edit2"}, u"按型号分析", {0, 1}},
        // The refusals' order: brand, warehouse, supplier, handler.
        .boxes = {{.box = {&CheckBox3, "CheckBox3"},
                   .text = u"按品牌分析",
                   .lookup = {&DBLookupComboBox1, "DBLookupComboBox1"},
                   .list = LookupList::Brands,
                   .column = u"pp",
                   .dimension = u"品牌",
                   .cell = {1, 1}},
                  {.box = {&CheckBox2, "CheckBox2"},
                   .text = u"按存货仓库分析",
                   .lookup = {&DBLookupComboBox2, "DBLookupComboBox2"},
                   .list = LookupList::Warehouses,
                   .column = u"ck",
                   .dimension = u"仓库",
                   .cell = {2, 0}},
                  {.box = {&CheckBox1, "CheckBox1"},
                   .text = u"按供应商分析",
                   .lookup = {&DBLookupComboBox3, "DBLookupComboBox3"},
                   .list = LookupList::Suppliers,
                   .column = u"ghs",
                   .dimension = u"供应商",
                   .cell = {2, 1}},
                  {.box = {&CheckBox4, "CheckBox4"},
                   .text = u"按经手人分析",
                   .lookup = {&DBLookupComboBox4, "DBLookupComboBox4"},
                   .list = LookupList::Staff,
                   .column = u"jsr",
                   .dimension = u"经手人",
                   .cell = {3, 0}},
                  {.box = {&CheckBox6, "CheckBox6"},
                   .text = u"按类别分析",
                   .category = {&ComboBox1, "ComboBox1"},
                   .column = u"lb",
                   .cell = {1, 0}}},
        .date = {{&CheckBox5, "CheckBox5"},
                 u"按入库日期分析",
                 {&DateTimePicker1, "DateTimePicker1"},
                 {&DateTimePicker2, "DateTimePicker2"},
                 {3, 1}},
        .navigator = {&DBNavigator1, "DBNavigator1"},
        .buttons = {{.buttons = {{{&BitBtn1, "BitBtn1"}, u"直接入库"},
                                 {{&BitBtn7, "BitBtn7"}, u"修改存货"},
                                 {{&BitBtn3, "BitBtn3"}, u"删除存货"},
                                 {{&BitBtn6, "BitBtn6"}, u"分析", ButtonRole::Action},
                                 {{&BitBtn5, "BitBtn5"}, u"打印", ButtonRole::Print},
                                 {{&BitBtn8, "BitBtn8"}, u"修改串号"},
                                 {{&BitBtn4, "BitBtn4"}, u"导出", ButtonRole::Export},
                                 {{&BitBtn9, "BitBtn9"}, u"新增商品资料"},
                                 {{&BitBtn2, "BitBtn2"}, u"关闭", ButtonRole::Close}},
                     .navigator = true,
                     .cell = {4, 0, 1, 2}}},
        .source = &TDM1::DSkcfx1,
        .grid = {&DBGrid1, "DBGrid1"},
        .columns = {AnalysisColumn("gg", u"型号", 100), AnalysisColumn("pp", u"品牌", 70),
                    AnalysisColumn("ch", u"串号/条码/编码", 120), AnalysisColumn("dw", u"单位", 40),
                    AnalysisColumn("sl", u"数量", 50), AnalysisColumn("dj", u"单价", 60),
                    AnalysisColumn("zk", u"折扣（%）", 60), AnalysisColumn("je", u"金额", 70),
                    AnalysisColumn("lb", u"类别", 60), AnalysisColumn("ys", u"颜色", 50),
                    AnalysisColumn("pz", u"配置", 50), AnalysisColumn("bz", u"摘要", 80),
                    AnalysisColumn("ghs", u"供应商", 80), AnalysisColumn("ck", u"存货仓库", 70),
                    AnalysisColumn("kdrq", u"入库日期", 80), AnalysisColumn("jsr", u"经手人", 60),
                    AnalysisColumn("dh", u"单号", 120)},
        .tableTitle = u"库存商品分析表",
        .totals = {{{&Edit3, "Edit3"}, u"总计  数量", u"sl", TotalRule::WholeQuantity},
                   {{&Edit4, "Edit4"}, u"金额", u"je", TotalRule::Amount}},
        .tableTitleAboveGrid = true,
    });

    // These five buttons are exactly those given no ButtonRole in build, so their slots are
    // connected by hand here.
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFckgl1::BitBtn1Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFckgl1::BitBtn3Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFckgl1::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFckgl1::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFckgl1::BitBtn9Click);
}

// This is a thin wrapper over ShowTotals, so it can be handed to the stock-in form as a callback.
void TFckgl1::RecomputeTotals()
{
    ShowTotals();
}

// Opens the stock-in form for a new row; no query or selection is needed first.
void TFckgl1::BitBtn1Click()
{
    Fsprk1->OpenForNew([this] { RecomputeTotals(); });
}

void TFckgl1::BitBtn7Click()
{
    // This is the dataset's current row, the one the grid has selected.
    Dataset& stock = *DM1->AQkcfx1;
    if (stock.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有存货可修改,请进行查询操作!"),
               QStringLiteral("修改警告"), MsgIcon::Warning);
        return;
    }
    // Only a row whose dh equals DirectInNumber may be modified here. A row whose dh is any other
    // document number gets an information refusal instead.
    if (stock.field(QStringLiteral("dh")).asString() != DirectInNumber) {
        Refuse(nullptr, QStringLiteral("只有“直接入库”的存货才可使用本方法修改！"),
               QStringLiteral("修改警告"), MsgIcon::Information);
        return;
    }
    Fsprk1->OpenForModify([this] { RecomputeTotals(); });
}

void TFckgl1::BitBtn3Click()
{
    Dataset& stock = *DM1->AQkcfx1;
    if (stock.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有存货可删除！"), QStringLiteral("删除警告"),
               MsgIcon::Warning);
        return;
    }
    // Declining the confirmation leaves the row and the totals untouched.
    if (!Confirm(QStringLiteral("一旦删除不可恢复，确实要删除该存货吗？"), ConfirmCaption())) {
        return;
    }
    // Only the stock row goes; its serial row, history and documents stay.
    try {
        // This deletes the dataset's current record. On a DataError the error is shown and the
        // method returns before the totals are recomputed or success is reported.
        stock.deleteRecord();
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    // The totals are refreshed only after a successful delete, so they match the rows that remain.
    RecomputeTotals();
    ShowMessage(QStringLiteral("删除完毕！"));
}

void TFckgl1::BitBtn8Click()
{
    // The operator check comes before the emptiness check, so anyone but 系统管理员 sees the operator
    // refusal even when the grid is empty.
    if (OperatorName() != Administrator) {
        Refuse(nullptr, QStringLiteral("只有“系统管理员”才可修改“串/条码/编码”！"),
               QStringLiteral("修改警告"), MsgIcon::Warning);
        return;
    }
    if (DM1->AQkcfx1->isEmpty()) {
        Refuse(nullptr, QStringLiteral("当前没有数据可修改，请执行“分析”操作！"),
               QStringLiteral("修改警告"), MsgIcon::Information);
        return;
    }
    // Opens the serial-code change form modally, which blocks until it closes.
    ShowModal(*Fxgch1);
}

// Prefixes the on-screen totals for the printed labels; for example, Edit3 showing "12" prints as
// "数量:12". The totals are taken as the grid last showed them, without recomputing.
void TFckgl1::PrintReport()
{
    TFdykcfx1& print = *Fdykcfx1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("库存分析报表"),
                     FooterKind::Standard);
}

// Opens the goods-settings form modally; the stock query is not rerun afterwards.
void TFckgl1::BitBtn9Click()
{
    ShowModal(*Fspsz1);
}
