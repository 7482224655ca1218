#pragma once

#include "report/ReportColumns.h"

#include <QtCore/QString>

#include <vector>

class DataSource;
class ReportLabel;

// How a document list's print looks: one framed row per listed document under a
// title band, the list's three totals in the summary band and the shop's footer.
struct DocumentListPrintLook {
    const char* documentName = nullptr;
    DataSource* source = nullptr; // the list's header data source; nullptr without DM1
    QString printedAt = QStringLiteral("打印日期  ");
    std::vector<ReportColumnSpec> columns;
    // The members that receive the labels the list fills; the totals print after their
    // captions.
    ReportLabel** title = nullptr;
    const char16_t* summaryCaptions[3] = {};
    ReportLabel** summary[3] = {};
    ReportLabel** footer[3] = {};
};

// Lays the look out on A4 portrait in the report.
void BuildDocumentListPrint(Report& report, const DocumentListPrintLook& look);
