/*
 * Fills the labels every document print shares from prepared texts. It adds the amount in capitals
 * and the lines' quantity total, then lays on the shop's title and standard footer. The capitals
 * are worked out first, so when they fail the message is shown and no label is touched.
 */
#include "documents/DocumentPrint.h"

#include "core/AmountInCapitals.h"

#include "data/Dataset.h"
#include "report/Report.h"
#include "report/ReportForm.h"
#include "forms/Dialogs.h"

#include <cmath>

QString PrintQuantityTotal(const Dataset& lines)
{
    double quantity = 0;
    const int sl = lines.fieldIndex(QStringLiteral("sl"));
    for (int row = 0; row < lines.recordCount(); ++row) {
        // The running sum is rounded after each line: 1.4 and 1.4 give 1, then 2, not the 3 that a
        // single rounding of 2.8 would give.
        quantity = std::nearbyint(quantity + lines.number(row, sl));
    }
    return NumberText(quantity);
}

std::optional<QString> PrintCapitals(Money amount)
{
    try {
        return SignedAmountInCapitals(amount);
    } catch (const AmountInCapitalsError& error) {
        // The warning is shown here, so callers only stop on nullopt.
        MessageBox(error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
        return std::nullopt;
    }
}

bool FillDocumentPrint(ReportForm& report, const DocumentPrintLabels& labels,
                       const DocumentPrintValues& values, const Dataset& lines,
                       const QString& reportWord)
{
    const std::optional<QString> capitals = PrintCapitals(values.amount);
    if (!capitals) {
        return false;
    }
    // Each role pairs a label with its text, and the loop skips a null label. &*capitals points
    // into the local optional, which outlives the loop.
    const std::pair<ReportLabel*, const QString*> texts[] = {
        {labels.number, &values.number},
        {labels.date, &values.date},
        {labels.partner, &values.partner},
        {labels.warehouse, &values.warehouse},
        {labels.paymentDate, &values.paymentDate},
        {labels.settlement, &values.settlement},
        {labels.discount, &values.discount},
        {labels.due, &values.due},
        {labels.paidNow, &values.paidNow},
        {labels.settled, &values.settled},
        {labels.owed, &values.owed},
        {labels.operatorName, &values.operatorName},
        {labels.handler, &values.handler},
        {labels.total, &values.total},
        {labels.capitals, &*capitals},
    };
    for (const auto& [label, text] : texts) {
        if (label) {
            label->setText(*text);
        }
    }
    if (labels.quantity) {
        labels.quantity->setText(PrintQuantityTotal(lines));
    }
    // The shop header and footer come last, after every value label is set.
    ShopReportHeader(report, labels.shop, reportWord, FooterKind::Standard);
    return true;
}
