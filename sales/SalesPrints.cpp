/*
 * Fills the tax line of the sales prints. The put lambda blanks every label when there is no
 * invoice, so one pass of seven calls covers both cases.
 */
#include "sales/SalesPrints.h"

#include "report/Report.h"

void FillTaxLine(const TaxLineLabels& labels, bool invoice, const QString& tax, const QString& base,
                 const QString& rate)
{
    auto put = [invoice](ReportLabel* label, const QString& text) {
        label->setText(invoice ? text : QString());
    };
    put(labels.caption, QStringLiteral("税额=合计金额 X 税率(%):"));
    put(labels.tax, tax);
    put(labels.equals, QStringLiteral("="));
    put(labels.base, base);
    put(labels.times, QStringLiteral("X"));
    put(labels.rate, rate);
    put(labels.percent, QStringLiteral("%"));
}
