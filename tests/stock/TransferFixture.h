/*
 * Shared base for the transfer tests, built on QuendraTest. SetUp writes the warehouses, staff and
 * suppliers the lookups offer. stock() writes kcfx rows, plus a chgz row for handsets, straight
 * into the database. The editor and line-form helpers queue their steps with next() before opening
 * Ftjjtz or pressing the button that shows a modal form, so the steps run inside that form.
 * Results are read back through stockAt, serialOf and snapshot, with amounts compared as integer
 * Money units.
 */
#pragma once

#include "Fixture.h"

#include "stock/Unitjtmx1.h"
#include "stock/Unittjjtz1.h"

#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"

#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

#include <functional>

// Builders of the transfer tests: warehouses, staff and suppliers, stock and serial rows
// written straight into the file, the editor opened as the list opens it, the line form
// driven as the operator does, and a picture of every table a transfer touches.
class TransferTest : public QuendraTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so the rows below go into its database.
        QuendraTest::SetUp();
        // The commit tests expect the header's zd to read administrator(), which comes from this
        // field.
        Ftjjtz->Edit5->setText(administrator());
        for (const char* mc : {"一号库", "二号库", "三号库"}) {
            db().execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"),
                         {QString::fromUtf8(mc)});
        }
        for (const char* xm : {"张三", "李四"}) {
            db().execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES (?)"),
                         {QString::fromUtf8(xm)});
        }
        for (const char* jc : {"甲", "乙"}) {
            db().execute(QStringLiteral("INSERT INTO ghs (jc, bm) VALUES (?, 1)"),
                         {QString::fromUtf8(jc)});
        }
        // Reopened so the lookup combos can offer the names just inserted.
        reopenAll();
    }

    // Stored amounts are integer units, so expectations are converted the same way, e.g.
    // units(91.6667).
    static QVariant units(double amount) { return qlonglong(Money::fromDouble(amount).units()); }
    static QString today() { return DateText(QDate::currentDate()); }
    // With an empty suffix this is the bare prefill, which the editor is expected to show again
    // after a commit.
    static QString number(const QString& suffix)
    {
        return DocumentNumber::Prefill(QStringLiteral("CHTK"), QDate::currentDate()) + suffix;
    }

    // A stock row as a receipt left it: its origin number, date, handler and note.
    struct Stock {
        QString ch;
        // Only 配件 is treated as goods in stock(); any other category gets the handset model, brand
        // and unit.
        QString lb = QStringLiteral("配件");
        QString ck = QStringLiteral("一号库");
        double sl = 1;
        // Total value of the row; stock() derives the unit price from it.
        double je = 100;
        QString ghs = QStringLiteral("甲");
        QString dh = QStringLiteral("CGRK20240101-1");
        QString kdrq = QStringLiteral("2024-01-01");
        QString jsr = QStringLiteral("王五");
    };
    // Returns max(id) read after the insert. The unit price is je / sl: for sl 10 and je 1000 it
    // is 100, and for sl 3 and je 1000 it is 333.3333.
    qlonglong stock(const Stock& s)
    {
        const bool goods = s.lb == QStringLiteral("配件");
        db().execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, "
                                    "zk, ch, ck, kdrq, jsr, ghs) "
                                    "VALUES (?, ?, ?, ?, ?, '原摘要', ?, ?, ?, '黑', '无', 100, ?, "
                                    "?, ?, ?, ?)"),
                     {s.dh, goods ? QStringLiteral("耳机") : QStringLiteral("N95"), s.sl,
                      qlonglong(Money::fromDouble(s.je / s.sl).units()),
                      qlonglong(Money::fromDouble(s.je).units()),
                      goods ? QStringLiteral("只") : QStringLiteral("台"), s.lb,
                      goods ? QStringLiteral("通用") : QStringLiteral("诺基亚"), s.ch, s.ck, s.kdrq,
                      s.jsr, s.ghs});
        const qlonglong id = scalar(QStringLiteral("SELECT max(id) FROM kcfx")).toLongLong();
        // Only 手机 rows get a serial row, whose state "采购入库(ck)" and origin match what a receipt
        // leaves.
        if (s.lb == QStringLiteral("手机")) {
            db().execute(QStringLiteral("INSERT INTO chgz (gg, lb, pp, ys, ghs, ch, kdrq, jsr, "
                                        "xzzt, dh, pz) VALUES ('N95', '手机', '诺基亚', '黑', ?, "
                                        "?, ?, ?, ?, ?, '无')"),
                         {s.ghs, s.ch, s.kdrq, s.jsr,
                          QString(QStringLiteral("采购入库(") + s.ck + QLatin1Char(')')), s.dh});
        }
        // Reopened so the forms see the direct writes.
        reopenAll();
        return id;
    }

    // The stock row of a code at a warehouse: sl, je, dh, kdrq, jsr; empty when none.
    QVariantList stockAt(const QString& ch, const QString& ck)
    {
        const auto rows = db().rows(
            QStringLiteral("SELECT sl, je, dh, kdrq, jsr FROM kcfx WHERE ch = ? AND ck = ?"),
            {ch, ck});
        // If several rows match, only the first is returned.
        return rows.empty() ? QVariantList{} : rows.front();
    }
    // The serial row of a code: xzzt, kdrq, jsr, dh.
    QVariantList serialOf(const QString& ch)
    {
        // The code is expected to have a serial row.
        return db()
            .rows(QStringLiteral("SELECT xzzt, kdrq, jsr, dh FROM chgz WHERE ch = ?"), {ch})
            .at(0);
    }

    void next(const std::function<void()>& steps)
    {
        // The modal form's result is always mrNone, whatever the steps did.
        dialogs().queueModal([steps](Form&) {
            steps();
            return int(mrNone);
        });
    }
    void inNewTransfer(const std::function<void()>& steps)
    {
        next(steps);
        Ftjjtz->OpenForNew();
    }
    void inStoredTransfer(const QString& dh, const std::function<void()>& steps)
    {
        // The header dataset must hold this document before OpenForModify, which edits the
        // document that dataset holds.
        DM1->AQjtzz->reopenWith(QStringLiteral("SELECT * FROM jtzwz WHERE dh = ?"), {dh});
        next(steps);
        Ftjjtz->OpenForModify();
    }
    void fillHeader(const QString& suffix, const QString& source = QStringLiteral("一号库"),
                    const QString& receiving = QStringLiteral("二号库"))
    {
        ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox1, source));
        ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox2, receiving));
        ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox3, QStringLiteral("张三")));
        ASSERT_TRUE(Operator::type(Ftjjtz->Edit1, number(suffix)));
    }
    // Inside the line form: one code typed, with a quantity when given, and 提交.
    void enter(const QString& code, const QString& quantity = {})
    {
        ASSERT_TRUE(Operator::type(Fjtmx1->Edit1, code));
        // With no quantity Edit3 is left alone; handset lines are entered this way.
        if (!quantity.isEmpty()) {
            ASSERT_TRUE(Operator::type(Fjtmx1->Edit3, quantity));
        }
        ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn1));
    }
    // 增加明细 with `steps` acting in the line form.
    void addLines(const std::function<void()>& steps)
    {
        next(steps);
        // BitBtn5 shows the line form, so the steps were queued first.
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn5));
    }
    // A transfer of the codes (code, quantity) committed through the editor.
    void commitTransfer(const QString& suffix,
                        const std::vector<std::pair<QString, QString>>& codes,
                        const QString& source = QStringLiteral("一号库"),
                        const QString& receiving = QStringLiteral("二号库"))
    {
        inNewTransfer([&] {
            fillHeader(suffix, source, receiving);
            // The commit tests expect this text as both the header's bz and the history's dbyy.
            ASSERT_TRUE(Operator::type(Ftjjtz->Edit3, QStringLiteral("补货")));
            addLines([&] {
                for (const auto& [code, quantity] : codes) {
                    enter(code, quantity);
                    // Each line must be accepted before the next is typed.
                    ASSERT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
                }
            });
            ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
            ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
        });
    }

    QString lastText() { return dialogs().lastMessage().text; }
    QString lastCaption() { return dialogs().lastMessage().caption; }

    // Every row of the tables a transfer touches, without ids.
    QStringList snapshot()
    {
        QStringList picture;
        for (const char* table : {"jtzwz", "jtzwc", "kcfx", "chgz", "dbfx"}) {
            const QString name = QLatin1String(table);
            // Ids are left out so pictures stay equal when rows are deleted and made again with
            // new ids.
            QStringList columns = db().tableColumns(name);
            columns.removeAll(QStringLiteral("id"));
            for (const QVariantList& row :
                 db().rows(QStringLiteral("SELECT ") + columns.join(u',') +
                           QStringLiteral(" FROM ") + name + QStringLiteral(" ORDER BY id"))) {
                QStringList cells;
                for (const QVariant& cell : row) {
                    cells << cell.toString();
                }
                // Each line is tagged with its table, so equal rows from different tables stay
                // apart.
                picture << name + QLatin1Char(':') + cells.join(u'|');
            }
        }
        return picture;
    }
};
