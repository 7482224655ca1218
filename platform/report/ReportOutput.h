#pragma once

#include <QtCore/QString>

class QPainter;
class QPagedPaintDevice;
struct RenderedReport;

// Paints every page of a laid-out report. The painter must be active on the
// device, and the device set to the report's page layout; a new device page is
// started between report pages. Paints what the page model holds, nothing else.
void paintReportPages(QPainter& painter, QPagedPaintDevice& device, const RenderedReport& report);

// Writes the report as a PDF file, every page drawn as paintReportPages paints it, the
// report font embedded and each text copied out of the file as it shows. The file is
// replaced whole or left as it was. False when it cannot be written.
bool writeReportPdf(const RenderedReport& report, const QString& path);
