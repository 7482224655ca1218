/*
 * Shows, without editing anything, the current state of handset codes in the chgz table, filtered
 * by serial code, model, brand, supplier, handler, category and date. TrackingSetup tells the
 * TAnalysisForm base which table and dataset to query, the opening date range and the row order.
 * The constructor lays out the filter controls, the buttons and the grid columns through build.
 * PrintReport only fills the shared report header of the Fdychgz1 print form.
 */
#include "stock/Unitchgz1.h"

#include "stock/Unitdychgz1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

// The form's global handle; it starts as null.
TFchgz1* Fchgz1 = nullptr;

namespace
{

// The base form queries table chgz into TDM1::AQchgz1 under the action word 跟踪. The date range
// opens on today, and rows are ordered by brand, then model (pp, gg).
AnalysisSetup TrackingSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFchgz1"),
        .action = ActionWord{QStringLiteral("跟踪")},
        .table = QStringLiteral("chgz"),
        .dataset = &TDM1::AQchgz1,
        .opening = OpeningRange::Today,
        .order = QStringLiteral("order by pp,gg"),
    };
}

} // namespace

TFchgz1::TFchgz1(QWidget* parent) : TAnalysisForm(TrackingSetup(), parent)
{
    // Each filter binds a member pointer to the object name build creates it under, so every
    // member listed here is set once build returns. Brand, supplier and handler each name the
    // lookup list that feeds their combo box. Category uses a plain combo box and has no dimension
    // text.
    build({
        .name = "Fchgz1",
        .caption = u"串号跟踪（本模块只适用于手机和CDMA机）",
        .width = 860,
        .height = 560,
        .dialog = false,
        .fixedSize = false,
        .filterTitle = u"跟踪条件",
        .serial = {{&Edit1, "Edit1"}, u"按串号/条码/编码跟踪", {0, 0}},
        .model = {{&Edit2, "Edit2"}, u"按型号跟踪", {0, 1}},
        // The refusals' order: brand, supplier, handler.
        .boxes = {{.box = {&CheckBox2, "CheckBox2"},
                   .text = u"按品牌跟踪",
                   .lookup = {&DBLookupComboBox1, "DBLookupComboBox1"},
                   .list = LookupList::Brands,
                   .column = u"pp",
                   .dimension = u"品牌",
                   .cell = {1, 1}},
                  {.box = {&CheckBox3, "CheckBox3"},
                   .text = u"按供应商跟踪",
                   .lookup = {&DBLookupComboBox2, "DBLookupComboBox2"},
                   .list = LookupList::Suppliers,
                   .column = u"ghs",
                   .dimension = u"供应商",
                   .cell = {2, 0}},
                  {.box = {&CheckBox4, "CheckBox4"},
                   .text = u"按经手人跟踪",
                   .lookup = {&DBLookupComboBox3, "DBLookupComboBox3"},
                   .list = LookupList::Staff,
                   .column = u"jsr",
                   .dimension = u"经手人",
                   .cell = {2, 1}},
                  {.box = {&CheckBox1, "CheckBox1"},
                   .text = u"按类别跟踪",
                   .category = {&ComboBox1, "ComboBox1"},
                   .column = u"lb",
                   .cell = {1, 0}}},
        .date = {{&CheckBox5, "CheckBox5"},
                 u"按发生日期跟踪",
                 {&DateTimePicker1, "DateTimePicker1"},
                 {&DateTimePicker2, "DateTimePicker2"},
                 {3, 0, 1, 2}},
        .buttons = {{.buttons = {{{&BitBtn1, "BitBtn1"}, u"跟踪", ButtonRole::Action},
                                 {{&BitBtn3, "BitBtn3"}, u"打印", ButtonRole::Print},
                                 {{&BitBtn2, "BitBtn2"}, u"导出", ButtonRole::Export},
                                 {{&BitBtn4, "BitBtn4"}, u"关闭", ButtonRole::Close}},
                     .stretch = true,
                     .cell = {4, 0, 1, 2}}},
        .source = &TDM1::DSchgz1,
        .grid = {&DBGrid1, "DBGrid1"},
        .columns = {AnalysisColumn("gg", u"型号", 100), AnalysisColumn("pp", u"品牌", 70),
                    AnalysisColumn("ch", u"串号/条码/编码", 130),
                    AnalysisColumn("xzzt", u"现在状态", 130), AnalysisColumn("lb", u"类别", 60),
                    AnalysisColumn("ys", u"颜色", 50), AnalysisColumn("pz", u"配置", 50),
                    AnalysisColumn("ghs", u"供应商", 80), AnalysisColumn("kdrq", u"发生日期", 80),
                    AnalysisColumn("jsr", u"经手人", 60)},
    });
}

// Prints through the Fdychgz1 print form, which must already exist because it is dereferenced
// without a check. The form gets the shop header, the title 串号跟踪报表 and the standard footer. Unlike
// the stock analysis print, no totals are copied.
void TFchgz1::PrintReport()
{
    TFdychgz1& print = *Fdychgz1;
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("串号跟踪报表"),
                     FooterKind::Standard);
}
