#include "stock/Unitdbfx1.h"

#include "stock/Unitdydbfx1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"
#include "report/Report.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFdbfx1* Fdbfx1 = nullptr;

namespace
{

AnalysisSetup TransferAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFdbfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("dbfx"),
        .dataset = &TDM1::AQdbfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

} // namespace

TFdbfx1::TFdbfx1(QWidget* parent) : TAnalysisForm(TransferAnalysisSetup(), parent)
{
    setObjectName(QStringLiteral("Fdbfx1"));
    setWindowTitle(QStringLiteral("存货调库分析"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(810, 563);

    auto* top = Named(new QGroupBox(this), "GroupBox1");
    Edit1 = Named(new Edit(top), "Edit1");
    Edit2 = Named(new Edit(top), "Edit2");
    CheckBox7 = Named(new CheckBox(QStringLiteral("按类别分析"), top), "CheckBox7");
    ComboBox1 = MakeCategoryCombo(top, "ComboBox1");
    CheckBox3 = Named(new CheckBox(QStringLiteral("按品牌分析"), top), "CheckBox3");
    DBLookupComboBox1 = MakeLookup(top, "DBLookupComboBox1", LookupList::Brands);
    CheckBox1 = Named(new CheckBox(QStringLiteral("按供应商分析"), top), "CheckBox1");
    DBLookupComboBox2 = MakeLookup(top, "DBLookupComboBox2", LookupList::Suppliers);
    CheckBox6 = Named(new CheckBox(QStringLiteral("按调出仓库分析"), top), "CheckBox6");
    DBLookupComboBox3 = MakeLookup(top, "DBLookupComboBox3", LookupList::Warehouses);
    CheckBox2 = Named(new CheckBox(QStringLiteral("按调入仓库分析"), top), "CheckBox2");
    DBLookupComboBox4 = MakeLookup(top, "DBLookupComboBox4", LookupList::Warehouses);
    CheckBox4 = Named(new CheckBox(QStringLiteral("按经手人分析"), top), "CheckBox4");
    DBLookupComboBox5 = MakeLookup(top, "DBLookupComboBox5", LookupList::Staff);
    CheckBox5 = Named(new CheckBox(QStringLiteral("按调库日期分析"), top), "CheckBox5");
    DateTimePicker1 = MakeDatePicker(top, "DateTimePicker1");
    DateTimePicker2 = MakeDatePicker(top, "DateTimePicker2");
    DBNavigator1 = Named(new DBNavigator(top), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    BitBtn4 = Named(new BitBtn(QStringLiteral("分析"), top), "BitBtn4");
    BitBtn1 = Named(new BitBtn(QStringLiteral("打印"), top), "BitBtn1");
    BitBtn3 = Named(new BitBtn(QStringLiteral("导出"), top), "BitBtn3");
    BitBtn2 = Named(new BitBtn(QStringLiteral("关闭"), top), "BitBtn2");
    if (DM1) {
        DBNavigator1->setDataSource(DM1->DSdbfx1);
    }

    auto* filters = new QGridLayout(top);
    filters->addLayout(LabelBeside(QStringLiteral("按型号分析"), Edit2), 0, 0);
    filters->addLayout(LabelBeside(QStringLiteral("按串号/条码/编码分析"), Edit1), 1, 0);
    filters->addLayout(BoxBeside(CheckBox7, ComboBox1), 0, 1);
    filters->addLayout(BoxBeside(CheckBox3, DBLookupComboBox1), 1, 1);
    filters->addLayout(BoxBeside(CheckBox1, DBLookupComboBox2), 2, 1);
    filters->addLayout(BoxBeside(CheckBox6, DBLookupComboBox3), 0, 2);
    filters->addLayout(BoxBeside(CheckBox2, DBLookupComboBox4), 1, 2);
    filters->addLayout(BoxBeside(CheckBox4, DBLookupComboBox5), 2, 2);
    filters->addLayout(DateRangeBeside(CheckBox5, DateTimePicker1, DateTimePicker2), 2, 0);
    auto* actions = new QVBoxLayout;
    actions->addWidget(BitBtn4);
    actions->addWidget(BitBtn1);
    actions->addWidget(BitBtn3);
    actions->addWidget(BitBtn2);
    filters->addLayout(actions, 0, 3, 3, 1);
    filters->addWidget(DBNavigator1, 3, 0);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    if (DM1) {
        DBGrid1->setDataSource(DM1->DSdbfx1);
    }
    const auto column = [](const char* field, const char16_t* title, int width) {
        return GridColumn{QLatin1String(field), QString::fromUtf16(title), width};
    };
    DBGrid1->setColumns({
        column("gg", u"型号", 90),
        column("pp", u"品牌", 70),
        column("ch", u"串号/条码/编码", 130),
        column("dw", u"单位", 50),
        column("sl", u"数量", 60),
        column("dj", u"单价", 70),
        column("zk", u"折扣", 60),
        column("je", u"金额", 80),
        column("lb", u"类别", 60),
        column("ys", u"颜色", 60),
        column("pz", u"配置", 60),
        column("bz", u"摘要", 80),
        column("jsr", u"经手人", 60),
        column("ghs", u"供应商", 80),
        column("dcck", u"调出仓库", 70),
        column("drck", u"调人仓库", 70),
        column("kdrq", u"调库日期", 80),
        column("dbyy", u"调库原因", 90),
    });

    auto* bottom = Named(new QGroupBox(QStringLiteral("存货调库分析表"), this), "GroupBox2");
    Edit3 = MakeTotalEdit(bottom, "Edit3", TotalRule::WholeQuantity);
    Edit4 = MakeTotalEdit(bottom, "Edit4", TotalRule::Amount);
    auto* totals = new QHBoxLayout(bottom);
    totals->addWidget(new QLabel(QStringLiteral("总计  数量"), bottom));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("金额"), bottom));
    totals->addWidget(Edit4);
    totals->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(bottom);

    bindRoles({
        .model = Edit2,
        .serial = Edit1,
        // The refusals' order: brand, source, receiving, supplier, handler.
        .boxes = {{.box = CheckBox3,
                   .lookup = DBLookupComboBox1,
                   .column = QStringLiteral("pp"),
                   .dimension = QStringLiteral("品牌")},
                  {.box = CheckBox6,
                   .lookup = DBLookupComboBox3,
                   .column = QStringLiteral("dcck"),
                   .dimension = QStringLiteral("调出仓库")},
                  {.box = CheckBox2,
                   .lookup = DBLookupComboBox4,
                   .column = QStringLiteral("drck"),
                   .dimension = QStringLiteral("调入仓库")},
                  {.box = CheckBox1,
                   .lookup = DBLookupComboBox2,
                   .column = QStringLiteral("ghs"),
                   .dimension = QStringLiteral("供应商")},
                  {.box = CheckBox4,
                   .lookup = DBLookupComboBox5,
                   .column = QStringLiteral("jsr"),
                   .dimension = QStringLiteral("经手人")},
                  {.box = CheckBox7, .combo = ComboBox1, .column = QStringLiteral("lb")}},
        .categoryBox = CheckBox7,
        .category = ComboBox1,
        .brandBox = CheckBox3,
        .brand = DBLookupComboBox1,
        .dateBox = CheckBox5,
        .from = DateTimePicker1,
        .to = DateTimePicker2,
        .actionButton = BitBtn4,
        .printButton = BitBtn1,
        .exportButton = BitBtn3,
        .closeButton = BitBtn2,
        .grid = DBGrid1,
        .totals = {{Edit3, QStringLiteral("sl"), TotalRule::WholeQuantity},
                   {Edit4, QStringLiteral("je"), TotalRule::Amount}},
    });

    connect(BitBtn4, &QAbstractButton::clicked, this, &TFdbfx1::BitBtn4Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFdbfx1::BitBtn1Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFdbfx1::BitBtn3Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFdbfx1::BitBtn2Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFdbfx1::ComboBox1Change);
    connect(CheckBox3, &CheckBox::changed, this, &TFdbfx1::CheckBox3Click);
}

void TFdbfx1::PrintReport()
{
    TFdydbfx1& print = *Fdydbfx1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("存货调库分析报表"),
                     FooterKind::Standard);
}
