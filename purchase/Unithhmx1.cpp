/*
 * A modal picker for the goods received back on a purchase return line. It lists products from
 * DSspsz1 in a grid and filters by category, brand and model text. OpenFor records the opening
 * TFcgtmx line form before showing the dialog. A double-click on a row hands the current product
 * to that form and closes the dialog.
 */
#include "purchase/Unithhmx1.h"

#include "documents/AnalysisKit.h"
#include "purchase/Ucgtmx.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFhhmx1* Fhhmx1 = nullptr;

TFhhmx1::TFhhmx1(QWidget* parent) : TGoodsPicker(parent)
{
    setObjectName(QStringLiteral("Fhhmx1"));
    setWindowTitle(QStringLiteral("采购换回货品列表，请选择"));
    setClientSize(600, 440);

    // The search group holds the category and brand switches with their values, the model text and
    // the search button in one row.
    auto* search = new QGroupBox(this);
    CheckBox2 = Named(new CheckBox(QStringLiteral("按类别搜索"), search), "CheckBox2");
    ComboBox2 = Named(new ComboBox(search), "ComboBox2");
    ComboBox2->addItems(GoodsCategories());
    CheckBox1 = Named(new CheckBox(QStringLiteral("按品牌搜索"), search), "CheckBox1");
    DBLookupComboBox2 = Named(new DBLookupComboBox(search), "DBLookupComboBox2");
    Edit11 = Named(new Edit(search), "Edit11");
    BitBtn4 = Named(new BitBtn(QStringLiteral("搜索"), search), "BitBtn4");
    BitBtn5 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn5");
    setCancelButton(BitBtn5);
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("双击记录，即可选择采购换回货品"));
    DBGrid1->setColumns({{QStringLiteral("lb"), QStringLiteral("类别"), 70},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 80},
                         {QStringLiteral("xh"), QStringLiteral("型号"), 140},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 50},
                         {QStringLiteral("jj"), QStringLiteral("进价"), 70}});
    // Bindings are made only when DM1 exists, while BitBtn4Click and DBGrid1DblClick dereference
    // DM1 directly, so those handlers need it.
    if (DM1) {
        DBLookupComboBox2->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBNavigator1->setDataSource(DM1->DSspsz1);
        DBGrid1->setDataSource(DM1->DSspsz1);
    }

    auto* row = new QHBoxLayout(search);
    row->addWidget(CheckBox2);
    row->addWidget(ComboBox2);
    row->addWidget(CheckBox1);
    row->addWidget(DBLookupComboBox2);
    row->addWidget(new QLabel(QStringLiteral("按型号搜索"), search));
    row->addWidget(Edit11);
    row->addWidget(BitBtn4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(BitBtn4, &QAbstractButton::clicked, this, &TFhhmx1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFhhmx1::BitBtn5Click);
    // Tells the picker base which control supplies the model text and the category and brand
    // switches and values; searchFilter reads them from here.
    bindRoles({.model = Edit11,
               .byCategory = CheckBox2,
               .category = ComboBox2,
               .byBrand = CheckBox1,
               .brand = DBLookupComboBox2});
    connect(DBGrid1, &DBGrid::dblClick, this, &TFhhmx1::DBGrid1DblClick);
}

// The line form is stored before the modal loop, since the double-click handler runs inside it and
// needs the target; ShowModal's result is returned as is.
int TFhhmx1::OpenFor(TFcgtmx* lineForm)
{
    m_lineForm = lineForm;
    return ShowModal(*this);
}

void TFhhmx1::BitBtn4Click()
{
    // Filters table spsz with xh as the model column, ordered by category then brand, and reruns
    // AQspsz1, which the grid shows.
    AnalysisFilter filter = searchFilter(QStringLiteral("spsz"), QStringLiteral("xh"));
    filter.orderBy(QStringLiteral("order by lb,pp"));
    runSearch(filter, *DM1->AQspsz1);
}

void TFhhmx1::DBGrid1DblClick()
{
    // An empty product list does nothing and the dialog stays open; a null line form still closes
    // without handing over a product.
    Dataset& products = *DM1->AQspsz1;
    if (!listHasRows(products)) {
        return;
    }
    if (m_lineForm) {
        m_lineForm->TakeProduct(products);
    }
    close();
}

// Closes without choosing, leaving the line form untouched.
void TFhhmx1::BitBtn5Click()
{
    close();
}
