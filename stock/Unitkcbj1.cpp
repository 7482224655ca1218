#include "stock/Unitkcbj1.h"

#include "stock/StockAlarm.h"
#include "stock/Unitdykcbj1.h"

#include "basic/BasicUi.h"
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

TFkcbj1* Fkcbj1 = nullptr;

namespace
{

void listAlarm()
{
    DM1->AQkcbj1->reopenWith(QStringLiteral("SELECT * FROM kcbj order by xc desc, id"));
}

} // namespace

TFkcbj1::TFkcbj1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fkcbj1"));
    setWindowTitle(QStringLiteral("仓库存货报警"));
    setClientSize(860, 560);

    auto* filters = new QGroupBox(QStringLiteral("查询条件"), this);
    Edit2 = Named(new Edit(filters), "Edit2");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按类别查询"), filters), "CheckBox1");
    ComboBox1 = Named(new ComboBox(filters), "ComboBox1");
    ComboBox1->addItems(GoodsCategories());
    CheckBox2 = Named(new CheckBox(QStringLiteral("按品牌查询"), filters), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(filters), "DBLookupComboBox1");
    CheckBox3 = Named(new CheckBox(QStringLiteral("按存货仓库查询"), filters), "CheckBox3");
    DBLookupComboBox2 = Named(new DBLookupComboBox(filters), "DBLookupComboBox2");

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("xh"), QStringLiteral("型号"), 100},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 70},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("jj"), QStringLiteral("单价"), 60},
                         {QStringLiteral("je"), QStringLiteral("金额"), 70},
                         {QStringLiteral("xc"), QStringLiteral("现存数量"), 60},
                         {QStringLiteral("sx"), QStringLiteral("库存上限"), 60},
                         {QStringLiteral("xx"), QStringLiteral("库存下限"), 60},
                         {QStringLiteral("kcfx"), QStringLiteral("库存安全分析"), 260},
                         {QStringLiteral("ck"), QStringLiteral("存货仓库"), 70}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    Edit3 = Named(new Edit(QStringLiteral("0"), this), "Edit3");
    Edit4 = Named(new Edit(QStringLiteral("0.00"), this), "Edit4");
    for (Edit* e : {Edit3, Edit4}) {
        e->setReadOnly(true);
    }
    BitBtn4 = Named(new BitBtn(QStringLiteral("查询"), this), "BitBtn4");
    BitBtn1 = Named(new BitBtn(QStringLiteral("打印"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("导出"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn3");
    setCancelButton(BitBtn3);
    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBLookupComboBox2->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBGrid1->setDataSource(DM1->DSkcbj1);
        DBNavigator1->setDataSource(DM1->DSkcbj1);
    }

    auto* grid = new QGridLayout(filters);
    grid->addWidget(new QLabel(QStringLiteral("按型号查询"), filters), 0, 0);
    grid->addWidget(Edit2, 0, 1);
    grid->addWidget(CheckBox1, 0, 2);
    grid->addWidget(ComboBox1, 0, 3);
    grid->addWidget(CheckBox2, 1, 0);
    grid->addWidget(DBLookupComboBox1, 1, 1);
    grid->addWidget(CheckBox3, 1, 2);
    grid->addWidget(DBLookupComboBox2, 1, 3);

    auto* totals = new QHBoxLayout;
    totals->addWidget(DBNavigator1);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("总计  数量"), this));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("金额"), this));
    totals->addWidget(Edit4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(
        new QLabel(QStringLiteral("查询时，需要几分钟或更长时间，请耐心等待！"), this));
    buttons->addStretch();
    for (BitBtn* b : {BitBtn4, BitBtn1, BitBtn2, BitBtn3}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(TitleLabel(QStringLiteral("仓库存货报警表"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFkcbj1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFkcbj1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFkcbj1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFkcbj1::BitBtn4Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFkcbj1::ComboBox1Change);
    connect(CheckBox2, &CheckBox::changed, this, &TFkcbj1::CheckBox2Click);
}

void TFkcbj1::FormShow()
{
    ApplyOperationRights(*this, QStringLiteral("TFkcbj1"));
    Edit2->clear();
    for (CheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) {
        box->setChecked(false);
    }
    Edit3->setText(QStringLiteral("0"));
    Edit4->setText(QStringLiteral("0.00"));
    try {
        listAlarm();
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TFkcbj1::FormClose()
{
    try {
        EmptyStockAlarm(DM1->ADOC1);
        listAlarm();
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TFkcbj1::BitBtn4Click()
{
    const std::vector<FilterBox> boxes = {
        {CheckBox2->isChecked(), DBLookupComboBox1->text(), QStringLiteral("品牌")},
        {CheckBox3->isChecked(), DBLookupComboBox2->text(), QStringLiteral("存货仓库")}};
    if (const auto empty = FirstEmptyTickedBox(boxes)) {
        Refuse(*empty == 0 ? DBLookupComboBox1 : DBLookupComboBox2,
               EmptyBoxText(boxes[*empty].dimension), QStringLiteral("查询提示"),
               MsgIcon::Information);
        return;
    }
    AlarmFilter filter;
    filter.model = Edit2->text();
    if (CheckBox1->isChecked()) {
        filter.category = ComboBox1->text();
    }
    if (CheckBox2->isChecked()) {
        filter.brand = DBLookupComboBox1->text();
    }
    if (CheckBox3->isChecked()) {
        filter.warehouse = DBLookupComboBox2->text();
    }
    try {
        RunStockAlarm(DM1->ADOC1, filter);
        listAlarm();
    } catch (const DataError& error) {
        ShowWriteFailure(error.message());
        return;
    }
    const AnalysisTotals totals =
        AnalysisTotals::of(*DM1->AQkcbj1, QStringLiteral("xc"), QStringLiteral("je"));
    Edit3->setText(totals.quantityText());
    Edit4->setText(totals.amountText());
    ShowMessage(QStringLiteral("查询完毕！"));
}

void TFkcbj1::BitBtn1Click()
{
    if (RefuseEmptyReport(*DM1->AQkcbj1, QStringLiteral("没有报表可打印，请执行查询操作！"))) {
        return;
    }
    TFdykcbj1& print = *Fdykcbj1;
    print.sl->setText(QStringLiteral("现存数量:") + Edit3->text());
    try {
        ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                         QStringLiteral("库存报警报表"), FooterKind::Standard);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TFkcbj1::BitBtn2Click()
{
    if (DM1->AQkcbj1->isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有数据可导出，请执行查询操作！"),
               QStringLiteral("导出警告"), MsgIcon::Warning);
        return;
    }
    ExportGridToExcel(*DBGrid1);
}

void TFkcbj1::BitBtn3Click()
{
    close();
}

void TFkcbj1::ComboBox1Change()
{
    BrandByCategory(*DM1->ATppsz1, ComboBox1->text());
}

void TFkcbj1::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        CheckBox1->setChecked(true);
        BrandByCategory(*DM1->ATppsz1, ComboBox1->text());
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}
