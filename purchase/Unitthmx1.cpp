#include "purchase/Unitthmx1.h"

#include "purchase/AnalysisKit.h"
#include "purchase/Ucgtmx.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFthmx1* Fthmx1 = nullptr;

TFthmx1::TFthmx1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fthmx1"));
    setWindowTitle(QStringLiteral("采购退出货品列表，请选择"));
    setClientSize(760, 480);

    auto* search = new QGroupBox(this);
    Edit1 = Named(new Edit(search), "Edit1");
    Edit2 = Named(new Edit(search), "Edit2");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按类别搜索"), search), "CheckBox1");
    ComboBox1 = Named(new ComboBox(search), "ComboBox1");
    ComboBox1->addItems(GoodsCategories());
    CheckBox3 = Named(new CheckBox(QStringLiteral("按品牌搜索"), search), "CheckBox3");
    DBLookupComboBox2 = Named(new DBLookupComboBox(search), "DBLookupComboBox2");
    CheckBox5 = Named(new CheckBox(QStringLiteral("按采购日期搜索"), search), "CheckBox5");
    DateTimePicker1 = Named(new DateTimePicker(search), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(search), "DateTimePicker2");
    LinkDatePair(DateTimePicker1, DateTimePicker2);
    BitBtn4 = Named(new BitBtn(QStringLiteral("搜索"), search), "BitBtn4");
    BitBtn1 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn1");
    setCancelButton(BitBtn1);
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("双击记录，即可选择采购退出货品"));
    DBGrid1->setColumns({{QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 120},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("折扣（%）"), 60},
                         {QStringLiteral("je"), QStringLiteral("金额"), 70},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
                         {QStringLiteral("gg"), QStringLiteral("型号"), 80},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("bz"), QStringLiteral("摘要"), 70},
                         {QStringLiteral("kdrq"), QStringLiteral("入库日期"), 80},
                         {QStringLiteral("jsr"), QStringLiteral("经手人"), 60}});
    if (DM1) {
        DBLookupComboBox2->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBNavigator1->setDataSource(DM1->DSkcfx1);
        DBGrid1->setDataSource(DM1->DSkcfx1);
    }

    auto* grid = new QGridLayout(search);
    grid->addWidget(new QLabel(QStringLiteral("按串号/条码/编码搜索"), search), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("按型号搜索"), search), 0, 2);
    grid->addWidget(Edit2, 0, 3);
    grid->addWidget(CheckBox1, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(CheckBox3, 1, 2);
    grid->addWidget(DBLookupComboBox2, 1, 3);
    grid->addWidget(CheckBox5, 2, 0);
    grid->addWidget(DateTimePicker1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), search), 2, 2);
    grid->addWidget(DateTimePicker2, 2, 3);
    grid->addWidget(BitBtn4, 0, 4, 3, 1);

    auto* gridHead = new QHBoxLayout;
    gridHead->addWidget(new QLabel(QStringLiteral("待退出货品"), this));
    gridHead->addStretch();
    gridHead->addWidget(DBNavigator1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addLayout(gridHead);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFthmx1::BitBtn1Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFthmx1::BitBtn4Click);
    connect(ComboBox1, &ComboBox::changed, this, &TFthmx1::ComboBox1Change);
    connect(CheckBox3, &CheckBox::changed, this, &TFthmx1::CheckBox3Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFthmx1::DBGrid1DblClick);
}

int TFthmx1::OpenFor(TFcgtmx* lineForm)
{
    m_lineForm = lineForm;
    return ShowModal(*this);
}

void TFthmx1::FormShow()
{
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setText(QStringLiteral("手机"));
    for (CheckBox* box : {CheckBox1, CheckBox3, CheckBox5}) {
        box->setChecked(false);
    }
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
}

void TFthmx1::ComboBox1Change()
{
    BrandByCategory(*DM1->ATppsz1, ComboBox1->text());
}

void TFthmx1::CheckBox3Click()
{
    if (CheckBox3->isChecked()) {
        CheckBox1->setChecked(true);
        BrandByCategory(*DM1->ATppsz1, ComboBox1->text());
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}

void TFthmx1::BitBtn4Click()
{
    if (!m_lineForm) {
        return;
    }
    AnalysisFilter filter(QStringLiteral("kcfx"));
    filter.contains(QStringLiteral("gg"), Edit2->text());
    filter.contains(QStringLiteral("ch"), Edit1->text());
    if (CheckBox1->isChecked()) {
        filter.equals(QStringLiteral("lb"), ComboBox1->text());
    }
    if (CheckBox3->isChecked()) {
        filter.equals(QStringLiteral("pp"), DBLookupComboBox2->text());
    }
    if (CheckBox5->isChecked()) {
        filter.dateRange(QStringLiteral("kdrq"), DateTimePicker1->date(), DateTimePicker2->date());
    }
    // Always the goods of the editor's supplier in the editor's warehouse.
    filter.equals(QStringLiteral("ghs"), m_lineForm->SupplierInForce());
    filter.equals(QStringLiteral("ck"), m_lineForm->WarehouseInForce());
    filter.orderBy(QStringLiteral("order by pp,gg"));
    try {
        filter.applyTo(*DM1->AQkcfx1);
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    Inform(QStringLiteral("搜索完毕！"), QStringLiteral("提示"));
}

void TFthmx1::DBGrid1DblClick()
{
    Dataset& rows = *DM1->AQkcfx1;
    if (!rows.active() || rows.isEmpty()) {
        Inform(QStringLiteral("没有满足条件的商品，请重新查询！"), QStringLiteral("提示"));
        return;
    }
    if (m_lineForm) {
        m_lineForm->TakeStockRow(rows);
    }
    close();
}

void TFthmx1::BitBtn1Click()
{
    close();
}
