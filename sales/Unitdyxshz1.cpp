/*
 * Describes the sales summary print for TAnalysisReport. It gives the source as a TDM1 member
 * pointer, eight columns from model to warehouse with the figures right-aligned, and three summary
 * keys. The constructor fetches the quantity, sales and profit labels by those keys.
 */
#include "sales/Unitdyxshz1.h"

#include "core/Unitdm1.h"

TFdyxshz1* Fdyxshz1 = nullptr;

namespace
{

AnalysisReportSetup SalesSummaryReport()
{
    return AnalysisReportSetup{
        .name = QStringLiteral("Fdyxshz1"),
        .source = &TDM1::DSxshz1,
        .columns =
            {
                {QStringLiteral("型号"), QStringLiteral("gg"), 40},
                {QStringLiteral("数量"), QStringLiteral("sl"), 16, TextAlign::Right},
                {QStringLiteral("均价"), QStringLiteral("dj"), 24, TextAlign::Right},
                {QStringLiteral("销售额"), QStringLiteral("je"), 24, TextAlign::Right},
                {QStringLiteral("利润额"), QStringLiteral("lr"), 24, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 18},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 24},
                {QStringLiteral("发货仓库"), QStringLiteral("ck"), 30},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je"), QStringLiteral("lr")},
    };
}

} // namespace

TFdyxshz1::TFdyxshz1(QObject* parent) : TAnalysisReport(SalesSummaryReport(), parent)
{
    // These keys repeat the summaryLabels of SalesSummaryReport, so renaming one means changing
    // both places.
    sl = summaryLabel(QStringLiteral("sl"));
    je = summaryLabel(QStringLiteral("je"));
    lr = summaryLabel(QStringLiteral("lr"));
}
