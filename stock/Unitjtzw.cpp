/*
 * The window listing stock transfers: a TDocumentList configured for transfer documents over
 * DSjtzz. It has eight grid columns, eight buttons and a 合计金额 total shown in Edit1. New and modify
 * open the shared transfer editor Ftjjtz, handing it a callback that refreshes the list's totals.
 * Printing copies the shown total into the Fdyjtz2 list print and has ShopReportHeader fill its
 * title and footer. Only the delete, print and browse empty-list messages are set; the pay entries
 * stay empty.
 */
#include "stock/Unitjtzw.h"

#include "stock/Unitdyjtz2.h"
#include "stock/Unittjjtz1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

TFjtzw* Fjtzw = nullptr;

namespace
{

DocumentListSetup TransferListSetup()
{
    return DocumentListSetup{
        .document = DocKind::Transfer,
        .headerSource = &TDM1::DSjtzz,
        .payClass = {},
        .emptyDelete = QStringLiteral("没有单据可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = {},
        .emptyPayCaption = {},
        .settledPay = {},
        .settledPayCaption = {},
    };
}

} // namespace

TFjtzw::TFjtzw(QWidget* parent) : TDocumentList(TransferListSetup(), parent)
{
    buildList({
        .objectName = "Fjtzw",
        .caption = QStringLiteral("存货调库单"),
        .width = 760,
        .height = 500,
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
                {&BitBtn7, "BitBtn7", QStringLiteral("浏览"), ListButton::Browse},
                {&BitBtn8, "BitBtn8", QStringLiteral("导出"), ListButton::Export},
                {&BitBtn6, "BitBtn6", QStringLiteral("退出"), ListButton::Close},
            },
        .columns =
            {
                {QStringLiteral("dh"), QStringLiteral("单号"), 130},
                {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
                {QStringLiteral("dcck"), QStringLiteral("调出仓库"), 80},
                {QStringLiteral("drck"), QStringLiteral("调入仓库"), 80},
                {QStringLiteral("hjje"), QStringLiteral("合计金额"), 80},
                {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
                {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
                {QStringLiteral("bz"), QStringLiteral("调拨说明"), 120},
            },
        .totals =
            {
                {&Edit1, "Edit1", QStringLiteral("总计:合计金额"), QStringLiteral("hjje")},
            },
        .totalsTitle = {},
        .totalsAtRight = true,
    });
}

void TFjtzw::OpenEditorForNew()
{
    // RefreshListTotals is handed to the editor as a callback instead of running here, so the
    // totals refresh when the editor calls back, not when it opens.
    Ftjjtz->OpenForNew([this] { RefreshListTotals(); });
}

void TFjtzw::OpenEditorForModify()
{
    // Uses the same refresh callback as a new document, so a modified total shows in Edit1 too.
    Ftjjtz->OpenForModify([this] { RefreshListTotals(); });
}

void TFjtzw::PrintList()
{
    // Fdyjtz2 is dereferenced without a check, so the list print must have been created before
    // this runs.
    TFdyjtz2& print = *Fdyjtz2;
    // The report total is Edit1's text as shown, so the printed total always equals the list's
    // displayed total.
    print.je->setText(Edit1->text());
    // The Standard footer kind and the 存货调库帐单 caption go to the header helper, which fills the
    // title and the three footer labels the print left blank.
    ShopReportHeader(
        print, {.QRLabel1 = print.QRLabel1, .xi1 = print.xi1, .xi2 = print.xi2, .xi3 = print.xi3},
        QStringLiteral("存货调库帐单"), FooterKind::Standard);
}
