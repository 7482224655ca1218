#include "purchase/Unitcghz1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycghz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFcghz1* Fcghz1 = nullptr;

namespace
{

SummarySetup PurchaseSummarySetup()
{
    return SummarySetup{
        .formClass = QStringLiteral("TFcghz1"),
        .history = &TDM1::AQcgfx1,
        .work = &TDM1::AQcghz1,
        .workLayout = {.historyTable = QStringLiteral("cgfx"), .columns = PurchaseSummaryColumns()},
        .statisticsClass = QStringLiteral("TFcgfltj1"),
    };
}

} // namespace

TFcghz1::TFcghz1(QWidget* parent) : TSummaryForm(PurchaseSummarySetup(), parent)
{
    setObjectName(QStringLiteral("Fcghz1"));
    setWindowTitle(QStringLiteral("采购入库汇总/排行"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(813, 567);
    setFixedSize(813, 567);

    auto* top = Named(new QGroupBox(this), "GroupBox1");
    Edit2 = Named(new Edit(top), "Edit2");
    CheckBox4 = Named(new CheckBox(QStringLiteral("按经手人汇总"), top), "CheckBox4");
    DBLookupComboBox4 = MakeLookup(top, "DBLookupComboBox4", LookupList::Staff);
    CheckBox6 = Named(new CheckBox(QStringLiteral("按类别汇总"), top), "CheckBox6");
    ComboBox1 = MakeCategoryCombo(top, "ComboBox1");
    CheckBox3 = Named(new CheckBox(QStringLiteral("按品牌汇总"), top), "CheckBox3");
    DBLookupComboBox2 = MakeLookup(top, "DBLookupComboBox2", LookupList::Brands);
    CheckBox2 = Named(new CheckBox(QStringLiteral("按收货仓库汇总"), top), "CheckBox2");
    DBLookupComboBox1 = MakeLookup(top, "DBLookupComboBox1", LookupList::Warehouses);
    CheckBox1 = Named(new CheckBox(QStringLiteral("按供应商汇总"), top), "CheckBox1");
    DBLookupComboBox3 = MakeLookup(top, "DBLookupComboBox3", LookupList::Suppliers);
    CheckBox5 = Named(new CheckBox(QStringLiteral("按采购日期汇总"), top), "CheckBox5");
    DateTimePicker1 = MakeDatePicker(top, "DateTimePicker1");
    DateTimePicker2 = MakeDatePicker(top, "DateTimePicker2");
    BitBtn4 = Named(new BitBtn(QStringLiteral("汇总"), top), "BitBtn4");
    BitBtn3 = Named(new BitBtn(QStringLiteral("排行"), top), "BitBtn3");
    BitBtn6 = Named(new BitBtn(QStringLiteral("分类统计"), top), "BitBtn6");
    BitBtn1 = Named(new BitBtn(QStringLiteral("打印"), top), "BitBtn1");
    BitBtn5 = Named(new BitBtn(QStringLiteral("导出"), top), "BitBtn5");
    BitBtn2 = Named(new BitBtn(QStringLiteral("关闭"), top), "BitBtn2");

    auto* filters = new QGridLayout(top);
    filters->addLayout(LabelBeside(QStringLiteral("按型号汇总"), Edit2), 0, 0);
    filters->addLayout(BoxBeside(CheckBox4, DBLookupComboBox4), 1, 0);
    filters->addLayout(BoxBeside(CheckBox6, ComboBox1), 0, 1);
    filters->addLayout(BoxBeside(CheckBox3, DBLookupComboBox2), 1, 1);
    filters->addLayout(BoxBeside(CheckBox2, DBLookupComboBox1), 0, 2);
    filters->addLayout(BoxBeside(CheckBox1, DBLookupComboBox3), 1, 2);
    filters->addLayout(DateRangeBeside(CheckBox5, DateTimePicker1, DateTimePicker2), 2, 0, 1, 2);
    auto* run = new QVBoxLayout;
    run->addWidget(BitBtn4);
    run->addWidget(BitBtn3);
    run->addWidget(BitBtn6);
    filters->addLayout(run, 0, 3, 3, 1);
    auto* out = new QVBoxLayout;
    out->addWidget(BitBtn1);
    out->addWidget(BitBtn5);
    out->addWidget(BitBtn2);
    filters->addLayout(out, 0, 4, 3, 1);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    if (DM1) {
        DBGrid1->setDataSource(DM1->DScghz1);
    }
    DBGrid1->setColumns({
        {QStringLiteral("gg"), QStringLiteral("型号"), 100},
        {QStringLiteral("pp"), QStringLiteral("品牌"), 70},
        {QStringLiteral("lb"), QStringLiteral("类别"), 60},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40},
        {QStringLiteral("sl"), QStringLiteral("数量"), 50},
        {QStringLiteral("dj"), QStringLiteral("单价"), 70},
        {QStringLiteral("je"), QStringLiteral("金额"), 80},
        {QStringLiteral("ghs"), QStringLiteral("供应商"), 80},
        {QStringLiteral("ck"), QStringLiteral("收货仓库"), 70},
        {QStringLiteral("kdrq"), QStringLiteral("采购日期"), 140},
        {QStringLiteral("jsr"), QStringLiteral("经手人"), 60},
    });

    auto* bottom = Named(new QGroupBox(QStringLiteral("采购入库汇总表"), this), "GroupBox2");
    Edit3 = MakeTotalEdit(bottom, "Edit3", TotalRule::WholeQuantity);
    Edit4 = MakeTotalEdit(bottom, "Edit4", TotalRule::Amount);
    auto* totals = new QHBoxLayout(bottom);
    totals->addWidget(
        new QLabel(QStringLiteral("汇总时，需要几分钟或更长时间，请耐心等待！"), bottom));
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("总计  数量"), bottom));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("金额"), bottom));
    totals->addWidget(Edit4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(bottom);

    bindRoles({
        .model = Edit2,
        // The refusals' order: handler, brand, warehouse, supplier; the category never.
        .boxes = {{.box = CheckBox4,
                   .lookup = DBLookupComboBox4,
                   .column = QStringLiteral("jsr"),
                   .dimension = QStringLiteral("经手人")},
                  {.box = CheckBox6, .combo = ComboBox1, .column = QStringLiteral("lb")},
                  {.box = CheckBox3,
                   .lookup = DBLookupComboBox2,
                   .column = QStringLiteral("pp"),
                   .dimension = QStringLiteral("品牌")},
                  {.box = CheckBox2,
                   .lookup = DBLookupComboBox1,
                   .column = QStringLiteral("ck"),
                   .dimension = QStringLiteral("收货仓库")},
                  {.box = CheckBox1,
                   .lookup = DBLookupComboBox3,
                   .column = QStringLiteral("ghs"),
                   .dimension = QStringLiteral("供应商")}},
        .categoryBox = CheckBox6,
        .category = ComboBox1,
        .brandBox = CheckBox3,
        .brand = DBLookupComboBox2,
        .dateBox = CheckBox5,
        .from = DateTimePicker1,
        .to = DateTimePicker2,
        .summaryButton = BitBtn4,
        .rankingButton = BitBtn3,
        .statisticsButton = BitBtn6,
        .printButton = BitBtn1,
        .exportButton = BitBtn5,
        .closeButton = BitBtn2,
        .grid = DBGrid1,
        .totals = {{Edit3, QStringLiteral("sl"), TotalRule::WholeQuantity},
                   {Edit4, QStringLiteral("je"), TotalRule::Amount}},
    });

    connect(BitBtn4, &QAbstractButton::clicked, this, &TFcghz1::BitBtn4Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcghz1::BitBtn3Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFcghz1::BitBtn6Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcghz1::BitBtn1Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFcghz1::BitBtn5Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcghz1::BitBtn2Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFcghz1::ComboBox1Change);
    connect(CheckBox3, &CheckBox::changed, this, &TFcghz1::CheckBox3Click);
}

void TFcghz1::PrintReport()
{
    TFdycghz1& print = *Fdycghz1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("采购汇总报表"),
                     FooterKind::Standard);
}
