/*
 * Builds the fixture that the sales tests share. Master rows and stock go straight into the
 * database as SQL, and reopenAll then refreshes the datasets so the forms see them. Modal forms
 * are scripted ahead of time: next queues a callback that the dialog host runs when the following
 * form is shown modally, so each step list must be queued before the open or click that shows its
 * form. inNewSale and inStoredSale wrap the editor, addLine nests the line form inside it, and
 * commitSale chains them into a whole sale. TearDown then checks that every queued answer was
 * used.
 */
#include "SalesEditorKit.h"

#include "documents/DocumentProtocol.h"
#include "sales/Unittjxsz1.h"
#include "sales/Unitxsmx1.h"

#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

void SalesEditorTest::SetUp()
{
    QuendraTest::SetUp();
    Ftjxsz->Edit16->setText(administrator());
}

void SalesEditorTest::TearDown()
{
    // Every scripted form and answer was used, and nothing went wrong in the host.
    EXPECT_TRUE(dialogs().problems().isEmpty()) << dialogs().problems().join(u'\n').toStdString();
    EXPECT_EQ(dialogs().pendingAnswers(), 0);
    QuendraTest::TearDown();
}

QString SalesEditorTest::number(const QString& suffix) const
{
    // The prefix and today's date come from the same DocumentNumber::Prefill the editor uses, so a
    // suffix of "1" gives today's first sales number.
    return DocumentNumber::Prefill(QStringLiteral("XSCK"), QDate::currentDate()) + suffix;
}

QString SalesEditorTest::withStoredDates(const QStringList& page)
{
    const QDate today = QDate::currentDate();
    // Only today's date in the locale's short form is rewritten to its stored text; any other date
    // on the page stays as printed.
    return page.join(u'\n').replace(QLocale().toString(today, QLocale::ShortFormat),
                                    DateText(today));
}

void SalesEditorTest::masters()
{
    db().execute(QStringLiteral("INSERT INTO kh (jc, bm, dh, dz) VALUES ('甲', 1, '0755-1234', "
                                "'深圳市华强北')"));
    db().execute(QStringLiteral("INSERT INTO kh (jc, bm) VALUES ('乙', 2)"));
    for (const char16_t* mc : {u"一号库", u"二号库"}) {
        db().execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"), {QString::fromUtf16(mc)});
    }
    db().execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES ('张三')"));
    db().execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES ('李四')"));
    db().execute(QStringLiteral("INSERT INTO spsz (lb, pp, xh, dw, jj, xj1, xj2) VALUES "
                                "('手机', '诺基亚', 'N95', '台', 25000000, 30000000, 29000000)"));
    db().execute(QStringLiteral("INSERT INTO spsz (lb, pp, xh, dw, jj, xj1, xj2) VALUES "
                                "('配件', '通用', '耳机', '只', 800000, 1500000, 1200000)"));
    reopenAll();
}

qlonglong SalesEditorTest::stockRow(const QString& code, const QString& category,
                                    const QString& warehouse, double quantity, double value,
                                    double discount, const QString& supplier)
{
    // Only the exact category 手机 counts as a handset; every other category gets the earphone's
    // model, unit and fittings.
    const bool handset = category == QStringLiteral("手机");
    db().execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, "
                                "ch, ck, kdrq, jsr, ghs) VALUES ('CGRK20240501-1', ?, ?, ?, ?, "
                                "'', ?, ?, ?, '黑', ?, ?, ?, ?, '2024-05-01', '王五', ?)"),
                 {handset ? QStringLiteral("N95") : QStringLiteral("耳机"), quantity,
                  qlonglong(Money::fromDouble(value / quantity * 100 / discount).units()),
                  qlonglong(Money::fromDouble(value).units()),
                  handset ? QStringLiteral("台") : QStringLiteral("只"), category,
                  handset ? QStringLiteral("诺基亚") : QStringLiteral("通用"),
                  handset ? QStringLiteral("标配") : QStringLiteral("无"), discount, code,
                  warehouse, supplier});
    // The largest id is taken as the new row's id, which holds only while nothing else inserts
    // into kcfx in between.
    const qlonglong id = scalar(QStringLiteral("SELECT max(id) FROM kcfx")).toLongLong();
    reopenAll();
    return id;
}

void SalesEditorTest::serialRow(const QString& code, const QString& warehouse)
{
    db().execute(
        QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, xzzt, dh, pz) "
                       "VALUES ('N95', '手机', '诺基亚', '黑', '华强', ?, '2024-05-01', "
                       "'王五', ?, 'CGRK20240501-1', '标配')"),
        {code, QString(QStringLiteral("采购入库(") + warehouse + QLatin1Char(')'))});
}

void SalesEditorTest::returnHolds(const QString& sale, const QString& code, double quantity)
{
    // The line carries the marker yz, the same one that committed return lines hold in the return
    // tests.
    db().execute(QStringLiteral("INSERT INTO xstkc (dh, yxsdh, ch, sl, thbz, bj) VALUES "
                                "('XSTK20240601-1', ?, ?, ?, '仅退货', 'yz')"),
                 {sale, code, quantity});
}

void SalesEditorTest::next(const std::function<void()>& steps)
{
    // The steps are copied into the queued callback, so it stays valid after this call returns,
    // until the next modal form runs it.
    dialogs().queueModal([steps](Form&) {
        steps();
        return int(mrNone);
    });
}

void SalesEditorTest::inNewSale(const std::function<void()>& steps)
{
    next(steps);
    // The steps are queued first because OpenForNew shows the editor modally and only returns once
    // it closes.
    Ftjxsz->OpenForNew();
}

void SalesEditorTest::inStoredSale(const QString& dh, const std::function<void()>& steps)
{
    // The header dataset is narrowed to the one stored sale, so OpenForModify loads that document.
    DM1->AQxszz->reopenWith(QStringLiteral("SELECT * FROM xszwz WHERE dh = ?"), {dh});
    next(steps);
    Ftjxsz->OpenForModify();
}

void SalesEditorTest::fillHeader(const QString& dh, const QString& warehouse)
{
    ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox1, QStringLiteral("甲")));
    ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox2, warehouse));
    ASSERT_TRUE(Operator::choose(Ftjxsz->DBLookupComboBox3, QStringLiteral("张三")));
    ASSERT_TRUE(Operator::type(Ftjxsz->Edit1, dh));
}

void SalesEditorTest::addLine(const QString& code, const QString& quantity, const QString& price)
{
    // Capturing by reference is sound here because the queued form runs during the BitBtn5 click
    // below, while the arguments are still alive.
    next([&] {
        ASSERT_TRUE(Operator::type(Fxsmx1->Edit1, code));
        // An empty quantity or price is not typed, which leaves the line form's own value in
        // place, as for a handset.
        if (!quantity.isEmpty()) {
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit3, quantity));
        }
        if (!price.isEmpty()) {
            ASSERT_TRUE(Operator::type(Fxsmx1->Edit4, price));
        }
        ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn1));
    });
    ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn5));
}

void SalesEditorTest::commitSale(const QString& dh, const std::function<void()>& lines,
                                 const QString& flag, const QString& paidNow)
{
    inNewSale([&] {
        fillHeader(dh);
        lines();
        ASSERT_TRUE(Operator::choose(Ftjxsz->ComboBox1, flag));
        if (!paidNow.isEmpty()) {
            ASSERT_TRUE(Operator::type(Ftjxsz->Edit6, paidNow));
        }
        ASSERT_TRUE(Operator::click(Ftjxsz->BitBtn2));
        // A failed assertion here returns only from the lambda, so the remaining steps of the sale
        // are skipped.
        ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
    });
}

QVariantList SalesEditorTest::row(const QString& sql, const QVariantList& params)
{
    const auto rows = db().rows(sql, params);
    // An empty result gives an empty list instead of failing, so a comparison with the expected
    // row reports the mismatch.
    return rows.empty() ? QVariantList{} : rows.front();
}

QStringList SalesEditorTest::snapshot()
{
    QStringList picture;
    for (const char* table : {"xszwz", "xszwc", "xsfx", "kcfx", "chgz", "kh", "skmxz"}) {
        const QString name = QLatin1String(table);
        QStringList columns = db().tableColumns(name);
        // The id column is left out, so a row that is removed and written back with the same
        // content compares equal; ORDER BY id still keeps insertion order.
        columns.removeAll(QStringLiteral("id"));
        for (const QVariantList& r :
             db().rows(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ") +
                       name + QStringLiteral(" ORDER BY id"))) {
            QStringList cells;
            for (const QVariant& cell : r) {
                cells << cell.toString();
            }
            picture << name + QLatin1Char(':') + cells.join(u'|');
        }
    }
    return picture;
}

void SalesEditorTest::failInsertsInto(const QString& table)
{
    // A BEFORE INSERT trigger aborts every insert into the named table with 写入失败, which forces a
    // write failure in the middle of a commit.
    db().execute(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT ON %1 "
                                "BEGIN SELECT RAISE(ABORT, '写入失败'); END")
                     .arg(table));
}
