/*
 * Lets the user pick one stock row for a purchase return line. The constructor builds a search
 * group (code, model, category, brand, purchase date range) and a grid and navigator over DM1's
 * DSkcfx1, then hands the search controls to TGoodsPicker as roles. OpenFor records the calling
 * line form and shows the picker modally. A search filters kcfx down to that form's supplier and
 * warehouse into AQkcfx1, and a double-click gives the current AQkcfx1 row to the line form and
 * closes. OpenFor must come first: without a line form, searching does nothing.
 */
#include "purchase/Unitthmx1.h"

#include "documents/AnalysisKit.h"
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

TFthmx1::TFthmx1(QWidget* parent) : TGoodsPicker(parent)
{
    setObjectName(QStringLiteral("Fthmx1"));
    setWindowTitle(QStringLiteral("采购退出货品列表，请选择"));
    setClientSize(760, 480);

    auto* search = new QGroupBox(this);
    Edit1 = Named(new Edit(search), "Edit1");
    Edit2 = Named(new Edit(search), "Edit2");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按类别搜索"), search), "CheckBox1");
    ComboBox1 = Named(new ComboBox(search), "ComboBox1");
    // The category list is read once, when the picker is built, not on each search.
    ComboBox1->addItems(GoodsCategories());
    CheckBox3 = Named(new CheckBox(QStringLiteral("按品牌搜索"), search), "CheckBox3");
    DBLookupComboBox2 = Named(new DBLookupComboBox(search), "DBLookupComboBox2");
    CheckBox5 = Named(new CheckBox(QStringLiteral("按采购日期搜索"), search), "CheckBox5");
    DateTimePicker1 = Named(new DateTimePicker(search), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(search), "DateTimePicker2");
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
    // Without a data module at construction time, the brand list, navigator and grid stay unbound.
    if (DM1) {
        DBLookupComboBox2->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBNavigator1->setDataSource(DM1->DSkcfx1);
        DBGrid1->setDataSource(DM1->DSkcfx1);
    }

    // One roles struct feeds both the layout and bindRoles, so each search control is placed and
    // behaves under the same role.
    const GoodsPickerRoles roles{.code = Edit1,
                                 .model = Edit2,
                                 .byCategory = CheckBox1,
                                 .category = ComboBox1,
                                 .byBrand = CheckBox3,
                                 .brand = DBLookupComboBox2,
                                 .byDate = CheckBox5,
                                 .from = DateTimePicker1,
                                 .to = DateTimePicker2};
    LayOutGoodsPicker(*this, search, roles, BitBtn4, QStringLiteral("待退出货品"), DBNavigator1,
                      DBGrid1, BitBtn1);
    bindRoles(roles);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFthmx1::BitBtn1Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFthmx1::BitBtn4Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFthmx1::DBGrid1DblClick);
}

// The line form stays recorded after the picker closes and is replaced only by the next OpenFor.
int TFthmx1::OpenFor(TFcgtmx* lineForm)
{
    m_lineForm = lineForm;
    return ShowModal(*this);
}

void TFthmx1::BitBtn4Click()
{
    if (!m_lineForm) {
        return;
    }
    // The supplier and warehouse conditions below are added on top of the filter the base builds
    // over kcfx from the search roles.
    AnalysisFilter filter = searchFilter(QStringLiteral("kcfx"), QStringLiteral("gg"));
    // Always the goods of the editor's supplier in the editor's warehouse.
    filter.equals(QStringLiteral("ghs"), m_lineForm->SupplierInForce());
    filter.equals(QStringLiteral("ck"), m_lineForm->WarehouseInForce());
    // Brand first, then model, so the rows of one model stay together within their brand.
    filter.orderBy(QStringLiteral("order by pp,gg"));
    // Results land in AQkcfx1, the same query the double-click reads its row from.
    runSearch(filter, *DM1->AQkcfx1);
}

void TFthmx1::DBGrid1DblClick()
{
    Dataset& rows = *DM1->AQkcfx1;
    // On an empty list the double-click is ignored and the picker stays open.
    if (!listHasRows(rows)) {
        return;
    }
    // Without a line form the row is handed nowhere, but the picker still closes.
    if (m_lineForm) {
        m_lineForm->TakeStockRow(rows);
    }
    close();
}

void TFthmx1::BitBtn1Click()
{
    close();
}
