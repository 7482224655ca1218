#include "ReceiptListTestKit.h"

#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"
#include "documents/DocumentDelete.h"
#include "purchase/Unitcgzw.h"
#include "purchase/Unitsccgt.h"
#include "purchase/Unitsccgz.h"

#include "forms/Controls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QRadioButton>

namespace
{

QString str(QStringView view)
{
    return view.toString();
}

// ------------------------------------------------------------------ the rule, per kind

class DeleteRule : public ReceiptListTest, public ::testing::WithParamInterface<DocKind>
{
protected:
    const DocumentKind& kind() const { return Kind(GetParam()); }

    // The partner row with totals on every column its balance reads.
    qlonglong partner()
    {
        if (kind().partner == PartnerSide::Supplier) {
            return insert(QStringLiteral("ghs"), {{QStringLiteral("jc"), QStringLiteral("甲方")},
                                                  {QStringLiteral("yfk"), units(1000)},
                                                  {QStringLiteral("jfk"), units(300)},
                                                  {QStringLiteral("ytk"), units(900)},
                                                  {QStringLiteral("jtk"), units(250)},
                                                  {QStringLiteral("yfl"), units(800)},
                                                  {QStringLiteral("jfl"), units(200)}});
        }
        return insert(QStringLiteral("kh"), {{QStringLiteral("jc"), QStringLiteral("甲方")},
                                             {QStringLiteral("ysk"), units(1000)},
                                             {QStringLiteral("jsk"), units(300)},
                                             {QStringLiteral("ytk"), units(900)},
                                             {QStringLiteral("jtk"), units(250)}});
    }

    // A committed document of the kind with two lines (one marked for removal), two
    // journal rows (the advance and a later settlement) and two history rows.
    qlonglong document(const QString& number, bool owing)
    {
        const DocumentKind& k = kind();
        Values header{{QStringLiteral("dh"), number}, {str(k.dateColumn), today()}};
        if (k.partner != PartnerSide::None) {
            header.push_back({str(k.partnerColumn), QStringLiteral("甲方")});
        }
        if (k.hasMoney()) {
            header.push_back({str(k.dueColumn), units(120)});
            header.push_back({str(k.settledColumn), units(20)});
            header.push_back(
                {str(k.settlementColumn), owing ? str(OwingWord) : str(k.settledWord)});
        }
        const qlonglong id = insert(str(k.headerTable), header);
        for (const char* marker : {"yz", "ds"}) {
            insert(str(k.lineTable), {{QStringLiteral("dh"), number},
                                      {QStringLiteral("bj"), QString::fromLatin1(marker)}});
        }
        if (k.hasJournal()) {
            for (double amount : {12.0, 8.0}) {
                insert(str(k.journalTable), {{QStringLiteral("dh"), number},
                                             {str(k.journalPartyColumn), QStringLiteral("甲方")},
                                             {str(k.journalAmountColumn), units(amount)}});
            }
        }
        if (!k.historyTable.isEmpty()) {
            for (int i = 0; i < 2; ++i) {
                insert(str(k.historyTable), {{QStringLiteral("dh"), number}});
            }
        }
        return id;
    }

    int rowsOf(QStringView table, const QString& number)
    {
        return table.isEmpty() ? 0 : count(str(table), QStringLiteral("dh = ?"), {number});
    }
    double partnerValue(QStringView column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY id LIMIT 1")
                          .arg(str(column), kind().partner == PartnerSide::Supplier
                                                ? QStringLiteral("ghs")
                                                : QStringLiteral("kh")))
                   .toLongLong() /
               10000.0;
    }
};

// Each kind fits the rule by its row: a batch without the owing box removes the settled
// document with its lines (any marker), journal and own history, takes its due and
// settled amounts off the partner with the balance recomputed, and leaves the owing one
// whole; kinds without money have nothing owing. Stock, serial rows and other kinds'
// history rows under the same number stay.
TEST_P(DeleteRule, KindFitsByItsRow)
{
    const DocumentKind& k = kind();
    const QString settled = str(k.prefix) + QStringLiteral("20260501-1");
    const QString owing = str(k.prefix) + QStringLiteral("20260501-2");
    if (k.partner != PartnerSide::None) {
        partner();
    }
    document(settled, false);
    document(owing, true);
    // Rows no document delete may touch, under the deleted number.
    insert(QStringLiteral("kcfx"),
           {{QStringLiteral("ch"), QStringLiteral("IMEI1")}, {QStringLiteral("dh"), settled}});
    insert(QStringLiteral("chgz"),
           {{QStringLiteral("ch"), QStringLiteral("IMEI1")}, {QStringLiteral("dh"), settled}});
    const QString foreignHistory =
        k.kind == DocKind::SalesReturn ? QStringLiteral("xsfx") : QStringLiteral("cgfx");
    if (foreignHistory != k.historyTable) {
        insert(foreignHistory, {{QStringLiteral("dh"), settled}});
    }

    Dataset& headers = *DatasetOf(*DM1, k.headerDataset);
    headers.reopenWith(QStringLiteral("SELECT * FROM %1 ORDER BY dh, id").arg(str(k.headerTable)));
    ASSERT_EQ(headers.recordCount(), 2);
    const DocumentDeleteResult result = DocumentDelete(k).deleteListed(headers, false);

    const bool money = k.hasMoney();
    EXPECT_EQ(result.deleted, money ? 1 : 2);
    EXPECT_EQ(result.kept, money ? 1 : 0);
    EXPECT_EQ(headers.recordCount(), money ? 1 : 0);
    EXPECT_EQ(rowsOf(k.headerTable, settled), 0);
    EXPECT_EQ(rowsOf(k.lineTable, settled), 0);
    EXPECT_EQ(rowsOf(k.journalTable, settled), 0);
    EXPECT_EQ(rowsOf(k.historyTable, settled), 0);
    if (money) {
        EXPECT_EQ(rowsOf(k.headerTable, owing), 1);
        EXPECT_EQ(rowsOf(k.lineTable, owing), 2);
        EXPECT_EQ(rowsOf(k.journalTable, owing), 2);
        EXPECT_EQ(rowsOf(k.historyTable, owing), k.historyTable.isEmpty() ? 0 : 2);
    } else {
        EXPECT_EQ(rowsOf(k.headerTable, owing), 0);
        EXPECT_EQ(rowsOf(k.lineTable, owing), 0);
    }
    EXPECT_EQ(count(QStringLiteral("kcfx")), 1);
    EXPECT_EQ(count(QStringLiteral("chgz")), 1);
    if (foreignHistory != k.historyTable) {
        EXPECT_EQ(rowsOf(foreignHistory, settled), 1);
    }

    if (k.partner == PartnerSide::None) {
        return;
    }
    // One document's 120 due and 20 settled came off its own pair of columns.
    struct Pair {
        QStringView due, settled;
        double dueStart, settledStart;
    };
    const std::vector<Pair> pairs =
        k.partner == PartnerSide::Supplier
            ? std::vector<Pair>{{u"yfk", u"jfk", 1000, 300},
                                {u"ytk", u"jtk", 900, 250},
                                {u"yfl", u"jfl", 800, 200}}
            : std::vector<Pair>{{u"ysk", u"jsk", 1000, 300}, {u"ytk", u"jtk", 900, 250}};
    double balance = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        const bool own = p.due == k.partnerDueColumn;
        EXPECT_DOUBLE_EQ(partnerValue(p.due), p.dueStart - (own ? 120 : 0))
            << p.due.toString().toStdString();
        EXPECT_DOUBLE_EQ(partnerValue(p.settled), p.settledStart - (own ? 20 : 0));
        balance += (i == 0 ? 1 : -1) * (partnerValue(p.due) - partnerValue(p.settled));
    }
    EXPECT_DOUBLE_EQ(partnerValue(u"hje1"), balance);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DeleteRule,
                         ::testing::Values(DocKind::PurchaseReceipt, DocKind::PurchaseReturn,
                                           DocKind::Sales, DocKind::SalesReturn, DocKind::Transfer,
                                           DocKind::PriceAdjustment, DocKind::Payroll),
                         [](const ::testing::TestParamInfo<DocKind>& row) {
                             return Kind(row.param).prefixText().toStdString();
                         });

// ------------------------------------------------------------------ the receipt form

class ReceiptDelete : public ReceiptListTest
{
protected:
    // A settled receipt (paid at once) and an owing one (paid twice later), each with a
    // handset line, its purchase history, stock and serial row; the supplier's totals
    // hold both: due 1500, paid 1000 + 200 + 100.
    void twoReceipts()
    {
        m_supplier = supplier(1, QStringLiteral("华强通讯"), 1500, 1300);
        receipt({.number = QStringLiteral("CGRK-1"),
                 .total = 1000,
                 .due = 1000,
                 .advance = 1000,
                 .paid = 1000,
                 .word = QStringLiteral("付讫")});
        receipt({.number = QStringLiteral("CGRK-2"), .total = 500, .due = 500, .paid = 300});
        for (const char* n : {"1", "2"}) {
            const QString number = QStringLiteral("CGRK-") + QString::fromLatin1(n);
            const QString code = QStringLiteral("IMEI") + QString::fromLatin1(n);
            line(number, code, QStringLiteral("yz"));
            insert(QStringLiteral("cgfx"),
                   {{QStringLiteral("dh"), number}, {QStringLiteral("ch"), code}});
            insert(QStringLiteral("kcfx"),
                   {{QStringLiteral("dh"), number}, {QStringLiteral("ch"), code}});
            insert(QStringLiteral("chgz"),
                   {{QStringLiteral("dh"), number}, {QStringLiteral("ch"), code}});
        }
        journal(QStringLiteral("CGRK-1"), 1000);
        journal(QStringLiteral("CGRK-2"), 200);
        journal(QStringLiteral("CGRK-2"), 100);
    }
    void journal(const QString& number, double amount)
    {
        insert(QStringLiteral("fkmxz"), {{QStringLiteral("dh"), number},
                                         {QStringLiteral("ghs"), QStringLiteral("华强通讯")},
                                         {QStringLiteral("fkje"), units(amount)}});
    }
    QStringList listed() const
    {
        QStringList numbers;
        Dataset& d = *DM1->AQcgzz;
        for (int row = 0; row < d.recordCount(); ++row) {
            numbers << d.text(row, d.fieldIndex(QStringLiteral("dh")));
        }
        return numbers;
    }
    QStringList totals() const
    {
        return {Fcgzw->Edit2->text(), Fcgzw->Edit3->text(), Fcgzw->Edit4->text(),
                Fcgzw->Edit5->text(), Fcgzw->Edit6->text()};
    }
    double supplierValue(const QString& column)
    {
        return value(QStringLiteral("ghs"), column, m_supplier).toLongLong() / 10000.0;
    }
    // In the receipt list: 删除 opens the delete form, where `steps` act.
    void inDeleteForm(const std::function<void()>& steps)
    {
        inForm(*Fcgzw, [&] {
            next(steps);
            ASSERT_TRUE(Operator::click(Fcgzw->BitBtn3));
        });
    }
    void choose(int index) { ASSERT_TRUE(Operator::click(Fsccgz->RadioGroup1->button(index))); }
    void confirmAndPress()
    {
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该单据吗？"));
        ASSERT_TRUE(Operator::click(Fsccgz->BitBtn1));
    }
    qlonglong m_supplier = 0;
};

// A single delete of an owing receipt is refused after the question while the box is
// unticked (nothing changes, the form stays); ticked, the receipt goes with its line,
// history and both later payments, and the supplier loses its due 500 and paid 300.
TEST_F(ReceiptDelete, SingleOwingNeedsTheBox)
{
    twoReceipts();
    inDeleteForm([&] {
        EXPECT_EQ(Fsccgz->RadioGroup1->itemIndex(), 0);
        EXPECT_FALSE(Fsccgz->CheckBox1->isChecked());
        ASSERT_TRUE(DM1->AQcgzz->locate(QStringLiteral("dh"), QStringLiteral("CGRK-2")));
        confirmAndPress();
        EXPECT_EQ(lastText(), QStringLiteral("该单据欠款，不可删除，请重新选择单据！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("提示"));
        EXPECT_EQ(dialogs().lastMessage().icon, MsgIcon::Information);
        EXPECT_TRUE(Fsccgz->showing());
        EXPECT_EQ(count(QStringLiteral("cgzwz")), 2);

        ASSERT_TRUE(Operator::tick(Fsccgz->CheckBox1));
        confirmAndPress();
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
        EXPECT_FALSE(Fsccgz->showing());
    });
    EXPECT_EQ(count(QStringLiteral("cgzwz"), QStringLiteral("dh = 'CGRK-2'")), 0);
    EXPECT_EQ(count(QStringLiteral("cgzwc"), QStringLiteral("dh = 'CGRK-2'")), 0);
    EXPECT_EQ(count(QStringLiteral("cgfx"), QStringLiteral("dh = 'CGRK-2'")), 0);
    EXPECT_EQ(count(QStringLiteral("fkmxz"), QStringLiteral("dh = 'CGRK-2'")), 0);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 1);
    EXPECT_EQ(count(QStringLiteral("kcfx")), 2);
    EXPECT_EQ(count(QStringLiteral("chgz")), 2);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("yfk")), 1000);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("jfk")), 1000);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("hje1")), 0);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// A batch without the box deletes the settled receipt and keeps the owing one, which the
// list then shows alone with its totals; with the box it empties the list. The answer No
// changes nothing. The supplier ends at 0 with stock and serial rows untouched.
TEST_F(ReceiptDelete, BatchSettledAndOwing)
{
    twoReceipts();
    inDeleteForm([&] {
        choose(1);
        dialogs().answer(MsgResult::No, QStringLiteral("确实要删除该单据吗？"));
        ASSERT_TRUE(Operator::click(Fsccgz->BitBtn1));
        EXPECT_EQ(count(QStringLiteral("cgzwz")), 2);
        EXPECT_TRUE(Fsccgz->showing());

        confirmAndPress();
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
    });
    EXPECT_EQ(listed(), QStringList{QStringLiteral("CGRK-2")});
    EXPECT_EQ(totals(),
              (QStringList{QStringLiteral("500"), QStringLiteral("500"), QStringLiteral("300"),
                           QStringLiteral("0"), QStringLiteral("200")}));
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("yfk")), 500);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("jfk")), 300);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("hje1")), 200);

    inDeleteForm([&] {
        choose(1);
        ASSERT_TRUE(Operator::tick(Fsccgz->CheckBox1));
        confirmAndPress();
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
        EXPECT_TRUE(DM1->AQcgzz->isEmpty());
        EXPECT_EQ(totals(), QStringList(5, QStringLiteral("0")));
    });
    for (const char* table : {"cgzwz", "cgzwc", "cgfx", "fkmxz"}) {
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    }
    EXPECT_EQ(count(QStringLiteral("kcfx")), 2);
    EXPECT_EQ(count(QStringLiteral("chgz")), 2);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("yfk")), 0);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("jfk")), 0);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("hje1")), 0);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// The supplier list shows what a delete left: holding every supplier it brings the
// deleted receipts' supplier up to date in place, the other supplier and the current
// row untouched; narrowed to one supplier it holds every supplier again.
TEST_F(ReceiptDelete, SupplierListShowsTheTotalsLeft)
{
    twoReceipts();
    const qlonglong other = supplier(2, QStringLiteral("南方电子"), 70, 20);
    Dataset& list = *DM1->AQghs1;
    list.reopen();
    ASSERT_EQ(list.recordCount(), 2);
    ASSERT_TRUE(list.locate(QStringLiteral("id"), other));
    const auto shown = [&](qlonglong id) {
        QStringList values;
        for (int row = 0; row < list.recordCount(); ++row) {
            if (list.rowId(row) == id) {
                for (const char* column : {"yfk", "jfk", "hje1"}) {
                    values << QString::number(
                        list.number(row, list.fieldIndex(QString::fromLatin1(column))));
                }
            }
        }
        return values.join(u'/');
    };
    inDeleteForm([&] {
        ASSERT_TRUE(DM1->AQcgzz->locate(QStringLiteral("dh"), QStringLiteral("CGRK-1")));
        confirmAndPress();
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
    });
    EXPECT_EQ(shown(m_supplier), QStringLiteral("500/300/200"));
    EXPECT_EQ(shown(other), QStringLiteral("70/20/50"));
    EXPECT_EQ(list.rowId(list.recNo()), other);

    list.reopenWith(QStringLiteral("SELECT * FROM ghs WHERE jc = ?"), {QStringLiteral("南方电子")});
    inDeleteForm([&] {
        choose(1);
        ASSERT_TRUE(Operator::tick(Fsccgz->CheckBox1));
        confirmAndPress();
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
    });
    EXPECT_EQ(list.recordCount(), 2);
    EXPECT_EQ(shown(m_supplier), QStringLiteral("0/0/0"));
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// A batch that fails on its last document leaves every document, with its rows and the
// supplier's totals, and the list and form as they were; without the fault the same
// press succeeds.
TEST_F(ReceiptDelete, FailureHalfWayLeavesEveryDocument)
{
    twoReceipts();
    // The batch runs from the last listed document back, so CGRK-1 comes second.
    db().execute(
        QStringLiteral("CREATE TRIGGER fail_delete BEFORE DELETE ON cgfx "
                       "WHEN old.dh = 'CGRK-1' BEGIN SELECT RAISE(ABORT, '删除失败'); END"));
    inDeleteForm([&] {
        choose(1);
        ASSERT_TRUE(Operator::tick(Fsccgz->CheckBox1));
        confirmAndPress();
        EXPECT_EQ(lastCaption(), QStringLiteral("数据库错误"));
        EXPECT_TRUE(Fsccgz->showing());
        EXPECT_EQ(listed(), (QStringList{QStringLiteral("CGRK-1"), QStringLiteral("CGRK-2")}));
        EXPECT_EQ(Fcgzw->Edit3->text(), QStringLiteral("1500"));
        for (const char* table : {"cgzwz", "cgzwc", "cgfx"}) {
            EXPECT_EQ(count(QString::fromLatin1(table)), 2) << table;
        }
        EXPECT_EQ(count(QStringLiteral("fkmxz")), 3);
        EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("yfk")), 1500);
        EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("jfk")), 1300);

        db().execute(QStringLiteral("DROP TRIGGER fail_delete"));
        confirmAndPress();
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
    });
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 0);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 0);
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
}

// The return's delete form: an empty list is refused; a return goes with its refunds
// and return history while the exchange-in purchase history under its number stays.
TEST_F(ReceiptDelete, ReturnKeepsItsExchangeInHistory)
{
    const qlonglong s = supplier(1, QStringLiteral("华强通讯"));
    db().execute(QStringLiteral("UPDATE ghs SET ytk = ?, jtk = ? WHERE id = ?"),
                 {units(300), units(100), s});
    m_supplier = s;
    DM1->AQcgtz->reopenWith(QStringLiteral("SELECT * FROM cgtkz WHERE dh = ''"));
    inForm(*Fsccgt, [&] {
        ASSERT_TRUE(Operator::click(Fsccgt->BitBtn1));
        ASSERT_EQ(dialogs().messages().size(), 1u); // refused before the question
        EXPECT_EQ(lastText(), QStringLiteral("没有单据可删除！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("删除警告"));
    });

    const QString number = QStringLiteral("CGTK20260501-1");
    insert(QStringLiteral("cgtkz"), {{QStringLiteral("dh"), number},
                                     {QStringLiteral("ghs"), QStringLiteral("华强通讯")},
                                     {QStringLiteral("ygtk"), units(300)},
                                     {QStringLiteral("yjtk"), units(100)},
                                     {QStringLiteral("tkfs"), QStringLiteral("欠款")}});
    insert(QStringLiteral("cgtkc"),
           {{QStringLiteral("dh"), number}, {QStringLiteral("bj"), QStringLiteral("yz")}});
    insert(QStringLiteral("tkmxz"),
           {{QStringLiteral("dh"), number}, {QStringLiteral("tkje"), units(100)}});
    insert(QStringLiteral("ctfx"), {{QStringLiteral("dh"), number}});
    insert(QStringLiteral("cgfx"), {{QStringLiteral("dh"), number}});
    DM1->AQcgtz->reopenWith(QStringLiteral("SELECT * FROM cgtkz"));
    inForm(*Fsccgt, [&] {
        EXPECT_EQ(Fsccgt->windowTitle(), QStringLiteral("删除采购退换单"));
        ASSERT_TRUE(Operator::tick(Fsccgt->CheckBox1));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该单据吗？"));
        ASSERT_TRUE(Operator::click(Fsccgt->BitBtn1));
        EXPECT_EQ(lastText(), QStringLiteral("单据删除成功！"));
    });
    for (const char* table : {"cgtkz", "cgtkc", "tkmxz", "ctfx"}) {
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    }
    EXPECT_EQ(count(QStringLiteral("cgfx")), 1);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("ytk")), 0);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("jtk")), 0);
}

// A receipt whose supplier has left the master list is deleted by its id without an
// account change; another supplier of the same totals stays as it was.
TEST_F(ReceiptDelete, MissingSupplierLeavesAccountsAlone)
{
    m_supplier = supplier(1, QStringLiteral("南方电子"), 500, 100);
    const qlonglong id = receipt({.number = QStringLiteral("CGRK-9"),
                                  .supplier = QStringLiteral("已删供应商"),
                                  .due = 500,
                                  .paid = 100});
    line(QStringLiteral("CGRK-9"), QStringLiteral("IMEI9"), QStringLiteral("yz"));
    journal(QStringLiteral("CGRK-9"), 100);
    DocumentDelete(Kind(DocKind::PurchaseReceipt)).deleteDocument(db(), id);
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 0);
    EXPECT_EQ(count(QStringLiteral("cgzwc")), 0);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 0);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("yfk")), 500);
    EXPECT_DOUBLE_EQ(supplierValue(QStringLiteral("jfk")), 100);
}

} // namespace
