#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QPainter;
class QPagedPaintDevice;
struct RenderedReport;

// Paints every page of a laid-out report. The painter must be active on the
// device, and the device set to the report's page layout; a new device page is
// started between report pages. Paints what the page model holds, nothing else.
void paintReportPages(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report);

// Writes the report as a PDF file, the report font embedded so that the Chinese
// texts show and can be copied out (fixPdfText). False when the file cannot be written.
bool writeReportPdf(const RenderedReport& report, const QString& path);

// Makes the text a reader extracts from a PDF file that paintReportPages wrote read
// as the pages show it: the radicals named as ideographs (fixPdfTextMaps), and the
// codes the writer left without text named from the lines the report drew.
void fixPdfText(QByteArray& pdf, const RenderedReport& report);
// The same for a PDF file written elsewhere (the preview's print to a file); the file
// stays where it is. False when it cannot be read or written again.
bool fixPdfFileText(const QString& path, const RenderedReport& report);

// The PDF writer maps each glyph back to the lowest character code that uses it;
// in CJK fonts radicals (⻚, U+2EDA) share glyphs with ideographs (页), so the text
// read out of the file would show radicals. Rewrites the text maps of the file
// in place (same length, so no offsets change) to name the ideographs instead.
void fixPdfTextMaps(QByteArray& pdf);
