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

// The smallest size a shrinking text goes down to.
inline constexpr double MinimumShrunkPointSize = 4.0;

struct TextStyle {
    double pointSize = 10.5;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    // Off: one line, vertically centred, cut with "…" when it is too long.
    // On: broken into lines from the top; lines below the box are left out and the
    // last shown line ends with "…".
    bool wordWrap = false;
    // With one line: a text too long for its box prints in a smaller size, down to
    // MinimumShrunkPointSize, so that it prints whole (figures, amounts); only below
    // that is it cut. The page model's style holds the size it prints in.
    bool shrinkToFit = false;
    FrameSides frame{};
    double framePen = 0.2; // mm

    bool operator==(const TextStyle&) const = default;
};
