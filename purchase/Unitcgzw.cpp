/*
 * Sets up the purchase receipt list as a TDocumentList over DM1's DScgzz header source. The setup
 * names the payment form class and the warnings for an empty list or a settled document. The
 * constructor builds nine role-tagged buttons, fourteen grid columns, five total boxes and three
 * note lines on the sign of 欠款. New and modify hand off to the Ftjcgz editor with a callback that
 * refreshes the list totals. Printing copies three of those totals into Fdycgz2 before the shop
 * header is stamped.
 */
#include "purchase/Unitcgzw.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycgz2.h"
#include "purchase/Unittjcgz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

// Global instance pointer; starts null.
TFcgzw* Fcgzw = nullptr;

namespace
{

// The payment form is named by class string (TFcgfk1) rather than by type, and each empty-list
// warning has its own text per action, so Delete, Print, Browse and Pay each report their own
// message.
DocumentListSetup ReceiptListSetup()
{
    return DocumentListSetup{
        .document = DocKind::PurchaseReceipt,
        .headerSource = &TDM1::DScgzz,
        .payClass = QStringLiteral("TFcgfk1"),
        .emptyDelete = QStringLiteral("没有单据可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = QStringLiteral("没有单据可付款！"),
        .emptyPayCaption = QStringLiteral("付款警告"),
        .settledPay = QStringLiteral("本单据已付讫！请重新选择单据！"),
        .settledPayCaption = QStringLiteral("付款提示"),
    };
}

} // namespace

TFcgzw::TFcgzw(QWidget* parent) : TDocumentList(ReceiptListSetup(), parent)
{
    // Each button entry pairs a member pointer with its object name, caption and ListButton role;
    // each total entry ties an Edit to the grid column it totals, e.g. Edit3 to ygfk (应付款).
    buildList({
        .objectName = "Fcgzw",
        .caption = QStringLiteral("采购入库单"),
        .width = 800,
        .height = 520,
        .fixedSize = true,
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
                {&BitBtn7, "BitBtn7", QStringLiteral("现在付款"), ListButton::Pay},
                {&BitBtn6, "BitBtn6", QStringLiteral("退出"), ListButton::Close},
            },
        .columns =
            {
                {QStringLiteral("dh"), QStringLiteral("单号"), 130},
                {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
                {QStringLiteral("ghs"), QStringLiteral("供应商"), 90},
                {QStringLiteral("ck"), QStringLiteral("收货仓库"), 80},
                {QStringLiteral("hjje"), QStringLiteral("商品合计款"), 80},
                {QStringLiteral("zk"), QStringLiteral("整单折扣"), 60},
                {QStringLiteral("ygfk"), QStringLiteral("应付款"), 80},
                {QStringLiteral("fkrq"), QStringLiteral("付款日期"), 80},
                {QStringLiteral("ybfk"), QStringLiteral("本次付款"), 80},
                {QStringLiteral("yjfk"), QStringLiteral("已付款"), 80},
                {QStringLiteral("qk"), QStringLiteral("欠款"), 80},
                {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
                {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
                {QStringLiteral("fkfs"), QStringLiteral("付款标志"), 60},
            },
        .totals =
            {
                {&Edit2, "Edit2", QStringLiteral("商品合计款"), QStringLiteral("hjje")},
                {&Edit3, "Edit3", QStringLiteral("应付款"), QStringLiteral("ygfk")},
                {&Edit4, "Edit4", QStringLiteral("已付款"), QStringLiteral("yjfk")},
                {&Edit5, "Edit5", QStringLiteral("本次付款"), QStringLiteral("ybfk")},
                {&Edit6, "Edit6", QStringLiteral("欠款"), QStringLiteral("qk")},
            },
        .notes =
            {
                QStringLiteral("说明:1、欠款=0 双方互不欠款"),
                QStringLiteral("2、欠款>0(正数) 本司欠供应商款(付款时输入正数结算)"),
                QStringLiteral("3、欠款<0(负数) 供应商欠本司款(付款时输入负数结算)"),
            },
    });
}

// Ftjcgz is dereferenced, so it must exist; the lambda reruns RefreshListTotals after the editor
// is done, so Edit2 to Edit6 include the new receipt.
void TFcgzw::OpenEditorForNew()
{
    Ftjcgz->OpenForNew([this] { RefreshListTotals(); });
}

// Same hand-off as for a new receipt, so totals follow any edited amounts.
void TFcgzw::OpenEditorForModify()
{
    Ftjcgz->OpenForModify([this] { RefreshListTotals(); });
}

// Fdycgz2 must exist. Only 应付款 (Edit3), 已付款 (Edit4) and 欠款 (Edit6) go to the print; Edit2 and
// Edit5 are not printed.
void TFcgzw::PrintList()
{
    TFdycgz2& print = *Fdycgz2;
    print.yfq->setText(Edit3->text());
    print.yjq->setText(Edit4->text());
    print.qk->setText(Edit6->text());
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("采购入库帐单"), FooterKind::Standard);
}
