/*
 * Sets up the price adjustment list on the shared document list. A setup names the header source,
 * the pay form class and the refusal texts. A layout then places the buttons, grid columns, total
 * boxes and notes. New and modify open the adjustment editor with a callback that refreshes the
 * list totals once it is done. Print copies three total boxes into the report before the shop
 * header is laid on.
 */
#include "stock/Unitwxzw.h"

#include "stock/Unitdywxz2.h"
#include "stock/Unittjwxz1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

TFwxzw* Fwxzw = nullptr;

namespace
{

// The texts are those the list shows when the operator deletes, prints, browses or pays with no
// document, or pays on a document already settled. payClass names the rebate form by its class
// name, TFwxsk1.
DocumentListSetup AdjustmentListSetup()
{
    return DocumentListSetup{
        .document = DocKind::PriceAdjustment,
        .headerSource = &TDM1::DSwxzz,
        .payClass = QStringLiteral("TFwxsk1"),
        .emptyDelete = QStringLiteral("没有单据可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = QStringLiteral("没有单据可返利！"),
        .emptyPayCaption = QStringLiteral("返利警告"),
        .settledPay = QStringLiteral("本单据已返讫！请重新选择帐单！"),
        .settledPayCaption = QStringLiteral("返利提示"),
    };
}

} // namespace

TFwxzw::TFwxzw(QWidget* parent) : TDocumentList(AdjustmentListSetup(), parent)
{
    // Each total box is paired with the column it sums, so Edit3 carries the 应返利 total, Edit4 the
    // 已返利 total and Edit6 the 欠款 total that PrintList later reads.
    buildList({
        .objectName = "Fwxzw",
        .caption = QStringLiteral("存货调价单"),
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
                {&BitBtn7, "BitBtn7", QStringLiteral("现在返利"), ListButton::Pay},
                {&BitBtn6, "BitBtn6", QStringLiteral("退出"), ListButton::Close},
            },
        .columns =
            {
                {QStringLiteral("dh"), QStringLiteral("单号"), 130},
                {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
                {QStringLiteral("ghs"), QStringLiteral("供应商"), 90},
                {QStringLiteral("hjje"), QStringLiteral("合计差价额"), 80},
                {QStringLiteral("ygfl"), QStringLiteral("应返利"), 80},
                {QStringLiteral("flrq"), QStringLiteral("返利日期"), 80},
                {QStringLiteral("ybfl"), QStringLiteral("本次返利"), 80},
                {QStringLiteral("yjfl"), QStringLiteral("已返利"), 80},
                {QStringLiteral("qk"), QStringLiteral("欠款"), 80},
                {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
                {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
                {QStringLiteral("flfs"), QStringLiteral("返利标志"), 60},
            },
        .totals =
            {
                {&Edit2, "Edit2", QStringLiteral("合计差价额"), QStringLiteral("hjje")},
                {&Edit3, "Edit3", QStringLiteral("应返利"), QStringLiteral("ygfl")},
                {&Edit4, "Edit4", QStringLiteral("已返利"), QStringLiteral("yjfl")},
                {&Edit5, "Edit5", QStringLiteral("本次返利"), QStringLiteral("ybfl")},
                {&Edit6, "Edit6", QStringLiteral("欠款"), QStringLiteral("qk")},
            },
        .notes =
            {
                QStringLiteral("说明:1、欠款=0 双方互不欠款"),
                QStringLiteral("2、欠款>0(正数) 供应商欠本司款(返利时输入正数结算)"),
                QStringLiteral("3、欠款<0(负数) 本司欠供应商款(返利时输入负数结算)"),
            },
    });
}

void TFwxzw::OpenEditorForNew()
{
    // The callback reruns RefreshListTotals so the total boxes follow the document the editor
    // saved; modify passes the same callback.
    Ftjwxz->OpenForNew([this] { RefreshListTotals(); });
}

void TFwxzw::OpenEditorForModify()
{
    Ftjwxz->OpenForModify([this] { RefreshListTotals(); });
}

void TFwxzw::PrintList()
{
    // The report's 应返利, 已返利 and 欠款 labels take the text of Edit3, Edit4 and Edit6, so the printed
    // figures are the ones on screen.
    TFdywxz2& print = *Fdywxz2;
    print.yfl->setText(Edit3->text());
    print.yjfl->setText(Edit4->text());
    print.qk->setText(Edit6->text());
    // The four labels passed receive the shop header under the title 存货调价帐单, with the standard
    // footer.
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("存货调价帐单"), FooterKind::Standard);
}
