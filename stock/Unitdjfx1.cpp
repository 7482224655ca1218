#include "stock/Unitdjfx1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "stock/Unitdydjfx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFdjfx1* Fdjfx1 = nullptr;

namespace
{

AnalysisSetup AdjustmentAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFdjfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("djfx"),
        .dataset = &TDM1::AQdjfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

} // namespace

TFdjfx1::TFdjfx1(QWidget* parent) : TAnalysisForm(AdjustmentAnalysisSetup(), parent)
{
    setObjectName(QStringLiteral("Fdjfx1"));
    setWindowTitle(QStringLiteral("存货调价分析"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(815, 566);
    setFixedSize(815, 566);

    auto* top = Named(new QGroupBox(this), "GroupBox1");
    Edit1 = Named(new Edit(top), "Edit1");
    Edit2 = Named(new Edit(top), "Edit2");
    CheckBox6 = Named(new CheckBox(QStringLiteral("按类别分析"), top), "CheckBox6");
    ComboBox1 = MakeCategoryCombo(top, "ComboBox1");
    CheckBox3 = Named(new CheckBox(QStringLiteral("按品牌分析"), top), "CheckBox3");
    DBLookupComboBox2 = MakeLookup(top, "DBLookupComboBox2", LookupList::Brands);
    CheckBox2 = Named(new CheckBox(QStringLiteral("按存货仓库分析"), top), "CheckBox2");
    DBLookupComboBox1 = MakeLookup(top, "DBLookupComboBox1", LookupList::Warehouses);
    CheckBox1 = Named(new CheckBox(QStringLiteral("按供应商分析"), top), "CheckBox1");
    DBLookupComboBox3 = MakeLookup(top, "DBLookupComboBox3", LookupList::Suppliers);
    CheckBox4 = Named(new CheckBox(QStringLiteral("按经手人分析"), top), "CheckBox4");
    DBLookupComboBox4 = MakeLookup(top, "DBLookupComboBox4", LookupList::Staff);
    CheckBox5 = Named(new CheckBox(QStringLiteral("按调价日期分析"), top), "CheckBox5");
    DateTimePicker1 = MakeDatePicker(top, "DateTimePicker1");
    DateTimePicker2 = MakeDatePicker(top, "DateTimePicker2");
    DBNavigator1 = Named(new DBNavigator(top), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    BitBtn9 = Named(new BitBtn(QStringLiteral("导出"), top), "BitBtn9");
    BitBtn4 = Named(new BitBtn(QStringLiteral("分析"), top), "BitBtn4");
    BitBtn1 = Named(new BitBtn(QStringLiteral("打印"), top), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("关闭"), top), "BitBtn2");
    if (DM1) {
        DBNavigator1->setDataSource(DM1->DSdjfx1);
    }

    auto* filters = new QGridLayout(top);
    filters->addLayout(LabelBeside(QStringLiteral("按串号/条码/编码分析"), Edit1), 0, 0);
    filters->addLayout(LabelBeside(QStringLiteral("按型号分析"), Edit2), 1, 0);
    filters->addLayout(BoxBeside(CheckBox6, ComboBox1), 0, 1);
    filters->addLayout(BoxBeside(CheckBox3, DBLookupComboBox2), 1, 1);
    filters->addLayout(BoxBeside(CheckBox2, DBLookupComboBox1), 0, 2);
    filters->addLayout(BoxBeside(CheckBox1, DBLookupComboBox3), 1, 2);
    filters->addLayout(BoxBeside(CheckBox4, DBLookupComboBox4), 0, 3);
    filters->addLayout(DateRangeBeside(CheckBox5, DateTimePicker1, DateTimePicker2), 1, 3);
    auto* moving = new QHBoxLayout;
    moving->addWidget(DBNavigator1);
    moving->addWidget(BitBtn9);
    filters->addLayout(moving, 2, 0, 1, 2);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(BitBtn4);
    actions->addWidget(BitBtn1);
    actions->addWidget(BitBtn2);
    filters->addLayout(actions, 2, 2, 1, 2);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    if (DM1) {
        DBGrid1->setDataSource(DM1->DSdjfx1);
    }
    DBGrid1->setColumns({
        {QStringLiteral("gg"), QStringLiteral("型号"), 90},
        {QStringLiteral("pp"), QStringLiteral("品牌"), 70},
        {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 120},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40},
        {QStringLiteral("sl"), QStringLiteral("数量"), 50},
        {QStringLiteral("dj"), QStringLiteral("调前单价"), 70},
        {QStringLiteral("zk"), QStringLiteral("调前折扣"), 60},
        {QStringLiteral("je"), QStringLiteral("调前金额"), 80},
        {QStringLiteral("lb"), QStringLiteral("类别"), 60},
        {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
        {QStringLiteral("pz"), QStringLiteral("配置"), 50},
        {QStringLiteral("bz"), QStringLiteral("调前摘要"), 80},
        {QStringLiteral("dj2"), QStringLiteral("调后单价"), 70},
        {QStringLiteral("zk2"), QStringLiteral("调后折扣"), 60},
        {QStringLiteral("je2"), QStringLiteral("调后金额"), 80},
        {QStringLiteral("bz2"), QStringLiteral("调后摘要"), 80},
        {QStringLiteral("cje"), QStringLiteral("差价额"), 80},
        {QStringLiteral("ck"), QStringLiteral("存货仓库"), 70},
        {QStringLiteral("ghs"), QStringLiteral("供应商"), 80},
        {QStringLiteral("kdrq"), QStringLiteral("调价日期"), 80},
        {QStringLiteral("jsr"), QStringLiteral("经手人"), 60},
    });

    auto* bottom = Named(new QGroupBox(QStringLiteral("存货调价分析表"), this), "GroupBox2");
    Edit3 = MakeTotalEdit(bottom, "Edit3", TotalRule::WholeQuantity);
    Edit4 = MakeTotalEdit(bottom, "Edit4", TotalRule::Amount);
    auto* totals = new QHBoxLayout(bottom);
    totals->addWidget(new QLabel(QStringLiteral("总计  数量"), bottom));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("差额"), bottom));
    totals->addWidget(Edit4);
    totals->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(bottom);

    bindRoles({
        .model = Edit2,
        .serial = Edit1,
        // The refusals' order: brand, warehouse, supplier, handler.
        .boxes = {{.box = CheckBox3,
                   .lookup = DBLookupComboBox2,
                   .column = QStringLiteral("pp"),
                   .dimension = QStringLiteral("品牌")},
                  {.box = CheckBox2,
                   .lookup = DBLookupComboBox1,
                   .column = QStringLiteral("ck"),
                   .dimension = QStringLiteral("仓库")},
                  {.box = CheckBox1,
                   .lookup = DBLookupComboBox3,
                   .column = QStringLiteral("ghs"),
                   .dimension = QStringLiteral("供应商")},
                  {.box = CheckBox4,
                   .lookup = DBLookupComboBox4,
                   .column = QStringLiteral("jsr"),
                   .dimension = QStringLiteral("经手人")},
                  {.box = CheckBox6, .combo = ComboBox1, .column = QStringLiteral("lb")}},
        .categoryBox = CheckBox6,
        .category = ComboBox1,
        .brandBox = CheckBox3,
        .brand = DBLookupComboBox2,
        .dateBox = CheckBox5,
        .from = DateTimePicker1,
        .to = DateTimePicker2,
        .actionButton = BitBtn4,
        .printButton = BitBtn1,
        .exportButton = BitBtn9,
        .closeButton = BitBtn2,
        .grid = DBGrid1,
        .totals = {{Edit3, QStringLiteral("sl"), TotalRule::WholeQuantity},
                   {Edit4, QStringLiteral("cje"), TotalRule::Amount}},
    });

    connect(BitBtn4, &QAbstractButton::clicked, this, &TFdjfx1::BitBtn4Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFdjfx1::BitBtn1Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFdjfx1::BitBtn9Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFdjfx1::BitBtn2Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFdjfx1::ComboBox1Change);
    connect(CheckBox3, &CheckBox::changed, this, &TFdjfx1::CheckBox3Click);
}

void TFdjfx1::PrintReport()
{
    TFdydjfx1& print = *Fdydjfx1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.cje->setText(QStringLiteral("差价额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("存货调价分析报表"),
                     FooterKind::Standard);
}
