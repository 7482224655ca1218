/*
 * Builds the sales-return list print by passing BuildDocumentListPrint a description: the name,
 * the return header dataset, nine columns, and the addresses of the labels to create. The builder
 * lays out the report; this constructor only supplies the data.
 */
#include "sales/Unitdyxst2.h"

#include "core/Unitdm1.h"
#include "documents/DocumentListPrint.h"

TFdyxst2* Fdyxst2 = nullptr;

TFdyxst2::TFdyxst2(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Fdyxst2"));
    // Members are passed by address so the builder can store the labels it creates. The summary
    // captions pair with ytq, yjq and qk by position, and the source stays null while DM1 does not
    // exist.
    BuildDocumentListPrint(
        report(),
        {
            .documentName = "Fdyxst2",
            .source = DM1 ? DM1->DSxstz : nullptr,
            .columns =
                {
                    {QStringLiteral("单号"), QStringLiteral("dh"), 34},
                    {QStringLiteral("开单日期"), QStringLiteral("kdrq"), 20},
                    {QStringLiteral("客户"), QStringLiteral("kh"), 24},
                    {QStringLiteral("退货仓库"), QStringLiteral("ck"), 20},
                    {QStringLiteral("应退款"), QStringLiteral("ygtk"), 20, TextAlign::Right},
                    {QStringLiteral("已退款"), QStringLiteral("yjtk"), 20, TextAlign::Right},
                    {QStringLiteral("欠款"), QStringLiteral("qk"), 18, TextAlign::Right},
                    {QStringLiteral("经手人"), QStringLiteral("sh"), 16},
                    {QStringLiteral("退款标志"), QStringLiteral("tkfs"), 18},
                },
            .title = &QRLabel1,
            .summaryCaptions = {u"应退款:", u"已退款:", u"欠款:"},
            .summary = {&ytq, &yjq, &qk},
            .footer = {&xi1, &xi2, &xi3},
        });
}
