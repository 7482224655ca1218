#include "TestDatabase.h"
#include "TestForms.h"

#include "data/DataSource.h"
#include "data/Dataset.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"
#include "forms/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace
{

const QStringList Schema = {
    QStringLiteral("CREATE TABLE ppsz (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " lb TEXT NOT NULL DEFAULT '', pp TEXT NOT NULL DEFAULT '')"),
    QStringLiteral("CREATE TABLE spsz (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " xh TEXT NOT NULL DEFAULT '', pp TEXT NOT NULL DEFAULT '',"
                   " jj INTEGER NOT NULL DEFAULT 0, sl REAL NOT NULL DEFAULT 0)"),
    QStringLiteral("INSERT INTO ppsz (lb, pp) VALUES ('手机', '诺基亚'), ('手机', '摩托罗拉'),"
                   " ('配件', '诺基亚'), ('配件', '品胜')"),
    QStringLiteral("INSERT INTO spsz (xh, pp, jj, sl) VALUES ('N70', '诺基亚', 12500000, 1),"
                   " ('V3', '摩托罗拉', 9995000, 2.5), ('E63', '诺基亚', 0, 0)"),
};

const FieldDefs BrandFields = {
    {QStringLiteral("id"), FieldType::AutoNumber},
    {QStringLiteral("lb"), FieldType::Text},
    {QStringLiteral("pp"), FieldType::Text},
};
const FieldDefs ProductFields = {
    {QStringLiteral("id"), FieldType::AutoNumber}, {QStringLiteral("xh"), FieldType::Text},
    {QStringLiteral("pp"), FieldType::Text},       {QStringLiteral("jj"), FieldType::Money},
    {QStringLiteral("sl"), FieldType::Real},
};

// A showing form holding the data controls, over a brand table and a product query.
struct DataControlsTest : ::testing::Test {
    ScriptedDialogHost host;
    TestDatabase db{Schema};
    Dataset brands{db.connection(), QStringLiteral("ATppsz1"), DatasetKind::Table,
                   QStringLiteral("ppsz"), BrandFields};
    Dataset products{db.connection(), QStringLiteral("AQspsz1"), DatasetKind::Query,
                     QStringLiteral("spsz"), ProductFields};
    DataSource DSppsz1{&brands, QStringLiteral("DSppsz1")};
    DataSource DSspsz1{&products, QStringLiteral("DSspsz1")};
    TFcount form;
    DBGrid* DBGrid1 = new DBGrid(&form);
    DBLookupComboBox* DBLookupComboBox1 = new DBLookupComboBox(&form);
    DBNavigator* DBNavigator1 = new DBNavigator(&form);
    DBEdit* DBEdit1 = new DBEdit(&form);
    DBText* DBText1 = new DBText(&form);

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBLookupComboBox1, DBNavigator1,
                                                          DBEdit1, DBText1}) {
            layout->addWidget(w);
        }
        brands.open();
        products.reopenWith(QStringLiteral("SELECT * FROM spsz ORDER BY id"));
        DBGrid1->setDataSource(&DSspsz1);
        DBGrid1->setColumns({{QStringLiteral("xh"), QStringLiteral("型号"), 80, true},
                             {QStringLiteral("pp"), QStringLiteral("品牌"), 90, true},
                             {QStringLiteral("jj"), QStringLiteral("进价(元)"), 70, false},
                             {QStringLiteral("sl"), QStringLiteral("数量"), 50, true}});
        DBLookupComboBox1->setListSource(&DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBNavigator1->setDataSource(&DSspsz1);
        DBEdit1->setDataSource(&DSspsz1, QStringLiteral("xh"));
        DBText1->setDataSource(&DSspsz1, QStringLiteral("pp"));
        form.show();
        Operator::activate(&form);
    }
    void TearDown() override
    {
        form.hide();
        EXPECT_TRUE(host.unmet().isEmpty()) << host.unmet().join(u'\n').toStdString();
    }
};

// The grid shows its columns with their titles; a hidden column stays hidden through
// reopens and can be told from the shown ones.
TEST_F(DataControlsTest, GridColumnsAndHiddenColumns)
{
    ASSERT_EQ(DBGrid1->columnCount(), 4);
    EXPECT_EQ(DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("品牌"));
    EXPECT_EQ(DBGrid1->visibleColumns(), (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(DBGrid1->columns()[2].visible);
    EXPECT_EQ(DBGrid1->rowCount(), 3);
    EXPECT_EQ(DBGrid1->cellText(0, 0), QStringLiteral("N70"));
    EXPECT_EQ(DBGrid1->cellText(0, 2), QStringLiteral("1250"));
    EXPECT_EQ(DBGrid1->cellText(1, 2), QStringLiteral("999.5"));
    EXPECT_EQ(DBGrid1->cellText(1, 3), QStringLiteral("2.5"));
    EXPECT_EQ(DBGrid1->fieldIndex(2), products.fieldIndex(QStringLiteral("jj")));

    products.reopenWith(QStringLiteral("SELECT * FROM spsz WHERE pp = ?1 ORDER BY id"),
                        {QStringLiteral("诺基亚")});
    EXPECT_EQ(DBGrid1->rowCount(), 2);
    EXPECT_TRUE(DBGrid1->isColumnHidden(2));
    EXPECT_EQ(DBGrid1->columnWidth(0), 80);

    // The administrator's profit column: shown by code, then hidden again.
    DBGrid1->setColumnVisible(QStringLiteral("jj"), true);
    EXPECT_FALSE(DBGrid1->isColumnHidden(2));
    EXPECT_EQ(DBGrid1->visibleColumns().size(), 4u);
    DBGrid1->setColumnVisible(2, false);
    EXPECT_TRUE(DBGrid1->isColumnHidden(2));
    EXPECT_FALSE(DBGrid1->isColumnVisible(2));
}

// The grid's current row follows the dataset; a click on a row moves the dataset there;
// a double-click runs its handler on the row clicked, also on an empty grid.
TEST_F(DataControlsTest, GridAndDatasetFollowEachOther)
{
    EXPECT_EQ(DBGrid1->currentIndex().row(), 0);
    products.last();
    EXPECT_EQ(DBGrid1->currentIndex().row(), 2);
    ASSERT_TRUE(products.locate(QStringLiteral("xh"), QStringLiteral("V3")));
    EXPECT_EQ(DBGrid1->currentIndex().row(), 1);

    ASSERT_TRUE(Operator::pickRow(DBGrid1, 2));
    EXPECT_EQ(products.recNo(), 2);
    EXPECT_TRUE(DBGrid1->hasFocus());

    QStringList picked;
    QObject::connect(DBGrid1, &DBGrid::dblClick, &form, [&] {
        picked << (products.isEmpty() ? QStringLiteral("none")
                                      : products.field(QStringLiteral("xh")).asString());
    });
    ASSERT_TRUE(Operator::doubleClickRow(DBGrid1, 0));
    products.reopenWith(QStringLiteral("SELECT * FROM spsz WHERE xh = ?1"), {QStringLiteral("X")});
    EXPECT_EQ(DBGrid1->rowCount(), 0);
    ASSERT_TRUE(Operator::doubleClickRow(DBGrid1, 0));
    EXPECT_EQ(picked, (QStringList{QStringLiteral("N70"), QStringLiteral("none")}));
}

// Rows appended, deleted or closed away show at once, and the grid stays on the current row.
TEST_F(DataControlsTest, GridFollowsRowChanges)
{
    products.append();
    products.field(QStringLiteral("xh")).setAsString(QStringLiteral("8210"));
    products.field(QStringLiteral("pp")).setAsString(QStringLiteral("诺基亚"));
    products.post();
    EXPECT_EQ(DBGrid1->rowCount(), 4);
    EXPECT_EQ(DBGrid1->currentIndex().row(), 3);
    EXPECT_EQ(DBGrid1->cellText(3, 0), QStringLiteral("8210"));

    products.setRecNo(1);
    products.deleteRecord();
    EXPECT_EQ(DBGrid1->rowCount(), 3);
    EXPECT_EQ(DBGrid1->currentIndex().row(), products.recNo());
    EXPECT_EQ(DBGrid1->cellText(1, 0), QStringLiteral("E63"));

    products.close();
    EXPECT_EQ(DBGrid1->rowCount(), 0);
    EXPECT_EQ(DBGrid1->cellText(0, 0), QString());
}

// A grid without columns shows every field under its name.
TEST_F(DataControlsTest, GridWithoutColumnsShowsEveryField)
{
    DBGrid grid(&form);
    grid.setDataSource(&DSppsz1);
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.columns()[2].title, QStringLiteral("pp"));
    EXPECT_EQ(grid.cellText(3, 2), QStringLiteral("品胜"));
}

// The lookup shows the chosen key's text; the operator's choice makes the first row with
// that key current and runs its click handler; a key set from code does neither.
TEST_F(DataControlsTest, LookupChoiceAndKey)
{
    int clicks = 0;
    QObject::connect(DBLookupComboBox1, &DBLookupComboBox::clicked, &form, [&] { ++clicks; });
    EXPECT_EQ(DBLookupComboBox1->text(), QString());
    EXPECT_EQ(DBLookupComboBox1->count(), 4);

    brands.last();
    DBLookupComboBox1->setKeyValue(QStringLiteral("摩托罗拉"));
    EXPECT_EQ(DBLookupComboBox1->text(), QStringLiteral("摩托罗拉"));
    EXPECT_EQ(brands.recNo(), 3);
    EXPECT_EQ(clicks, 0);

    // The second "诺基亚" of the list is chosen; the first row with that key becomes current.
    ASSERT_TRUE(Operator::focus(DBLookupComboBox1));
    DBLookupComboBox1->chooseAsOperator(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(DBLookupComboBox1->keyValue(), QStringLiteral("诺基亚"));
    EXPECT_EQ(brands.recNo(), 0);
    ASSERT_TRUE(Operator::choose(DBLookupComboBox1, QStringLiteral("品胜")));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(brands.recNo(), 3);
    EXPECT_FALSE(Operator::choose(DBLookupComboBox1, QStringLiteral("三星")));

    DBLookupComboBox1->clearValue();
    EXPECT_EQ(DBLookupComboBox1->text(), QString());
    EXPECT_EQ(DBLookupComboBox1->currentIndex(), -1);
}

// The lookup follows the list dataset's rows: a filter that drops the chosen key shows
// nothing, and the key shows again when the row comes back.
TEST_F(DataControlsTest, LookupRefreshesWithTheListRows)
{
    ASSERT_TRUE(Operator::choose(DBLookupComboBox1, QStringLiteral("品胜")));
    brands.setFilter(QStringLiteral("lb"), QStringLiteral("手机"));
    brands.setFiltered(true);
    EXPECT_EQ(DBLookupComboBox1->count(), 2);
    EXPECT_EQ(DBLookupComboBox1->text(), QString());
    EXPECT_EQ(DBLookupComboBox1->keyValue(), QStringLiteral("品胜"));
    brands.setFiltered(false);
    EXPECT_EQ(DBLookupComboBox1->count(), 4);
    EXPECT_EQ(DBLookupComboBox1->text(), QStringLiteral("品胜"));

    brands.append();
    brands.field(QStringLiteral("pp")).setAsString(QStringLiteral("三星"));
    brands.post();
    EXPECT_EQ(DBLookupComboBox1->count(), 5);
    EXPECT_TRUE(Operator::choose(DBLookupComboBox1, QStringLiteral("三星")));
}

// The navigator moves the dataset, runs its click handler after the move, and enables
// its buttons by the dataset's begin and end.
TEST_F(DataControlsTest, NavigatorMovesAndEnables)
{
    QList<NavButton> clicked;
    QObject::connect(DBNavigator1, &DBNavigator::clicked, &form, [&](NavButton b) {
        clicked << b;
        EXPECT_EQ(DBEdit1->text(), products.field(QStringLiteral("xh")).asString());
    });
    EXPECT_FALSE(DBNavigator1->button(NavButton::First)->isEnabled());
    EXPECT_FALSE(DBNavigator1->button(NavButton::Prior)->isEnabled());
    EXPECT_TRUE(DBNavigator1->button(NavButton::Next)->isEnabled());

    ASSERT_TRUE(Operator::clickNavigator(DBNavigator1, NavButton::Next));
    EXPECT_EQ(products.recNo(), 1);
    EXPECT_TRUE(DBNavigator1->button(NavButton::Prior)->isEnabled());
    ASSERT_TRUE(Operator::clickNavigator(DBNavigator1, NavButton::Last));
    EXPECT_EQ(products.recNo(), 2);
    EXPECT_EQ(DBGrid1->currentIndex().row(), 2);
    EXPECT_FALSE(DBNavigator1->button(NavButton::Next)->isEnabled());
    EXPECT_FALSE(Operator::clickNavigator(DBNavigator1, NavButton::Last));
    ASSERT_TRUE(Operator::clickNavigator(DBNavigator1, NavButton::First));
    EXPECT_EQ(products.recNo(), 0);
    EXPECT_EQ(clicked, (QList<NavButton>{NavButton::Next, NavButton::Last, NavButton::First}));

    DBNavigator1->setVisibleButtons({NavButton::Prior, NavButton::Next});
    EXPECT_TRUE(DBNavigator1->button(NavButton::First)->isHidden());
    EXPECT_FALSE(Operator::clickNavigator(DBNavigator1, NavButton::First));
}

// The data-bound edit and label show the current row's field, and nothing without a row.
TEST_F(DataControlsTest, BoundEditAndLabelFollowTheCurrentRow)
{
    EXPECT_EQ(DBEdit1->text(), QStringLiteral("N70"));
    EXPECT_EQ(DBText1->text(), QStringLiteral("诺基亚"));
    EXPECT_TRUE(DBEdit1->isReadOnly());
    products.next();
    EXPECT_EQ(DBEdit1->text(), QStringLiteral("V3"));
    EXPECT_EQ(DBText1->text(), QStringLiteral("摩托罗拉"));
    products.edit();
    products.field(QStringLiteral("xh")).setAsString(QStringLiteral("V3i"));
    products.post();
    EXPECT_EQ(DBEdit1->text(), QStringLiteral("V3i"));
    products.reopenWith(QStringLiteral("SELECT * FROM spsz WHERE id < 0"));
    EXPECT_EQ(DBEdit1->text(), QString());
    EXPECT_EQ(DBText1->text(), QString());
    EXPECT_EQ(CurrentFieldText(&DSspsz1, QStringLiteral("nope")), QString());
}

// A grid over a large result shows it and follows its current row to the end.
TEST_F(DataControlsTest, GridOverManyRows)
{
    db.connection().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
        " INSERT INTO spsz (xh, pp, jj, sl) SELECT 'M' || i, '品牌', i * 10000, i FROM n"));
    products.reopenWith(QStringLiteral("SELECT * FROM spsz ORDER BY id"));
    EXPECT_EQ(DBGrid1->rowCount(), 100003);
    products.last();
    EXPECT_EQ(DBGrid1->currentIndex().row(), 100002);
    EXPECT_EQ(DBGrid1->cellText(100002, 0), QStringLiteral("M100000"));
    EXPECT_EQ(DBGrid1->cellText(100002, 2), QStringLiteral("100000"));
    ASSERT_TRUE(Operator::pickRow(DBGrid1, 50000));
    EXPECT_EQ(products.field(QStringLiteral("xh")).asString(), QStringLiteral("M49998"));
}

} // namespace
