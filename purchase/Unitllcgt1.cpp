/*
 * Shows a stored purchase return read-only as a TDocumentBrowse. The header fields from DScgtz sit
 * in a head grid, three totals and people sit in a foot, and the lines from DScgtc fill a wide
 * grid. The grid covers the returned half, the reason, the half received back and the price
 * difference. Printing sends the current values and lines to Fdycgt1 through FillReturnReport.
 */
#include "purchase/Unitllcgt1.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycgt1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

TFllcgt1* Fllcgt1 = nullptr;

namespace
{

// DScgtc is also the data source of the Fdycgt1 print; emptyPrint is the warning for printing a
// return with no lines.
DocumentBrowseSetup ReturnBrowseSetup()
{
    return DocumentBrowseSetup{
        .document = DocKind::PurchaseReturn,
        .lineSource = &TDM1::DScgtc,
        .emptyPrint = QStringLiteral("退货明细为空，不可打印！"),
    };
}

} // namespace

TFllcgt1::TFllcgt1(QWidget* parent) : TDocumentBrowse(ReturnBrowseSetup(), parent)
{
    // Head entries give field, caption, row and column: rows 0 to 3, columns 0 to 2, with row 3
    // holding two fields. zk adds a % suffix, and the formula captions are display text only. Foot
    // entries take no position.
    buildBrowse({
        .objectName = "Fllcgt1",
        .caption = QStringLiteral("浏览采购退换单"),
        .width = 800,
        .height = 560,
        .headerSource = &TDM1::DScgtz,
        .fields =
            {
                {&DBEdit1, "DBEdit1", "kdrq", BrowsePlace::Head, QStringLiteral("开单日期"), 0, 0},
                {&DBEdit2, "DBEdit2", "dh", BrowsePlace::Head, QStringLiteral("单号"), 0, 1},
                {&DBEdit4, "DBEdit4", "ghs", BrowsePlace::Head, QStringLiteral("供应商"), 0, 2},
                {&DBEdit3, "DBEdit3", "ck", BrowsePlace::Head, QStringLiteral("退货仓库"), 1, 0},
                {&DBEdit6, "DBEdit6", "tkrq", BrowsePlace::Head, QStringLiteral("退款日期"), 1, 1},
                {&DBEdit7, "DBEdit7", "tkfs", BrowsePlace::Head, QStringLiteral("退款标志"), 1, 2},
                {&DBEdit14, "DBEdit14", "zk", BrowsePlace::Head, QStringLiteral("整单折扣"), 2, 0,
                 QStringLiteral("%")},
                {&DBEdit8, "DBEdit8", "ygtk", BrowsePlace::Head,
                 QStringLiteral("应退款=合计金额*整单折扣"), 2, 1},
                {&DBEdit9, "DBEdit9", "ybtk", BrowsePlace::Head,
                 QStringLiteral("本次退款（预退款）"), 2, 2},
                {&DBEdit5, "DBEdit5", "yjtk", BrowsePlace::Head, QStringLiteral("已退款"), 3, 0},
                {&DBEdit10, "DBEdit10", "qk", BrowsePlace::Head,
                 QStringLiteral("欠款=应退款--已退款"), 3, 1},
                {&DBEdit11, "DBEdit11", "hjje", BrowsePlace::Foot, QStringLiteral("合计差额")},
                {&DBEdit12, "DBEdit12", "zd", BrowsePlace::Foot, QStringLiteral("操作员")},
                {&DBEdit13, "DBEdit13", "sh", BrowsePlace::Foot, QStringLiteral("经手人")},
            },
        .linesTitle = QStringLiteral("采购退换明细"),
        .lineColumns =
            {
                {QStringLiteral("thbz"), QStringLiteral("退换类型"), 60},
                {QStringLiteral("ch"), QStringLiteral("(退出)串号/条码/编码"), 120},
                {QStringLiteral("gg"), QStringLiteral("(退出)型号"), 80},
                {QStringLiteral("dw"), QStringLiteral("(退出)单位"), 50},
                {QStringLiteral("sl"), QStringLiteral("(退出)数量"), 50},
                {QStringLiteral("dj"), QStringLiteral("(退出)单价"), 60},
                {QStringLiteral("zk"), QStringLiteral("(退出)折扣"), 50},
                {QStringLiteral("je"), QStringLiteral("(退出)金额"), 70},
                {QStringLiteral("ys"), QStringLiteral("(退出)颜色"), 50},
                {QStringLiteral("pz"), QStringLiteral("(退出)配置"), 50},
                {QStringLiteral("pp"), QStringLiteral("(退出)品牌"), 60},
                {QStringLiteral("lb"), QStringLiteral("(退出)类别"), 60},
                {QStringLiteral("bz"), QStringLiteral("(退出)摘要"), 70},
                {QStringLiteral("thyy"), QStringLiteral("退货原因"), 70},
                {QStringLiteral("ch2"), QStringLiteral("串号/条码/编码<换回>"), 120},
                {QStringLiteral("gg2"), QStringLiteral("型号<换回>"), 80},
                {QStringLiteral("dw2"), QStringLiteral("单位<换回>"), 50},
                {QStringLiteral("sl2"), QStringLiteral("数量<换回>"), 50},
                {QStringLiteral("dj2"), QStringLiteral("单价<换回>"), 60},
                {QStringLiteral("zk2"), QStringLiteral("折扣<换回>"), 50},
                {QStringLiteral("je2"), QStringLiteral("金额<换回>"), 70},
                {QStringLiteral("ys2"), QStringLiteral("颜色<换回>"), 50},
                {QStringLiteral("pz2"), QStringLiteral("配置<换回>"), 50},
                {QStringLiteral("pp2"), QStringLiteral("品牌<换回>"), 60},
                {QStringLiteral("lb2"), QStringLiteral("类别<换回>"), 60},
                {QStringLiteral("bz2"), QStringLiteral("摘要<换回>"), 70},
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

// Fdycgt1 must exist; the values and lines come from the browse base, and FillReturnReport opens
// the preview itself.
void TFllcgt1::PrintDocument()
{
    FillReturnReport(*Fdycgt1, printValues(), lines());
}
