// The header money of every editor with money, at commit and at modify-save: text that a
// recompute counts as 0 is refused before anything is written, and a total of the lines
// beyond the money range is refused rather than stored as some other amount, also when a
// line form's batch would take it there.
#include "PurchaseTestKit.h"

#include "core/DocumentKinds.h"
#include "core/FormRegistry.h"
#include "core/Unitdm1.h"
#include "documents/DocumentEditor.h"
#include "documents/DocumentProtocol.h"
#include "sales/Unittjxsz1.h"
#include "sales/Unitxsmx1.h"
#include "stock/Unittjwxz1.h"
#include "stock/Unitwxmx1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QRadioButton>

#include <functional>

namespace
{

// The money kinds and the line column their total sums.
struct MoneyKind {
    DocKind kind;
    const char* amountColumn;
};
const MoneyKind MoneyKinds[] = {
    {DocKind::PurchaseReceipt, "je"}, {DocKind::PurchaseReturn, "thcj"}, {DocKind::Sales, "je"},
    {DocKind::SalesReturn, "thcj"},   {DocKind::PriceAdjustment, "cje"},
};

enum class Role { Discount, PaidNow, TaxRate };

struct TextCase {
    Role role;
    const char* text;
};
// A lone "-" in an edit with the minus sign is refilled to "-0.00" as the edit is left.
const TextCase NotNumbers[] = {
    {Role::Discount, "."},
    {Role::PaidNow, "."},
    {Role::PaidNow, "-."},
    {Role::TaxRate, "."},
};

class HeaderMoneyRangeTest : public PurchaseTest
{
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        db().execute(QStringLiteral("INSERT INTO ghs (jc, bm) VALUES ('甲', 1)"));
        db().execute(QStringLiteral("INSERT INTO kh (jc, bm) VALUES ('甲', 1)"));
        db().execute(QStringLiteral("INSERT INTO cksz (mc) VALUES ('一号库')"));
        db().execute(QStringLiteral("INSERT INTO ygsz (xm) VALUES ('张三')"));
        reopenAll();
    }

    static TDocumentEditor& editorOf(const DocumentKind& kind)
    {
        auto* editor = dynamic_cast<TDocumentEditor*>(FindForm(kind.editorForm.toString()));
        EXPECT_NE(editor, nullptr) << kind.editorForm.toString().toStdString();
        return *editor;
    }
    static QString numberOf(const DocumentKind& kind)
    {
        return DocumentNumber::Prefill(kind.prefix.toString(), QDate::currentDate()) +
               QStringLiteral("1");
    }
    void addLine(const DocumentKind& kind, const MoneyKind& money, const QString& number,
                 Money amount, const QString& status = QStringLiteral("dz"))
    {
        db().execute(QStringLiteral("INSERT INTO %1 (dh, bj, %2) VALUES (?, ?, ?)")
                         .arg(kind.lineTable.toString(), QLatin1String(money.amountColumn)),
                     {number, status, qlonglong(amount.units())});
    }
    // A stored document of one line of 20, owing, for the modify-save.
    void storedDocument(const DocumentKind& kind, const MoneyKind& money, const QString& number)
    {
        QStringList columns{QStringLiteral("dh"),          kind.partnerColumn.toString(),
                            kind.handlerColumn.toString(), kind.settlementColumn.toString(),
                            kind.totalColumn.toString(),   kind.dueColumn.toString(),
                            kind.owedColumn.toString()};
        QVariantList values{number,
                            QStringLiteral("甲"),
                            QStringLiteral("张三"),
                            OwingWord.toString(),
                            qlonglong(yuan(20).units()),
                            qlonglong(yuan(20).units()),
                            qlonglong(yuan(20).units())};
        if (!kind.warehouseColumn.isEmpty()) {
            columns << kind.warehouseColumn.toString();
            values << QStringLiteral("一号库");
        }
        if (!kind.discountColumn.isEmpty()) {
            columns << kind.discountColumn.toString();
            values << 100;
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(kind.headerTable.toString(), columns.join(u','), marks.join(u',')),
                     values);
        addLine(kind, money, number, yuan(20), QStringLiteral("yz"));
        (DM1->*kind.headerDataset)
            ->reopenWith(QStringLiteral("SELECT * FROM %1 WHERE dh = ?").arg(kind.headerTable),
                         {number});
    }

    // Runs `steps` inside the editor, opened for a new document (number typed, lookups
    // chosen) or on the stored document.
    void inEditor(const DocumentKind& kind, bool stored, const std::function<void()>& steps)
    {
        TDocumentEditor& editor = editorOf(kind);
        const auto fillHeader = [&] {
            ASSERT_TRUE(Operator::type(editor.roles().number, numberOf(kind)));
            for (const EditorLookup& lookup : editor.roles().lookups) {
                const QString value = lookup.column == kind.partnerColumn ? QStringLiteral("甲")
                                      : lookup.column == kind.warehouseColumn
                                          ? QStringLiteral("一号库")
                                          : QStringLiteral("张三");
                ASSERT_TRUE(Operator::choose(lookup.lookup, value)) << lookup.column.toStdString();
            }
        };
        dialogs().queueModal([&](Form&) {
            if (!stored) {
                fillHeader();
            }
            steps();
            editor.close();
            return int(mrNone);
        });
        if (stored) {
            ASSERT_TRUE(editor.PrepareModify({}, QStringLiteral("没有单据")));
        } else {
            editor.PrepareNew({});
        }
        ShowModal(editor);
    }
    // Types the text into the role's edit; false when the kind has no such edit.
    static bool typeInto(TDocumentEditor& editor, Role role, const QString& text)
    {
        const MoneyEdits& m = editor.roles().money;
        switch (role) {
        case Role::Discount:
            return m.discount && Operator::type(m.discount, text);
        case Role::PaidNow:
            return Operator::choose(m.flag, OwingWord.toString()) &&
                   Operator::type(m.paidNow, text);
        case Role::TaxRate:
            return m.invoice && Operator::tick(m.invoice) && Operator::type(m.taxRate, text);
        }
        return false;
    }
    QStringList headerRows(const DocumentKind& kind)
    {
        QStringList rows;
        for (const QVariantList& row :
             db().rows(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(kind.headerTable))) {
            QStringList cells;
            for (const QVariant& cell : row) {
                cells << cell.toString();
            }
            rows << cells.join(u'|');
        }
        return rows;
    }
};

// "." and "-." in a header number edit count as 0 while typing, and are refused
// at commit and at modify-save: the header stays as it was.
TEST_F(HeaderMoneyRangeTest, TextThatIsNotANumberIsRefusedAtCommitAndSave)
{
    int refused = 0;
    for (const MoneyKind& money : MoneyKinds) {
        const DocumentKind& kind = Kind(money.kind);
        for (const TextCase& c : NotNumbers) {
            for (const bool stored : {false, true}) {
                SCOPED_TRACE(kind.prefix.toString().toStdString() + " " + c.text +
                             (stored ? " save" : " commit") + " role " +
                             std::to_string(int(c.role)));
                db().execute(QStringLiteral("DELETE FROM %1").arg(kind.headerTable));
                db().execute(QStringLiteral("DELETE FROM %1").arg(kind.lineTable));
                const QString number = numberOf(kind);
                if (stored) {
                    storedDocument(kind, money, number);
                } else {
                    addLine(kind, money, number, yuan(20));
                }
                const QStringList before = headerRows(kind);
                bool typed = false;
                inEditor(kind, stored, [&] {
                    TDocumentEditor& editor = editorOf(kind);
                    typed = typeInto(editor, c.role, QString::fromLatin1(c.text));
                    if (!typed) {
                        return;
                    }
                    dialogs().clearMessages();
                    ASSERT_TRUE(
                        Operator::click(stored ? editor.roles().save : editor.roles().commit));
                    ASSERT_FALSE(dialogs().messages().empty());
                    EXPECT_TRUE(dialogs().lastMessage().text.contains(u"不是有效的"))
                        << dialogs().lastMessage().text.toStdString();
                    ++refused;
                });
                EXPECT_EQ(headerRows(kind), before);
            }
        }
    }
    // Paid now in every kind, the discount in four, the tax rate in the two sales kinds.
    EXPECT_EQ(refused, 2 * (5 * 2 + 4 + 2));
}

// Two lines whose amounts each fit but whose total does not: the commit is refused with
// the range message, nothing is written.
TEST_F(HeaderMoneyRangeTest, TotalBeyondTheRangeIsRefusedAtCommit)
{
    for (const MoneyKind& money : MoneyKinds) {
        const DocumentKind& kind = Kind(money.kind);
        SCOPED_TRACE(kind.prefix.toString().toStdString());
        inEditor(kind, false, [&] {
            TDocumentEditor& editor = editorOf(kind);
            const QString number = numberOf(kind);
            addLine(kind, money, number, Money::fromInt(500000000000000));
            addLine(kind, money, number, Money::fromInt(500000000000000));
            editor.selectLinesInForce();
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::click(editor.roles().commit));
            EXPECT_EQ(dialogs().lastMessage().text,
                      QStringLiteral("“合计金额”的数值超出可保存的范围，请重新输入！"));
        });
        EXPECT_EQ(count(kind.headerTable.toString()), 0);
    }
}

// A batch whose lines each fit but whose total with a line already in the grid does not
// is refused once, naming the total, and appends nothing: no line row stays, the grid
// and the total are as before.
TEST_F(HeaderMoneyRangeTest, BatchTakingTheTotalBeyondTheRangeAppendsNothing)
{
    struct BatchCase {
        DocKind kind;
        const char* amountColumn;
        // The editor's 增加明细, and the batch entry inside the line form it opens.
        std::function<BitBtn*()> addLines;
        std::function<void()> batch;
    };
    const BatchCase cases[] = {
        {DocKind::Sales, "je", [] { return Ftjxsz->BitBtn5; },
         [] {
             // 5e14 a piece for the listed row of one piece.
             ASSERT_TRUE(Operator::click(Fxsmx1->RadioGroup1->button(1)));
             ASSERT_TRUE(Operator::type(Fxsmx1->Edit19, QStringLiteral("500000000000000")));
             ASSERT_TRUE(Operator::click(Fxsmx1->BitBtn6));
         }},
        {DocKind::PriceAdjustment, "cje", [] { return Ftjwxz->BitBtn5; },
         [] {
             // Adjusted to 0, the row's whole value of 5e14 is the difference.
             ASSERT_TRUE(Operator::click(Fwxmx1->RadioGroup1->button(1)));
             ASSERT_TRUE(Operator::type(Fwxmx1->Edit20, QStringLiteral("0")));
             ASSERT_TRUE(Operator::click(Fwxmx1->BitBtn5));
         }},
    };
    const Money half = Money::fromInt(500000000000000);
    db().execute(QStringLiteral("INSERT INTO kcfx (dh, ch, lb, pp, gg, ys, pz, dw, sl, dj, zk, "
                                "je, ck, ghs, kdrq, jsr) VALUES ('CGRK20240101-1', 'B1', '配件', "
                                "'通用', '耳机', '黑', '无', '只', 1, ?, 100, ?, '一号库', '甲', "
                                "'2024-01-01', '张三')"),
                 {qlonglong(half.units()), qlonglong(half.units())});
    for (const BatchCase& c : cases) {
        const DocumentKind& kind = Kind(c.kind);
        SCOPED_TRACE(kind.prefix.toString().toStdString());
        inEditor(kind, false, [&] {
            TDocumentEditor& editor = editorOf(kind);
            addLine(kind, {c.kind, c.amountColumn}, numberOf(kind), half);
            editor.selectLinesInForce();
            editor.RecomputeMoney();
            const int rows = count(kind.lineTable.toString());
            const int gridRows = editor.roles().grid->rowCount();
            const QString total = editor.roles().money.total->text();
            ASSERT_EQ(gridRows, 1);
            dialogs().clearMessages();
            dialogs().queueModal([&](Form&) {
                c.batch();
                return int(mrNone);
            });
            ASSERT_TRUE(Operator::click(c.addLines()));
            ASSERT_EQ(dialogs().messages().size(), 1u);
            EXPECT_EQ(dialogs().lastMessage().text,
                      QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！")
                          .arg(editor.TotalLabel()));
            EXPECT_EQ(count(kind.lineTable.toString()), rows);
            EXPECT_EQ(editor.roles().grid->rowCount(), gridRows);
            EXPECT_EQ(editor.roles().money.total->text(), total);
        });
    }
}

} // namespace
