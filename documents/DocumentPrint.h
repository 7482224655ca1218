#pragma once

#include "core/ShopReportHeader.h"

#include "data/Money.h"

#include <QtCore/QString>

#include <optional>

class Dataset;
class ReportForm;
class ReportLabel;

// What every document print fills the same way, whichever kind and whichever form
// (editor, list or browse) prints it.

// The quantity total: the lines' quantities added, the running sum rounded to a whole
// number after each line.
QString PrintQuantityTotal(const Dataset& lines);

// The amount in capitals (with "负" for a negative amount). An amount beyond what the
// capitals can say shows its message (caption "打印警告") and gives nullopt: nothing is
// printed.
std::optional<QString> PrintCapitals(Money amount);

// The header and money of a document print, as the editor shows them or as the list
// or browse form shows the stored document; `amount` is what the capitals say.
struct DocumentPrintValues {
    QString number, date, partner, warehouse, paymentDate, settlement;
    QString discount, due, paidNow, settled, owed;
    QString operatorName, handler, total;
    Money amount;
};

// The tax line of a sales kind's print: whether there is an invoice, and the tax, its
// base and rate as shown.
struct TaxLineValues {
    bool invoice = false;
    QString tax, base, rate;
};

// The labels of a document print, by the role they play; a role the print lacks (the
// quantity total of a return) stays nullptr and is passed over.
struct DocumentPrintLabels {
    ReportLabel* number = nullptr;
    ReportLabel* date = nullptr;
    ReportLabel* partner = nullptr;
    ReportLabel* warehouse = nullptr;
    ReportLabel* paymentDate = nullptr;
    ReportLabel* settlement = nullptr;
    ReportLabel* discount = nullptr;
    ReportLabel* due = nullptr;
    ReportLabel* paidNow = nullptr;
    ReportLabel* settled = nullptr;
    ReportLabel* owed = nullptr;
    ReportLabel* operatorName = nullptr;
    ReportLabel* handler = nullptr;
    ReportLabel* total = nullptr;
    ReportLabel* capitals = nullptr;
    ReportLabel* quantity = nullptr;
    ShopReportLabels shop;
};

// Fills a document print: the values into their labels, the capitals of the amount,
// the quantity total of the lines, the shop's title (with the report word) and the
// standard footer, then the preview. False when the capitals refuse (after their
// message); nothing is then filled or shown.
bool FillDocumentPrint(ReportForm& report, const DocumentPrintLabels& labels,
                       const DocumentPrintValues& values, const Dataset& lines,
                       const QString& reportWord);
