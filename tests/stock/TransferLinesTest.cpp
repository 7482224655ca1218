#include "TransferFixture.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>

namespace
{

using LinesTest = TransferTest;

} // namespace

// Only a code that names a stock row of the source warehouse becomes a line: a typed
// part of a code fills the fields from the row that contains it but is refused.
TEST_F(LinesTest, TypedPartialCodeIsRefused)
{
    stock({.ch = QStringLiteral("ABC123"), .sl = 5, .je = 500});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("1"));
        addLines([&] {
            ASSERT_TRUE(Operator::type(Fjtmx1->Edit1, QStringLiteral("ABC")));
            EXPECT_EQ(Fjtmx1->Edit10->text(), QStringLiteral("耳机"));
            ASSERT_TRUE(Operator::type(Fjtmx1->Edit3, QStringLiteral("1")));
            ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn1));
            EXPECT_EQ(
                lastText(),
                QStringLiteral("调出仓库中没有串号/条码/编码为“ABC”的商品，请重新选择或输入！"));
            EXPECT_EQ(count(QStringLiteral("jtzwc")), 0);

            enter(QStringLiteral("ABC123"), QStringLiteral("1"));
            EXPECT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
        });
    });
    // Closing the editor took the entered line away again.
    EXPECT_EQ(count(QStringLiteral("jtzwc")), 0);
}

// The refusals of single entry, in their order, each writing nothing.
TEST_F(LinesTest, SingleEntryRefusals)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 500});
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 2000});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("2"));
        addLines([&] {
            enter(QStringLiteral("P1"), QStringLiteral("2"));
            struct Case {
                QString code, quantity, text, caption;
            };
            const Case cases[] = {
                {QStringLiteral("ZZ"),
                 {},
                 QStringLiteral("调库明细不可为空,请补充！"),
                 QStringLiteral("提交提示")},
                {QStringLiteral("P1"), QStringLiteral("1"),
                 QStringLiteral("本次明细中已存在该“串号/条码/编码”，请重新选择或输入！"),
                 QStringLiteral("提交警告")},
            };
            for (const Case& c : cases) {
                enter(c.code, c.quantity);
                EXPECT_EQ(lastText(), c.text);
                EXPECT_EQ(lastCaption(), c.caption);
            }
            ASSERT_TRUE(Operator::clear(Fjtmx1->Edit1));
            ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("调库明细不可为空,请补充！"));
            EXPECT_EQ(count(QStringLiteral("jtzwc")), 1);
        });
    });
    stock({.ch = QStringLiteral("P2"), .sl = 5, .je = 500});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("3"));
        addLines([&] {
            enter(QStringLiteral("P2"), QStringLiteral("0"));
            EXPECT_EQ(lastText(), QStringLiteral("调拨数量不可为0，请输入！"));
            enter(QStringLiteral("P2"), QStringLiteral("6"));
            EXPECT_EQ(lastText(),
                      QStringLiteral("“调拨数量”不可大于“库存量”，请重新输入调拨数量！"));
            EXPECT_EQ(lastCaption(), QStringLiteral("提交警告"));
            EXPECT_EQ(count(QStringLiteral("jtzwc")), 0);
        });
    });
}

// The quantity is typed only for goods counted by quantity; serial goods keep their 1.
TEST_F(LinesTest, QuantityEditableByCategory)
{
    const std::pair<const char*, bool> cases[] = {
        {"配件", true}, {"电话机", true}, {"小灵通", true}, {"手机", false}, {"SIM卡", false}};
    int n = 0;
    for (const auto& [category, editable] : cases) {
        stock({.ch = QStringLiteral("C%1").arg(n++), .lb = QString::fromUtf8(category)});
    }
    inNewTransfer([&] {
        fillHeader(QStringLiteral("4"));
        addLines([&] {
            n = 0;
            for (const auto& [category, editable] : cases) {
                SCOPED_TRACE(category);
                ASSERT_TRUE(Operator::type(Fjtmx1->Edit1, QStringLiteral("C%1").arg(n++)));
                EXPECT_EQ(Fjtmx1->Edit8->text(), QString::fromUtf8(category));
                EXPECT_EQ(Fjtmx1->Edit3->isReadOnly(), !editable);
                EXPECT_EQ(Fjtmx1->Edit3->text(), QStringLiteral("1"));
            }
        });
    });
}

// A pick in the grid copies the row that was picked, also when another row of the
// warehouse has the same code (another supplier's).
TEST_F(LinesTest, PickCopiesThePickedRow)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 500});
    stock({.ch = QStringLiteral("P1"),
           .sl = 2,
           .je = 300,
           .ghs = QStringLiteral("乙"),
           .dh = QStringLiteral("CGRK20240202-2")});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("5"));
        addLines([&] {
            ASSERT_EQ(Fjtmx1->DBGrid1->rowCount(), 2);
            ASSERT_TRUE(Operator::doubleClickRow(Fjtmx1->DBGrid1, 1));
            EXPECT_EQ(Fjtmx1->Edit14->text(), QStringLiteral("乙"));
            EXPECT_EQ(Fjtmx1->Edit5->text(), QStringLiteral("300"));
            ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn1));
            EXPECT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
        });
        EXPECT_EQ(db().rows(QStringLiteral("SELECT ghs, sl, je, ydh FROM jtzwc")),
                  (std::vector<QVariantList>{{"乙", 2.0, units(300), "CGRK20240202-2"}}));
    });
}

// Batch entry appends every listed row not yet a line, with its whole quantity and
// value and no memo; a batch that appends nothing says so.
TEST_F(LinesTest, BatchEntrySkipsCodesAlreadyEntered)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 500});
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 2000});
    stock({.ch = QStringLiteral("H2"), .lb = QStringLiteral("手机"), .je = 1800});
    stock(
        {.ch = QStringLiteral("H9"), .lb = QStringLiteral("手机"), .ck = QStringLiteral("三号库")});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("6"));
        addLines([&] {
            enter(QStringLiteral("H1"));
            ASSERT_TRUE(Operator::click(Fjtmx1->RadioGroup1->button(1)));
            EXPECT_TRUE(Fjtmx1->GroupBox1->isHidden());
            ASSERT_TRUE(Operator::doubleClickRow(Fjtmx1->DBGrid1, 0));
            EXPECT_EQ(lastText(), QStringLiteral("批量录入请直接点击“提交”按钮！"));
            ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("明细批量录入成功！"));
            ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("没有满足条件的商品，请重新搜索！"));
        });
        EXPECT_EQ(Ftjjtz->Edit7->text(), QStringLiteral("4300"));
    });
    EXPECT_EQ(count(QStringLiteral("jtzwc")), 0);
}

// The add-line checks compare source and receiving warehouse; the commit does too.
TEST_F(LinesTest, EqualWarehousesAreRefused)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 500});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("7"), QStringLiteral("一号库"), QStringLiteral("一号库"));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn5));
        EXPECT_EQ(lastText(), QStringLiteral("调出仓库不可与调入仓库相同，请重新选择！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("增加提示"));
        ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox2, QStringLiteral("二号库")));
        addLines([&] { enter(QStringLiteral("P1"), QStringLiteral("1")); });
        ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox2, QStringLiteral("一号库")));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
        EXPECT_EQ(lastText(), QStringLiteral("调出仓库不可与调入仓库相同，请重新选择！"));
        EXPECT_EQ(lastCaption(), QStringLiteral("提交提示"));
        EXPECT_EQ(count(QStringLiteral("jtzwz")), 0);
    });
}

// An empty source warehouse opens no line form; a commit without lines opens it.
TEST_F(LinesTest, EmptySourceAndNoLines)
{
    stock({.ch = QStringLiteral("P1"), .ck = QStringLiteral("三号库")});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("8"));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn5));
        EXPECT_EQ(lastText(), QStringLiteral("该仓库没有商品可调出，请重新选择！"));
        ASSERT_TRUE(Operator::choose(Ftjjtz->DBLookupComboBox1, QStringLiteral("三号库")));
        next([&] { EXPECT_EQ(Fjtmx1->DBGrid1->rowCount(), 1); });
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn2));
        EXPECT_EQ(dialogs().messageTexts().at(dialogs().messageTexts().size() - 1),
                  QStringLiteral("调库明细不可为空，请输入！"));
    });
    EXPECT_EQ(dialogs().shownForms(), (QStringList{"TFtjjtz", "TFjtmx1"}));
}

// At a modification a removed line gives its goods back before the line test: the same
// code entered again may take what the source now holds plus what the removed line took.
TEST_F(LinesTest, RemovedLineCountsAtTheLineTest)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 500});
    commitTransfer(QStringLiteral("7"), {{QStringLiteral("P1"), QStringLiteral("3")}});
    inStoredTransfer(number(QStringLiteral("7")), [&] {
        ASSERT_TRUE(Operator::pickRow(Ftjjtz->DBGrid1, 0));
        dialogs().answer(MsgResult::Yes, QStringLiteral("确实要删除该调库明细吗？"));
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn6));
        addLines([&] {
            enter(QStringLiteral("P1"), QStringLiteral("6"));
            EXPECT_EQ(lastText(),
                      QStringLiteral("“调拨数量”不可大于“库存量”，请重新输入调拨数量！"));
            enter(QStringLiteral("P1"), QStringLiteral("4"));
            EXPECT_EQ(lastText(), QStringLiteral("明细单个录入成功！"));
        });
        ASSERT_TRUE(Operator::click(Ftjjtz->BitBtn4));
        EXPECT_EQ(lastText(), QStringLiteral("该单据修改成功!"));
    });
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("一号库")).value(0), 1.0);
    EXPECT_EQ(stockAt(QStringLiteral("P1"), QStringLiteral("二号库")).value(0), 4.0);
}

// A batch whose lines' total leaves the range is refused naming the total, as at the
// commit, instead of failing while the total is worked out.
TEST_F(LinesTest, BatchTotalBeyondRangeIsRefused)
{
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 5e14});
    stock({.ch = QStringLiteral("H2"), .lb = QStringLiteral("手机"), .je = 5e14});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("9"));
        addLines([&] {
            ASSERT_TRUE(Operator::click(Fjtmx1->RadioGroup1->button(1)));
            ASSERT_TRUE(Operator::click(Fjtmx1->BitBtn5));
            EXPECT_EQ(lastText(), QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！")
                                      .arg(Ftjjtz->TotalLabel()));
        });
    });
}

// A single line whose value takes the transfer's total beyond the range is refused
// naming the total, and not written.
TEST_F(LinesTest, SingleLineTotalBeyondRangeIsRefused)
{
    stock({.ch = QStringLiteral("H1"), .lb = QStringLiteral("手机"), .je = 5e14});
    stock({.ch = QStringLiteral("H2"), .lb = QStringLiteral("手机"), .je = 5e14});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("10"));
        addLines([&] {
            enter(QStringLiteral("H1"));
            enter(QStringLiteral("H2"));
            EXPECT_EQ(lastText(), QStringLiteral("“%1”的数值超出可保存的范围，请重新输入！")
                                      .arg(Ftjjtz->TotalLabel()));
            EXPECT_EQ(count(QStringLiteral("jtzwc")), 1);
        });
    });
}

// A quantity whose share of the row's value leaves the range (9223372036855 at 100 a
// piece) is refused as it is typed, once, with the amount's range message and the amount
// shown as 0.00; nothing is written.
TEST_F(LinesTest, QuantityBeyondTheRangeIsRefusedAsTyped)
{
    stock({.ch = QStringLiteral("P1"), .sl = 5, .je = 500});
    inNewTransfer([&] {
        fillHeader(QStringLiteral("11"));
        addLines([&] {
            ASSERT_TRUE(Operator::type(Fjtmx1->Edit1, QStringLiteral("P1")));
            dialogs().clearMessages();
            ASSERT_TRUE(Operator::type(Fjtmx1->Edit3, QStringLiteral("9223372036855")));
            EXPECT_EQ(dialogs().messageTexts(),
                      QStringList{QStringLiteral("“金额”的数值超出可保存的范围，请重新输入！")});
            EXPECT_EQ(Fjtmx1->Edit5->text(), QStringLiteral("0.00"));
            EXPECT_EQ(count(QStringLiteral("jtzwc")), 0);
        });
    });
}
