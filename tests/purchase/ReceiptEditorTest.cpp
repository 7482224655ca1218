#include "ReceiptEditorKit.h"

#include "documents/DocumentMoney.h"
#include "documents/DocumentProtocol.h"
#include "purchase/Unitcgmx1.h"
#include "purchase/Unittjcgz1.h"

#include "core/DocumentKinds.h"
#include "core/FormRegistry.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

namespace
{

class ProtocolTest : public QuendraTest, public ::testing::WithParamInterface<DocKind>
{
};

} // namespace

// The protocol of every kind: prefill and completeness of its number, the mode from its
// titles, the uniqueness lookup, CommitLineStatus and CancelEditing on its line table.
TEST_P(ProtocolTest, NumbersModesAndLineMarkers)
{
    const DocumentKind& kind = Kind(GetParam());
    const QString prefix = kind.prefix.toString();
    const QString lines = kind.lineTable.toString();
    const QDate date(2011, 3, 5);
    const QString prefill = DocumentNumber::Prefill(prefix, date);
    EXPECT_EQ(prefill, prefix + QStringLiteral("20110305-"));
    EXPECT_EQ(DocumentNumber::Check(prefill + QStringLiteral(" "), prefix, date),
              DocumentNumber::Completeness::Incomplete);
    EXPECT_EQ(DocumentNumber::Check(QStringLiteral("  "), prefix, date),
              DocumentNumber::Completeness::Empty);
    EXPECT_EQ(DocumentNumber::Check(prefill + QStringLiteral("001"), prefix, date),
              DocumentNumber::Completeness::Complete);
    EXPECT_EQ(EditorModeOf(kind, kind.titleNew.toString()), EditorMode::New);
    EXPECT_EQ(EditorModeOf(kind, kind.titleModify.toString()), EditorMode::Modify);

    const QString a = prefill + QStringLiteral("A");
    const QString b = prefill + QStringLiteral("B");
    db().execute(QStringLiteral("INSERT INTO %1 (dh) VALUES (?)").arg(kind.headerTable.toString()),
                 {a});
    EXPECT_TRUE(DocumentNumber::Exists(db(), kind, a));
    EXPECT_FALSE(DocumentNumber::Exists(db(), kind, a + QStringLiteral("1")));

    auto put = [&](const QString& dh, const char* bj) {
        db().execute(QStringLiteral("INSERT INTO %1 (dh, bj) VALUES (?, ?)").arg(lines),
                     {dh, QLatin1String(bj)});
    };
    auto markers = [&](const QString& dh) {
        QStringList result;
        for (const QVariantList& row : db().rows(
                 QStringLiteral("SELECT bj FROM %1 WHERE dh = ? ORDER BY id").arg(lines), {dh})) {
            result << row[0].toString();
        }
        return result;
    };
    put(a, "yz");
    put(a, "ds");
    put(a, "dz");
    put(b, "dz");
    CommitLineStatus(db(), kind, a);
    EXPECT_EQ(markers(a), (QStringList{"yz", "yz"}));

    put(a, "ds");
    put(a, "dz");
    // Closing in modify mode: every number shown loses its "dz" lines, "ds" comes back.
    CancelEditing(db(), kind, EditorMode::Modify, {b}, a);
    EXPECT_EQ(markers(a), (QStringList{"yz", "yz", "yz"}));
    EXPECT_TRUE(markers(b).isEmpty());
}

// The editor of every kind shows its dates in one format: the long one its document date
// is given, also on the payment, refund or rebate date beside it.
TEST_P(ProtocolTest, EditorDatesShowOneFormat)
{
    const DocumentKind& kind = Kind(GetParam());
    auto* editor = qobject_cast<QWidget*>(FindForm(kind.editorForm.toString()));
    ASSERT_NE(editor, nullptr);
    const QList<DateTimePicker*> pickers = editor->findChildren<DateTimePicker*>();
    ASSERT_FALSE(pickers.isEmpty());
    for (const DateTimePicker* picker : pickers) {
        EXPECT_EQ(picker->displayFormat().toStdString(),
                  QLocale().dateFormat(QLocale::LongFormat).toStdString())
            << picker->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ProtocolTest, ::testing::ValuesIn([] {
                             std::vector<DocKind> kinds;
                             for (const DocumentKind& k : AllDocumentKinds()) {
                                 kinds.push_back(k.kind);
                             }
                             return kinds;
                         }()),
                         [](const ::testing::TestParamInfo<DocKind>& param) {
                             return Kind(param.param).prefixText().toStdString();
                         });

// Amount edits that take any text, read at a commit: anything but a plain decimal with
// at least one digit ("", "-", "." included) or a number beyond the range is refused; values round
// half away from zero to four decimals once.
TEST(AmountText, StrictParse)
{
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"5.", 50000},
        {"-.5", -5000},
        {"922337203685478", std::nullopt},
        {"12.5", 125000},
        {"-3", -30000},
        {"0.00005", 1},
        {"-0.00005", -1},
        {"1-2", std::nullopt},
        {"1e3", std::nullopt},
        {"1.2.3", std::nullopt},
        {" 5", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& [text, units] : cases) {
        const std::optional<Money> parsed = ParseAmount(QString::fromLatin1(text));
        ASSERT_EQ(parsed.has_value(), units.has_value()) << text;
        if (units) {
            EXPECT_EQ(parsed->units(), *units) << text;
        }
    }
}

// Two handsets and an accessory of quantity 5 booked through the editor: history per
// line, serial rows for the handsets, stock rows, supplier totals, the advance's journal
// row; the lines become "yz" and the editor is reset for the next receipt.
TEST_F(ReceiptEditorTest, CommitBooksEveryEffect)
{
    masters();
    const QString dh = number(QStringLiteral("001"));
    commitReceipt(
        dh,
        [&] {
            line(dh, QStringLiteral("H1"), QStringLiteral("手机"), 1, 1000);
            line(dh, QStringLiteral("H2"), QStringLiteral("手机"), 1, 1000);
            line(dh, QStringLiteral("P1"), QStringLiteral("配件"), 5, 20);
        },
        QStringLiteral("欠款"), QStringLiteral("300"), QStringLiteral("90"));
    EXPECT_EQ(count(QStringLiteral("cgzwz"),
                    QStringLiteral("dh = ? AND hjje = 21000000 AND ygfk = 18900000 AND ybfk = "
                                   "3000000 AND yjfk = 3000000 AND qk = 15900000 AND fkfs = '欠款' "
                                   "AND ghs = '甲' AND ck = '一号库' AND sh = '张三' AND zd = ?"),
                    {dh, administrator()}),
              1);
    EXPECT_EQ(count(QStringLiteral("cgfx"), QStringLiteral("dh = ? AND ck = '一号库'"), {dh}), 3);
    EXPECT_EQ(count(QStringLiteral("chgz"), QStringLiteral("xzzt = '采购入库(一号库)'")), 2);
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ghs = '甲' AND ck = '一号库'")), 3);
    EXPECT_EQ(count(QStringLiteral("cgzwc"), QStringLiteral("bj = 'yz'")), 3);
    EXPECT_EQ(count(QStringLiteral("ghs"),
                    QStringLiteral("jc = '甲' AND yfk = 18900000 AND jfk = 3000000 AND hje1 = "
                                   "15900000")),
              1);
    EXPECT_EQ(count(QStringLiteral("fkmxz"), QStringLiteral("dh = ? AND fkje = 3000000"), {dh}), 1);
    EXPECT_EQ(Ftjcgz->Edit1->text(), number(QString()));
    EXPECT_EQ(Ftjcgz->Edit7->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Ftjcgz->ComboBox1->text(), QStringLiteral("付讫"));
    EXPECT_EQ(DM1->AQcgzz->recordCount(), 1);
    // The data module's supplier list shows the booked totals.
    ASSERT_TRUE(DM1->AQghs1->locate(QStringLiteral("jc"), QStringLiteral("甲")));
    EXPECT_EQ(DM1->AQghs1->field(QStringLiteral("yfk")).asMoney(), Money::fromUnits(18900000));
    EXPECT_EQ(DM1->AQghs1->field(QStringLiteral("hje1")).asMoney(), Money::fromUnits(15900000));
}

// A second receipt of the same accessory, supplier and warehouse merges into one stock row.
TEST_F(ReceiptEditorTest, AccessoryMergesIntoItsStockRow)
{
    masters();
    const QString first = number(QStringLiteral("1"));
    const QString second = number(QStringLiteral("2"));
    commitReceipt(first, [&] { line(first, QStringLiteral("P1"), QStringLiteral("配件"), 5, 20); });
    commitReceipt(second,
                  [&] { line(second, QStringLiteral("P1"), QStringLiteral("配件"), 3, 30); });
    EXPECT_EQ(count(QStringLiteral("kcfx")), 1);
    EXPECT_EQ(count(QStringLiteral("kcfx"),
                    QStringLiteral("sl = 8 AND je = 1900000 AND dj = 237500 AND dh = ?"), {second}),
              1);
}

// A handset whose code a stock row holds, in any warehouse from any supplier, is refused
// by the line form; an accessory code in stock is taken.
TEST_F(ReceiptEditorTest, HandsetInStockAnywhereIsRefused)
{
    masters();
    stockRow(QStringLiteral("H9"), QStringLiteral("手机"), QStringLiteral("乙"),
             QStringLiteral("二号库"));
    stockRow(QStringLiteral("P1"), QStringLiteral("配件"), QStringLiteral("乙"),
             QStringLiteral("二号库"), 4, 80);
    inNewReceipt([&] {
        fillHeader(number(QStringLiteral("7")));
        next([&] {
            // The first product is the handset (products ordered by category, brand).
            EXPECT_EQ(Fcgmx1->Edit7->text(), QStringLiteral("手机"));
            EXPECT_EQ(Fcgmx1->Edit3->text(), QStringLiteral("1"));
            ASSERT_TRUE(Operator::choose(Fcgmx1->DBLookupComboBox1, QStringLiteral("黑")));
            ASSERT_TRUE(Operator::choose(Fcgmx1->DBLookupComboBox3, QStringLiteral("标配")));
            ASSERT_TRUE(Operator::type(Fcgmx1->Edit1, QStringLiteral(" H9 ")));
            ASSERT_TRUE(Operator::click(Fcgmx1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("库存里已存在该串号/条码/编码，请重输入！"));
            ASSERT_TRUE(Operator::doubleClickRow(Fcgmx1->DBGrid1, 1));
            EXPECT_EQ(Fcgmx1->Edit7->text(), QStringLiteral("配件"));
            ASSERT_TRUE(Operator::type(Fcgmx1->Edit3, QStringLiteral("2")));
            ASSERT_TRUE(Operator::type(Fcgmx1->Edit1, QStringLiteral("P1")));
            ASSERT_TRUE(Operator::click(Fcgmx1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("本次明细增加成功！"));
        });
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn5));
        EXPECT_EQ(Ftjcgz->Edit7->text(), QStringLiteral("40"));
        EXPECT_EQ(Ftjcgz->Edit6->text(), QStringLiteral("40"));
    });
    EXPECT_EQ(count(QStringLiteral("cgzwc")), 0) << "closing deletes the entered lines";
}

// A number already stored is refused when the number field is left (the prefill comes
// back) and again at commit when it was stored meanwhile; nothing is written.
TEST_F(ReceiptEditorTest, DuplicateNumberAtExitAndAtCommit)
{
    masters();
    const QString dh = number(QStringLiteral("9"));
    db().execute(QStringLiteral("INSERT INTO cgzwz (dh) VALUES (?)"), {dh});
    inNewReceipt([&] {
        fillHeader(dh);
        ASSERT_FALSE(Operator::click(Ftjcgz->BitBtn5));
        EXPECT_EQ(lastText(), QStringLiteral("该单据已存在,请重新输入！"));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("警告"));
        EXPECT_EQ(Ftjcgz->Edit1->text(), number(QString()));
    });
    const QString other = number(QStringLiteral("10"));
    line(other, QStringLiteral("P1"), QStringLiteral("配件"), 1, 5);
    inNewReceipt([&] {
        fillHeader(other);
        ASSERT_TRUE(Operator::focus(Ftjcgz->Edit12)); // the exit test passes
        db().execute(QStringLiteral("INSERT INTO cgzwz (dh) VALUES (?)"), {other});
        const QStringList before = snapshot();
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据已存在,请重新输入！"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjcgz->showing());
    });
}

// A modification with a removed line, an added line and a committed handset edited in
// place (a new price): closing restores everything as it was; saving applies all of it.
TEST_F(ReceiptEditorTest, ModifyCancelRestoresAndSaveApplies)
{
    masters();
    const QString dh = number(QStringLiteral("5"));
    commitReceipt(dh, [&] {
        line(dh, QStringLiteral("H1"), QStringLiteral("手机"), 1, 1000);
        line(dh, QStringLiteral("H2"), QStringLiteral("手机"), 1, 1000);
    });
    const QStringList stored = snapshot();
    auto change = [&] {
        EXPECT_EQ(Ftjcgz->Edit11->text(), dh);
        EXPECT_EQ(Ftjcgz->DBGrid1->rowCount(), 2);
        // Remove H2.
        ASSERT_TRUE(Operator::pickRow(Ftjcgz->DBGrid1, 1));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该采购明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn6));
        // Edit H1 in place: price 900.
        ASSERT_TRUE(Operator::pickRow(Ftjcgz->DBGrid1, 0));
        next([&] {
            EXPECT_EQ(Fcgmx1->Edit1->text(), QStringLiteral("H1"));
            ASSERT_TRUE(Operator::type(Fcgmx1->Edit4, QStringLiteral("900")));
            ASSERT_TRUE(Operator::click(Fcgmx1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("本明细修改成功！"));
        });
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn9));
        // Add H3 (entered straight into the line table as the line form would).
        line(dh, QStringLiteral("H3"), QStringLiteral("手机"), 1, 500);
        Ftjcgz->selectLinesInForce();
        Ftjcgz->RecomputeMoney();
        EXPECT_EQ(Ftjcgz->Edit7->text(), QStringLiteral("1400"));
    };
    inStoredReceipt(dh, change);
    EXPECT_EQ(snapshot(), stored);

    inStoredReceipt(dh, [&] {
        change();
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_FALSE(Ftjcgz->showing());
    EXPECT_EQ(count(QStringLiteral("cgzwc"), QStringLiteral("bj = 'yz'")), 2);
    EXPECT_EQ(count(QStringLiteral("kcfx")), 2);
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H1' AND je = 9000000")), 1);
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ch = 'H2'")), 0);
    EXPECT_EQ(count(QStringLiteral("chgz")), 2);
    EXPECT_EQ(count(QStringLiteral("chgz"), QStringLiteral("ch = 'H2'")), 0);
    EXPECT_EQ(count(QStringLiteral("cgfx"), QStringLiteral("dh = ?"), {dh}), 2);
    EXPECT_EQ(count(QStringLiteral("cgfx"), QStringLiteral("ch = 'H1' AND je = 9000000")), 1);
    EXPECT_EQ(count(QStringLiteral("ghs"),
                    QStringLiteral("jc = '甲' AND yfk = 14000000 AND jfk = 14000000 AND hje1 = 0")),
              1);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 1);
    EXPECT_EQ(count(QStringLiteral("fkmxz"), QStringLiteral("fkje = 14000000")), 1);
    ASSERT_TRUE(DM1->AQghs1->locate(QStringLiteral("jc"), QStringLiteral("甲")));
    EXPECT_EQ(DM1->AQghs1->field(QStringLiteral("yfk")).asMoney(), Money::fromUnits(14000000));
}

// A discounted receipt paid in part and settled later through the accounts: its
// modification keeps the later payment, with the settled word (paid now = due − later)
// and with the owing word (paid now 0, owed = due − later).
TEST_F(ReceiptEditorTest, LaterSettlementsAreCarriedThroughAModification)
{
    masters();
    const QString dh = number(QStringLiteral("3"));
    commitReceipt(
        dh, [&] { line(dh, QStringLiteral("P1"), QStringLiteral("配件"), 10, 100); },
        QStringLiteral("欠款"), QStringLiteral("300"), QStringLiteral("90"));
    // The later payment of 600 settles it (what the payment form writes).
    db().execute(QStringLiteral("UPDATE cgzwz SET yjfk = 9000000, qk = 0, fkfs = '付讫'"));
    db().execute(QStringLiteral("UPDATE ghs SET jfk = jfk + 6000000, hje1 = hje1 - 6000000 "
                                "WHERE jc = '甲'"));
    db().execute(QStringLiteral("INSERT INTO fkmxz (ghs, dh, jsr, fkrq, fkje) VALUES "
                                "('甲', ?, '李四', '2024-01-01', 6000000)"),
                 {dh});

    inStoredReceipt(dh, [&] {
        EXPECT_EQ(Ftjcgz->Edit3->text(), QStringLiteral("900"));
        EXPECT_EQ(Ftjcgz->Edit2->text(), QStringLiteral("0.00"));
        Ftjcgz->RecomputeMoney();
        EXPECT_EQ(Ftjcgz->Edit6->text(), QStringLiteral("300"));
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(
        count(QStringLiteral("cgzwz"),
              QStringLiteral("ybfk = 3000000 AND yjfk = 9000000 AND qk = 0 AND fkfs = '付讫'")),
        1);
    EXPECT_EQ(count(QStringLiteral("ghs"),
                    QStringLiteral("yfk = 9000000 AND jfk = 9000000 AND hje1 = 0")),
              1);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 2);

    inStoredReceipt(dh, [&] {
        ASSERT_TRUE(Operator::choose(Ftjcgz->ComboBox1, QStringLiteral("欠款")));
        EXPECT_EQ(Ftjcgz->Edit6->text(), QStringLiteral("0.00"));
        EXPECT_EQ(Ftjcgz->Edit3->text(), QStringLiteral("600"));
        EXPECT_EQ(Ftjcgz->Edit2->text(), QStringLiteral("300"));
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn4));
    });
    EXPECT_EQ(
        count(QStringLiteral("cgzwz"),
              QStringLiteral("ybfk = 0 AND yjfk = 6000000 AND qk = 3000000 AND fkfs = '欠款'")),
        1);
    EXPECT_EQ(count(QStringLiteral("ghs"),
                    QStringLiteral("yfk = 9000000 AND jfk = 6000000 AND hje1 = 3000000")),
              1);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 1)
        << "the advance's row is gone, the later one stays";
    EXPECT_EQ(count(QStringLiteral("fkmxz"), QStringLiteral("jsr = '李四'")), 1);
}

// A commit and a modify-save that fail half-way (a trigger on the serial rows) write
// nothing and keep the editor open; the same press succeeds once the trigger is gone.
TEST_F(ReceiptEditorTest, FailureHalfWayLeavesNothing)
{
    masters();
    const QString dh = number(QStringLiteral("8"));
    line(dh, QStringLiteral("P1"), QStringLiteral("配件"), 2, 10);
    line(dh, QStringLiteral("H1"), QStringLiteral("手机"), 1, 100);
    const QString trigger = QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON chgz BEGIN SELECT RAISE(ABORT, 'refused'); END");
    db().execute(trigger);
    inNewReceipt([&] {
        fillHeader(dh);
        Ftjcgz->RecomputeMoney();
        const QStringList before = snapshot();
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn2));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("数据库错误"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjcgz->showing());
        EXPECT_EQ(Ftjcgz->DBGrid1->rowCount(), 2);
        db().execute(QStringLiteral("DROP TRIGGER refuse"));
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
    EXPECT_EQ(count(QStringLiteral("chgz")), 1);

    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON chgz BEGIN SELECT "
                                "RAISE(ABORT, 'refused'); END"));
    inStoredReceipt(dh, [&] {
        ASSERT_TRUE(Operator::click(Ftjcgz->Edit4));
        ASSERT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox2, QStringLiteral("二号库")));
        const QStringList before = snapshot();
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn4));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("数据库错误"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(Ftjcgz->showing());
        db().execute(QStringLiteral("DROP TRIGGER refuse"));
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(count(QStringLiteral("kcfx"), QStringLiteral("ck = '二号库'")), 2);
    EXPECT_EQ(count(QStringLiteral("chgz"), QStringLiteral("xzzt = '采购入库(二号库)'")), 1);
    EXPECT_EQ(count(QStringLiteral("cgfx"), QStringLiteral("ck = '二号库'")), 2);
}
