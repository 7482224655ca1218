/*
 * Sets up the purchase return list on the shared document list form. The setup names the document
 * kind, the DScgtz header source, the TFctfk1 refund form and the texts for empty or settled
 * actions. The constructor builds the grid, buttons, totals and notes. Both editor hooks open
 * Ftjcgtk1 and give it a callback that refreshes the list totals. PrintList fills and previews the
 * Fdycgt2 statement.
 */
#include "purchase/Unitcgtk1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycgt2.h"
#include "purchase/Unittjcgtk1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

TFcgtk1* Fcgtk1 = nullptr;

namespace
{

DocumentListSetup ReturnListSetup()
{
    // The texts are refusals: the empty ones when the list has no statement to act on, and
    // settledPay when 现在退款 meets a statement already fully refunded.
    return DocumentListSetup{
        .document = DocKind::PurchaseReturn,
        .headerSource = &TDM1::DScgtz,
        .payClass = QStringLiteral("TFctfk1"),
        .emptyDelete = QStringLiteral("没有单据可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = QStringLiteral("没有单据可退款！"),
        .emptyPayCaption = QStringLiteral("退款警告"),
        .settledPay = QStringLiteral("本帐单已退讫！请重新选择单据！"),
        .settledPayCaption = QStringLiteral("退款提示"),
    };
}

} // namespace

TFcgtk1::TFcgtk1(QWidget* parent) : TDocumentList(ReturnListSetup(), parent)
{
    // Each button is tied to its list action by the ListButton value, and each total edit to the
    // column named beside it. The notes explain the sign of 欠款: positive when the supplier owes,
    // negative when the shop owes.
    buildList({
        .objectName = "Fcgtk1",
        .caption = QStringLiteral("采购退换单"),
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
                {&BitBtn7, "BitBtn7", QStringLiteral("现在退款"), ListButton::Pay},
                {&BitBtn6, "BitBtn6", QStringLiteral("退出"), ListButton::Close},
            },
        .columns =
            {
                {QStringLiteral("dh"), QStringLiteral("单号"), 130},
                {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
                {QStringLiteral("ghs"), QStringLiteral("供应商"), 90},
                {QStringLiteral("ck"), QStringLiteral("退货仓库"), 80},
                {QStringLiteral("hjje"), QStringLiteral("商品合计款"), 80},
                {QStringLiteral("zk"), QStringLiteral("整单折扣"), 60},
                {QStringLiteral("ygtk"), QStringLiteral("应退款"), 80},
                {QStringLiteral("tkrq"), QStringLiteral("退款日期"), 80},
                {QStringLiteral("ybtk"), QStringLiteral("本次退款"), 80},
                {QStringLiteral("yjtk"), QStringLiteral("已退款"), 80},
                {QStringLiteral("qk"), QStringLiteral("欠款"), 80},
                {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
                {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
                {QStringLiteral("tkfs"), QStringLiteral("退款标志"), 60},
            },
        .totals =
            {
                {&Edit2, "Edit2", QStringLiteral("商品合计款"), QStringLiteral("hjje")},
                {&Edit3, "Edit3", QStringLiteral("应退款"), QStringLiteral("ygtk")},
                {&Edit4, "Edit4", QStringLiteral("已退款"), QStringLiteral("yjtk")},
                {&Edit5, "Edit5", QStringLiteral("本次退款"), QStringLiteral("ybtk")},
                {&Edit6, "Edit6", QStringLiteral("欠款"), QStringLiteral("qk")},
            },
        .notes =
            {
                QStringLiteral("说明:1、欠款=0 双方互不欠款"),
                QStringLiteral("2、欠款>0(正数) 供应商欠本司款(退款时输入正数结算)"),
                QStringLiteral("3、欠款<0(负数) 本司欠供应商款(退款时输入负数结算)"),
            },
    });
}

void TFcgtk1::OpenEditorForNew()
{
    // The list totals are refreshed through the callback handed to the editor, not here.
    Ftjcgtk1->OpenForNew([this] { RefreshListTotals(); });
}

void TFcgtk1::OpenEditorForModify()
{
    Ftjcgtk1->OpenForModify([this] { RefreshListTotals(); });
}

void TFcgtk1::PrintList()
{
    // Fdycgt2 is dereferenced without a check, so the print form must exist before PrintList runs.
    TFdycgt2& print = *Fdycgt2;
    // Only 应退款, 已退款 and 欠款 are copied into the print; 商品合计款 and 本次退款 are not set here.
    print.ytq->setText(Edit3->text());
    print.yjq->setText(Edit4->text());
    print.qk->setText(Edit6->text());
    // This print trims its footer values: a value of blanks only prints nothing.
    ShopReportTexts texts =
        ShopReportHeaderTexts(*DM1->ATdwsz1, QStringLiteral("采购退换帐单"), FooterKind::Standard);
    // A footer equal to its bare prefix carries no value. For example, a text of exactly 联系人: is
    // cleared, while one with a name after the prefix is kept.
    const std::pair<QString*, const char16_t*> footers[] = {
        {&texts.xi1, u"地址:"}, {&texts.xi2, u"联系人:"}, {&texts.xi3, u"联系方式:"}};
    for (const auto& [text, prefix] : footers) {
        if (*text == QString::fromUtf16(prefix)) {
            text->clear();
        }
    }
    // The cleared footers are passed on empty, so those lines print nothing.
    FillShopReportHeader({print.QRLabel1, print.xi1, print.xi2, print.xi3}, texts,
                         FooterKind::Standard);
    NameReportAfterWord(print, QStringLiteral("采购退换帐单"));
    // The header, footers and name must all be set before the preview is shown.
    print.Preview();
}
