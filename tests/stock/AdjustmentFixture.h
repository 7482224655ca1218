/*
 * Builds the shared state and drivers for the price adjustment tests. SetUp seeds two warehouses,
 * one handler and two suppliers; stock() writes rows straight into kcfx, and stockRow() and
 * supplier() read kcfx and ghs back. The in* helpers queue a list of steps and then open the
 * editor, so the steps run while it is shown. commitAdjustment chains them: inNew, fillHeader,
 * addLines with one enter per code, then the commit press. snapshot lets a test show that a
 * refused action wrote nothing.
 */
#pragma once

#include "Fixture.h"

#include "stock/Unittjwxz1.h"
#include "stock/Unitwxmx1.h"

#include "core/Unitdm1.h"
#include "documents/DocumentProtocol.h"

#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtCore/QStringList>

#include <functional>

// Builders of the price adjustment tests: warehouses, staff and suppliers, stock rows
// written straight into the file, the editor opened as the list opens it, the line form
// driven as the operator does, and the rows an adjustment touches read back.
class AdjustmentTest : public QuendraTest
{
protected:
    void SetUp() override
    {
        QuendraTest::SetUp();
        // The editor's Edit4 gets administrator() once, before any test opens the editor.
        Ftjwxz->Edit4->setText(administrator());
        for (const char* mc : {"一号库", "二号库"}) {
            db().execute(QStringLiteral("INSERT INTO cksz (mc) VALUES (?)"),
                         {QString::fromUtf8(mc)});
        }
        // 张三 is the only staff row, and the one fillHeader and the rebate form choose as handler.
        db().execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES ('张三')"));
        // 甲 is the default supplier of stock() and fillHeader; 乙 is the other one a test can pick.
        for (const char* jc : {"甲", "乙"}) {
            db().execute(QStringLiteral("INSERT INTO ghs (jc, bm) VALUES (?, 1)"),
                         {QString::fromUtf8(jc)});
        }
        // Datasets are reopened after the seed rows, as stock() does after each row, so lookups
        // chosen by name can find them.
        reopenAll();
    }

    // Money's integer units of an amount, as qlonglong so it compares equal to the integer columns
    // rows() reads back.
    static QVariant units(double amount) { return qlonglong(Money::fromDouble(amount).units()); }
    static QString number(const QString& suffix)
    {
        // The suffix tells apart the documents of one test, e.g. number("2") is the CHTJ prefill
        // for today followed by "2".
        return DocumentNumber::Prefill(QStringLiteral("CHTJ"), QDate::currentDate()) + suffix;
    }

    struct Stock {
        QString ch;
        QString ck = QStringLiteral("一号库");
        double sl = 1;
        double je = 100;
        QString ghs = QStringLiteral("甲");
    };
    qlonglong stock(const Stock& s)
    {
        // dj is derived as je / sl, e.g. sl 5 and je 1000 store units(200); sl must not be 0. The
        // other columns are fixed.
        db().execute(QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, "
                                    "zk, ch, ck, kdrq, jsr, ghs) VALUES ('CGRK20240101-1', '耳机', "
                                    "?, ?, ?, '原摘要', '只', '配件', '通用', '黑', '无', 100, ?, "
                                    "?, '2024-01-01', '王五', ?)"),
                     {s.sl, qlonglong(Money::fromDouble(s.je / s.sl).units()),
                      qlonglong(Money::fromDouble(s.je).units()), s.ch, s.ck, s.ghs});
        // The new row is taken to be the one with the largest id.
        const qlonglong id = scalar(QStringLiteral("SELECT max(id) FROM kcfx")).toLongLong();
        reopenAll();
        return id;
    }
    // dj, zk, je, ghs, jsr of a stock row.
    QVariantList stockRow(qlonglong id)
    {
        return db()
            .rows(QStringLiteral("SELECT dj, zk, je, ghs, jsr FROM kcfx WHERE id = ?"), {id})
            .at(0);
    }
    // yfl, jfl, hje1 of a supplier.
    QVariantList supplier(const QString& jc = QStringLiteral("甲"))
    {
        return db().rows(QStringLiteral("SELECT yfl, jfl, hje1 FROM ghs WHERE jc = ?"), {jc}).at(0);
    }

    void next(const std::function<void()>& steps)
    {
        // The next modal form shown runs steps and then returns mrNone. Queue this before the call
        // that shows the form; a next inside steps queues for a form opened from within.
        dialogs().queueModal([steps](Form&) {
            steps();
            return int(mrNone);
        });
    }
    void inNew(const std::function<void()>& steps)
    {
        next(steps);
        Ftjwxz->OpenForNew();
    }
    void inStored(const QString& dh, const std::function<void()>& steps)
    {
        // Narrows AQwxzz to the one document, so OpenForModify edits that one.
        DM1->AQwxzz->reopenWith(QStringLiteral("SELECT * FROM wxzwz WHERE dh = ?"), {dh});
        next(steps);
        Ftjwxz->OpenForModify();
    }
    void fillHeader(const QString& suffix, const QString& jc = QStringLiteral("甲"))
    {
        ASSERT_TRUE(Operator::choose(Ftjwxz->DBLookupComboBox1, jc));
        ASSERT_TRUE(Operator::choose(Ftjwxz->DBLookupComboBox2, QStringLiteral("张三")));
        ASSERT_TRUE(Operator::type(Ftjwxz->Edit1, number(suffix)));
    }
    // Inside the line form: one code typed with its new price (and discount), and 提交.
    void enter(const QString& code, const QString& price, const QString& discount = {})
    {
        ASSERT_TRUE(Operator::type(Fwxmx1->Edit1, code));
        ASSERT_TRUE(Operator::type(Fwxmx1->Edit6, price));
        // Edit17 is typed only when a discount is given.
        if (!discount.isEmpty()) {
            ASSERT_TRUE(Operator::type(Fwxmx1->Edit17, discount));
        }
        ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn1));
    }
    void addLines(const std::function<void()>& steps)
    {
        next(steps);
        // BitBtn5 opens the line form, where the queued steps run.
        ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn5));
    }
    // An adjustment of the codes (code, new price) committed through the editor, under
    // the flag (with the rebate now when owing).
    void commitAdjustment(const QString& suffix,
                          const std::vector<std::pair<QString, QString>>& codes,
                          const QString& flag = QStringLiteral("返讫"), const QString& paidNow = {})
    {
        inNew([&] {
            fillHeader(suffix);
            addLines([&] {
                for (const auto& [code, price] : codes) {
                    enter(code, price);
                    // A failing ASSERT returns only from the innermost lambda, so a refused line
                    // stops the remaining steps inside the line form.
                    ASSERT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
                }
            });
            ASSERT_TRUE(Operator::choose(Ftjwxz->ComboBox1, flag));
            // paidNow goes to Edit6 only when given, e.g. 欠款 with "100" leaves the supplier's jfl
            // at units(100).
            if (!paidNow.isEmpty()) {
                ASSERT_TRUE(Operator::type(Ftjwxz->Edit6, paidNow));
            }
            ASSERT_TRUE(Operator::click(Ftjwxz->BitBtn2));
            ASSERT_EQ(lastText(), QStringLiteral("该单据提交成功!"));
        });
    }

    // The text of the last message dialogs() recorded, whatever kind of box showed it.
    QString lastText() { return dialogs().lastMessage().text; }
    QString lastCaption() { return dialogs().lastMessage().caption; }

    // Every row of the tables an adjustment touches, without ids.
    QStringList snapshot()
    {
        // Each row becomes "table:cell|cell…", in id order, with the id left out. Two snapshots
        // are equal only when all six tables hold the same rows in the same order.
        QStringList picture;
        for (const char* table : {"wxzwz", "wxzwc", "kcfx", "djfx", "flmxz", "ghs"}) {
            const QString name = QLatin1String(table);
            QStringList columns = db().tableColumns(name);
            columns.removeAll(QStringLiteral("id"));
            for (const QVariantList& row :
                 db().rows(QStringLiteral("SELECT ") + columns.join(u',') +
                           QStringLiteral(" FROM ") + name + QStringLiteral(" ORDER BY id"))) {
                QStringList cells;
                for (const QVariant& cell : row) {
                    cells << cell.toString();
                }
                picture << name + QLatin1Char(':') + cells.join(u'|');
            }
        }
        return picture;
    }
};
