#include "sales/Unitxtfx1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "sales/Unitdyxtfx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFxtfx1* Fxtfx1 = nullptr;

namespace
{

AnalysisSetup SalesReturnAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFxtfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("xtfx"),
        .dataset = &TDM1::AQxtfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

} // namespace

TFxtfx1::TFxtfx1(QWidget* parent) : TAnalysisForm(SalesReturnAnalysisSetup(), parent)
{
    setObjectName(QStringLiteral("Fxtfx1"));
    setWindowTitle(QStringLiteral("销售退换分析"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(810, 563);
    setFixedSize(810, 563);

    auto* top = Named(new QGroupBox(this), "GroupBox1");
    Edit1 = Named(new Edit(top), "Edit1");
    Edit2 = Named(new Edit(top), "Edit2");
    CheckBox6 = Named(new CheckBox(QStringLiteral("按类别分析"), top), "CheckBox6");
    ComboBox1 = MakeCategoryCombo(top, "ComboBox1");
    CheckBox3 = Named(new CheckBox(QStringLiteral("按品牌分析"), top), "CheckBox3");
    DBLookupComboBox2 = MakeLookup(top, "DBLookupComboBox2", LookupList::Brands);
    CheckBox1 = Named(new CheckBox(QStringLiteral("按客户分析"), top), "CheckBox1");
    DBLookupComboBox3 = MakeLookup(top, "DBLookupComboBox3", LookupList::Customers);
    CheckBox2 = Named(new CheckBox(QStringLiteral("按退货仓库分析"), top), "CheckBox2");
    DBLookupComboBox1 = MakeLookup(top, "DBLookupComboBox1", LookupList::Warehouses);
    CheckBox4 = Named(new CheckBox(QStringLiteral("按经手人分析"), top), "CheckBox4");
    DBLookupComboBox4 = MakeLookup(top, "DBLookupComboBox4", LookupList::Staff);
    CheckBox5 = Named(new CheckBox(QStringLiteral("按退换日期分析"), top), "CheckBox5");
    DateTimePicker1 = MakeDatePicker(top, "DateTimePicker1");
    DateTimePicker2 = MakeDatePicker(top, "DateTimePicker2");
    DBNavigator1 = Named(new DBNavigator(top), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    BitBtn3 = Named(new BitBtn(QStringLiteral("导出"), top), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("分析"), top), "BitBtn4");
    BitBtn1 = Named(new BitBtn(QStringLiteral("打印"), top), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("关闭"), top), "BitBtn2");
    if (DM1) {
        DBNavigator1->setDataSource(DM1->DSxtfx1);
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
    moving->addWidget(BitBtn3);
    filters->addLayout(moving, 0, 4);
    auto* actions = new QVBoxLayout;
    actions->addWidget(BitBtn4);
    actions->addWidget(BitBtn1);
    actions->addWidget(BitBtn2);
    filters->addLayout(actions, 0, 5, 2, 1);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    if (DM1) {
        DBGrid1->setDataSource(DM1->DSxtfx1);
    }
    const auto column = [](const char* field, const char16_t* title, int width) {
        return GridColumn{QLatin1String(field), QString::fromUtf16(title), width};
    };
    DBGrid1->setColumns({
        column("thbz", u"退换类型", 60),
        column("gg", u"(退回)型号", 90),
        column("pp", u"(退回)品牌", 70),
        column("ch", u"(退回)串号/条码/编码", 130),
        column("dw", u"(退回)单位", 60),
        column("sl", u"(退回)数量", 60),
        column("dj", u"(退回)单价", 70),
        column("zk", u"(退回)折扣", 60),
        column("je", u"(退回)金额", 80),
        column("lb", u"(退回)类别", 60),
        column("ys", u"(退回)颜色", 60),
        column("pz", u"(退回)配置", 60),
        column("bz", u"(退回)摘要", 80),
        column("thyy", u"退货原因", 80),
        column("gg2", u"型号<换出>", 90),
        column("pp2", u"品牌<换出>", 70),
        column("ch2", u"串号/条码/编码<换出>", 130),
        column("dw2", u"单位<换出>", 60),
        column("sl2", u"数量<换出>", 60),
        column("dj2", u"单价<换出>", 70),
        column("zk2", u"折扣<换出>", 60),
        column("je2", u"金额<换出>", 80),
        column("lb2", u"类别<换出>", 60),
        column("ys2", u"颜色<换出>", 60),
        column("pz2", u"配置<换出>", 60),
        column("bz2", u"摘要<换出>", 80),
        column("thcj", u"退换差价", 70),
        column("kh", u"客户", 80),
        column("ck", u"退换仓库", 70),
        column("kdrq", u"退换日期", 80),
        column("jsr", u"经手人", 60),
        column("dh", u"单号", 130),
    });

    auto* bottom = Named(new QGroupBox(QStringLiteral("销售退换分析表"), this), "GroupBox2");
    Edit3 = MakeTotalEdit(bottom, "Edit3", TotalRule::WholeQuantity);
    Edit4 = MakeTotalEdit(bottom, "Edit4", TotalRule::Amount);
    Edit5 = MakeTotalEdit(bottom, "Edit5", TotalRule::WholeQuantity);
    Edit6 = MakeTotalEdit(bottom, "Edit6", TotalRule::Amount);
    auto* totals = new QHBoxLayout(bottom);
    totals->addWidget(new QLabel(QStringLiteral("总计  退回数量"), bottom));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("退回金额"), bottom));
    totals->addWidget(Edit4);
    totals->addWidget(new QLabel(QStringLiteral("换出数量"), bottom));
    totals->addWidget(Edit5);
    totals->addWidget(new QLabel(QStringLiteral("换出金额"), bottom));
    totals->addWidget(Edit6);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(bottom);

    bindRoles({
        .model = Edit2,
        .serial = Edit1,
        // The refusals' order: brand, warehouse, customer, handler. Every filter acts on
        // the item taken back.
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
                   .column = QStringLiteral("kh"),
                   .dimension = QStringLiteral("客户")},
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
        .exportButton = BitBtn3,
        .closeButton = BitBtn2,
        .grid = DBGrid1,
        .totals = {{Edit3, QStringLiteral("sl"), TotalRule::WholeQuantity},
                   {Edit4, QStringLiteral("je"), TotalRule::Amount},
                   {Edit5, QStringLiteral("sl2"), TotalRule::WholeQuantity},
                   {Edit6, QStringLiteral("je2"), TotalRule::Amount}},
    });

    connect(BitBtn4, &QAbstractButton::clicked, this, &TFxtfx1::BitBtn4Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFxtfx1::BitBtn1Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFxtfx1::BitBtn3Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFxtfx1::BitBtn2Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFxtfx1::ComboBox1Change);
    connect(CheckBox3, &CheckBox::changed, this, &TFxtfx1::CheckBox3Click);
}

void TFxtfx1::PrintReport()
{
    TFdyxtfx1& print = *Fdyxtfx1;
    print.sl->setText(QStringLiteral("退回数量:") + Edit3->text());
    print.je->setText(QStringLiteral("退回金额:") + Edit4->text());
    print.sl2->setText(QStringLiteral("换出数量:") + Edit5->text());
    print.je2->setText(QStringLiteral("换出金额:") + Edit6->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("销售退换分析报表"),
                     FooterKind::Full);
}
