/*
 * Builds the receipt list print with BuildDocumentListPrint over DScgzz: nine columns, the three
 * money columns right-aligned, a title, three captioned summary labels and a three-part footer.
 * The summary labels are left empty for the caller to fill with the list's totals.
 */
#include "purchase/Unitdycgz2.h"

#include "core/Unitdm1.h"
#include "documents/DocumentListPrint.h"

TFdycgz2* Fdycgz2 = nullptr;

TFdycgz2::TFdycgz2(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdycgz2"));
    // DM1 absent gives a null source. summaryCaptions pair with .summary by position (应付款 to yfq,
    // 已付款 to yjq, 欠款 to qk), which TFcgzw::PrintList fills from Edit3, Edit4 and Edit6.
    BuildDocumentListPrint(
        report(),
        {
            .documentName = "Fdycgz2",
            .source = DM1 ? DM1->DScgzz : nullptr,
            .printedAt = QStringLiteral("打印日期:"),
            .columns =
                {
                    {QStringLiteral("单号"), QStringLiteral("dh"), 34},
                    {QStringLiteral("开单日期"), QStringLiteral("kdrq"), 20},
                    {QStringLiteral("供应商"), QStringLiteral("ghs"), 24},
                    {QStringLiteral("收货仓库"), QStringLiteral("ck"), 20},
                    {QStringLiteral("应付款"), QStringLiteral("ygfk"), 20, TextAlign::Right},
                    {QStringLiteral("已付款"), QStringLiteral("yjfk"), 20, TextAlign::Right},
                    {QStringLiteral("欠款"), QStringLiteral("qk"), 18, TextAlign::Right},
                    {QStringLiteral("经手人"), QStringLiteral("sh"), 16},
                    {QStringLiteral("付款标志"), QStringLiteral("fkfs"), 18},
                },
            .title = &QRLabel1,
            .summaryCaptions = {u"应付款:", u"已付款:", u"欠款:"},
            .summary = {&yfq, &yjq, &qk},
            .footer = {&xi1, &xi2, &xi3},
        });
}
