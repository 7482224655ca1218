/*
 * Builds the sales-return browse form from two descriptions. SalesReturnBrowseSetup gives
 * TDocumentBrowse the document kind, the line dataset as a TDM1 member pointer and the empty-print
 * message. The buildBrowse call gives the header fields, grid columns and buttons, each with a
 * member address for the builder to set. PrintDocument passes the form's print values, tax line
 * and lines to the sales-return print.
 */
#include "sales/Unitllxst1.h"

#include "sales/Unitdyxst1.h"

#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

TFllxst1* Fllxst1 = nullptr;

namespace
{

DocumentBrowseSetup SalesReturnBrowseSetup()
{
    // The message says the return lines are empty and cannot be printed.
    return DocumentBrowseSetup{
        .document = DocKind::SalesReturn,
        .lineSource = &TDM1::DSxstc,
        .emptyPrint = QStringLiteral("退货明细为空，不可打印！"),
    };
}

} // namespace

// The field hjje is listed twice: once as the head's total difference, and once in the Tax place
// as the base. The Tax entries follow the tax, base, rate order that the print's tax line uses.
TFllxst1::TFllxst1(QWidget* parent) : TDocumentBrowse(SalesReturnBrowseSetup(), parent)
{
    // Each field entry gives a member, object name, data field and place. Head entries add a
    // caption and a row and column on a header grid of five rows of up to three, and zk adds a %
    // suffix. The line columns show the returned half under plain field names and the exchanged
    // half under the same names ending in 2, then thcj for the price difference.
    buildBrowse({
        .objectName = "Fllxst1",
        .caption = QStringLiteral("浏览销售退换单"),
        .width = 820,
        .height = 580,
        .headerSource = &TDM1::DSxstz,
        .fields =
            {
                {&DBEdit1, "DBEdit1", "dh", BrowsePlace::Head, QStringLiteral("单号"), 0, 0},
                {&DBEdit2, "DBEdit2", "kdrq", BrowsePlace::Head, QStringLiteral("开单日期"), 0, 1},
                {&DBEdit4, "DBEdit4", "kh", BrowsePlace::Head, QStringLiteral("客户"), 0, 2},
                {&DBEdit3, "DBEdit3", "ck", BrowsePlace::Head, QStringLiteral("退货仓库"), 1, 0},
                {&DBEdit5, "DBEdit5", "tkrq", BrowsePlace::Head, QStringLiteral("退款日期"), 1, 1},
                {&DBEdit6, "DBEdit6", "tkfs", BrowsePlace::Head, QStringLiteral("退款标志"), 1, 2},
                {&DBEdit15, "DBEdit15", "zk", BrowsePlace::Head, QStringLiteral("整单折扣"), 2, 0,
                 QStringLiteral("%")},
                {&DBEdit14, "DBEdit14", "sfkp", BrowsePlace::Head, QStringLiteral("开正式发票"), 2,
                 1},
                {&DBEdit7, "DBEdit7", "hjje", BrowsePlace::Head, QStringLiteral("合计差额"), 2, 2},
                {&DBEdit8, "DBEdit8", "ygtk", BrowsePlace::Head,
                 QStringLiteral("应退款=合计金额*整单折扣+税额"), 3, 0},
                {&DBEdit9, "DBEdit9", "ybsk", BrowsePlace::Head,
                 QStringLiteral("本次退款（预退款）"), 3, 1},
                {&DBEdit10, "DBEdit10", "yjtk", BrowsePlace::Head, QStringLiteral("已退款"), 3, 2},
                {&DBEdit11, "DBEdit11", "qk", BrowsePlace::Head,
                 QStringLiteral("欠款=应退款--已退款"), 4, 0},
                {&DBEdit16, "DBEdit16", "shje", BrowsePlace::Tax},
                {&DBEdit17, "DBEdit17", "hjje", BrowsePlace::Tax},
                {&DBEdit18, "DBEdit18", "shuil", BrowsePlace::Tax},
                {&DBEdit12, "DBEdit12", "zd", BrowsePlace::Foot, QStringLiteral("操作员")},
                {&DBEdit13, "DBEdit13", "sh", BrowsePlace::Foot, QStringLiteral("经手人")},
            },
        .linesTitle = QStringLiteral("销售退换明细"),
        .lineColumns =
            {
                {QStringLiteral("thbz"), QStringLiteral("退换类型"), 60},
                {QStringLiteral("ch"), QStringLiteral("(退回)串号/条码/编码"), 120},
                {QStringLiteral("gg"), QStringLiteral("(退回)型号"), 80},
                {QStringLiteral("dw"), QStringLiteral("(退回)单位"), 50},
                {QStringLiteral("sl"), QStringLiteral("(退回)数量"), 50},
                {QStringLiteral("dj"), QStringLiteral("(退回)单价"), 60},
                {QStringLiteral("zk"), QStringLiteral("(退回)折扣"), 50},
                {QStringLiteral("je"), QStringLiteral("(退回)金额"), 70},
                {QStringLiteral("ys"), QStringLiteral("(退回)颜色"), 50},
                {QStringLiteral("pz"), QStringLiteral("(退回)配置"), 50},
                {QStringLiteral("pp"), QStringLiteral("(退回)品牌"), 60},
                {QStringLiteral("lb"), QStringLiteral("(退回)类别"), 60},
                {QStringLiteral("bz"), QStringLiteral("(退回)摘要"), 70},
                {QStringLiteral("thyy"), QStringLiteral("退货原因"), 70},
                {QStringLiteral("ch2"), QStringLiteral("串号/条码/编码<换出>"), 120},
                {QStringLiteral("gg2"), QStringLiteral("型号<换出>"), 80},
                {QStringLiteral("dw2"), QStringLiteral("单位<换出>"), 50},
                {QStringLiteral("sl2"), QStringLiteral("数量<换出>"), 50},
                {QStringLiteral("dj2"), QStringLiteral("单价<换出>"), 60},
                {QStringLiteral("zk2"), QStringLiteral("折扣<换出>"), 50},
                {QStringLiteral("je2"), QStringLiteral("金额<换出>"), 70},
                {QStringLiteral("ys2"), QStringLiteral("颜色<换出>"), 50},
                {QStringLiteral("pz2"), QStringLiteral("配置<换出>"), 50},
                {QStringLiteral("pp2"), QStringLiteral("品牌<换出>"), 60},
                {QStringLiteral("lb2"), QStringLiteral("类别<换出>"), 60},
                {QStringLiteral("bz2"), QStringLiteral("摘要<换出>"), 70},
                {QStringLiteral("thcj"), QStringLiteral("退换差价"), 70},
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

// Dereferences the global Fdyxst1, so the return print must be created before this runs.
void TFllxst1::PrintDocument()
{
    FillSalesReturnReport(*Fdyxst1, printValues(), printTaxLine(), lines());
}
