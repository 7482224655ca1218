#pragma once

#include <QtCore/QString>

class Dataset;
class ReportForm;
class ReportLabel;

// The shop's own name, address and contact lines on every printed report, taken from
// the stored system information (the one dwsz row), and the print handlers' refusal
// of an empty report.

// Which page footer a report carries.
enum class FooterKind {
    None,         // the footer stays as the report was designed
    Standard,     // xi1 xi2 xi3: "地址:" "联系人:" "联系方式:" and the trimmed values
    Full,         // the same with full-width colons: "地址：" "联系人：" "联系方式："
    Ticket,       // the sales ticket: xi (address and contact details), xi4 (warranty)
    ReturnTicket, // the sales return ticket: as Ticket, but its design texts without a row
};

// What ShopReportHeader puts into the labels.
struct ShopReportTexts {
    QString title; // QRLabel1
    QString xi1;   // standard and full footers
    QString xi2;
    QString xi3;
    QString xi; // ticket footers
    QString xi4;
};

// The texts from the current row of the system information dataset; no row (an empty
// or closed dataset) or no shop name gives the title "Talvex软件工作室" followed by the
// report word, and empty footers (the return ticket's design texts).
ShopReportTexts ShopReportHeaderTexts(const Dataset& dwsz, const QString& reportWord,
                                      FooterKind kind);

// The labels of a report form that the header fills; a label the report lacks stays
// nullptr and is passed over.
struct ShopReportLabels {
    ReportLabel* QRLabel1 = nullptr;
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
    ReportLabel* xi = nullptr;
    ReportLabel* xi4 = nullptr;
};

// Puts the texts into the labels: the title always, the footer labels of the kind.
void FillShopReportHeader(const ShopReportLabels& labels, const ShopReportTexts& texts,
                          FooterKind kind);

// The report's document name from its report word (销售出库帐单), without the shop name:
// the file a print to file proposes.
void NameReportAfterWord(ReportForm& report, const QString& reportWord);

// The last steps of every print handler, once it has filled its own labels: the title
// and footer from the data module's system information (DM1.ATdwsz1), the document
// name from the report word, then the preview.
void ShopReportHeader(ReportForm& report, const ShopReportLabels& labels, const QString& reportWord,
                      FooterKind kind);

// The print handlers' first step: when the dataset their report shows has no row (or
// is closed), the warning with the caption "打印警告" and true (the print stops).
bool RefuseEmptyReport(const Dataset& dataset, const QString& message);
