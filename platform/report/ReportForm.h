#pragma once

#include "report/Report.h"
#include "report/ReportPages.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

// The base of every report form: it owns one report, which a subclass builds in
// its constructor (bands, labels with the names callers fill, data fields), and
// lives for the whole run. A print handler fills the labels, picks the dataset
// and calls Preview().
class ReportForm
{
public:
    ReportForm();
    virtual ~ReportForm();
    ReportForm(const ReportForm&) = delete;
    ReportForm& operator=(const ReportForm&) = delete;

    Report& report() { return m_report; }
    const Report& report() const { return m_report; }

    // Renders the report as it stands (printed now) and shows it through the
    // report host's preview. An empty dataset prints no detail lines; refusing
    // an empty report is the caller's business.
    void Preview();
    // Renders and sends to the printer through the report host; false when no
    // printer took it.
    bool Print();
    // Renders and writes a PDF file; false when the file cannot be written, which the
    // operator is told, as SaveReportPdf tells it.
    bool ExportPdf(const QString& path) const;
    // The page model, for tests and for callers that look before they show.
    RenderedReport Render(const QDateTime& printedAt = QDateTime::currentDateTime()) const;

private:
    Report m_report;
};
