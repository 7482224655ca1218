/*
 * Each action renders the owned report afresh, stamped with the current time, then hands those
 * pages to whichever report host is installed, or writes them as a PDF file.
 */
#include "report/ReportForm.h"

#include "report/ReportHost.h"

ReportForm::ReportForm() = default;

ReportForm::~ReportForm() = default;

void ReportForm::Preview()
{
    const RenderedReport pages = Render();
    reportHost().preview(m_report, pages);
}

bool ReportForm::Print()
{
    const RenderedReport pages = Render();
    return reportHost().print(m_report, pages);
}

bool ReportForm::ExportPdf(const QString& path) const
{
    return SaveReportPdf(Render(), path);
}

RenderedReport ReportForm::Render(const QDateTime& printedAt) const
{
    return m_report.render(printedAt);
}
