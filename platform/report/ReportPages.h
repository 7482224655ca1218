#pragma once

#include "report/ReportTypes.h"

#include <QtCore/QDateTime>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPageLayout>

#include <vector>

// The page model: a report laid out page by page, as a reader would see it. The
// preview, the printer and the PDF writer paint exactly this; tests read it.
//
// Coordinates are millimetres from the top-left corner of the page's printable
// area (inside the margins).

enum class ItemKind { Text, Line, Box };

struct ReportItem {
    ItemKind kind = ItemKind::Text;
    BandKind band = BandKind::Detail;
    int bandIndex = 0; // index into ReportPage::bands
    int line = 0;      // visual line of the page (reading order), see ReportPage::lines()
    // Text and Box: the box. Line: from rect.topLeft() to rect.bottomRight().
    QRectF rect;
    // Text as printed, whole: its lines joined by '\n' when it is broken into several.
    QString text;
    TextStyle style;
    double penWidth = 0.0; // Line and Box, mm
};

struct PlacedBand {
    BandKind kind = BandKind::Detail;
    double top = 0.0;
    double height = 0.0;
    int row = -1; // the data row the band was printed for; -1 when none
};

struct ReportPage {
    int number = 0;                // 1-based
    std::vector<PlacedBand> bands; // in the order they were laid out
    std::vector<ReportItem> items; // reading order: top to bottom, then left to right

    // Non-empty texts in reading order (optionally of one band kind only).
    QStringList texts() const;
    QStringList texts(BandKind kind) const;
    // True when one text item reads exactly so.
    bool contains(const QString& text) const;
    // Each visual line's non-empty texts joined by one space, top to bottom.
    QStringList lines() const;
    int bandCount(BandKind kind) const;
};

struct RenderedReport {
    QPageLayout pageLayout;
    QString documentName;
    QDateTime printedAt;
    std::vector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    // number is 1-based; throws std::out_of_range when there is no such page.
    const ReportPage& page(int number) const;
    // Every page's texts, page after page.
    QStringList texts() const;
};
