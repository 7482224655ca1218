#pragma once

#include <QtCore/QString>

class QPainter;
class QPagedPaintDevice;
struct RenderedReport;

// Paints every page of a laid-out report. The painter must be active on the
// device, and the device set to the report's page layout; a new device page is
// started between report pages. Paints what the page model holds, nothing else.
void paintReportPages(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report);

// How a PDF write ended: true when the file holds the report.
struct PdfWrite {
    // Why the file was not written, in words for the operator that name the cause (a
    // missing folder, a name that is a folder's or too long for the disk, a full disk, no
    // right to write there, a text without a font); empty when it was.
    QString failure;
    explicit operator bool() const { return failure.isEmpty(); }
};

// Writes the report as a PDF file, every page drawn as paintReportPages paints it, the
// report font embedded and each text copied out of the file as it shows. The file is
// replaced whole or left as it was (SafeSave): a page that would lose a text is not
// written, and a name the disk cannot take is told before a page is drawn.
PdfWrite writeReportPdf(const RenderedReport& report, const QString& path);

// For tests: the PDF writer finds no font to embed for texts laid out in this family, as
// when the system's font configuration does not know the font they were laid out in. An
// empty family ends it.
void setPdfFacelessFamily(const QString& family);
