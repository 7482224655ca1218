/*
 * Loads, edits and saves one operator's rights, which are held as flag columns spread over several
 * rights tables. LoadUserRights and SaveUserRights work on the datasets that RightsDatasets
 * returns: the first, the users table, is searched by name as it stands, while each of the others
 * is first narrowed to that name's rows. A UserRights value carries the flags between the tables
 * and the form as a set of "table.column" keys. The form makes one node for each entry of Boxes
 * that the catalogue knows, links nodes to their parents and coupled partners, and lays them out
 * page by page. Changes to the boxes go through RightsBoxClick. Picking a user loads the boxes,
 * "设置" saves what they show, and closing the form makes every rights row visible again.
 */
#include "core/Unitqxsz1.h"

#include "core/FreshDatabase.h"
#include "core/RightsCatalogue.h"
#include "core/Unitdm1.h"
#include "core/Unityhsz.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/FormHelpers.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Dialogs.h"

#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <array>

TFqxsz1* Fqxsz1 = nullptr;

namespace
{

// The check box of every flag, page by page in the order the load sets them: the
// module, then each function followed by its operations.
struct BoxDef {
    // The rights table whose column holds this flag; together with column it names a catalogue
    // entry.
    const char* table;
    const char* column;
    // Gives the box its object name, CheckBox<number>, and is what checkBox() looks up. It is
    // neither a position nor an order.
    int number;
};

// clang-format off
const BoxDef Boxes[] = {
    {"yhsz", "jbgl", 1},
    {"yhsz", "ghsxx", 6}, {"yhsz", "ghsz", 7}, {"yhsz", "ghsg", 8}, {"yhsz", "ghss", 9},
    {"yhsz", "ghsc", 10}, {"yhsz", "ghsd", 11}, {"yhsz", "ghsl", 12},
    {"yhsz", "khxx", 13}, {"yhsz", "khz", 14}, {"yhsz", "khg", 15}, {"yhsz", "khs", 16},
    {"yhsz", "khc", 17}, {"yhsz", "khd", 18}, {"yhsz", "khl", 19},
    {"yhsz", "ygxx", 85}, {"yhsz", "ygz", 86}, {"yhsz", "ygt", 87}, {"yhsz", "ygg", 88},
    {"yhsz", "ygb", 91}, {"yhsz", "ygs", 97},
    {"yhsz", "spxx", 147}, {"yhsz", "spz", 92}, {"yhsz", "spt", 93}, {"yhsz", "spg", 94},
    {"yhsz", "spb", 95}, {"yhsz", "sps", 96},
    {"yhsz", "ckxx", 100}, {"yhsz", "ckt", 98}, {"yhsz", "cks", 99},
    {"yhsz", "ppxx", 101}, {"yhsz", "ppt", 103}, {"yhsz", "pps", 104},
    {"yhsz", "ysxx", 102}, {"yhsz", "yst", 106}, {"yhsz", "yss", 105},

    {"yhsz2", "cggl", 2},
    {"yhsz2", "cgrk", 28}, {"yhsz2", "cgrkz", 29}, {"yhsz2", "cgrkg", 30}, {"yhsz2", "cgrks", 31},
    {"yhsz2", "cgrkc", 32}, {"yhsz2", "cgrkd", 33}, {"yhsz2", "cgrkl", 34}, {"yhsz2", "cgrkk", 35},
    {"yhsz2", "cgfx", 43}, {"yhsz2", "cgfxf", 52}, {"yhsz2", "cgfxd", 53},
    {"yhsz2", "cghz", 51}, {"yhsz2", "cghzh", 44}, {"yhsz2", "cghzd", 45},
    {"yhsz2", "cgth", 59}, {"yhsz2", "cgthz", 36}, {"yhsz2", "cgthg", 37}, {"yhsz2", "cgths", 38},
    {"yhsz2", "cgthc", 39}, {"yhsz2", "cgthd", 40}, {"yhsz2", "cgthl", 41}, {"yhsz2", "cgthk", 42},
    {"yhsz2", "ctfx", 67}, {"yhsz2", "ctfxf", 60}, {"yhsz2", "ctfxd", 61},

    {"yhsz3", "xsgl", 4},
    {"yhsz3", "xsck", 107}, {"yhsz3", "xsckz", 112}, {"yhsz3", "xsckg", 127}, {"yhsz3", "xscks", 135},
    {"yhsz3", "xsckc", 143}, {"yhsz3", "xsckd", 148}, {"yhsz3", "xsckl", 144}, {"yhsz3", "xsckk", 152},
    {"yhsz3", "xsfx", 108}, {"yhsz3", "xsfxf", 113}, {"yhsz3", "xsfxd", 114},
    {"yhsz3", "xshz", 109}, {"yhsz3", "xshzh", 115}, {"yhsz3", "xshzd", 116},
    {"yhsz3", "xsth", 110}, {"yhsz3", "xsthz", 119}, {"yhsz3", "xsthg", 120}, {"yhsz3", "xsths", 136},
    {"yhsz3", "xsthc", 121}, {"yhsz3", "xsthd", 137}, {"yhsz3", "xsthl", 145}, {"yhsz3", "xsthk", 146},
    {"yhsz3", "xtfx", 111}, {"yhsz3", "xtfxf", 117}, {"yhsz3", "xtfxd", 118},

    {"yhsz4", "ckgl", 27},
    {"yhsz4", "chfx", 128}, {"yhsz4", "sprk", 82}, {"yhsz4", "xgsp", 84}, {"yhsz4", "scsp", 149},
    {"yhsz4", "fxsp", 159}, {"yhsz4", "dysp", 162},
    {"yhsz4", "chhz", 129}, {"yhsz4", "chhzh", 153}, {"yhsz4", "chhzd", 154},
    {"yhsz4", "kcbj", 56}, {"yhsz4", "kcbjc", 155}, {"yhsz4", "kcbjd", 156},
    {"yhsz4", "chtk", 130}, {"yhsz4", "chtkz", 157}, {"yhsz4", "chtkg", 160}, {"yhsz4", "chtks", 161},
    {"yhsz4", "chtkc", 163}, {"yhsz4", "chtkd", 164}, {"yhsz4", "chtkl", 165},
    {"yhsz4", "chtj", 131}, {"yhsz4", "chtjz", 166}, {"yhsz4", "chtjg", 167}, {"yhsz4", "chtjs", 168},
    {"yhsz4", "chtjc", 169}, {"yhsz4", "chtjd", 170}, {"yhsz4", "chtjl", 171}, {"yhsz4", "chtjk", 172},
    {"yhsz4", "tkfx", 133}, {"yhsz4", "tkfxf", 46}, {"yhsz4", "tkfxd", 47},
    {"yhsz4", "tjfx", 132}, {"yhsz4", "tjfxf", 48}, {"yhsz4", "tjfxd", 54},
    {"yhsz4", "chgz", 57}, {"yhsz4", "chgzg", 49}, {"yhsz4", "chgzd", 50},

    {"yhsz5", "zwgl", 5},
    {"yhsz5", "yggz", 75}, {"yhsz5", "yggzz", 68}, {"yhsz5", "yggzg", 69}, {"yhsz5", "yggzs", 70},
    {"yhsz5", "yggzc", 71}, {"yhsz5", "yggzd", 72}, {"yhsz5", "yggzl", 73},
    {"yhsz5", "ghszw", 83}, {"yhsz5", "ghsyf", 76}, {"yhsz5", "ghsxf", 77}, {"yhsz5", "ghsfm", 79},
    {"yhsz5", "ghsyt", 80}, {"yhsz5", "ghsxt", 81}, {"yhsz5", "ghstm", 78}, {"yhsz5", "ghsyfl", 55},
    {"yhsz5", "ghsxfl", 58}, {"yhsz5", "ghsflm", 62}, {"yhsz5", "ghszwc", 63}, {"yhsz5", "ghszwd", 64},
    {"yhsz5", "ghszws", 173},
    {"yhsz5", "khzw", 66}, {"yhsz5", "khys", 89}, {"yhsz5", "khxs", 90}, {"yhsz5", "khsm", 122},
    {"yhsz5", "khyt", 123}, {"yhsz5", "khxt", 124}, {"yhsz5", "khtm", 125}, {"yhsz5", "khzwc", 126},
    {"yhsz5", "khzwd", 138}, {"yhsz5", "khzws", 139},

    {"yhsz6", "xtgl", 3},
    {"yhsz6", "yhsz", 20}, {"yhsz6", "yhszz", 21}, {"yhsz6", "yhszt", 25}, {"yhsz6", "yhszg", 22},
    {"yhsz6", "yhszb", 26}, {"yhsz6", "yhszs", 23},
    {"yhsz6", "xxsz", 65}, {"yhsz6", "qxsz", 24}, {"yhsz6", "sjbfhf", 74}, {"yhsz6", "sjqk", 134},
    {"yhsz6", "xsjj", 140},
};
// clang-format on

const QString& QxszYhm()
{
    // A function-local static, built once on the first call: the user-name column shared by the
    // filters, the row search and the combo box's list.
    static const QString column = QStringLiteral("yhm");
    return column;
}

QString key(const QString& table, const QString& column)
{
    // For example, key("yhsz2", "cgrk") gives "yhsz2.cgrk", the form in which UserRights stores a
    // granted flag.
    return table + QLatin1Char('.') + column;
}

// Narrows a rights table to the rows of one name: a (column = value) filter, so any
// text, quotes and all, matches itself only.
void filterOnName(Dataset& table, const QString& name)
{
    // Run before every read and write of the tables after the first, so this name's filter
    // replaces whatever filter an earlier user left.
    table.setFilter(QxszYhm(), name);
    table.setFiltered(true);
    table.open();
}

// The row the rights tests read: the last one with exactly this name; -1 when none.
int lastRowNamed(const Dataset& table, const QString& name)
{
    // When the column is missing (index below 0) or the table is closed, the loop runs no rows and
    // -1 comes back.
    const int column = table.fieldIndex(QxszYhm());
    int found = -1;
    for (int row = 0; table.active() && column >= 0 && row < table.recordCount(); ++row) {
        // Later matches overwrite earlier ones: with rows "A", "B", "A" at rows 0 to 2, the result
        // for "A" is 2.
        if (table.text(row, column) == name) {
            found = row;
        }
    }
    return found;
}

void readFlags(const Dataset& table, int row, UserRights& rights)
{
    // Without a row nothing is set, so every flag of this table stays as it was in rights, which
    // is off for a fresh UserRights.
    if (row < 0) {
        return;
    }
    for (const QString& column : FlagColumns(table.tableName())) {
        const QString text = table.text(row, table.fieldIndex(column));
        // Only text equal to RightGranted grants the flag; any other value, empty included, denies
        // it.
        rights.setGranted(table.tableName(), column, text == QLatin1String(RightGranted));
    }
}

void writeFlags(Dataset& table, const UserRights& rights)
{
    for (const QString& column : FlagColumns(table.tableName())) {
        // Writes into the current record, so the caller must already have put the table in edit or
        // append state.
        table.field(column).setAsString(QString::fromLatin1(
            rights.granted(table.tableName(), column) ? RightGranted : RightDenied));
    }
}

QPixmap reminderPicture()
{
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 150, 30));
    p.setPen(QPen(QColor(120, 80, 0), 2));
    p.drawRoundedRect(QRectF(12, 20, 24, 22), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(16, 6, 16, 24), 0, 180 * 16);
    return picture;
}

void colour(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

// ---- rules

bool UserRights::granted(const QString& table, const QString& column) const
{
    // A flag that was never set counts as denied.
    return m_granted.contains(key(table, column));
}

void UserRights::setGranted(const QString& table, const QString& column, bool on)
{
    // Turning a flag off removes its key instead of storing false, so granted() only has to test
    // for presence.
    if (on) {
        m_granted.insert(key(table, column));
    } else {
        m_granted.remove(key(table, column));
    }
}

UserRights LoadUserRights(TDM1& dm, const QString& name)
{
    UserRights rights;
    const auto tables = RightsDatasets(dm);
    // The first table is searched without a filter; its flags come from the last row with this
    // name.
    readFlags(*tables[0], lastRowNamed(*tables[0], name), rights);
    for (std::size_t i = 1; i < tables.size(); ++i) {
        // The filters stay in place after this returns; closing the form calls ShowAllRightsRows
        // to clear them.
        filterOnName(*tables[i], name);
        readFlags(*tables[i], lastRowNamed(*tables[i], name), rights);
    }
    return rights;
}

SaveRightsResult SaveUserRights(TDM1& dm, const QString& name, const UserRights& rights)
{
    // The administrator is refused before any table is touched.
    if (name == QString::fromUtf8(AdministratorName)) {
        return SaveRightsResult::Administrator;
    }
    const auto tables = RightsDatasets(dm);
    Dataset& users = *tables[0];
    // A name with no row in the users table is reported back and nothing is written.
    if (lastRowNamed(users, name) < 0) {
        return SaveRightsResult::NoUser;
    }
    // The users table's current record is remembered so the cursor can be put back once the writes
    // are done.
    const int current = users.recNo();
    try {
        // Every write below belongs to this single transaction, which is committed only after all
        // the tables have been written.
        Transaction transaction(dm.ADOC1);
        const int column = users.fieldIndex(QxszYhm());
        // Every row with this name is rewritten, not only the last one that the reads use, so
        // duplicate rows stay in step.
        for (int row = 0; row < users.recordCount(); ++row) {
            if (users.text(row, column) == name) {
                users.setRecNo(row);
                users.edit();
                writeFlags(users, rights);
                users.post();
            }
        }
        for (std::size_t i = 1; i < tables.size(); ++i) {
            Dataset& table = *tables[i];
            filterOnName(table, name);
            // When the user has no row in this table yet, a new one is appended carrying the name
            // and the flags.
            if (table.isEmpty()) {
                table.append();
                table.field(QxszYhm()).setAsString(name);
                writeFlags(table, rights);
                table.post();
                continue;
            }
            // Otherwise every row the filter leaves is rewritten with the same flags.
            for (int row = 0; row < table.recordCount(); ++row) {
                table.setRecNo(row);
                table.edit();
                writeFlags(table, rights);
                table.post();
            }
        }
        transaction.commit();
    } catch (...) {
        // Pending edits on every dataset are dropped, then the error is passed on for the caller
        // to report.
        for (Dataset* table : tables) {
            table->cancel();
        }
        throw;
    }
    // The old position is restored only if it still falls inside the table.
    if (current >= 0 && current < users.recordCount()) {
        users.setRecNo(current);
    }
    return SaveRightsResult::Saved;
}

// ---- the form

struct TFqxsz1::Node {
    // The catalogue entry; a node without one is never kept.
    const RightFlag* flag = nullptr;
    int number = 0;
    CheckBox* box = nullptr;
    // For a function this is its module; for an operation, its function; null for a module.
    Node* parent = nullptr;
    std::vector<Node*> children;
    // The coupled box that follows this one's state in RightsBoxClick, when one exists.
    Node* partner = nullptr;
};

TFqxsz1::TFqxsz1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fqxsz1"));
    setWindowTitle(QStringLiteral("用户权限设置"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(601, 516);

    // The tree of boxes, from the catalogue, in load order.
    for (const BoxDef& def : Boxes) {
        const QString table = QLatin1String(def.table);
        const QString column = QLatin1String(def.column);
        auto node = std::make_unique<Node>();
        node->flag = FindRightFlag(table, column);
        node->number = def.number;
        // An entry the catalogue lacks is dropped with a warning, so it gets no box and is neither
        // loaded nor saved.
        if (!node->flag) {
            qWarning("Rights editor: no flag %s.%s in the catalogue", def.table, def.column);
            continue;
        }
        // The form owns the box until buildPage moves it onto its page.
        node->box = new CheckBox(node->flag->caption, this);
        node->box->setObjectName(QStringLiteral("CheckBox%1").arg(def.number));
        m_nodes.push_back(std::move(node));
    }
    for (const auto& node : m_nodes) {
        const RightFlag& flag = *node->flag;
        // Linking is a second pass, since a node's parent can only be found once every node
        // exists. The parent is the node in the same table whose column equals the flag's parent.
        if (!flag.parent.isEmpty()) {
            for (const auto& other : m_nodes) {
                if (other->flag->table == flag.table && other->flag->column == flag.parent) {
                    node->parent = other.get();
                    other->children.push_back(node.get());
                }
            }
        }
        // An empty name means no partner; a partner missing from the nodes leaves the pointer
        // null.
        const QString partner = CoupledPartner(flag.table, flag.column);
        if (!partner.isEmpty()) {
            node->partner = [&]() -> Node* {
                for (const auto& other : m_nodes) {
                    if (other->flag->table == flag.table && other->flag->column == partner) {
                        return other.get();
                    }
                }
                return nullptr;
            }();
        }
    }

    StaticText3 = new QLabel(QStringLiteral("选择用户名称"), this);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    DBLookupComboBox1 = new DBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    if (DM1) {
        // Without the data module the combo box gets no list, and so no user can be picked.
        DBLookupComboBox1->setListSource(DM1->DStjyh1, QxszYhm(), QxszYhm());
    }
    StaticText5 = new QLabel(QStringLiteral("选择权限选项"), this);
    StaticText5->setObjectName(QStringLiteral("StaticText5"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const std::array<QWidget**, 6> pages = {&TabSheet1, &TabSheet2, &TabSheet3,
                                            &TabSheet4, &TabSheet5, &TabSheet6};
    // The six pages follow the order of RightsTables; each page is stored through its TabSheet
    // pointer and filled by buildPage.
    for (int i = 0; i < 6; ++i) {
        QWidget* page = new QWidget(PageControl1);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        *pages[std::size_t(i)] = page;
        buildPage(page, RightsTables().at(i));
        PageControl1->addTab(page, ModuleCaptions().at(i));
    }

    BitBtn1 = new BitBtn(QStringLiteral("全选"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn4 = new BitBtn(QStringLiteral("全否"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn2 = new BitBtn(QStringLiteral("设置"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new BitBtn(QStringLiteral("退出"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));

    StaticText7 = new QLabel(QStringLiteral("操作步骤："), this);
    StaticText4 = new QLabel(QStringLiteral("1、选择用户名称  "), this);
    StaticText2 = new QLabel(QStringLiteral("2、在各权限对应的方框内"), this);
    StaticText8 = new QLabel(QStringLiteral("选中“打勾”  "), this);
    StaticText9 = new QLabel(QStringLiteral(" 3、点击“设置”按钮即可"), this);
    StaticText7->setObjectName(QStringLiteral("StaticText7"));
    StaticText4->setObjectName(QStringLiteral("StaticText4"));
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText8->setObjectName(QStringLiteral("StaticText8"));
    StaticText9->setObjectName(QStringLiteral("StaticText9"));

    GroupBox4 = new QGroupBox(this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    Image1 = new QLabel(GroupBox4);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(reminderPicture());
    StaticText1 = new QLabel(
        QStringLiteral("提醒：“用户权限设置”关系到整个系统数据库的安全，请慎重设置！"), GroupBox4);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setWordWrap(true);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    colour(StaticText1, QColor(128, 0, 0));
    StaticText10 = new QLabel(QStringLiteral("选项颜色说明："), GroupBox4);
    StaticText10->setObjectName(QStringLiteral("StaticText10"));
    StaticText6 = new QLabel(QStringLiteral("“绿色”表示主窗体的主菜单，“蓝色”表示主菜单下的子菜单，"
                                            "“黑色”表示各功能中的按钮"),
                             GroupBox4);
    StaticText6->setObjectName(QStringLiteral("StaticText6"));
    StaticText6->setWordWrap(true);
    colour(StaticText10, QColor(128, 0, 128));
    colour(StaticText6, QColor(128, 0, 128));

    auto* reminder = new QGridLayout(GroupBox4);
    // The picture spans the first two rows beside the warning and the colour heading; the colour
    // note runs under both.
    reminder->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    reminder->addWidget(StaticText1, 0, 1);
    reminder->addWidget(StaticText10, 1, 1);
    reminder->addWidget(StaticText6, 2, 0, 1, 2);

    auto* user = new QHBoxLayout;
    user->addWidget(StaticText3);
    DBLookupComboBox1->setMinimumWidth(180);
    user->addWidget(DBLookupComboBox1);
    user->addStretch();
    auto* steps = new QVBoxLayout;
    steps->addWidget(StaticText7);
    steps->addWidget(StaticText4);
    steps->addWidget(StaticText2);
    steps->addWidget(StaticText8);
    steps->addWidget(StaticText9);
    steps->addStretch();
    auto* buttons = new QGridLayout;
    buttons->addWidget(BitBtn1, 0, 0);
    buttons->addWidget(BitBtn4, 0, 1);
    buttons->addWidget(BitBtn2, 1, 0);
    buttons->addWidget(BitBtn3, 1, 1);
    auto* bottom = new QHBoxLayout;
    // The bottom row gives the reminder 3 parts of the width and the steps and buttons 2 each.
    bottom->addWidget(GroupBox4, 3);
    bottom->addLayout(steps, 2);
    bottom->addLayout(buttons, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(user);
    layout->addWidget(StaticText5);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    for (const auto& node : m_nodes) {
        Node* n = node.get();
        // Each Node is owned by a unique_ptr in m_nodes, so the captured address stays valid for
        // the form's life.
        connect(n->box, &CheckBox::changed, this, [this, n] { RightsBoxClick(*n); });
    }
    connect(DBLookupComboBox1, &DBLookupComboBox::clicked, this, &TFqxsz1::DBLookupComboBox1Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFqxsz1::BitBtn1Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFqxsz1::BitBtn4Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFqxsz1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFqxsz1::BitBtn3Click);
}

TFqxsz1::~TFqxsz1() = default;

// A page: the module box over the group box of its functions; each function box
// heads its row, its operations follow it, five to a line.
void TFqxsz1::buildPage(QWidget* page, const QString& table)
{
    // If a table had several module nodes the last one would win; a table with none gets an empty
    // page.
    Node* module = nullptr;
    for (const auto& node : m_nodes) {
        if (node->flag->table == table && node->flag->level == RightLevel::Module) {
            module = node.get();
        }
    }
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(4, 2, 4, 2);
    pageLayout->setSpacing(2);
    if (!module) {
        return;
    }
    module->box->setParent(page);
    colour(module->box, QColor(0, 128, 0));
    auto* functions = new QGroupBox(page);
    auto* grid = new QGridLayout(functions);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    pageLayout->addWidget(module->box);
    pageLayout->addWidget(functions, 1);

    // A function with 7 operations puts operations 0 to 4 in its own row, columns 1 to 5, and 5 to
    // 6 in the next row, columns 1 to 2. The row then grows by (7 + 4) / 5 = 2. A function without
    // operations still takes one row.
    constexpr int PerLine = 5;
    int row = 0;
    for (Node* function : module->children) {
        colour(function->box, QColor(0, 0, 128));
        function->box->setParent(functions);
        grid->addWidget(function->box, row, 0);
        int i = 0;
        for (Node* operation : function->children) {
            operation->box->setParent(functions);
            grid->addWidget(operation->box, row + i / PerLine, 1 + i % PerLine);
            ++i;
        }
        row += std::max(1, (i + PerLine - 1) / PerLine);
    }
    // The stretch row and column after the last box push the boxes to the top left.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(PerLine + 1, 1);
}

// Returns the first node with this number; null when none exists or its entry was dropped.
CheckBox* TFqxsz1::checkBox(int number) const
{
    for (const auto& node : m_nodes) {
        if (node->number == number) {
            return node->box;
        }
    }
    return nullptr;
}

CheckBox* TFqxsz1::checkBoxOf(const QString& table, const QString& column) const
{
    for (const auto& node : m_nodes) {
        if (node->flag->table == table && node->flag->column == column) {
            return node->box;
        }
    }
    return nullptr;
}

UserRights TFqxsz1::shownRights() const
{
    UserRights rights;
    for (const auto& node : m_nodes) {
        // Every node is written, ticked or not, so the set mirrors the boxes exactly.
        rights.setGranted(node->flag->table, node->flag->column, node->box->isChecked());
    }
    return rights;
}

void TFqxsz1::RightsBoxClick(Node& node)
{
    const bool on = node.box->isChecked();
    switch (node.flag->level) {
    // A module sets each of its functions to its own state.
    case RightLevel::Module:
        for (Node* function : node.children) {
            function->box->setChecked(on);
        }
        break;
    case RightLevel::Function: {
        Node* module = node.parent;
        if (on) {
            // Ticking a function under an unticked module ticks the module too, then unticks the
            // sibling functions again so that only this one is on.
            if (module && !module->box->isChecked()) {
                // Ticking the module ticks all its functions; only this one stays.
                module->box->setChecked(true);
                for (Node* other : module->children) {
                    if (other != &node) {
                        other->box->setChecked(false);
                    }
                }
            }
        } else if (module) {
            // When no other function is still ticked, unticking this one unticks the module. For
            // example, with functions A and B and only A on, unticking A clears the module.
            bool another = false;
            for (Node* other : module->children) {
                another = another || (other != &node && other->box->isChecked());
            }
            if (!another) {
                module->box->setChecked(false);
            }
        }
        // A function's operations always follow it, on or off.
        for (Node* operation : node.children) {
            operation->box->setChecked(on);
        }
        break;
    }
    case RightLevel::Operation: {
        // The coupled partner follows in both directions.
        if (node.partner) {
            node.partner->box->setChecked(on);
        }
        Node* function = node.parent;
        if (!function) {
            break;
        }
        if (on) {
            if (!function->box->isChecked()) {
                // Ticking the function ticks all its operations; only this one (and
                // its coupled partner) stays.
                function->box->setChecked(true);
                for (Node* other : function->children) {
                    // The partner is spared, so it stays ticked with this operation.
                    if (other != &node && other != node.partner) {
                        other->box->setChecked(false);
                    }
                }
            }
        } else {
            // This node is already off here, so if no operation remains ticked the function is
            // unticked.
            bool any = false;
            for (Node* other : function->children) {
                any = any || other->box->isChecked();
            }
            if (!any) {
                function->box->setChecked(false);
            }
        }
        break;
    }
    }
}

void TFqxsz1::FormShow()
{
    // Every box is cleared on showing; the boxes reflect a user only after one is picked.
    PageControl1->setCurrentWidget(TabSheet1);
    for (const auto& node : m_nodes) {
        node->box->setChecked(false);
    }
}

void TFqxsz1::FormClose()
{
    // Every row of every rights table is visible to the rest of the system again.
    try {
        // This undoes the filters that loading and saving leave on the rights tables.
        ShowAllRightsRows(*DM1);
    } catch (const DataError& error) {
        MessageBox(error.message(), QStringLiteral("数据库错误"), MsgIcon::Error);
    }
}

void TFqxsz1::DBLookupComboBox1Click()
{
    UserRights rights;
    try {
        // The combo box's text is the name used; on an error the boxes keep their current state.
        rights = LoadUserRights(*DM1, DBLookupComboBox1->text());
    } catch (const DataError& error) {
        MessageBox(error.message(), QStringLiteral("数据库错误"), MsgIcon::Error);
        return;
    }
    for (const auto& node : m_nodes) {
        // Every box is set, so a flag the tables do not hold shows unticked.
        node->box->setChecked(rights.granted(node->flag->table, node->flag->column));
    }
}

void TFqxsz1::BitBtn1Click()
{
    for (const QString& table : RightsTables()) {
        // Only the module boxes are set here; the tick rules of RightsBoxClick carry the change to
        // the rest.
        if (CheckBox* module = checkBoxOf(table, ModuleFlag(table)->column)) {
            module->setChecked(true);
        }
    }
}

void TFqxsz1::BitBtn4Click()
{
    // The six tables are named here, and each one's module box is unticked.
    for (const char* table : {"yhsz", "yhsz2", "yhsz4", "yhsz6", "yhsz3", "yhsz5"}) {
        const QString name = QLatin1String(table);
        if (CheckBox* module = checkBoxOf(name, ModuleFlag(name)->column)) {
            module->setChecked(false);
        }
    }
}

void TFqxsz1::BitBtn2Click()
{
    const QString name = DBLookupComboBox1->text();
    // An empty name stops the save before any table is touched.
    if (name.isEmpty()) {
        MessageBox(QStringLiteral("用户名称不可为空,请选择"), QStringLiteral("设置提示"),
                   MsgIcon::Information);
        DBLookupComboBox1->setFocus();
        return;
    }
    SaveRightsResult result = SaveRightsResult::NoUser;
    try {
        // The rights are taken from the boxes as they stand at the moment of the click.
        result = SaveUserRights(*DM1, name, shownRights());
    } catch (const DataError& error) {
        // A failed write gets its own report and no success message.
        ShowWriteFailure(error);
        return;
    }
    switch (result) {
    case SaveRightsResult::Administrator:
        MessageBox(QStringLiteral("你无权更改“系统管理员”的权限！"), QStringLiteral("设置警告"),
                   MsgIcon::Warning);
        break;
    case SaveRightsResult::NoUser:
        // The name no longer belongs to a user: as if none were chosen.
        MessageBox(QStringLiteral("用户名称不可为空,请选择"), QStringLiteral("设置提示"),
                   MsgIcon::Information);
        DBLookupComboBox1->setFocus();
        break;
    case SaveRightsResult::Saved:
        MessageBox(QStringLiteral("恭喜你,“用户权限”设置成功!"), QStringLiteral("提交认证"),
                   MsgIcon::None);
        break;
    }
}

void TFqxsz1::BitBtn3Click()
{
    // Closing the form runs FormClose, which makes every rights row visible again.
    close();
}
