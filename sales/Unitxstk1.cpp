/*
 * Sets up the list of sales return documents. It is a document list over the return headers, and
 * its pay button opens the refund form by class name. New and changed documents go to the return
 * editor, and the list prints as a statement. The setup holds the list's messages, and buildList
 * lays out the grid, the buttons, the total edits and the notes. The editor and print forms are
 * reached through their global pointers. Each editor call gets a callback that refreshes the
 * list's totals.
 */
#include "sales/Unitxstk1.h"

#include "sales/Unitdyxst2.h"
#include "sales/Unittjxst1.h"

#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "report/Report.h"

TFxstk1* Fxstk1 = nullptr;

namespace
{

// The document kind, the header source, the form class the pay button opens, and the messages for
// an empty list or an already refunded document; the settled refusal is shown with the error icon.
DocumentListSetup SalesReturnListSetup()
{
    return DocumentListSetup{
        .document = DocKind::SalesReturn,
        .headerSource = &TDM1::DSxstz,
        .payClass = QStringLiteral("TFxtsk1"),
        // The list's own wording; its delete form says "没有单据可删除！".
        .emptyDelete = QStringLiteral("没有帐单可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = QStringLiteral("没有单据可退款！"),
        .emptyPayCaption = QStringLiteral("退款警告"),
        .settledPay = QStringLiteral("本单据已退讫！请重新选择帐单！"),
        .settledPayCaption = QStringLiteral("退款提示"),
        .settledPayIcon = MsgIcon::Error,
    };
}

} // namespace

TFxstk1::TFxstk1(QWidget* parent) : TDocumentList(SalesReturnListSetup(), parent)
{
    // Each button pairs a member, its object name, its caption and the list action it runs. Each
    // column gives a field, a heading and a width. Each total names the edit to fill, its label
    // and its field. The notes read the debt from the shop's side: a positive value means the shop
    // owes the customer.
    buildList({
        .objectName = "Fxstk1",
        .caption = QStringLiteral("销售退换单"),
        .width = 860,
        .height = 520,
        .fixedSize = false,
        .navigator = &DBNavigator1,
        .grid = &DBGrid1,
        .buttons =
            {
                {&BitBtn1, "BitBtn1", QStringLiteral("新增"), ListButton::New},
                {&BitBtn2, "BitBtn2", QStringLiteral("修改"), ListButton::Modify},
                {&BitBtn3, "BitBtn3", QStringLiteral("删除"), ListButton::Delete},
                {&BitBtn5, "BitBtn5", QStringLiteral("查询"), ListButton::Query},
                {&BitBtn4, "BitBtn4", QStringLiteral("打印"), ListButton::Print},
                {&BitBtn8, "BitBtn8", QStringLiteral("浏览"), ListButton::Browse},
                {&BitBtn9, "BitBtn9", QStringLiteral("导出"), ListButton::Export},
                {&BitBtn7, "BitBtn7", QStringLiteral("现在退款"), ListButton::Pay},
                {&BitBtn6, "BitBtn6", QStringLiteral("退出"), ListButton::Close},
            },
        .columns =
            {
                {QStringLiteral("dh"), QStringLiteral("单号"), 130},
                {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
                {QStringLiteral("kh"), QStringLiteral("客户"), 90},
                {QStringLiteral("ck"), QStringLiteral("退货仓库"), 80},
                {QStringLiteral("hjje"), QStringLiteral("商品合计款"), 80},
                {QStringLiteral("zk"), QStringLiteral("整单折扣"), 60},
                {QStringLiteral("ygtk"), QStringLiteral("应退款"), 80},
                {QStringLiteral("tkrq"), QStringLiteral("退款日期"), 80},
                {QStringLiteral("sfkp"), QStringLiteral("是否开票"), 60},
                {QStringLiteral("shuil"), QStringLiteral("税率"), 50},
                {QStringLiteral("shje"), QStringLiteral("税金额"), 70},
                {QStringLiteral("ybsk"), QStringLiteral("本次退款"), 80},
                {QStringLiteral("yjtk"), QStringLiteral("已退款"), 80},
                {QStringLiteral("qk"), QStringLiteral("欠款"), 80},
                {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
                {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
                {QStringLiteral("tkfs"), QStringLiteral("退款标志"), 60},
            },
        .totals =
            {
                {&Edit2, "Edit2", QStringLiteral("商品合计款"), QStringLiteral("hjje")},
                {&Edit7, "Edit7", QStringLiteral("税金额"), QStringLiteral("shje")},
                {&Edit3, "Edit3", QStringLiteral("应退款"), QStringLiteral("ygtk")},
                {&Edit4, "Edit4", QStringLiteral("已退款"), QStringLiteral("yjtk")},
                {&Edit5, "Edit5", QStringLiteral("本次退款"), QStringLiteral("ybsk")},
                {&Edit6, "Edit6", QStringLiteral("欠款"), QStringLiteral("qk")},
            },
        .notes =
            {
                QStringLiteral("说明:1、欠款=0 双方互不欠款"),
                QStringLiteral("2、欠款>0(正数) 本司欠顾客款(退款时输入正数结算)"),
                QStringLiteral("3、欠款<0(负数) 顾客欠本司款(退款时输入负数结算)"),
            },
    });
}

// Opens the return editor on a new document and hands it the refresh of this list's totals.
void TFxstk1::OpenEditorForNew()
{
    Ftjxst->OpenForNew([this] { RefreshListTotals(); });
}

// Opens the return editor on the current document, with the same totals refresh.
void TFxstk1::OpenEditorForModify()
{
    Ftjxst->OpenForModify([this] { RefreshListTotals(); });
}

// Before the shared header call, the print form's totals are copied from this list's edits.
void TFxstk1::PrintList()
{
    TFdyxst2& print = *Fdyxst2;
    // Going by the totals setup, Edit3 is 应退款, Edit4 is 已退款 and Edit6 is 欠款, so the print shows
    // what the screen shows.
    print.ytq->setText(Edit3->text());
    print.yjq->setText(Edit4->text());
    print.qk->setText(Edit6->text());
    // Fills the header labels, the 销售退换帐单 title and the standard footer.
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("销售退换帐单"), FooterKind::Standard);
}
