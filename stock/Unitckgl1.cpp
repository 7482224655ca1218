#include "stock/Unitckgl1.h"

#include "stock/DirectStockIn.h"
#include "stock/Unitdykcfx1.h"
#include "stock/Unitsprk1.h"
#include "stock/Unitxgch1.h"

#include "basic/BasicUi.h"
#include "basic/Unitspsz1.h"
#include "core/CurrentOperator.h"
#include "core/Rights.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"
#include "purchase/AnalysisKit.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFckgl1* Fckgl1 = nullptr;

namespace
{

const QString Administrator = QStringLiteral("系统管理员");

} // namespace

TFckgl1::TFckgl1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fckgl1"));
    setWindowTitle(QStringLiteral("库存商品分析"));
    setClientSize(900, 600);

    auto* filters = new QGroupBox(QStringLiteral("分析条件"), this);
    Edit1 = Named(new Edit(filters), "Edit1");
    Edit2 = Named(new Edit(filters), "Edit2");
    CheckBox6 = Named(new CheckBox(QStringLiteral("按类别分析"), filters), "CheckBox6");
    ComboBox1 = Named(new ComboBox(filters), "ComboBox1");
    ComboBox1->addItems(GoodsCategories());
    CheckBox3 = Named(new CheckBox(QStringLiteral("按品牌分析"), filters), "CheckBox3");
    DBLookupComboBox1 = Named(new DBLookupComboBox(filters), "DBLookupComboBox1");
    CheckBox2 = Named(new CheckBox(QStringLiteral("按存货仓库分析"), filters), "CheckBox2");
    DBLookupComboBox2 = Named(new DBLookupComboBox(filters), "DBLookupComboBox2");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按供应商分析"), filters), "CheckBox1");
    DBLookupComboBox3 = Named(new DBLookupComboBox(filters), "DBLookupComboBox3");
    CheckBox4 = Named(new CheckBox(QStringLiteral("按经手人分析"), filters), "CheckBox4");
    DBLookupComboBox4 = Named(new DBLookupComboBox(filters), "DBLookupComboBox4");
    CheckBox5 = Named(new CheckBox(QStringLiteral("按入库日期分析"), filters), "CheckBox5");
    DateTimePicker1 = Named(new DateTimePicker(filters), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(filters), "DateTimePicker2");
    LinkDatePair(DateTimePicker1, DateTimePicker2);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("gg"), QStringLiteral("型号"), 100},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 70},
                         {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 120},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("折扣（%）"), 60},
                         {QStringLiteral("je"), QStringLiteral("金额"), 70},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("bz"), QStringLiteral("摘要"), 80},
                         {QStringLiteral("ghs"), QStringLiteral("供应商"), 80},
                         {QStringLiteral("ck"), QStringLiteral("存货仓库"), 70},
                         {QStringLiteral("kdrq"), QStringLiteral("入库日期"), 80},
                         {QStringLiteral("jsr"), QStringLiteral("经手人"), 60},
                         {QStringLiteral("dh"), QStringLiteral("单号"), 120}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    Edit3 = Named(new Edit(QStringLiteral("0"), this), "Edit3");
    Edit4 = Named(new Edit(QStringLiteral("0.00"), this), "Edit4");
    for (Edit* e : {Edit3, Edit4}) {
        e->setReadOnly(true);
    }

    BitBtn1 = Named(new BitBtn(QStringLiteral("直接入库"), this), "BitBtn1");
    BitBtn7 = Named(new BitBtn(QStringLiteral("修改存货"), this), "BitBtn7");
    BitBtn3 = Named(new BitBtn(QStringLiteral("删除存货"), this), "BitBtn3");
    BitBtn6 = Named(new BitBtn(QStringLiteral("分析"), this), "BitBtn6");
    BitBtn5 = Named(new BitBtn(QStringLiteral("打印"), this), "BitBtn5");
    BitBtn8 = Named(new BitBtn(QStringLiteral("修改串号"), this), "BitBtn8");
    BitBtn4 = Named(new BitBtn(QStringLiteral("导出"), this), "BitBtn4");
    BitBtn9 = Named(new BitBtn(QStringLiteral("新增商品资料"), this), "BitBtn9");
    BitBtn2 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn2");
    setCancelButton(BitBtn2);

    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBLookupComboBox2->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox3->setListSource(DM1->DSghs1, QStringLiteral("jc"), QStringLiteral("jc"));
        DBLookupComboBox4->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        DBGrid1->setDataSource(DM1->DSkcfx1);
        DBNavigator1->setDataSource(DM1->DSkcfx1);
    }

    auto* grid = new QGridLayout(filters);
    grid->addWidget(new QLabel(QStringLiteral("按串号/条码/编码分析"), filters), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("按型号分析"), filters), 0, 2);
    grid->addWidget(Edit2, 0, 3);
    grid->addWidget(CheckBox6, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(CheckBox3, 1, 2);
    grid->addWidget(DBLookupComboBox1, 1, 3);
    grid->addWidget(CheckBox2, 2, 0);
    grid->addWidget(DBLookupComboBox2, 2, 1);
    grid->addWidget(CheckBox1, 2, 2);
    grid->addWidget(DBLookupComboBox3, 2, 3);
    grid->addWidget(CheckBox4, 3, 0);
    grid->addWidget(DBLookupComboBox4, 3, 1);
    grid->addWidget(CheckBox5, 3, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(QStringLiteral("至"), filters));
    dates->addWidget(DateTimePicker2);
    grid->addLayout(dates, 3, 3);

    auto* totals = new QHBoxLayout;
    totals->addWidget(DBNavigator1);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("总计  数量"), this));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("金额"), this));
    totals->addWidget(Edit4);
    auto* buttons = new QHBoxLayout;
    for (BitBtn* b :
         {BitBtn1, BitBtn7, BitBtn3, BitBtn6, BitBtn5, BitBtn8, BitBtn4, BitBtn9, BitBtn2}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(TitleLabel(QStringLiteral("库存商品分析表"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFckgl1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFckgl1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFckgl1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFckgl1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFckgl1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFckgl1::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFckgl1::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFckgl1::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFckgl1::BitBtn9Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFckgl1::ComboBox1Change);
    connect(CheckBox3, &CheckBox::changed, this, &TFckgl1::CheckBox3Click);
}

void TFckgl1::RecomputeTotals()
{
    const AnalysisTotals totals = AnalysisTotals::of(*DM1->AQkcfx1);
    Edit3->setText(totals.quantityText());
    Edit4->setText(totals.amountText());
}

void TFckgl1::FormShow()
{
    ApplyOperationRights(*this, QStringLiteral("TFckgl1"));
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setText(QStringLiteral("手机"));
    for (CheckBox* box : {CheckBox6, CheckBox3, CheckBox2, CheckBox1, CheckBox4}) {
        box->setChecked(false);
    }
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    CheckBox5->setChecked(true);
    try {
        AnalysisFilter(QStringLiteral("kcfx"))
            .dateRange(QStringLiteral("kdrq"), today, today)
            .orderBy(QStringLiteral("order by pp,gg"))
            .applyTo(*DM1->AQkcfx1);
    } catch (const DataError& error) {
        ShowDataError(error);
    }
    RecomputeTotals();
}

void TFckgl1::BitBtn6Click()
{
    const std::vector<FilterBox> boxes = {
        {CheckBox3->isChecked(), DBLookupComboBox1->text(), QStringLiteral("品牌")},
        {CheckBox2->isChecked(), DBLookupComboBox2->text(), QStringLiteral("仓库")},
        {CheckBox1->isChecked(), DBLookupComboBox3->text(), QStringLiteral("供应商")},
        {CheckBox4->isChecked(), DBLookupComboBox4->text(), QStringLiteral("经手人")}};
    if (const auto empty = FirstEmptyTickedBox(boxes)) {
        DBLookupComboBox* lookups[] = {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3,
                                       DBLookupComboBox4};
        Refuse(lookups[*empty], EmptyBoxText(boxes[*empty].dimension), QStringLiteral("分析提示"),
               MsgIcon::Information);
        return;
    }
    AnalysisFilter filter(QStringLiteral("kcfx"));
    filter.contains(QStringLiteral("gg"), Edit2->text())
        .contains(QStringLiteral("ch"), Edit1->text());
    if (CheckBox6->isChecked()) {
        filter.equals(QStringLiteral("lb"), ComboBox1->text());
    }
    if (CheckBox3->isChecked()) {
        filter.equals(QStringLiteral("pp"), DBLookupComboBox1->text());
    }
    if (CheckBox1->isChecked()) {
        filter.equals(QStringLiteral("ghs"), DBLookupComboBox3->text());
    }
    if (CheckBox2->isChecked()) {
        filter.equals(QStringLiteral("ck"), DBLookupComboBox2->text());
    }
    if (CheckBox4->isChecked()) {
        filter.equals(QStringLiteral("jsr"), DBLookupComboBox4->text());
    }
    if (CheckBox5->isChecked()) {
        filter.dateRange(QStringLiteral("kdrq"), DateTimePicker1->date(), DateTimePicker2->date());
    }
    filter.orderBy(QStringLiteral("order by pp,gg"));
    try {
        filter.applyTo(*DM1->AQkcfx1);
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    RecomputeTotals();
    ShowMessage(QStringLiteral("分析完毕！"));
}

void TFckgl1::BitBtn1Click()
{
    Fsprk1->OpenForNew([this] { RecomputeTotals(); });
}

void TFckgl1::BitBtn7Click()
{
    Dataset& stock = *DM1->AQkcfx1;
    if (stock.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有存货可修改,请进行查询操作!"),
               QStringLiteral("修改警告"), MsgIcon::Warning);
        return;
    }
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
    if (!Confirm(QStringLiteral("一旦删除不可恢复，确实要删除该存货吗？"), ConfirmCaption())) {
        return;
    }
    // Only the stock row goes; its serial row, history and documents stay.
    try {
        stock.deleteRecord();
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    RecomputeTotals();
    ShowMessage(QStringLiteral("删除完毕！"));
}

void TFckgl1::BitBtn8Click()
{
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
    ShowModal(*Fxgch1);
}

void TFckgl1::BitBtn5Click()
{
    if (RefuseEmptyReport(*DM1->AQkcfx1, QStringLiteral("没有报表可打印，请执行分析操作！"))) {
        return;
    }
    TFdykcfx1& print = *Fdykcfx1;
    print.sl->setText(QStringLiteral("数量:") + Edit3->text());
    print.je->setText(QStringLiteral("金额:") + Edit4->text());
    try {
        ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                         QStringLiteral("库存分析报表"), FooterKind::Standard);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TFckgl1::BitBtn4Click()
{
    if (DM1->AQkcfx1->isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有数据可导出，请执行分析操作！"),
               QStringLiteral("导出警告"), MsgIcon::Warning);
        return;
    }
    ExportGridToExcel(*DBGrid1);
}

void TFckgl1::BitBtn9Click()
{
    ShowModal(*Fspsz1);
}

void TFckgl1::BitBtn2Click()
{
    close();
}

void TFckgl1::ComboBox1Change()
{
    BrandByCategory(*DM1->ATppsz1, ComboBox1->text());
}

void TFckgl1::CheckBox3Click()
{
    if (CheckBox3->isChecked()) {
        CheckBox6->setChecked(true);
        BrandByCategory(*DM1->ATppsz1, ComboBox1->text());
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}
