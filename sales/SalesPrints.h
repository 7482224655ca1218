#pragma once

#include <QtCore/QString>

class ReportLabel;

// The tax line of the sales prints, label by label: caption, tax, "=", base, "X", rate,
// "%".
struct TaxLineLabels {
    ReportLabel* caption = nullptr;
    ReportLabel* tax = nullptr;
    ReportLabel* equals = nullptr;
    ReportLabel* base = nullptr;
    ReportLabel* times = nullptr;
    ReportLabel* rate = nullptr;
    ReportLabel* percent = nullptr;
};

// With an invoice the tax, base and rate under their fixed texts; without, every label
// blank.
void FillTaxLine(const TaxLineLabels& labels, bool invoice, const QString& tax, const QString& base,
                 const QString& rate);
