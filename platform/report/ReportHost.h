#pragma once

#include "report/ReportPages.h"

#include <QtCore/QString>

#include <vector>

class QPrinter;
class Report;

// Where a rendered report goes to be seen or printed. Every preview and print
// goes through one host, which tests replace, so that no test opens a window or
// reaches a printer.
class ReportHost
{
public:
    virtual ~ReportHost() = default;
    // Shows the report in the preview window, modally; the operator prints from
    // there. pages is the report as rendered for the preview. On a default printer that
    // lacks the report's paper the window shows (and prints) the report laid out on a
    // paper the printer has, and says which above the pages. A printer picked in the print
    // dialog on which the report takes another paper than the window shows prints nothing
    // yet: the window shows the report on that paper, says which printer and paper, and
    // the next print prints it there.
    virtual void preview(const Report& report, const RenderedReport& pages) = 0;
    // Sends the pages to the default printer, laid out again on a paper it has where it
    // lacks theirs. False when there is no printer or the printer did not take the job; a
    // job the printer's queue refused is told to the operator with its cause (caption
    // "打印警告"). A stopped queue that holds the job took it. A print system that does not
    // answer is told within seconds, and false.
    virtual bool print(const Report& report, const RenderedReport& pages) = 0;
};

// What the preview window paints when it asks for the report on its printer: its own
// pages, the printer's, or a PDF file the operator chose, laid out again when the
// operator changed the paper. A PDF file is written as SaveReportPdf writes it, where
// the operator chose it; a job the printer's queue refused is told as print() tells it.
void PaintPreviewRequest(QPrinter& target, const Report& report, const RenderedReport& pages);

// Writes the pages as a PDF file where the operator chose it. A file that could not be
// written is told to the operator in words that say why (caption "打印警告"), and false.
bool SaveReportPdf(const RenderedReport& pages, const QString& path);

// The file a print to PDF proposes for a document name: the name with ".pdf" in the
// documents folder, or in the home folder where there is no documents folder.
QString ProposedPdfPath(const QString& documentName);

// The host in force: the real preview window and printer unless a test installed its own.
ReportHost& reportHost();
// Installs a host (nullptr goes back to the real one). The caller keeps ownership.
void setReportHost(ReportHost* host);

// Installs a host for the life of a scope and puts the previous one back.
class ScopedReportHost final
{
public:
    explicit ScopedReportHost(ReportHost& host);
    ~ScopedReportHost();
    ScopedReportHost(const ScopedReportHost&) = delete;
    ScopedReportHost& operator=(const ScopedReportHost&) = delete;

private:
    ReportHost* m_previous;
};

// A host that keeps what it was given and shows nothing: what tests install.
class RecordingReportHost final : public ReportHost
{
public:
    struct Entry {
        const Report* report = nullptr;
        RenderedReport pages;
    };
    std::vector<Entry> previews;
    std::vector<Entry> prints;
    bool printSucceeds = true; // the answer print() gives

    void preview(const Report& report, const RenderedReport& pages) override;
    bool print(const Report& report, const RenderedReport& pages) override;
    // The pages of the last preview; throws std::logic_error when nothing was previewed.
    const RenderedReport& lastPreview() const;
};
