/*
 * Builds the sales list print the same way as the return list. BuildDocumentListPrint gets the
 * sales header dataset, nine columns with the receipt figures right-aligned, and the addresses of
 * the title, total and footer labels to fill.
 */
#include "sales/Unitdyxsz2.h"

#include "core/Unitdm1.h"
#include "documents/DocumentListPrint.h"

TFdyxsz2* Fdyxsz2 = nullptr;

TFdyxsz2::TFdyxsz2(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyxsz2"));
    // The three summary captions pair with ysk, yjk and qk by position, so both lists must keep
    // the same order. The source is null while DM1 does not exist.
    BuildDocumentListPrint(
        report(),
        {
            .documentName = "Fdyxsz2",
            .source = DM1 ? DM1->DSxszz : nullptr,
            .columns =
                {
                    {QStringLiteral("单号"), QStringLiteral("dh"), 34},
                    {QStringLiteral("开单日期"), QStringLiteral("kdrq"), 20},
                    {QStringLiteral("客户"), QStringLiteral("kh"), 24},
                    {QStringLiteral("发货仓库"), QStringLiteral("ck"), 20},
                    {QStringLiteral("应收款"), QStringLiteral("ygsk"), 20, TextAlign::Right},
                    {QStringLiteral("已收款"), QStringLiteral("yjsk"), 20, TextAlign::Right},
                    {QStringLiteral("欠款"), QStringLiteral("qk"), 18, TextAlign::Right},
                    {QStringLiteral("经手人"), QStringLiteral("sh"), 16},
                    {QStringLiteral("收款标志"), QStringLiteral("skfs"), 18},
                },
            .title = &QRLabel1,
            .summaryCaptions = {u"应收款:", u"已收款:", u"欠款:"},
            .summary = {&ysk, &yjk, &qk},
            .footer = {&xi1, &xi2, &xi3},
        });
}
