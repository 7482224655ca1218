/*
 * Builds the browse form for stored sales documents and prints the current one. SalesBrowseSetup
 * gives the TDocumentBrowse base the document kind, the line dataset TDM1::DSxszc and the
 * empty-print text. The constructor then describes each header, tax and footer field, each line
 * column and each button for buildBrowse, with the header bound to TDM1::DSxszz. The header's
 * button handlers forward to the base's MoveClick, PrintClick and CloseClick. PrintDocument is the
 * override that fills the sales report.
 */
#include "sales/Unitllxsz1.h"

#include "sales/Unitdyxsz1.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

TFllxsz1* Fllxsz1 = nullptr;

namespace
{

// A free function, so the setup already exists when the base class is built in the constructor's
// initializer list, before any member of TFllxsz1 is.
DocumentBrowseSetup SalesBrowseSetup()
{
    return DocumentBrowseSetup{
        .document = DocKind::Sales,
        .lineSource = &TDM1::DSxszc,
        .emptyPrint = QStringLiteral("销售明细为空，不可打印！"),
    };
}

} // namespace

TFllxsz1::TFllxsz1(QWidget* parent) : TDocumentBrowse(SalesBrowseSetup(), parent)
{
    // Each field entry gives the address of its member pointer, its object name, the header column
    // it shows and its area. Head entries also give a label, a row and a column, so DBEdit8 sits
    // in row 2, column 1. Tax entries carry no label or place. The column hjje is shown twice: by
    // DBEdit7 in the head and by DBEdit18 among the tax fields. Each line column gives the column
    // name, its heading and its width.
    buildBrowse({
        .objectName = "Fllxsz1",
        .caption = QStringLiteral("浏览销售出库单"),
        .width = 800,
        .height = 580,
        .headerSource = &TDM1::DSxszz,
        .fields =
            {
                {&DBEdit1, "DBEdit1", "dh", BrowsePlace::Head, QStringLiteral("单号"), 0, 0},
                {&DBEdit2, "DBEdit2", "kdrq", BrowsePlace::Head, QStringLiteral("开单日期"), 0, 1},
                {&DBEdit3, "DBEdit3", "ck", BrowsePlace::Head, QStringLiteral("发货仓库"), 0, 2},
                {&DBEdit4, "DBEdit4", "kh", BrowsePlace::Head, QStringLiteral("客户"), 1, 0},
                {&DBEdit5, "DBEdit5", "skrq", BrowsePlace::Head, QStringLiteral("收款日期"), 1, 1},
                {&DBEdit6, "DBEdit6", "skfs", BrowsePlace::Head, QStringLiteral("收款标志"), 1, 2},
                {&DBEdit7, "DBEdit7", "hjje", BrowsePlace::Head, QStringLiteral("合计金额"), 2, 0},
                {&DBEdit8, "DBEdit8", "ygsk", BrowsePlace::Head,
                 QStringLiteral("应收款=合计金额*整单折扣+税额"), 2, 1},
                {&DBEdit9, "DBEdit9", "ybsk", BrowsePlace::Head,
                 QStringLiteral("本次收款（预收款）"), 2, 2},
                {&DBEdit10, "DBEdit10", "yjsk", BrowsePlace::Head, QStringLiteral("已收款"), 3, 0},
                {&DBEdit11, "DBEdit11", "qk", BrowsePlace::Head,
                 QStringLiteral("欠款=应收款--已收款"), 3, 1},
                {&DBEdit14, "DBEdit14", "sfkp", BrowsePlace::Head, QStringLiteral("开正式发票"), 3,
                 2},
                {&DBEdit15, "DBEdit15", "zk", BrowsePlace::Head, QStringLiteral("整单折扣"), 4, 0,
                 QStringLiteral("%")},
                {&DBEdit16, "DBEdit16", "tcbj", BrowsePlace::Head, QStringLiteral("营业员提成"), 4,
                 1},
                {&DBEdit17, "DBEdit17", "shje", BrowsePlace::Tax},
                {&DBEdit18, "DBEdit18", "hjje", BrowsePlace::Tax},
                {&DBEdit19, "DBEdit19", "shuil", BrowsePlace::Tax},
                {&DBEdit12, "DBEdit12", "zd", BrowsePlace::Foot, QStringLiteral("操作员")},
                {&DBEdit13, "DBEdit13", "sh", BrowsePlace::Foot, QStringLiteral("经手人")},
            },
        .linesTitle = QStringLiteral("销售出库明细"),
        .lineColumns =
            {
                {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 120},
                {QStringLiteral("gg"), QStringLiteral("型号"), 90},
                {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                {QStringLiteral("dj"), QStringLiteral("单价"), 60},
                {QStringLiteral("zk"), QStringLiteral("折扣（%）"), 60},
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

void TFllxsz1::PrintDocument()
{
    // Fdyxsz1 is dereferenced without a check, so the sales report form must exist before any
    // print; the values, the tax line and the lines all come from the base.
    FillSalesReport(*Fdyxsz1, printValues(), printTaxLine(), lines());
}
