/*
 * Shows purchase receipts one at a time, read-only, on top of TDocumentBrowse. The base receives a
 * setup naming the receipt kind, DM1's DScgzc as the line source and the text used to refuse
 * printing an empty receipt. The constructor then describes the header fields bound to DScgzz, the
 * line columns and the six buttons. Printing fills the Fdycgz1 receipt report from the browse's
 * print values and lines.
 */
#include "purchase/Unitllcgz1.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycgz1.h"

#include "data/Dataset.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

TFllcgz1* Fllcgz1 = nullptr;

namespace
{

// Built by a function because the setup must already exist as an argument to the base constructor,
// before any member of the form is created.
DocumentBrowseSetup ReceiptBrowseSetup()
{
    return DocumentBrowseSetup{
        .document = DocKind::PurchaseReceipt,
        .lineSource = &TDM1::DScgzc,
        .emptyPrint = QStringLiteral("采购明细为空，不可打印！"),
    };
}

} // namespace

TFllcgz1::TFllcgz1(QWidget* parent) : TDocumentBrowse(ReceiptBrowseSetup(), parent)
{
    // Each field gives the member to fill, its object name, the header column, head or foot, the
    // label and, for head fields, a row and column in the head grid. The member numbers do not
    // follow the layout: for example, DBEdit2 shows kdrq at row 0, column 0.
    buildBrowse({
        .objectName = "Fllcgz1",
        .caption = QStringLiteral("浏览采购入库单"),
        .width = 780,
        .height = 540,
        .headerSource = &TDM1::DScgzz,
        .fields =
            {
                {&DBEdit2, "DBEdit2", "kdrq", BrowsePlace::Head, QStringLiteral("开单日期"), 0, 0},
                {&DBEdit1, "DBEdit1", "dh", BrowsePlace::Head, QStringLiteral("单号"), 0, 1},
                {&DBEdit4, "DBEdit4", "ghs", BrowsePlace::Head, QStringLiteral("供应商"), 0, 2},
                {&DBEdit3, "DBEdit3", "ck", BrowsePlace::Head, QStringLiteral("收货仓库"), 1, 0},
                {&DBEdit6, "DBEdit6", "fkrq", BrowsePlace::Head, QStringLiteral("付款日期"), 1, 1},
                {&DBEdit7, "DBEdit7", "fkfs", BrowsePlace::Head, QStringLiteral("付款标志"), 1, 2},
                {&DBEdit14, "DBEdit14", "zk", BrowsePlace::Head, QStringLiteral("整单折扣"), 2, 0,
                 QStringLiteral("%")},
                {&DBEdit8, "DBEdit8", "ygfk", BrowsePlace::Head,
                 QStringLiteral("应付款=合计金额*整单折扣"), 2, 1},
                {&DBEdit9, "DBEdit9", "ybfk", BrowsePlace::Head,
                 QStringLiteral("本次付款（预付款）"), 2, 2},
                {&DBEdit5, "DBEdit5", "yjfk", BrowsePlace::Head, QStringLiteral("已付款"), 3, 0},
                {&DBEdit10, "DBEdit10", "qk", BrowsePlace::Head,
                 QStringLiteral("欠款=应付款--已付款"), 3, 1},
                {&DBEdit11, "DBEdit11", "hjje", BrowsePlace::Foot, QStringLiteral("合计金额")},
                {&DBEdit12, "DBEdit12", "zd", BrowsePlace::Foot, QStringLiteral("操作员")},
                {&DBEdit13, "DBEdit13", "sh", BrowsePlace::Foot, QStringLiteral("经手人")},
            },
        .linesTitle = QStringLiteral("采购入库明细"),
        .lineColumns =
            {
                {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 120},
                {QStringLiteral("gg"), QStringLiteral("型号"), 90},
                {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                {QStringLiteral("dj"), QStringLiteral("单价"), 60},
                {QStringLiteral("zk"), QStringLiteral("折扣（%） "), 60},
                {QStringLiteral("je"), QStringLiteral("金额"), 70},
                {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
                {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                {QStringLiteral("bz"), QStringLiteral("摘要"), 80},
            },
        .lineGrid = &DBGrid1,
        .lineNavigator = &DBNavigator1,
        .buttons = {{&BitBtn1, "BitBtn1"},
                    {&BitBtn2, "BitBtn2"},
                    {&BitBtn3, "BitBtn3"},
                    {&BitBtn4, "BitBtn4"},
                    {&BitBtn5, "BitBtn5"},
                    {&BitBtn6, "BitBtn6"}},
    });
}

void TFllcgz1::PrintDocument()
{
    // Fdycgz1 must already exist. This is the same FillReceiptReport call the receipt editor's
    // print button makes, so a receipt prints alike from both forms.
    FillReceiptReport(*Fdycgz1, printValues(), lines());
}
