/*
 * Answers questions about the page model: band kind names, a page's texts, lines and band counts,
 * and a report's pages by number. Every text query skips non-text items and keeps the items'
 * reading order. All but contains also skip empty texts.
 */
#include "report/ReportPages.h"

#include <stdexcept>

QString bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("title");
    case BandKind::ColumnHeader:
        return QStringLiteral("column header");
    case BandKind::GroupHeader:
        return QStringLiteral("group header");
    case BandKind::Detail:
        return QStringLiteral("detail");
    case BandKind::GroupFooter:
        return QStringLiteral("group footer");
    case BandKind::Summary:
        return QStringLiteral("summary");
    case BandKind::PageFooter:
        return QStringLiteral("page footer");
    }
    // Reached only for a value outside the listed kinds; it gives an empty name.
    return QString();
}

QStringList ReportPage::texts() const
{
    QStringList result;
    for (const ReportItem& item : items) {
        if (item.kind == ItemKind::Text && !item.text.isEmpty()) {
            result.append(item.text);
        }
    }
    return result;
}

QStringList ReportPage::texts(BandKind kind) const
{
    QStringList result;
    for (const ReportItem& item : items) {
        if (item.kind == ItemKind::Text && item.band == kind && !item.text.isEmpty()) {
            result.append(item.text);
        }
    }
    return result;
}

bool ReportPage::contains(const QString& text) const
{
    for (const ReportItem& item : items) {
        // Empty texts are not skipped here, so contains("") is true when a page holds an empty
        // text item.
        if (item.kind == ItemKind::Text && item.text == text) {
            return true;
        }
    }
    return false;
}

QStringList ReportPage::lines() const
{
    QStringList result;
    int current = -1;
    for (const ReportItem& item : items) {
        if (item.kind != ItemKind::Text || item.text.isEmpty()) {
            continue;
        }
        if (item.line != current || result.isEmpty()) {
            result.append(item.text);
            current = item.line;
        } else {
            result.last() += u' ' + item.text;
        }
    }
    return result;
}

int ReportPage::bandCount(BandKind kind) const
{
    int count = 0;
    for (const PlacedBand& band : bands) {
        count += band.kind == kind ? 1 : 0;
    }
    return count;
}

const ReportPage& RenderedReport::page(int number) const
{
    // Page 1 is pages[0]. Zero, negative numbers and numbers past the count throw.
    if (number < 1 || number > pageCount()) {
        throw std::out_of_range("no such report page");
    }
    return pages[std::size_t(number - 1)];
}

QStringList RenderedReport::texts() const
{
    QStringList result;
    for (const ReportPage& p : pages) {
        result += p.texts();
    }
    return result;
}
