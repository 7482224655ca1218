#include "sales/Unitxsfx1.h"

#include "basic/BasicUi.h"
#include "core/CurrentOperator.h"
#include "core/FreshDatabase.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "sales/Unitdyxsfx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Dialogs.h"
#include "report/Report.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFxsfx1* Fxsfx1 = nullptr;

namespace
{

AnalysisSetup SalesAnalysisSetup()
{
    return AnalysisSetup{
        .formClass = QStringLiteral("TFxsfx1"),
        .action = ActionWord{QStringLiteral("分析")},
        .table = QStringLiteral("xsfx"),
        .dataset = &TDM1::AQxsfx1,
        .opening = OpeningRange::TodayOrLater,
    };
}

// Profit is the administrator's alone.
bool OperatorSeesProfit()
{
    return OperatorName() == QString::fromUtf8(AdministratorName);
}

} // namespace

TFxsfx1::TFxsfx1(QWidget* parent) : TAnalysisForm(SalesAnalysisSetup(), parent)
{
    setObjectName(QStringLiteral("Fxsfx1"));
    setWindowTitle(QStringLiteral("销售出库分析"));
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
    CheckBox1 = Named(new CheckBox(QStringLiteral("按客户分析"), top), "CheckBox1");
    DBLookupComboBox3 = MakeLookup(top, "DBLookupComboBox3", LookupList::Customers);
    CheckBox2 = Named(new CheckBox(QStringLiteral("按发货仓库分析"), top), "CheckBox2");
    DBLookupComboBox1 = MakeLookup(top, "DBLookupComboBox1", LookupList::Warehouses);
    CheckBox4 = Named(new CheckBox(QStringLiteral("按经手人分析"), top), "CheckBox4");
    DBLookupComboBox4 = MakeLookup(top, "DBLookupComboBox4", LookupList::Staff);
    CheckBox7 = Named(new CheckBox(QStringLiteral("按供应商分析"), top), "CheckBox7");
    DBLookupComboBox5 = MakeLookup(top, "DBLookupComboBox5", LookupList::Suppliers);
    CheckBox5 = Named(new CheckBox(QStringLiteral("按销售日期分析"), top), "CheckBox5");
    DateTimePicker1 = MakeDatePicker(top, "DateTimePicker1");
    DateTimePicker2 = MakeDatePicker(top, "DateTimePicker2");
    BitBtn9 = Named(new BitBtn(QStringLiteral("导出"), top), "BitBtn9");
    BitBtn3 = Named(new BitBtn(QStringLiteral("查看利润"), top), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("分析"), top), "BitBtn4");
    BitBtn1 = Named(new BitBtn(QStringLiteral("打印"), top), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("关闭"), top), "BitBtn2");

    auto* filters = new QGridLayout(top);
    filters->addLayout(LabelBeside(QStringLiteral("按串号/条码/编码分析"), Edit1), 0, 0);
    filters->addLayout(LabelBeside(QStringLiteral("按型号分析"), Edit2), 1, 0);
    filters->addLayout(BoxBeside(CheckBox6, ComboBox1), 0, 1);
    filters->addLayout(BoxBeside(CheckBox3, DBLookupComboBox2), 1, 1);
    filters->addLayout(BoxBeside(CheckBox1, DBLookupComboBox3), 0, 2);
    filters->addLayout(BoxBeside(CheckBox2, DBLookupComboBox1), 1, 2);
    filters->addLayout(BoxBeside(CheckBox4, DBLookupComboBox4), 0, 3);
    filters->addLayout(BoxBeside(CheckBox7, DBLookupComboBox5), 1, 3);
    filters->addLayout(DateRangeBeside(CheckBox5, DateTimePicker1, DateTimePicker2), 2, 0, 1, 2);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(BitBtn9);
    actions->addWidget(BitBtn3);
    actions->addWidget(BitBtn4);
    actions->addWidget(BitBtn1);
    actions->addWidget(BitBtn2);
    filters->addLayout(actions, 2, 2, 1, 2);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    if (DM1) {
        DBGrid1->setDataSource(DM1->DSxsfx1);
    }
    DBGrid1->setColumns({
        {QStringLiteral("gg"), QStringLiteral("型号"), 90},
        {QStringLiteral("pp"), QStringLiteral("品牌"), 70},
        {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 120},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40},
        {QStringLiteral("sl"), QStringLiteral("数量"), 50},
        {QStringLiteral("dj"), QStringLiteral("单价"), 70},
        {QStringLiteral("zk"), QStringLiteral("折扣（%）"), 60},
        {QStringLiteral("je"), QStringLiteral("金额"), 80},
        {QStringLiteral("lb"), QStringLiteral("类别"), 60},
        {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
        {QStringLiteral("pz"), QStringLiteral("配置"), 50},
        {QStringLiteral("bz"), QStringLiteral("摘要"), 80},
        {QStringLiteral("ghs"), QStringLiteral("客户"), 80},
        {QStringLiteral("ck"), QStringLiteral("发货仓库"), 70},
        {QStringLiteral("kdrq"), QStringLiteral("销售日期"), 80},
        {QStringLiteral("jsr"), QStringLiteral("经手人"), 60},
        {QStringLiteral("lr"), QStringLiteral("毛利润"), 70, false},
        {QStringLiteral("yghs"), QStringLiteral("商品供应商"), 80},
        {QStringLiteral("dh"), QStringLiteral("单号"), 130},
    });

    auto* bottom = Named(new QGroupBox(QStringLiteral("销售出库分析表"), this), "GroupBox2");
    Edit3 = MakeTotalEdit(bottom, "Edit3", TotalRule::WholeQuantity);
    Edit4 = MakeTotalEdit(bottom, "Edit4", TotalRule::Amount);
    Label5 = Named(new QLabel(QStringLiteral("毛利润"), bottom), "Label5");
    Edit5 = MakeTotalEdit(bottom, "Edit5", TotalRule::Amount);
    auto* totals = new QHBoxLayout(bottom);
    totals->addWidget(new QLabel(QStringLiteral("总计  数量"), bottom));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("销售额"), bottom));
    totals->addWidget(Edit4);
    totals->addWidget(Label5);
    totals->addWidget(Edit5);
    totals->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(bottom);

    bindRoles({
        .model = Edit2,
        .serial = Edit1,
        // The refusals' order: brand, warehouse, customer, handler, supplier.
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
                   .dimension = QStringLiteral("客户")},
                  {.box = CheckBox4,
                   .lookup = DBLookupComboBox4,
                   .column = QStringLiteral("jsr"),
                   .dimension = QStringLiteral("经手人")},
                  {.box = CheckBox7,
                   .lookup = DBLookupComboBox5,
                   .column = QStringLiteral("yghs"),
                   .dimension = QStringLiteral("供应商")},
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
                   {Edit4, QStringLiteral("je"), TotalRule::Amount},
                   {Edit5, QStringLiteral("lr"), TotalRule::Amount}},
    });
    showProfit(false);

    connect(BitBtn4, &QAbstractButton::clicked, this, &TFxsfx1::BitBtn4Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFxsfx1::BitBtn1Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFxsfx1::BitBtn9Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFxsfx1::BitBtn3Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFxsfx1::BitBtn2Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFxsfx1::ComboBox1Change);
    connect(CheckBox3, &CheckBox::changed, this, &TFxsfx1::CheckBox3Click);
}

void TFxsfx1::showProfit(bool shown)
{
    // A hidden grid column is also left out of the export.
    DBGrid1->setColumnVisible(QStringLiteral("lr"), shown);
    Label5->setVisible(shown);
    Edit5->setVisible(shown);
}

void TFxsfx1::FormShow()
{
    TAnalysisForm::FormShow();
    showProfit(false);
}

void TFxsfx1::BitBtn3Click()
{
    if (!OperatorSeesProfit()) {
        MessageBox(QStringLiteral("只有系统管理员才可查看利润！"), QStringLiteral("查看警告"),
                   MsgIcon::Warning);
        return;
    }
    showProfit(true);
}

void TFxsfx1::PrintReport()
{
    TFdyxsfx1& print = *Fdyxsfx1;
    const bool profit = OperatorSeesProfit();
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    print.lr->setText(profit ? QStringLiteral("毛利润:") + Edit5->text() : QString());
    if (print.QRDBText5) {
        print.QRDBText5->setVisible(profit);
    }
    ShopReportHeader(print, print.headerLabels(), QStringLiteral("销售分析报表"), FooterKind::Full);
}
