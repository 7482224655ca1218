#include "AdminTestSupport.h"

#include "core/RightsCatalogue.h"
#include "core/Unitdm1.h"
#include "core/Unitqxsz1.h"
#include "core/Unityhsz.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QSet>
#include <QtWidgets/QTabWidget>

namespace
{

class RightsEditorTest : public AdminTest
{
protected:
    CheckBox* box(int number)
    {
        CheckBox* b = Fqxsz1->checkBox(number);
        EXPECT_NE(b, nullptr) << number;
        return b;
    }

    // The operator's click: bring the box's page to the front, then tick or untick it.
    void tick(int number, bool on = true)
    {
        CheckBox* b = box(number);
        for (QWidget* w = b; w; w = w->parentWidget()) {
            if (Fqxsz1->PageControl1->indexOf(w) >= 0) {
                Fqxsz1->PageControl1->setCurrentWidget(w);
            }
        }
        ASSERT_TRUE(Operator::tick(b, on)) << number;
    }

    // The numbers of the ticked boxes.
    QSet<int> ticked()
    {
        QSet<int> numbers;
        for (int n = 1; n <= 173; ++n) {
            if (CheckBox* b = Fqxsz1->checkBox(n); b && b->isChecked()) {
                numbers.insert(n);
            }
        }
        return numbers;
    }

    void inEditor(const std::function<void()>& drive)
    {
        dialogs().queueModal([&](Form&) {
            drive();
            return int(mrCancel);
        });
        ShowModal(*Fqxsz1);
    }

    QString flag(const QString& table, const QString& user, const QString& column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE yhm = ?").arg(column, table), {user})
            .toString();
    }

    // Flags of the user that hold exactly "1", as "table.column".
    QSet<QString> grantedFlags(const QString& user)
    {
        QSet<QString> granted;
        for (const RightFlag& f : AllRightFlags()) {
            if (flag(f.table, user, f.column) == QLatin1String("1")) {
                granted.insert(f.table + u'.' + f.column);
            }
        }
        return granted;
    }
};

QSet<int> numbers(std::initializer_list<int> list)
{
    return QSet<int>(list.begin(), list.end());
}

} // namespace

// Every flag of the catalogue has exactly one box, and every box one flag.
TEST_F(RightsEditorTest, OneBoxPerFlag)
{
    QSet<const CheckBox*> boxes;
    for (const RightFlag& f : AllRightFlags()) {
        CheckBox* b = Fqxsz1->checkBoxOf(f.table, f.column);
        ASSERT_NE(b, nullptr) << f.column.toStdString();
        EXPECT_EQ(b->text(), f.caption);
        boxes.insert(b);
    }
    EXPECT_EQ(boxes.size(), 168);
    EXPECT_EQ(Fqxsz1->findChildren<CheckBox*>().size(), 168);
    EXPECT_EQ(box(87), Fqxsz1->checkBoxOf(QStringLiteral("yhsz"), QStringLiteral("ygt")));
    EXPECT_EQ(box(173), Fqxsz1->checkBoxOf(QStringLiteral("yhsz5"), QStringLiteral("ghszws")));
    EXPECT_EQ(box(140), Fqxsz1->checkBoxOf(QStringLiteral("yhsz6"), QStringLiteral("xsjj")));
}

// The net effect of one click on the tree, from boxes that obey the tree rules.
TEST_F(RightsEditorTest, Cascades)
{
    inEditor([&] {
        // An operation on an empty page: its module, its function and itself only.
        tick(81);
        EXPECT_EQ(ticked(), numbers({5, 83, 81}));
        // Another operation of a ticked function: just that one.
        tick(55);
        EXPECT_EQ(ticked(), numbers({5, 83, 81, 55}));
        // Unticking the last operation unticks the function, then the module.
        tick(81, false);
        tick(55, false);
        EXPECT_TRUE(ticked().isEmpty());

        // A function with its module unticked: the module, the function and all its operations.
        tick(108);
        EXPECT_EQ(ticked(), numbers({4, 108, 113, 114}));
        // Unticking a function takes its operations, and the module with the last function.
        tick(108, false);
        EXPECT_TRUE(ticked().isEmpty());

        // Only 新增 and 修改 under 销售出库: unticking 修改 leaves the rest.
        tick(112);
        tick(127);
        tick(127, false);
        EXPECT_EQ(ticked(), numbers({4, 107, 112}));
        tick(4, false);

        // A module: its whole subtree, ticked and unticked.
        tick(3);
        EXPECT_EQ(ticked(), numbers({3, 20, 21, 25, 22, 26, 23, 65, 24, 74, 134, 140}));
        tick(3, false);
        EXPECT_TRUE(ticked().isEmpty());
    });
}

// The coupled pairs move together, and the tree follows the pair.
TEST_F(RightsEditorTest, CoupledPairs)
{
    inEditor([&] {
        tick(86); // 员工资料 新增
        EXPECT_EQ(ticked(), numbers({1, 85, 86, 87}));
        tick(91); // 员工资料 保存 brings 修改
        EXPECT_EQ(ticked(), numbers({1, 85, 86, 87, 88, 91}));
        tick(87, false); // 提交 takes 新增; 修改 and 保存 keep the function
        EXPECT_EQ(ticked(), numbers({1, 85, 88, 91}));
        tick(88, false);
        EXPECT_TRUE(ticked().isEmpty());

        tick(26); // 用户设置 保存
        EXPECT_EQ(ticked(), numbers({3, 20, 22, 26}));
        tick(95); // 商品资料 保存
        EXPECT_EQ(ticked(), numbers({3, 20, 22, 26, 1, 147, 94, 95}));
    });
}

// 全选 ticks only the modules that were unticked, whole; 全否 unticks everything.
TEST_F(RightsEditorTest, SelectAllAndNone)
{
    inEditor([&] {
        tick(6); // 基本管理 with 供应商资料 alone
        ASSERT_TRUE(Operator::click(Fqxsz1->BitBtn1));
        const QSet<int> all = ticked();
        EXPECT_EQ(all.size(), 168 - 6 - 5 - 5 - 2 - 2 - 2 - 6);
        EXPECT_FALSE(all.contains(13));
        EXPECT_FALSE(all.contains(85));
        EXPECT_TRUE(all.contains(12));
        EXPECT_TRUE(all.contains(173));
        ASSERT_TRUE(Operator::click(Fqxsz1->BitBtn4));
        EXPECT_TRUE(ticked().isEmpty());
    });
}

// Load and save go by the shown name: the current rows of the datasets play no part, and
// the name is matched as a value, quotes and all.
TEST_F(RightsEditorTest, SaveTouchesOnlyTheNamedUser)
{
    const QString name = QStringLiteral("O'Neil \"甲\"");
    addRightsRows(name, QStringLiteral("2"));
    addRightsRows(QStringLiteral("乙"), QStringLiteral("1"));
    for (Dataset* table : RightsDatasets(*DM1)) {
        table->last(); // every dataset on 乙's row
    }
    UserRights rights;
    rights.setGranted(QStringLiteral("yhsz3"), QStringLiteral("xsgl"), true);
    rights.setGranted(QStringLiteral("yhsz3"), QStringLiteral("xsck"), true);
    rights.setGranted(QStringLiteral("yhsz3"), QStringLiteral("xsckz"), true);
    EXPECT_EQ(SaveUserRights(*DM1, name, rights), SaveRightsResult::Saved);

    EXPECT_EQ(grantedFlags(name),
              (QSet<QString>{QStringLiteral("yhsz3.xsgl"), QStringLiteral("yhsz3.xsck"),
                             QStringLiteral("yhsz3.xsckz")}));
    EXPECT_EQ(grantedFlags(QStringLiteral("乙")).size(), 168);
    EXPECT_EQ(grantedFlags(administrator()).size(), 168);
    EXPECT_EQ(count(QStringLiteral("yhsz3"), QStringLiteral("xsckg <> '2' AND yhm = ?"), {name}),
              0);

    const UserRights loaded = LoadUserRights(*DM1, name);
    EXPECT_EQ(loaded.grantedCount(), 3);
    EXPECT_TRUE(loaded.granted(QStringLiteral("yhsz3"), QStringLiteral("xsckz")));
    // The filters are (yhm = name) and stay until the editor closes.
    EXPECT_EQ(DM1->ATtjyh3->recordCount(), 1);
    EXPECT_EQ(DM1->ATtjyh3->field(QStringLiteral("yhm")).asString(), name);
    EXPECT_EQ(DM1->ATtjyh1->recordCount(), 3);
}

// A table without the user's row gets one named so; a name without a yhsz row gets none.
TEST_F(RightsEditorTest, SaveAppendsMissingRow)
{
    addRightsRows(QStringLiteral("丙"), QStringLiteral("1"));
    db().execute(QStringLiteral("DELETE FROM yhsz4 WHERE yhm = '丙'"));
    reopenAll();
    EXPECT_FALSE(LoadUserRights(*DM1, QStringLiteral("丙"))
                     .granted(QStringLiteral("yhsz4"), QStringLiteral("ckgl")));
    UserRights rights;
    rights.setGranted(QStringLiteral("yhsz4"), QStringLiteral("ckgl"), true);
    EXPECT_EQ(SaveUserRights(*DM1, QStringLiteral("丙"), rights), SaveRightsResult::Saved);
    EXPECT_EQ(count(QStringLiteral("yhsz4"), QStringLiteral("yhm = '丙'")), 1);
    EXPECT_EQ(flag(QStringLiteral("yhsz4"), QStringLiteral("丙"), QStringLiteral("ckgl")),
              QStringLiteral("1"));
    EXPECT_EQ(flag(QStringLiteral("yhsz4"), QStringLiteral("丙"), QStringLiteral("chfx")),
              QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("yhsz4"), QStringLiteral("yhm = ''")), 0);

    EXPECT_EQ(SaveUserRights(*DM1, QStringLiteral("丁"), rights), SaveRightsResult::NoUser);
    EXPECT_EQ(SaveUserRights(*DM1, administrator(), UserRights()), SaveRightsResult::Administrator);
    for (const QString& table : RightsTables()) {
        EXPECT_EQ(count(table, QStringLiteral("yhm = '丁'")), 0);
    }
    EXPECT_EQ(grantedFlags(administrator()).size(), 168);
}

// A failure on the sixth table leaves all six as they were.
TEST_F(RightsEditorTest, SaveIsOneTransaction)
{
    addRightsRows(QStringLiteral("丙"), QStringLiteral("1"));
    db().execute(QStringLiteral(
        "CREATE TRIGGER fail6 BEFORE UPDATE ON yhsz6 BEGIN SELECT RAISE(ABORT, '写入失败'); END"));
    EXPECT_THROW(SaveUserRights(*DM1, QStringLiteral("丙"), UserRights()), DataError);
    EXPECT_EQ(grantedFlags(QStringLiteral("丙")).size(), 168);
    // The datasets show what the file holds again.
    ASSERT_TRUE(DM1->ATtjyh1->locate(QStringLiteral("yhm"), QStringLiteral("丙")));
    EXPECT_EQ(DM1->ATtjyh1->field(QStringLiteral("jbgl")).asString(), QStringLiteral("1"));
    for (Dataset* table : RightsDatasets(*DM1)) {
        EXPECT_EQ(table->state(), DatasetState::Browse);
    }
}

// Choosing a user shows exactly its stored flags, also right after another user; 设置 saves them.
TEST_F(RightsEditorTest, FormLoadsAndSaves)
{
    addRightsRows(QStringLiteral("甲"), QStringLiteral("1"));
    addRightsRows(QStringLiteral("乙"), QStringLiteral("2"));
    for (const char* column : {"xsgl", "xsck", "xsckz", "xsckk"}) {
        setFlag(QStringLiteral("yhsz3"), QStringLiteral("乙"), QLatin1String(column),
                QStringLiteral("1"));
    }
    // A stored value that is neither "1" nor "2" shows unticked and is written back "2".
    setFlag(QStringLiteral("yhsz3"), QStringLiteral("乙"), QStringLiteral("xsckg"),
            QStringLiteral("1 "));
    inEditor([&] {
        ASSERT_TRUE(Operator::choose(Fqxsz1->DBLookupComboBox1, QStringLiteral("甲")));
        EXPECT_EQ(ticked().size(), 168);
        ASSERT_TRUE(Operator::choose(Fqxsz1->DBLookupComboBox1, QStringLiteral("乙")));
        EXPECT_EQ(ticked(), numbers({4, 107, 112, 152}));
        tick(27); // 仓库管理, whole
        ASSERT_TRUE(Operator::click(Fqxsz1->BitBtn2));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("恭喜你,“用户权限”设置成功!"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("提交认证"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::None);
    });
    EXPECT_EQ(grantedFlags(QStringLiteral("乙")).size(), 4 + 37);
    EXPECT_EQ(flag(QStringLiteral("yhsz3"), QStringLiteral("乙"), QStringLiteral("xsckg")),
              QStringLiteral("2"));
    EXPECT_EQ(grantedFlags(QStringLiteral("甲")).size(), 168);
    // Closing took the filters away again.
    for (Dataset* table : RightsDatasets(*DM1)) {
        EXPECT_EQ(table->recordCount(), 3) << table->name().toStdString();
    }
}

// Showing unticks every box and keeps the name: 设置 at once denies everything; the
// administrator and an empty choice are refused with nothing written.
TEST_F(RightsEditorTest, FormShowAndRefusals)
{
    addRightsRows(QStringLiteral("甲"), QStringLiteral("1"));
    inEditor([&] {
        Fqxsz1->DBLookupComboBox1->clearValue();
        ASSERT_TRUE(Operator::click(Fqxsz1->BitBtn2));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("用户名称不可为空,请选择"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("设置提示"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Information);

        ASSERT_TRUE(Operator::choose(Fqxsz1->DBLookupComboBox1, administrator()));
        EXPECT_EQ(ticked().size(), 168);
        tick(1, false);
        ASSERT_TRUE(Operator::click(Fqxsz1->BitBtn2));
        EXPECT_EQ(dialogs().lastMessage().text, QStringLiteral("你无权更改“系统管理员”的权限！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("设置警告"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Warning);

        ASSERT_TRUE(Operator::choose(Fqxsz1->DBLookupComboBox1, QStringLiteral("甲")));
        Fqxsz1->PageControl1->setCurrentIndex(3);
    });
    EXPECT_EQ(grantedFlags(administrator()).size(), 168);

    inEditor([&] {
        EXPECT_EQ(Fqxsz1->PageControl1->currentWidget(), Fqxsz1->TabSheet1);
        EXPECT_TRUE(ticked().isEmpty());
        EXPECT_EQ(Fqxsz1->DBLookupComboBox1->text(), QStringLiteral("甲"));
        ASSERT_TRUE(Operator::click(Fqxsz1->BitBtn2));
    });
    EXPECT_TRUE(grantedFlags(QStringLiteral("甲")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("yhsz5"), QStringLiteral("yhm = '甲' AND ghszws = '2'")), 1);
}
