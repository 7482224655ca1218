/*
 * Builds the shop's title and footer texts for printed reports from the current row of the system
 * information dataset, then writes them into a report's labels. ShopReportHeaderTexts only
 * computes strings, and FillShopReportHeader only writes them, so the texts can be worked out
 * without a report form. ShopReportHeader chains the two over the data module's dataset, names the
 * document and then previews, so the preview already shows the filled labels. RefuseEmptyReport is
 * the guard a print handler runs before any of this.
 */
#include "core/ShopReportHeader.h"

#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Dialogs.h"
#include "report/Report.h"
#include "report/ReportForm.h"

namespace
{

// The current row's text of a column; empty without a row or such a column.
QString stored(const Dataset& dwsz, const char* column)
{
    // A closed or empty dataset, or a missing column (index -1), all give an empty string instead
    // of reading a row.
    const int index = dwsz.fieldIndex(QLatin1String(column));
    if (!dwsz.active() || dwsz.isEmpty() || index < 0) {
        return QString();
    }
    return dwsz.text(dwsz.recNo(), index);
}

// A footer line: the prefix and the trimmed value, or nothing when no value is
// stored (a value of blanks only still prints its prefix).
QString footerLine(const QString& prefix, const QString& value)
{
    // Only the empty check uses the untrimmed value: "  A St " gives prefix + "A St", while "   "
    // gives the prefix alone.
    return value.isEmpty() ? QString() : prefix + value.trimmed();
}

// Labels a report lacks are null, so each write is skipped for them rather than failing.
void put(ReportLabel* label, const QString& text)
{
    if (label) {
        label->setText(text);
    }
}

} // namespace

ShopReportTexts ShopReportHeaderTexts(const Dataset& dwsz, const QString& reportWord,
                                      FooterKind kind)
{
    ShopReportTexts texts;
    // Only the ticket kinds look at this; the other kinds already get empty values from stored
    // when there is no row.
    const bool hasRow = dwsz.active() && !dwsz.isEmpty();
    const QString name = stored(dwsz, "dwsz");
    // An empty stored name falls back to the fixed default name; a name "X" with the word "销售出库帐单"
    // gives "X销售出库帐单".
    texts.title = (name.isEmpty() ? QStringLiteral("Talvex软件工作室") : name) + reportWord;

    switch (kind) {
    case FooterKind::None:
        break;
    case FooterKind::Standard:
    case FooterKind::Full: {
        // Full differs from Standard only in its full-width colons.
        const bool full = kind == FooterKind::Full;
        texts.xi1 = footerLine(full ? QStringLiteral("地址：") : QStringLiteral("地址:"),
                               stored(dwsz, "xi1"));
        texts.xi2 = footerLine(full ? QStringLiteral("联系人：") : QStringLiteral("联系人:"),
                               stored(dwsz, "xi2"));
        texts.xi3 = footerLine(full ? QStringLiteral("联系方式：") : QStringLiteral("联系方式:"),
                               stored(dwsz, "xi3"));
        break;
    }
    case FooterKind::Ticket:
    case FooterKind::ReturnTicket:
        // Without a row, Ticket leaves xi and xi4 empty, while ReturnTicket gets its fixed contact
        // word and warranty text.
        if (!hasRow) {
            if (kind == FooterKind::ReturnTicket) {
                texts.xi = QStringLiteral("联系方式");
                texts.xi4 = QStringLiteral("保修说明：三日保退，七日保换，一年保修");
            }
            break;
        }
        // xi needs xi1: xi1 " A " with xi3 "B" gives "A B", xi1 "A" with no xi3 gives "A " with a
        // trailing space, and xi3 alone gives nothing.
        if (!stored(dwsz, "xi1").isEmpty()) {
            texts.xi =
                stored(dwsz, "xi1").trimmed() + QLatin1Char(' ') + stored(dwsz, "xi3").trimmed();
        }
        // Either half is enough here, so xi5 "Y" alone gives " Y".
        if (!stored(dwsz, "xi4").isEmpty() || !stored(dwsz, "xi5").isEmpty()) {
            texts.xi4 =
                stored(dwsz, "xi4").trimmed() + QLatin1Char(' ') + stored(dwsz, "xi5").trimmed();
        }
        break;
    }
    return texts;
}

void FillShopReportHeader(const ShopReportLabels& labels, const ShopReportTexts& texts,
                          FooterKind kind)
{
    // None leaves every footer label as it was designed.
    put(labels.QRLabel1, texts.title);
    switch (kind) {
    case FooterKind::None:
        break;
    case FooterKind::Standard:
    case FooterKind::Full:
        put(labels.xi1, texts.xi1);
        put(labels.xi2, texts.xi2);
        put(labels.xi3, texts.xi3);
        break;
    case FooterKind::Ticket:
    case FooterKind::ReturnTicket:
        put(labels.xi, texts.xi);
        put(labels.xi4, texts.xi4);
        break;
    }
}

void NameReportAfterWord(ReportForm& report, const QString& reportWord)
{
    report.report().setDocumentName(Report::FileNameOf(reportWord));
}

void ShopReportHeader(ReportForm& report, const ShopReportLabels& labels, const QString& reportWord,
                      FooterKind kind)
{
    // Dereferences the data module's dataset, so DM1 must already exist when a report prints.
    FillShopReportHeader(labels, ShopReportHeaderTexts(*DM1->ATdwsz1, reportWord, kind), kind);
    NameReportAfterWord(report, reportWord);
    report.Preview();
}

bool RefuseEmptyReport(const Dataset& dataset, const QString& message)
{
    // False lets the print go on; true means the warning has been shown and the handler must stop.
    if (dataset.active() && !dataset.isEmpty()) {
        return false;
    }
    MessageBox(message, QStringLiteral("打印警告"), MsgIcon::Warning);
    return true;
}
