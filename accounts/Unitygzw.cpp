/*
 * The payroll payment document list. It hands the shared document list base the payroll document
 * kind and the DSygzz header source, and leaves every pay-related setting empty. buildList then
 * creates the navigator, grid, buttons, columns and an hjje total in Edit1 from one description.
 * New and modify open the payroll editor Ftjygz with a callback that refreshes the list totals.
 * Printing copies that total into the print form before applying the shop report header.
 */
#include "accounts/Unitygzw.h"

#include "accounts/Unitdyygz2.h"
#include "accounts/Unittjygz.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

TFygzw* Fygzw = nullptr;

namespace
{

// Only the delete, print and browse messages are set; every pay field stays empty, together with
// the pay class.
DocumentListSetup PayrollListSetup()
{
    return DocumentListSetup{
        .document = DocKind::Payroll,
        .headerSource = &TDM1::DSygzz,
        .payClass = {}, // no money: no pay-now button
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

TFygzw::TFygzw(QWidget* parent) : TDocumentList(PayrollListSetup(), parent)
{
    // Each entry's pointer receives the button created for it, and the ListButton value gives its
    // role; the entries are listed in display order.
    buildList({
        .objectName = "Fygzw",
        .caption = QStringLiteral("职员工资支付单"),
        .width = 760,
        .height = 480,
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
                {QStringLiteral("dh"), QStringLiteral("单号"), 140},
                {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
                {QStringLiteral("zcrq"), QStringLiteral("支付日期"), 80},
                {QStringLiteral("hjje"), QStringLiteral("支付金额"), 90},
                {QStringLiteral("zd"), QStringLiteral("操作员"), 80},
                {QStringLiteral("sh"), QStringLiteral("经手人"), 80},
                {QStringLiteral("bz"), QStringLiteral("支付说明"), 160},
            },
        .totals =
            {
                {&Edit1, "Edit1", QStringLiteral("总计:支付金额"), QStringLiteral("hjje")},
            },
        .totalsTitle = {},
        .totalsStart = QStringLiteral("0"),
        .totalsAtRight = true,
    });
}

void TFygzw::OpenEditorForNew()
{
    // The editor is given a callback that refreshes this list's totals.
    Ftjygz->OpenForNew([this] { RefreshListTotals(); });
}

void TFygzw::OpenEditorForModify()
{
    // Uses the same callback as a new document, so the totals are refreshed after a modify as
    // well.
    Ftjygz->OpenForModify([this] { RefreshListTotals(); });
}

void TFygzw::PrintList()
{
    TFdyygz2& print = *Fdyygz2;
    // The total shown in Edit1 is copied into the print form's je field before the header is
    // applied.
    print.je->setText(Edit1->text());
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("职员工资帐单"), FooterKind::Standard);
}
