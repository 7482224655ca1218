/*
 * Tests the two partner overviews, the supplier payable one (Fyfgl1) and the customer receivable
 * one (Fysgl1). It drives their buttons as an operator would and checks messages, opened forms,
 * totals and stored values. The fixture adds the handler 张三, plus helpers that put a supplier
 * current and read its id back. Steps queued with next run inside the form that the following
 * click opens.
 */
#include "PartnerAccountsKit.h"

#include "accounts/Unitcxghsyfz.h"
#include "accounts/Unitdyghsyfz.h"
#include "accounts/Unityfgl1.h"
#include "accounts/Unitysgl1.h"
#include "core/Unitdm1.h"
#include "purchase/Unitcgfk1.h"

#include "data/Dataset.h"
#include "report/ReportPages.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/OperatorActions.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>

namespace
{

class PartnerOverviewTest : public PartnerAccountsTest
{
protected:
    void SetUp() override
    {
        PartnerAccountsTest::SetUp();
        // The payment form's handler lookup must be able to offer 张三.
        employee(QStringLiteral("张三"));
    }
    void onSupplier(qlonglong id) { ASSERT_TRUE(DM1->AQghs1->locate(QStringLiteral("id"), id)); }
    qlonglong currentSupplier() { return DM1->AQghs1->rowId(DM1->AQghs1->recNo()); }
};

// The label laid out just before a widget in its line, or nullptr.
QLabel* labelBefore(QLayout* layout, QWidget* widget)
{
    // The search is depth first: each item is compared with the widget, then any nested layout is
    // searched. A null layout ends the recursion on plain widget items.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            // Only the item directly before the widget in the same layout counts. A widget first
            // in its layout, or one preceded by something other than a label, gives nullptr.
            return i > 0 ? qobject_cast<QLabel*>(layout->itemAt(i - 1)->widget()) : nullptr;
        }
        if (QLabel* found = labelBefore(item->layout(), widget)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// The total lines of both overviews read the forms' own label texts, no formula signs
// run into them.
TEST_F(PartnerOverviewTest, TotalLabels)
{
    // Each case pairs a form with its total boxes and the exact label text that must sit before
    // each box.
    struct Case {
        QWidget* form;
        std::vector<std::pair<Edit*, const char16_t*>> totals;
    };
    // Only the first label of each row carries the 总计： prefix and the rest are bare names, so a
    // sign such as = or + in any label fails the comparison.
    const std::vector<Case> cases{
        {Fyfgl1,
         {{Fyfgl1->Edit1, u"总计： 应付款"},
          {Fyfgl1->Edit2, u"已付款"},
          {Fyfgl1->Edit3, u"应退款"},
          {Fyfgl1->Edit4, u"已退款"},
          {Fyfgl1->Edit5, u"应返利"},
          {Fyfgl1->Edit6, u"已返利"},
          {Fyfgl1->Edit7, u"余额"}}},
        {Fysgl1,
         {{Fysgl1->Edit1, u"总计： 应收款"},
          {Fysgl1->Edit2, u"已收款"},
          {Fysgl1->Edit3, u"应退款"},
          {Fysgl1->Edit4, u"已退款"},
          {Fysgl1->Edit5, u"余额"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [edit, text] : c.totals) {
            SCOPED_TRACE(edit->objectName().toStdString());
            const QLabel* label = labelBefore(c.form->layout(), edit);
            // A missing label ends the test at once, since the text check would otherwise read
            // through null.
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QString::fromUtf16(text));
        }
    }
}

// Each operation button refuses on the partner's totals first, then on a partner without
// documents of the kind; single documents owing in both directions do not count. Past
// the gates the operation form opens on the partner's first document.
TEST_F(PartnerOverviewTest, OperationGates)
{
    const auto ghs = QStringLiteral("ghs");
    const auto kh = QStringLiteral("kh");
    // Settled totals while documents owe +200 and −200.
    const qlonglong settled = partner(ghs, 1, QStringLiteral("两清"),
                                      {{QStringLiteral("yfk"), 500},
                                       {QStringLiteral("jfk"), 500},
                                       {QStringLiteral("yfl"), 300},
                                       {QStringLiteral("jfl"), 300}});
    receipt({.number = QStringLiteral("CGRK-1"), .supplier = QStringLiteral("两清"), .due = 200});
    receipt({.number = QStringLiteral("CGRK-2"), .supplier = QStringLiteral("两清"), .due = -200});
    // The adjustments cancel out as well, so the rebate button also meets only the settled-totals
    // refusal.
    owingDocument(DocKind::PriceAdjustment, QStringLiteral("CHTJ-1"), QStringLiteral("两清"), 200);
    owingDocument(DocKind::PriceAdjustment, QStringLiteral("CHTJ-2"), QStringLiteral("两清"), -200);
    // Money due, no documents.
    const qlonglong bare = partner(ghs, 2, QStringLiteral("无单"),
                                   {{QStringLiteral("yfk"), 900},
                                    {QStringLiteral("jfk"), 300},
                                    {QStringLiteral("yfl"), 900},
                                    {QStringLiteral("jfl"), 300}});
    // This supplier has 50 of rebate due, matched by CHTJ-3 of 50. CHTJ-4 is inserted after it, so
    // the rebate form must open on CHTJ-3, the first document.
    const qlonglong owing = partner(ghs, 3, QStringLiteral("待返"), {{QStringLiteral("yfl"), 50}});
    const qlonglong rebate = owingDocument(DocKind::PriceAdjustment, QStringLiteral("CHTJ-3"),
                                           QStringLiteral("待返"), 50);
    owingDocument(DocKind::PriceAdjustment, QStringLiteral("CHTJ-4"), QStringLiteral("待返"), 9);

    // No returns at all (refund totals 0 and 0), money due without sales.
    const qlonglong noReturns =
        partner(kh, 1, QStringLiteral("王五"), {{QStringLiteral("ysk"), 80}});
    const qlonglong refunded =
        partner(kh, 2, QStringLiteral("退清"),
                {{QStringLiteral("ytk"), 300}, {QStringLiteral("jtk"), 300}});
    owingDocument(DocKind::SalesReturn, QStringLiteral("XSTH-1"), QStringLiteral("退清"), 200);
    owingDocument(DocKind::SalesReturn, QStringLiteral("XSTH-2"), QStringLiteral("退清"), -200);
    // Refunds are due but the customer has no return documents, so the button passes the totals
    // gate and is refused on documents.
    const qlonglong noDocuments =
        partner(kh, 3, QStringLiteral("无退单"),
                {{QStringLiteral("ytk"), 900}, {QStringLiteral("jtk"), 300}});
    // A refund of 50 is due with one matching return, so the refund form must open on XSTH-3.
    const qlonglong toRefund =
        partner(kh, 4, QStringLiteral("待退"), {{QStringLiteral("ytk"), 50}});
    const qlonglong refund =
        owingDocument(DocKind::SalesReturn, QStringLiteral("XSTH-3"), QStringLiteral("待退"), 50);

    struct Case {
        TPartnerOverview* overview;
        qlonglong partner;
        BitBtn* button;
        const char16_t* text; // the refusal; none when the operation opens
        const char16_t* caption;
        const char* opens = nullptr; // the operation form, on this document of the kind
        DocKind kind = DocKind::PurchaseReceipt;
        qlonglong document = 0;
    };
    // For a refusal, text and caption are the expected message; in an opening case they are null,
    // and opens names the expected form.
    const Case cases[] = {
        {Fyfgl1, settled, Fyfgl1->BitBtn6, u"该供应商帐单已付讫，不可再付款！", u"付款提示"},
        {Fyfgl1, settled, Fyfgl1->BitBtn5, u"该供应商帐单已退讫，不可再退款！", u"退款提示"},
        {Fyfgl1, settled, Fyfgl1->BitBtn4, u"该供应商帐单已返讫，不可再返利！", u"返利提示"},
        {Fyfgl1, bare, Fyfgl1->BitBtn6, u"该供应商没“采购应付帐单”,不可付款！", u"付款提示"},
        {Fyfgl1, bare, Fyfgl1->BitBtn4, u"该供应商没“调价应返帐单”，不可返利！", u"返利提示"},
        {Fyfgl1, bare, Fyfgl1->BitBtn1, u"该供应商没“采购应付帐单”！", u"提示"},
        {Fyfgl1, bare, Fyfgl1->BitBtn9, u"该供应商没“付款明细”！", u"提示"},
        {Fyfgl1, owing, Fyfgl1->BitBtn4, nullptr, nullptr, "TFwxsk1", DocKind::PriceAdjustment,
         rebate},
        {Fysgl1, noReturns, Fysgl1->BitBtn6, u"该客户没“销售应收帐单”,不可收款！", u"收款提示"},
        {Fysgl1, noReturns, Fysgl1->BitBtn5, u"该客户帐单已退讫，不可再退款！", u"退款提示"},
        {Fysgl1, refunded, Fysgl1->BitBtn5, u"该客户帐单已退讫，不可再退款！", u"退款提示"},
        {Fysgl1, noDocuments, Fysgl1->BitBtn5, u"该客户没“销售应退帐单”，不可退款！", u"退款提示"},
        {Fysgl1, toRefund, Fysgl1->BitBtn5, nullptr, nullptr, "TFxtsk1", DocKind::SalesReturn,
         refund},
    };
    // The overviews are opened one at a time, and each runs only its own cases, skipping those of
    // the other form.
    for (TPartnerOverview* overview :
         {static_cast<TPartnerOverview*>(Fyfgl1), static_cast<TPartnerOverview*>(Fysgl1)}) {
        inForm(*overview, [&] {
            for (const Case& c : cases) {
                if (c.overview != overview) {
                    continue;
                }
                SCOPED_TRACE(c.partner);
                ASSERT_TRUE(overview->partners().locate(QStringLiteral("id"), c.partner));
                // Clearing lets an opening case check that no message was shown at all, and lets a
                // refusal read only its own message.
                dialogs().clearMessages();
                qlonglong shown = 0;
                if (c.opens) {
                    // Queued before the click, this step runs inside the operation form. It reads
                    // the id at the current record of the kind's header dataset, which is the
                    // document the form opened on.
                    next([&] {
                        const Dataset& documents = *(DM1->*Kind(c.kind).headerDataset);
                        shown = documents.rowId(documents.recNo());
                    });
                }
                ASSERT_TRUE(Operator::click(c.button));
                if (c.opens) {
                    EXPECT_EQ(dialogs().shownForms().last(), QString::fromLatin1(c.opens));
                    EXPECT_EQ(shown, c.document);
                    EXPECT_TRUE(dialogs().messages().empty());
                } else {
                    EXPECT_EQ(lastText(), QString::fromUtf16(c.text));
                    EXPECT_EQ(lastCaption(), QString::fromUtf16(c.caption));
                }
            }
        });
    }
    // No case may reach the purchase payment form: every payment click in the cases is refused.
    EXPECT_EQ(dialogs().shownForms().filter(QStringLiteral("TFcgfk1")), QStringList());
    expectNoProblems();
}

// Two payments from the overview book against the same document and leave the same
// supplier current, with the overview's totals rewritten; closing resets the list.
TEST_F(PartnerOverviewTest, PaymentKeepsSupplierAndDocument)
{
    partner(QStringLiteral("ghs"), 1, QStringLiteral("甲"));
    // Only 乙 has totals, 900 payable and 900 in hje1, so the overview's first total opens at 900.
    const qlonglong chosen = partner(QStringLiteral("ghs"), 2, QStringLiteral("乙"),
                                     {{QStringLiteral("yfk"), 900}, {QStringLiteral("hje1"), 900}});
    partner(QStringLiteral("ghs"), 3, QStringLiteral("丙"));
    const qlonglong first =
        receipt({.number = QStringLiteral("CGRK-1"), .supplier = QStringLiteral("乙"), .due = 500});
    const qlonglong second =
        receipt({.number = QStringLiteral("CGRK-2"), .supplier = QStringLiteral("乙"), .due = 400});

    inForm(*Fyfgl1, [&] {
        EXPECT_EQ(Fyfgl1->Edit1->text(), QStringLiteral("900"));
        onSupplier(chosen);
        next([&] {
            ASSERT_TRUE(Operator::choose(Fcgfk1->DBLookupComboBox1, QStringLiteral("张三")));
            // Two payments of 100 and 50 are made in one visit of the payment form. Each must land
            // on CGRK-1, the first document, and leave 乙 current.
            for (const char* amount : {"100", "50"}) {
                ASSERT_TRUE(Operator::type(Fcgfk1->Edit1, QString::fromLatin1(amount)));
                ASSERT_TRUE(Operator::click(Fcgfk1->BitBtn1));
                EXPECT_EQ(lastText(), QStringLiteral("本次付款成功!"));
                EXPECT_EQ(DM1->AQcgzz->rowId(DM1->AQcgzz->recNo()), first);
                EXPECT_EQ(currentSupplier(), chosen);
            }
            // After both payments the paid total shows 150 and the balance shows 750, that is 900
            // − 150.
            EXPECT_EQ(Fyfgl1->Edit2->text(), QStringLiteral("150"));
            EXPECT_EQ(Fyfgl1->Edit7->text(), QStringLiteral("750"));
        });
        // BitBtn6 opens the payment form where the queued steps run, and 乙 must still be current
        // afterwards.
        ASSERT_TRUE(Operator::click(Fyfgl1->BitBtn6));
        EXPECT_EQ(currentSupplier(), chosen);
    });
    // Both payments went to the first document (100 + 50 = 150) and none to the second; the
    // supplier's jfk rises by the same 150.
    EXPECT_EQ(yuanOf(QStringLiteral("cgzwz"), QStringLiteral("yjfk"), first), 150);
    EXPECT_EQ(yuanOf(QStringLiteral("cgzwz"), QStringLiteral("yjfk"), second), 0);
    EXPECT_EQ(yuanOf(QStringLiteral("ghs"), QStringLiteral("jfk"), chosen), 150);
    // After the overview closes, its supplier query covers the whole table again.
    EXPECT_EQ(DM1->AQghs1->sql(), QStringLiteral("SELECT * FROM ghs"));
    expectNoProblems();
}

// The delete takes the master row only: documents and journal rows stay, the totals
// exclude the partner.
TEST_F(PartnerOverviewTest, DeleteKeepsDocumentsAndJournal)
{
    // 甲's 10 stays in the total once 乙's 900 is gone: 910 before the delete, 10 after.
    partner(QStringLiteral("ghs"), 1, QStringLiteral("甲"), {{QStringLiteral("yfk"), 10}});
    const qlonglong gone =
        partner(QStringLiteral("ghs"), 2, QStringLiteral("乙"), {{QStringLiteral("yfk"), 900}});
    receipt({.number = QStringLiteral("CGRK-1"), .supplier = QStringLiteral("乙"), .due = 900});
    // A journal row against 乙's receipt shows whether the delete reaches the journal.
    payment(QStringLiteral("CGRK-1"), QStringLiteral("乙"), 100);

    inForm(*Fyfgl1, [&] {
        EXPECT_EQ(Fyfgl1->Edit1->text(), QStringLiteral("910"));
        onSupplier(gone);
        dialogs().answer(MsgResult::Yes,
                         QStringLiteral("确实要删除该供应商应付/应退/应返利帐单吗？"));
        ASSERT_TRUE(Operator::click(Fyfgl1->BitBtn13));
        EXPECT_EQ(lastText(), QStringLiteral("删除成功！"));
        EXPECT_EQ(Fyfgl1->Edit1->text(), QStringLiteral("10"));
        EXPECT_EQ(Fyfgl1->DBGrid1->rowCount(), 1);
    });
    // One supplier is left, while the receipt and the payment row are both still stored.
    EXPECT_EQ(count(QStringLiteral("ghs")), 1);
    EXPECT_EQ(count(QStringLiteral("cgzwz")), 1);
    EXPECT_EQ(count(QStringLiteral("fkmxz")), 1);
    expectNoProblems();
}

// The query matches "10%" as text: % and _ typed by the operator are no wildcards.
TEST_F(PartnerOverviewTest, QueryEscapesWildcards)
{
    // Every name contains 10, but only the first contains the literal 10%. 100号 and a10b would
    // also match if % acted as a wildcard.
    partner(QStringLiteral("ghs"), 1, QStringLiteral("让利10%店"), {{QStringLiteral("yfk"), 5}});
    partner(QStringLiteral("ghs"), 2, QStringLiteral("100号"), {{QStringLiteral("yfk"), 7}});
    partner(QStringLiteral("ghs"), 3, QStringLiteral("a10b"), {{QStringLiteral("yfk"), 9}});
    inForm(*Fyfgl1, [&] {
        next([&] {
            ASSERT_TRUE(Operator::type(Fcxghsyfz->Edit1, QStringLiteral("10%")));
            ASSERT_TRUE(Operator::click(Fcxghsyfz->BitBtn1));
        });
        ASSERT_TRUE(Operator::click(Fyfgl1->BitBtn11));
        EXPECT_EQ(lastText(), QStringLiteral("查询完毕！"));
        ASSERT_EQ(DM1->AQghs1->recordCount(), 1);
        EXPECT_EQ(DM1->AQghs1->field(QStringLiteral("jc")).asString(), QStringLiteral("让利10%店"));
        EXPECT_EQ(Fyfgl1->Edit1->text(), QStringLiteral("5"));
    });
    expectNoProblems();
}

// The printed totals are the overview's, after a query too.
TEST_F(PartnerOverviewTest, PrintShowsOverviewTotals)
{
    // Fractional totals check that the printed numbers keep their decimals: 12.5 payable and 2.5
    // paid.
    partner(QStringLiteral("ghs"), 1, QStringLiteral("甲"),
            {{QStringLiteral("yfk"), 12.5},
             {QStringLiteral("jfk"), 2.5},
             {QStringLiteral("hje1"), 10}});
    inForm(*Fyfgl1, [&] {
        ASSERT_TRUE(Operator::click(Fyfgl1->BitBtn12));
        const RenderedReport& pages = reports().lastPreview();
        ASSERT_EQ(pages.pageCount(), 1);
        // The summary band holds the 总计： label, then the totals in order; index 7 is the one
        // carrying hje1's 10 here.
        const QStringList summary = pages.page(1).texts(BandKind::Summary);
        EXPECT_EQ(summary.value(0), QStringLiteral("总计："));
        EXPECT_EQ(summary.value(1), QStringLiteral("12.5"));
        EXPECT_EQ(summary.value(2), QStringLiteral("2.5"));
        EXPECT_EQ(summary.value(7), QStringLiteral("10"));
        EXPECT_TRUE(pages.page(1).contains(QStringLiteral("甲")));
    });
    expectNoProblems();
}
