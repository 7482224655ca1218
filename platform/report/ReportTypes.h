#pragma once

#include <QtCore/QString>

// Small types shared by the report description and its page model.
// Every position and size of the report engine is in millimetres.

enum class BandKind { Title, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

// "title", "column header", ...: for messages of tests and errors.
QString bandKindName(BandKind kind);

enum class TextAlign { Left, Center, Right };

// Sides of an element's box that get a ruled line (table cells).
struct FrameSides {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    static constexpr FrameSides all() { return {true, true, true, true}; }
    constexpr bool any() const { return left || top || right || bottom; }
    bool operator==(const FrameSides&) const = default;
};

// The smallest size still legible on paper: no text prints smaller, but a figure too wide
// for its box even so, where its column finds no room in a neighbour.
inline constexpr double MinimumShrunkPointSize = 6.0;

struct TextStyle {
    double pointSize = 10.5;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    // Off: one line, vertically centred; a text too long for its box prints a little
    // smaller, and beyond that on further lines of its band, which grows to hold them;
    // a figure stays on its line (ReportTextFitter). On: broken into lines from the top in its own
    // size, the band growing likewise. Either way the text prints whole; the page model's style
    // holds the size it prints in.
    bool wordWrap = false;
    FrameSides frame{};
    double framePen = 0.2; // mm

    bool operator==(const TextStyle&) const = default;
};
