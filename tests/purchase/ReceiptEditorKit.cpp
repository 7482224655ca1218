/*
 * Sets up the receipt editor tests. Master rows, receipt lines and stock rows are written straight
 * into the tables with SQL, and the Ftjcgz editor is opened as the list opens it. next queues a
 * handler for the next modal show; inNewReceipt and inStoredReceipt queue it before opening the
 * editor, so the steps act while the editor is shown. commitReceipt enters the lines, fills the
 * header, recomputes the money and presses commit. snapshot renders every row of the receipt
 * tables so a test can compare before and after.
 */
#include "ReceiptEditorKit.h"

#include "documents/DocumentProtocol.h"
#include "purchase/Unittjcgz1.h"

#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>

void ReceiptEditorTest::SetUp()
{
    QuendraTest::SetUp();
    // The tests expect a committed header's zd to equal administrator(), the same text placed in
    // Edit13 here.
    Ftjcgz->Edit13->setText(administrator());
}

QString ReceiptEditorTest::number(const QString& suffix) const
{
    // Today's prefill with the CGRK prefix, plus the suffix; an empty suffix gives the bare
    // prefill that the editor resets its number to.
    return DocumentNumber::Prefill(QStringLiteral("CGRK"), QDate::currentDate()) + suffix;
}

void ReceiptEditorTest::masters()
{
    for (const char16_t* jc : {u"甲", u"乙"}) {
        db().execute(QStringLiteral("INSERT INTO ghs (jc, bm) VALUES (?, 1)"),
                     {QString::fromUtf16(jc)});
    }
    for (const char16_t* mc : {u"一号库", u"二号库"}) {
        db().execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {QString::fromUtf16(mc)});
    }
    db().execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES ('张三')"));
    db().execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES ('李四')"));
    db().execute(QStringLiteral("INSERT INTO yssz (mc) VALUES ('黑')"));
    db().execute(QStringLiteral("INSERT INTO pzsz (mc) VALUES ('标配')"));
    // jj is given in Money units, at four decimals (100 yuan is 1000000 units), so 25000000 is
    // 2500 and 200000 is 20.
    db().execute(QStringLiteral("INSERT INTO spsz (lb, pp, xh, dw, jj) VALUES "
                                "('手机', '诺基亚', 'N95', '台', 25000000)"));
    db().execute(QStringLiteral("INSERT INTO spsz (lb, pp, xh, dw, jj) VALUES "
                                "('配件', '通用', '耳机', '只', 200000)"));
    // Re-read so the editor's lookups list the new masters.
    reopenAll();
}

qlonglong ReceiptEditorTest::line(const QString& dh, const QString& code, const QString& category,
                                  double quantity, double price, const QString& status)
{
    // Only 手机 counts as tracked here. It picks the handset's model, unit, brand and fitting; any
    // other category gets the accessory's.
    const bool tracked = category == QStringLiteral("手机");
    // zk is fixed at 100 and bz is empty. dj and je are in Money units, with je = price ×
    // quantity; for example, 5 × 20 = 100 gives 1000000.
    db().execute(QStringLiteral("INSERT INTO cgzwc (dh, gg, sl, dj, je, dw, lb, pp, ys, zk, ch, "
                                "bj, pz, bz) VALUES (?,?,?,?,?,?,?,?,?,100,?,?,?,'')"),
                 {dh, tracked ? QStringLiteral("N95") : QStringLiteral("耳机"), quantity,
                  qlonglong(Money::fromDouble(price).units()),
                  qlonglong(Money::fromDouble(price * quantity).units()),
                  tracked ? QStringLiteral("台") : QStringLiteral("只"), category,
                  tracked ? QStringLiteral("诺基亚") : QStringLiteral("通用"), QStringLiteral("黑"),
                  code, status, tracked ? QStringLiteral("标配") : QStringLiteral("无")});
    // max(id) is the new row's id, as long as no other insert comes in between.
    return scalar(QStringLiteral("SELECT max(id) FROM cgzwc")).toLongLong();
}

void ReceiptEditorTest::stockRow(const QString& code, const QString& category,
                                 const QString& supplier, const QString& warehouse, double quantity,
                                 double value, const QString& dh)
{
    // dj is derived as value / quantity; for example, value 80 over quantity 4 gives 20, which is
    // 200000 units.
    db().execute(QStringLiteral("INSERT INTO kcfx (dh, ch, lb, gg, pp, ys, pz, ghs, ck, sl, je, "
                                "dj) VALUES (?,?,?,'X','Y','无','无',?,?,?,?,?)"),
                 {dh, code, category, supplier, warehouse, quantity,
                  qlonglong(Money::fromDouble(value).units()),
                  qlonglong(Money::fromDouble(value / quantity).units())});
}

void ReceiptEditorTest::next(const std::function<void()>& steps)
{
    // steps is captured by copy, so it outlives this call. The handler returns mrNone, so the
    // modal show ends without an accept result.
    dialogs().queueModal([steps](Form&) {
        steps();
        return int(mrNone);
    });
}

void ReceiptEditorTest::inNewReceipt(const std::function<void()>& steps)
{
    // Queued first, so the handler is waiting when OpenForNew shows the editor.
    next(steps);
    Ftjcgz->OpenForNew();
}

void ReceiptEditorTest::inStoredReceipt(const QString& dh, const std::function<void()>& steps)
{
    // The header dataset is narrowed to this one number, so OpenForModify opens it as the current
    // header.
    DM1->AQcgzz->reopenWith(QStringLiteral("SELECT * FROM cgzwz WHERE dh = ?"), {dh});
    next(steps);
    Ftjcgz->OpenForModify();
}

void ReceiptEditorTest::fillHeader(const QString& dh)
{
    // A failed ASSERT here returns only from fillHeader; the calling steps carry on.
    ASSERT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox1, QStringLiteral("甲")));
    ASSERT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox2, QStringLiteral("一号库")));
    ASSERT_TRUE(Operator::choose(Ftjcgz->DBLookupComboBox3, QStringLiteral("张三")));
    ASSERT_TRUE(Operator::type(Ftjcgz->Edit1, dh));
}

void ReceiptEditorTest::commitReceipt(const QString& dh, const std::function<void()>& lines,
                                      const QString& flag, const QString& paidNow,
                                      const QString& discount)
{
    // The lines are written before the editor opens, so it finds them as entered lines.
    lines();
    inNewReceipt([&] {
        fillHeader(dh);
        // Recomputed before the discount and the paid-now amount are typed, so those edits act on
        // the totals of the lines.
        Ftjcgz->RecomputeMoney();
        if (!discount.isEmpty()) {
            ASSERT_TRUE(Operator::type(Ftjcgz->Edit12, discount));
        }
        ASSERT_TRUE(Operator::choose(Ftjcgz->ComboBox1, flag));
        if (!paidNow.isEmpty()) {
            ASSERT_TRUE(Operator::type(Ftjcgz->Edit6, paidNow));
        }
        ASSERT_TRUE(Operator::click(Ftjcgz->BitBtn2));
        ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
}

QStringList ReceiptEditorTest::snapshot()
{
    QStringList picture;
    // A fixed list of tables, read in id order with the id column left out, so two pictures
    // compare by content alone.
    for (const char* table : {"cgzwz", "cgzwc", "cgfx", "kcfx", "chgz", "ghs", "fkmxz"}) {
        const QString name = QLatin1String(table);
        QStringList columns = db().tableColumns(name);
        columns.removeAll(QStringLiteral("id"));
        for (const QVariantList& row :
             db().rows(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ") +
                       name + QStringLiteral(" ORDER BY id"))) {
            QStringList cells;
            for (const QVariant& cell : row) {
                // Each cell is compared as text, so a NULL and an empty string look the same.
                cells << cell.toString();
            }
            picture << name + QLatin1Char(':') + cells.join(u'|');
        }
    }
    return picture;
}
