/*
 * Builds printed analysis reports from an AnalysisReportSetup. The constructor lays out an A4
 * report's title, column header, detail, summary and footer bands, and keeps pointers to the
 * labels that callers fill in later. SummaryReportSetup supplies the seven-column layout shared by
 * summary reports, with sl and je as its summary labels. After construction, summaryLabel and
 * detailField find those labels and the detail band's data fields by name, and both return nullptr
 * when nothing matches.
 */
#include "documents/AnalysisReport.h"

#include "core/Unitdm1.h"

#include "report/Report.h"

#include <algorithm>

AnalysisReportSetup SummaryReportSetup(const QString& name, DataSource* TDM1::*source,
                                       const QString& warehouseTitle)
{
    // The three numeric columns are right-aligned, and the warehouse column takes its title from
    // the caller.
    return AnalysisReportSetup{
        .name = name,
        .source = source,
        .columns =
            {
                {QStringLiteral("型号"), QStringLiteral("gg"), 40},
                {QStringLiteral("数量"), QStringLiteral("sl"), 16, TextAlign::Right},
                {QStringLiteral("均价"), QStringLiteral("dj"), 24, TextAlign::Right},
                {QStringLiteral("金额"), QStringLiteral("je"), 26, TextAlign::Right},
                {QStringLiteral("类别"), QStringLiteral("lb"), 22},
                {QStringLiteral("品牌"), QStringLiteral("pp"), 28},
                {warehouseTitle, QStringLiteral("ck"), 34},
            },
        .summaryLabels = {QStringLiteral("sl"), QStringLiteral("je")},
        .pageNumberText = QStringLiteral("页码"),
    };
}

TAnalysisReport::TAnalysisReport(const AnalysisReportSetup& setup, QObject* parent)
    : QObject(parent)
{
    setObjectName(setup.name);
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(setup.orientation);
    r.setDocumentName(setup.name);
    // The dataset is reached through a member pointer on the global DM1; without DM1 or a source
    // the report is built with no data source bound.
    if (DM1 && setup.source) {
        r.setDataSource(DM1->*setup.source);
    }
    // The orientation is set before this read so that every band below is placed against the body
    // width of the chosen orientation.
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle small;
    small.pointSize = 9;
    TextStyle right = small;
    right.align = TextAlign::Right;

    r.title().setHeight(21);
    // The title text stays empty here; it is kept in QRLabel1 so the shop header can fill it
    // later.
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    if (setup.amountUnit) {
        r.title().addLabel(QRectF(0, 13, 50, 6), QStringLiteral("金额单位:元"), small);
    }
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期:"), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    r.title().addLine(QLineF(0, 20, width, 20));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    AddReportColumns(r, setup.columns, FramedColumnStyles(9));

    r.summary().setHeight(9);
    TextStyle bold = small;
    bold.bold = true;
    // Without summary labels the band stays empty.
    if (!setup.summaryLabels.isEmpty()) {
        r.summary().addLabel(QRectF(0, 2, 20, 6), QStringLiteral("总计"), bold);
    }
    double x = 22;
    // Worked example: for a body 190 wide with two labels, (190 − 22) / 2 = 84, which the cap cuts
    // to 50, so the labels start at x = 22 and 72. With no labels the width is 0, which avoids
    // dividing by zero.
    const double labelWidth = setup.summaryLabels.isEmpty()
                                  ? 0
                                  : std::min(50.0, (width - x) / setup.summaryLabels.size());
    for (const QString& name : setup.summaryLabels) {
        // Each label is stored with its name so summaryLabel can find it; the order of
        // summaryLabels sets the left-to-right order.
        m_summary.emplace_back(
            name, &r.summary().addLabel(QRectF(x, 2, labelWidth, 6), QString(), small));
        x += labelWidth;
    }

    r.pageFooter().setHeight(8);
    // Three blank footer labels at x = 0, 80 and 120 are kept for the shop lines that headerLabels
    // hands out.
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 80, 6), QString(), small);
    xi2 = &r.pageFooter().addLabel(QRectF(80, 1, 40, 6), QString(), small);
    xi3 = &r.pageFooter().addLabel(QRectF(120, 1, 45, 6), QString(), small);
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 setup.pageNumberText, right);
}

ReportLabel* TAnalysisReport::summaryLabel(const QString& name) const
{
    // The search is linear and stops at the first match, so a duplicated name only ever yields its
    // leftmost label.
    for (const auto& [labelName, label] : m_summary) {
        if (labelName == name) {
            return label;
        }
    }
    return nullptr;
}

ReportDataField* TAnalysisReport::detailField(const QString& field) const
{
    // The dynamic_cast skips labels and any other non-field elements in the detail band; the first
    // field bound to that name is returned.
    for (const auto& element : report().detail().elements()) {
        if (auto* data = dynamic_cast<ReportDataField*>(element.get());
            data && data->fieldName() == field) {
            return data;
        }
    }
    return nullptr;
}
