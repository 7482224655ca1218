/*
 * Sets up the list of sales outbound documents. It is a document list over the sales headers, and
 * its pay button opens the receipt form TFxssk1 by class name. New and changed documents go to the
 * sales editor, and the list prints as a sales statement. The setup holds the messages for an
 * empty list and for a document already paid, and buildList lays out the grid, the buttons, the
 * six total edits and the notes. Each editor call is handed a callback that refreshes this list's
 * totals.
 */
#include "sales/Unitxszw.h"

#include "sales/Unitdyxsz2.h"
#include "sales/Unittjxsz1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

TFxszw* Fxszw = nullptr;

namespace
{

// No icon is set for the settled refusal, unlike the return list, which uses the error icon.
DocumentListSetup SalesListSetup()
{
    return DocumentListSetup{
        .document = DocKind::Sales,
        .headerSource = &TDM1::DSxszz,
        .payClass = QStringLiteral("TFxssk1"),
        .emptyDelete = QStringLiteral("没有单据可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = QStringLiteral("没有单据可收款！"),
        .emptyPayCaption = QStringLiteral("收款警告"),
        .settledPay = QStringLiteral("本单据已收讫！请重新选择单据！"),
        .settledPayCaption = QStringLiteral("收款提示"),
    };
}

} // namespace

TFxszw::TFxszw(QWidget* parent) : TDocumentList(SalesListSetup(), parent)
{
    // Compared with the return list, the columns add 是否提成 (tcbz) and the total edits are given in
    // a different order. The notes read the debt from the customer's side: a positive value means
    // the customer owes the shop, and the sign is entered as-is when settling.
    buildList({
        .objectName = "Fxszw",
        .caption = QStringLiteral("销售出库单"),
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
                {&BitBtn7, "BitBtn7", QStringLiteral("现在收款"), ListButton::Pay},
                {&BitBtn6, "BitBtn6", QStringLiteral("退出"), ListButton::Close},
            },
        .columns =
            {
                {QStringLiteral("dh"), QStringLiteral("单据编号"), 130},
                {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
                {QStringLiteral("kh"), QStringLiteral("客户"), 90},
                {QStringLiteral("ck"), QStringLiteral("发货仓库"), 80},
                {QStringLiteral("hjje"), QStringLiteral("商品合计款"), 80},
                {QStringLiteral("zk"), QStringLiteral("整单折扣"), 60},
                {QStringLiteral("ygsk"), QStringLiteral("应收款"), 80},
                {QStringLiteral("skrq"), QStringLiteral("收款日期"), 80},
                {QStringLiteral("sfkp"), QStringLiteral("是否开票"), 60},
                {QStringLiteral("shuil"), QStringLiteral("税率"), 50},
                {QStringLiteral("shje"), QStringLiteral("税金额"), 70},
                {QStringLiteral("ybsk"), QStringLiteral("本次收款"), 80},
                {QStringLiteral("yjsk"), QStringLiteral("已收款"), 80},
                {QStringLiteral("qk"), QStringLiteral("欠款"), 80},
                {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
                {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
                {QStringLiteral("skfs"), QStringLiteral("收款标志"), 60},
                {QStringLiteral("tcbj"), QStringLiteral("是否提成"), 60},
            },
        .totals =
            {
                {&Edit2, "Edit2", QStringLiteral("商品合计款"), QStringLiteral("hjje")},
                {&Edit3, "Edit3", QStringLiteral("应收款"), QStringLiteral("ygsk")},
                {&Edit4, "Edit4", QStringLiteral("已收款"), QStringLiteral("yjsk")},
                {&Edit5, "Edit5", QStringLiteral("本次收款"), QStringLiteral("ybsk")},
                {&Edit6, "Edit6", QStringLiteral("欠款"), QStringLiteral("qk")},
                {&Edit7, "Edit7", QStringLiteral("税金额"), QStringLiteral("shje")},
            },
        .notes =
            {
                QStringLiteral("说明:1、欠款=0 双方互不欠款"),
                QStringLiteral("2、欠款>0(正数) 顾客欠本司款(收款时输入正数结算)"),
                QStringLiteral("3、欠款<0(负数) 本司欠顾客款(收款时输入负数结算)"),
            },
    });
}

// Opens the sales editor on a new document; the callback refreshes this list's totals.
void TFxszw::OpenEditorForNew()
{
    Ftjxsz->OpenForNew([this] { RefreshListTotals(); });
}

// Opens the sales editor on the current document, with the same totals refresh.
void TFxszw::OpenEditorForModify()
{
    Ftjxsz->OpenForModify([this] { RefreshListTotals(); });
}

// The three print totals come from this list's edits: Edit3 for 应收款, Edit4 for 已收款 and Edit6 for
// 欠款, as the totals setup binds them. ShopReportHeader then fills the header labels, the 销售出库帐单
// title and the standard footer.
void TFxszw::PrintList()
{
    TFdyxsz2& print = *Fdyxsz2;
    print.ysk->setText(Edit3->text());
    print.yjk->setText(Edit4->text());
    print.qk->setText(Edit6->text());
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("销售出库帐单"), FooterKind::Standard);
}
