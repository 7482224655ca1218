/*
 * Fits a report's layout to the page's printable width before it prints. fit() works on the detail
 * band's columns first: it measures every row's text of each visible, non-wrapping detail text,
 * and pins the rules that elements with only one edge on a column rule rest on. It then brings the
 * row of columns that reaches furthest right inside the page, lets columns that lack width borrow
 * it from neighbours or the page, and picks one point size per column. After that, each printing
 * band that still reaches past the width comes inside it through its own edge map. The two maps
 * live in m_movedRules and m_bandEdges, and rectOf composes them, so rectOf and columnSize give
 * fitted answers only after fit has run.
 */
#include "report/ReportFitter.h"

#include "data/DataSource.h"
#include "data/Dataset.h"

#include <algorithm>
#include <cmath>

namespace
{

// Room between a cell's ruled side and its text: enough to read the text apart from the
// rule on the screen's preview too.
constexpr double CellPadding = 1.0;

// What a column whose figure lacks width takes more than it lacks, and keeps of its own when
// it gives, so that rounding cannot leave a figure short.
constexpr double WidthAllowance = 0.05;

// What a table may still reach past the printable width before its columns narrow: a
// rounding's dust, far below a printer's dot.
constexpr double PageEdgeAllowance = 1e-6;

// A copy of style at the size ReportTextFitter gives for breaking text; every other setting stays
// as drawn.
TextStyle breakingStyleOf(const TextStyle& style)
{
    TextStyle breaking = style;
    breaking.pointSize = ReportTextFitter::breakingPointSize(style);
    return breaking;
}

} // namespace

QRectF ReportTextBox(const QRectF& box, const TextStyle& style)
{
    const FrameSides& frame = style.frame;
    // Only framed sides lose CellPadding, and the top and bottom never change: a 20 mm rect framed
    // on both sides gives an 18 mm box, and one framed on the left only gives a 19 mm box.
    return box.adjusted(frame.left ? CellPadding : 0.0, 0.0, frame.right ? -CellPadding : 0.0, 0.0);
}

// The report and the text fitter are held by reference and must outlive this object; the reader is
// kept to fetch each row's text.
ReportColumnFitter::ReportColumnFitter(const Report& report, ReportTextFitter& fitter,
                                       TextReader textOf)
    : m_report(report), m_fitter(fitter), m_textOf(std::move(textOf))
{
}

ReportColumnFitter::DetailColumn*
ReportColumnFitter::neighbourOf(std::vector<DetailColumn>& columns, const DetailColumn& of,
                                bool right)
{
    // Neighbours are found by rects as drawn, not as moved, so the walk in borrow stays the same
    // while rules move. A match shares this column's top and touches its right (or left) edge,
    // both within ReportRowTolerance, and the first such column in vector order wins.
    const QRectF rect = of.element->rect();
    for (DetailColumn& other : columns) {
        const QRectF next = other.element->rect();
        if (&other != &of && std::abs(next.top() - rect.top()) <= ReportRowTolerance &&
            std::abs(right ? next.left() - rect.right() : next.right() - rect.left()) <=
                ReportRowTolerance) {
            return &other;
        }
    }
    return nullptr;
}

void ReportColumnFitter::fit(int rowCount, double bodyWidth)
{
    m_rowCount = rowCount;
    m_bodyWidth = bodyWidth;
    // Columns come first because every band below is measured through rectOf, which already sees
    // the columns' moved rules.
    fitColumns();
    std::vector<const ReportBand*> bands{&m_report.title(), &m_report.columnHeader()};
    for (const auto& group : m_report.groups()) {
        bands.push_back(&group->header());
    }
    bands.push_back(&m_report.detail());
    for (const auto& group : m_report.groups()) {
        bands.push_back(&group->footer());
    }
    bands.push_back(&m_report.summary());
    bands.push_back(&m_report.pageFooter());
    // Each band gets its own edge map in m_bandEdges, in the order above; fitting one band never
    // changes the rects of another.
    for (const ReportBand* band : bands) {
        fitBand(*band);
    }
}

void ReportColumnFitter::fitColumns()
{
    const ReportBand& detail = m_report.detail();
    // Without a printing detail band there are no columns: m_tableRules stays empty, no rule
    // moves, and columnSize gives 0 for every element.
    if (!detail.prints()) {
        return;
    }
    std::vector<DetailColumn> columns = measureColumns();
    pinRules(columns);
    // A table past the printable width is brought inside it even without rows: its
    // headings print.
    fitToPage(columns);
    // With no rows there is nothing to widen for or to size, so columnSize gives 0 for each detail
    // text.
    if (m_rowCount == 0) {
        return;
    }
    widenColumns(columns);
    sizeColumns(columns);
}

std::vector<ReportColumnFitter::DetailColumn> ReportColumnFitter::measureColumns()
{
    std::vector<DetailColumn> columns;
    for (const auto& element : m_report.detail().elements()) {
        const auto* text = dynamic_cast<const ReportTextElement*>(element.get());
        // Hidden texts and word-wrapping texts are not columns: they are never measured, widened
        // or sized.
        if (!text || !text->visible() || text->style().wordWrap) {
            continue;
        }
        DetailColumn column{text, nullptr, kindOf(*text), {}};
        const TextStyle& style = text->style();
        TextStyle floor = style;
        // floor measures figures at MinimumShrunkPointSize, the legible floor that
        // Want::LegibleFigures asks for.
        floor.pointSize = MinimumShrunkPointSize;
        const TextStyle breaking = breakingStyleOf(style);
        // The box as drawn decides which words need a measurement at the breaking size; lacks
        // later compares the results with boxWidth at the rules as they stand.
        const double box = ReportTextBox(text->rect(), style).width();
        for (int row = 0; row < m_rowCount; ++row) {
            // NFC normalisation makes equal texts measure alike whatever their composed form; the
            // normalised text is what sizeColumns and measureTightParts reuse.
            QString content = m_textOf(*text, row).normalized(QString::NormalizationForm_C);
            const double width = m_fitter.width(content, style);
            // Only a column of kind Any sorts its texts into figures and words; in a Words column
            // (a text field) a value that reads as a number still counts as words.
            if (column.kind == ReportTextFitter::TextKind::Any &&
                ReportTextFitter::isFigure(content)) {
                column.widestFigure = std::max(column.widestFigure, width);
                column.widestFigureAtFloor =
                    std::max(column.widestFigureAtFloor, m_fitter.width(content, floor));
            } else {
                column.widestWords = std::max(column.widestWords, width);
                // Words that already fit the drawn box never break, so only wider ones are
                // measured at the breaking size; widestWordsBreaking stays 0 when all of them fit.
                if (width > box) {
                    column.widestWordsBreaking =
                        std::max(column.widestWordsBreaking, m_fitter.width(content, breaking));
                }
            }
            column.fits = std::max(column.fits, width);
            column.texts.append(std::move(content));
        }
        // Its heading, in the terms of the detail's box: the two share their rules.
        column.heading = headingOf(*text);
        if (column.heading) {
            const TextStyle& headingStyle = column.heading->style();
            // padding restates the heading in the detail box's terms. A 20 mm detail cell framed
            // on both sides has an 18 mm box, while an unframed heading on the same rules has a 20
            // mm box, so padding is -2 and a 15 mm heading counts as 13 mm.
            const double padding =
                box - ReportTextBox(column.heading->rect(), headingStyle).width();
            // A heading reads row 0 even when there are no rows.
            const QString heading = m_textOf(*column.heading, 0);
            const double width = m_fitter.width(heading, headingStyle) + padding;
            column.fits = std::max(column.fits, width);
            // A heading always counts as words, never as a figure, whatever it reads.
            column.widestWords = std::max(column.widestWords, width);
            if (width > box) {
                column.widestWordsBreaking =
                    std::max(column.widestWordsBreaking,
                             m_fitter.width(heading, breakingStyleOf(headingStyle)) + padding);
            }
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

void ReportColumnFitter::measureTightParts(std::vector<DetailColumn>& columns)
{
    // Tight widths are measured once per fitter, on first need, and only for the columns vector
    // passed that first time.
    if (m_tightMeasured) {
        return;
    }
    m_tightMeasured = true;
    for (DetailColumn& column : columns) {
        const TextStyle& style = column.element->style();
        for (const QString& text : column.texts) {
            // fitsTight becomes the largest tightWidth over the column's rows.
            column.fitsTight = std::max(column.fitsTight, tightWidth(text, style, column.kind));
        }
        if (const ReportTextElement* heading = column.heading) {
            // The same padding as in measureColumns, taken from the rects as drawn.
            const double padding = ReportTextBox(column.element->rect(), style).width() -
                                   ReportTextBox(heading->rect(), heading->style()).width();
            const double part =
                m_fitter.widestPart(m_textOf(*heading, 0), breakingStyleOf(heading->style()),
                                    ReportTextFitter::TextKind::Words);
            column.fitsTight = std::max(column.fitsTight, part + padding);
        }
    }
}

double ReportColumnFitter::tightWidth(const QString& text, const TextStyle& style,
                                      ReportTextFitter::TextKind kind)
{
    // A figure cannot break, so its whole width at the floor size counts; words need only their
    // widest unbreakable part at the breaking size.
    if (kind == ReportTextFitter::TextKind::Any && ReportTextFitter::isFigure(text)) {
        TextStyle floor = style;
        floor.pointSize = MinimumShrunkPointSize;
        return m_fitter.width(text, floor);
    }
    return m_fitter.widestPart(text, breakingStyleOf(style), kind);
}

const ReportTextElement* ReportColumnFitter::headingOf(const ReportTextElement& text) const
{
    const ReportBand& header = m_report.columnHeader();
    // A column header that does not print gives no heading to any column.
    if (!header.prints()) {
        return nullptr;
    }
    const QRectF rect = text.rect();
    for (const auto& element : header.elements()) {
        const auto* heading = dynamic_cast<const ReportTextElement*>(element.get());
        // Both edges must match within ReportRowTolerance, so a heading spanning two columns heads
        // neither; the first match in the band wins.
        if (heading && heading->visible() &&
            std::abs(heading->rect().left() - rect.left()) <= ReportRowTolerance &&
            std::abs(heading->rect().right() - rect.right()) <= ReportRowTolerance) {
            return heading;
        }
    }
    return nullptr;
}

double ReportColumnFitter::boxWidth(const DetailColumn& column) const
{
    const ReportTextElement& element = *column.element;
    // Going through rectOf makes this follow every rule moved so far, so a column's box, lack and
    // room change as borrow and fitToPage proceed.
    return ReportTextBox(rectOf(m_report.detail(), element), element.style()).width();
}

double ReportColumnFitter::lacks(const DetailColumn& column, Want want) const
{
    // A positive result means the column is short of what it wants, a negative one means it has
    // spare: a widestFigure of 22 in a 20 mm box lacks 2 for WholeFigures.
    switch (want) {
    case Want::LegibleFigures:
        return column.widestFigureAtFloor - boxWidth(column);
    case Want::OneLineWords:
        return column.widestWordsBreaking - boxWidth(column);
    case Want::WholeFigures:
        return column.widestFigure - boxWidth(column);
    case Want::WholeWords:
        return column.widestWords - boxWidth(column);
    }
    return 0.0;
}

double ReportColumnFitter::room(const DetailColumn& column, bool tight) const
{
    // The giver keeps WidthAllowance, and the result never goes negative: a 30 mm box whose texts
    // fit in 25 gives 4.95.
    return std::max(0.0,
                    boxWidth(column) - (tight ? column.fitsTight : column.fits) - WidthAllowance);
}

void ReportColumnFitter::MovedRules::move(double rule, double by)
{
    // Rules are keyed by where they stood, and a rule within ReportRowTolerance of a known one
    // adds to it: move(50, 3) then move(50.005, -1) leaves 50 at 52.
    for (auto& [from, to] : m_moved) {
        if (std::abs(from - rule) <= ReportRowTolerance) {
            to += by;
            return;
        }
    }
    m_moved.emplace_back(rule, rule + by);
}

double ReportColumnFitter::MovedRules::operator()(double x) const
{
    for (const auto& [from, to] : m_moved) {
        // Lookups must pass the drawn position; an x that never moved comes back unchanged.
        if (std::abs(x - from) <= ReportRowTolerance) {
            return to;
        }
    }
    return x;
}

void ReportColumnFitter::MovedRules::narrow(const std::vector<Span>& row, double shift,
                                            const std::vector<double>& gives)
{
    // The distinct rules of the row, merged within ReportRowTolerance.
    std::vector<double> rules;
    for (const Span& span : row) {
        for (const double rule : {span.left, span.right}) {
            if (std::none_of(rules.begin(), rules.end(), [rule](double x) {
                    return std::abs(x - rule) <= ReportRowTolerance;
                })) {
                rules.push_back(rule);
            }
        }
    }
    for (const double rule : rules) {
        double by = shift;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Each rule moves by shift plus the gives of every span that ends at or before it.
            // Spans 0 to 20 and 20 to 50 with gives 2 and 3 move rule 20 by -2 and rule 50 by -5,
            // while rule 0 stays.
            if (row[i].right <= rule + ReportRowTolerance) {
                by += gives[i];
            }
        }
        // A rule with nothing to move is not recorded, so empty() stays true until something
        // actually moves.
        if (by > 0.0) {
            move(rule, -by);
        }
    }
}

void ReportColumnFitter::MovedRules::bringInside(
    const std::vector<Span>& row, const std::function<double()>& excess,
    const std::vector<std::function<double(std::size_t)>>& stages)
{
    if (row.empty()) {
        return;
    }
    for (const auto& roomOf : stages) {
        // Recomputed for each stage, since the previous stage's narrowing already moved the rules
        // that excess reads.
        const double need = excess();
        if (need <= PageEdgeAllowance) {
            break;
        }
        std::vector<double> gives;
        double total = 0.0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Each room is read at the rules as they now stand and clamped at 0.
            gives.push_back(std::max(0.0, roomOf(i)));
            total += gives.back();
        }
        // A stage where no span can give is skipped, not ended, because the next stage may grant
        // more.
        if (total <= 0.0) {
            continue;
        }
        // Capped at 1 so that no span gives more than its room: a need of 6 over rooms of 4 and 8
        // gives a part of 0.5, so the spans give 2 and 4.
        const double part = std::min(1.0, need / total);
        for (double& give : gives) {
            give *= part;
        }
        narrow(row, 0.0, gives);
    }
    // Whatever the stages could not remove moves in with the rightmost rule alone, squeezing the
    // last span; this also happens for a remainder within PageEdgeAllowance.
    if (const double over = excess(); over > 0.0) {
        const auto last = std::max_element(
            row.begin(), row.end(), [](const Span& a, const Span& b) { return a.right < b.right; });
        move(last->right, -over);
    }
}

std::vector<const ReportBand*> ReportColumnFitter::tableBands() const
{
    // The title and the page footer are left out, matching rectOf, which never moves their
    // elements with the columns.
    std::vector<const ReportBand*> table{&m_report.columnHeader(), &m_report.detail(),
                                         &m_report.summary()};
    for (const auto& group : m_report.groups()) {
        table.push_back(&group->header());
        table.push_back(&group->footer());
    }
    // Non-printing bands neither pin rules nor block page room.
    std::erase_if(table, [](const ReportBand* band) { return !band->prints(); });
    return table;
}

bool ReportColumnFitter::isRule(double x) const
{
    // Compares against the rules as drawn, never as moved.
    return std::any_of(m_tableRules.begin(), m_tableRules.end(),
                       [x](double rule) { return std::abs(rule - x) <= ReportRowTolerance; });
}

void ReportColumnFitter::pinRules(const std::vector<DetailColumn>& columns)
{
    for (const DetailColumn& column : columns) {
        // All column rules must be known before any pin is found, and rectOf relies on this list
        // to tell cells from other elements.
        m_tableRules.push_back(column.element->rect().left());
        m_tableRules.push_back(column.element->rect().right());
    }
    for (const ReportBand* band : tableBands()) {
        for (const auto& element : band->elements()) {
            // normalized turns a rect of negative width around, so that its left is its smaller x.
            const QRectF rect = element->rect().normalized();
            const bool left = isRule(rect.left());
            // A rule is pinned only when exactly one edge is on a rule: a cell, with both edges on
            // rules, moves with the rules, and an element with neither is untouched.
            if (element->visible() && left != isRule(rect.right())) {
                m_pinnedRules.push_back(left ? rect.left() : rect.right());
            }
        }
    }
}

bool ReportColumnFitter::pinned(double rule) const
{
    return std::any_of(m_pinnedRules.begin(), m_pinnedRules.end(),
                       [rule](double x) { return std::abs(rule - x) <= ReportRowTolerance; });
}

double ReportColumnFitter::pageRoom(const DetailColumn& column, bool right) const
{
    const QRectF rect = column.element->rect();
    // The edge is taken as drawn and checked against every table band's drawn elements; the room
    // itself is then measured from where the column now stands.
    const double edge = right ? rect.right() : rect.left();
    for (const ReportBand* band : tableBands()) {
        for (const auto& element : band->elements()) {
            const QRectF other = element->rect().normalized();
            if (element->visible() && (right ? other.right() > edge + ReportRowTolerance
                                             : other.left() < edge - ReportRowTolerance)) {
                return 0.0;
            }
        }
    }
    const QRectF now = rectOf(m_report.detail(), *column.element);
    // On the right, the room runs from the column's current right edge to bodyWidth, so a right
    // edge at 170 on a 180 mm body gives 10; on the left, it runs from x 0 to the current left
    // edge.
    return std::max(0.0, right ? m_bodyWidth - now.right() : now.left());
}

void ReportColumnFitter::borrow(std::vector<DetailColumn>& columns, const DetailColumn& column,
                                double need, bool tight)
{
    // The right side is tried first; the left side then gets only what the right could not supply.
    for (const bool right : {true, false}) {
        std::vector<double> rules;
        for (const DetailColumn* from = &column; need > 0.0;) {
            // Each step adds one rule, so more steps than there are columns can only mean the walk
            // is revisiting columns.
            if (rules.size() > columns.size()) {
                break; // columns that overlap into a ring
            }
            const DetailColumn* other = neighbourOf(columns, *from, right);
            const QRectF rect = from->element->rect();
            const double rule = right ? rect.right() : rect.left();
            // A pinned rule ends the walk on this side; whatever is still needed is sought on the
            // other side.
            if (pinned(rule)) {
                break;
            }
            rules.push_back(rule);
            const double taken =
                std::min(need, other ? room(*other, tight) : pageRoom(*from, right));
            if (taken > 0.0) {
                // Every rule crossed so far moves by taken, so the columns in between shift whole
                // and keep their widths. If A needs 4, B has no room and C has 3, both A's and B's
                // right rules move by 3, and C narrows.
                for (const double moving : rules) {
                    moveRule(moving, right ? taken : -taken);
                }
                need -= taken;
            }
            // The page's room ends the walk, since nothing lies beyond the last column.
            if (!other) {
                break;
            }
            from = other;
        }
    }
}

std::vector<ReportColumnFitter::MovedRules::Span>
ReportColumnFitter::spansOf(const std::vector<const DetailColumn*>& row)
{
    // Spans use drawn rects, because MovedRules keys its rules by drawn positions.
    std::vector<MovedRules::Span> spans;
    for (const DetailColumn* column : row) {
        const QRectF rect = column->element->rect();
        spans.push_back({rect.left(), rect.right()});
    }
    return spans;
}

void ReportColumnFitter::fitToPage(std::vector<DetailColumn>& columns)
{
    // The row of columns that reaches furthest right, left to right.
    const DetailColumn* rightmost = nullptr;
    for (const DetailColumn& column : columns) {
        // With strict >, the first column in vector order wins among those sharing the furthest
        // right edge.
        if (!rightmost || column.element->rect().right() > rightmost->element->rect().right()) {
            rightmost = &column;
        }
    }
    if (!rightmost) {
        return;
    }
    const double top = rightmost->element->rect().top();
    std::vector<const DetailColumn*> row;
    for (const DetailColumn& column : columns) {
        // Only the columns on the rightmost column's row (same top within ReportRowTolerance)
        // decide the spans and gives.
        if (std::abs(column.element->rect().top() - top) <= ReportRowTolerance) {
            row.push_back(&column);
        }
    }
    std::sort(row.begin(), row.end(), [](const DetailColumn* a, const DetailColumn* b) {
        return a->element->rect().left() < b->element->rect().left();
    });
    // Read through rectOf, so each call sees all the moves made so far.
    const auto excess = [&] {
        return rectOf(m_report.detail(), *rightmost->element).right() - m_bodyWidth;
    };
    if (excess() <= 0.0) {
        return;
    }
    // The first narrow, with zero gives, moves every rule by the same shift: an excess of 8 with 5
    // mm free left of the table moves the whole row 5 left, leaving 3 to the stages.
    const std::vector<MovedRules::Span> spans = spansOf(row);
    // The room the page leaves left of the table first: the table moves whole.
    m_movedRules.narrow(spans, std::min(excess(), pageRoom(*row.front(), false)),
                        std::vector<double>(row.size(), 0.0));
    // Then each column gives its share of what the table is too wide, in proportion to what
    // it can give: the room its texts and heading do not need on one line in their own size,
    // then the room their unbreakable parts do not need at the size they break in (they wrap,
    // a figure shrinks, as in any narrow column), and last its width (each text still prints
    // whole, smaller and on more lines).
    m_movedRules.bringInside(spans, excess,
                             {[&](std::size_t i) { return room(*row[i], false); },
                              [&](std::size_t i) {
                                  // The second stage runs only while the table is still too wide,
                                  // so tight parts are measured only when needed; once measured,
                                  // they also serve widenColumns.
                                  measureTightParts(columns);
                                  return room(*row[i], true);
                              },
                              [&](std::size_t i) { return boxWidth(*row[i]); }});
}

void ReportColumnFitter::widenColumns(std::vector<DetailColumn>& columns)
{
    // Each pass walks the columns in vector order, so earlier columns borrow first and may take
    // room that later ones would have used.
    const auto widen = [&](Want want, bool tight) {
        for (const DetailColumn& column : columns) {
            const double lack = lacks(column, want);
            if (lack > 0.0) {
                // A 2 mm lack asks for 2.05.
                borrow(columns, column, lack + WidthAllowance, tight);
            }
        }
    };
    // Every figure legible first: with room its neighbours' texts do not need, then with
    // room that breaks them into more lines. Then, with room that neighbours' texts do not
    // need, every text on one line (a row a line, not two), and figures and words in their
    // band's size.
    widen(Want::LegibleFigures, false);
    // The tight pass, which may break neighbours' words onto more lines, runs only if some figure
    // is still short at its floor after the loose pass.
    const bool illegible = std::any_of(columns.begin(), columns.end(), [this](const auto& c) {
        return lacks(c, Want::LegibleFigures) > 0.0;
    });
    if (illegible) {
        measureTightParts(columns);
        widen(Want::LegibleFigures, true);
    }
    // These later wants borrow only loose room or the page's, so they never make a neighbour's
    // text leave one line.
    widen(Want::OneLineWords, false);
    widen(Want::WholeFigures, false);
    widen(Want::WholeWords, false);
}

void ReportColumnFitter::sizeColumns(const std::vector<DetailColumn>& columns)
{
    const ReportBand& detail = m_report.detail();
    for (const DetailColumn& column : columns) {
        const TextStyle& style = column.element->style();
        // The box at the rules as finally moved.
        const QSizeF box = ReportTextBox(rectOf(detail, *column.element), style).size();
        const double breaking = ReportTextFitter::breakingPointSize(style);
        // Starts at the size reportFont resolves for the style; each text can only lower it.
        double size = reportFont(style).pointSizeF();
        for (const QString& text : column.texts) {
            // Figures are skipped, so the column's size depends on its words alone.
            if (column.kind == ReportTextFitter::TextKind::Any &&
                ReportTextFitter::isFigure(text)) {
                continue;
            }
            // A text that goes below its floor to fit at all does not pull the others down.
            const FittedText fitted = m_fitter.fit(text, style, box, size, column.kind);
            // A fitted size below the breaking size counts only as the breaking size. With size 10
            // and breaking 8, a text fitting at 9 gives 9, then one needing 6 gives 8, not 6.
            size = std::min(size, std::max(fitted.style.pointSize, std::min(breaking, size)));
        }
        m_columnSizes.emplace(column.element, size);
    }
}

ReportTextFitter::TextKind ReportColumnFitter::kindOf(const ReportTextElement& element) const
{
    const auto* field = dynamic_cast<const ReportDataField*>(&element);
    // Only a data field can hold words; its own source comes first, then the report's.
    const DataSource* source =
        field ? (field->source() ? field->source() : m_report.dataSource()) : nullptr;
    const Dataset* dataset = source ? source->dataset() : nullptr;
    if (!dataset) {
        return ReportTextFitter::TextKind::Any;
    }
    const int index = dataset->fieldIndex(field->fieldName());
    // An unknown field name (index -1) also gives Any; only a field of type Text gives Words.
    const bool text = index >= 0 && dataset->fields()[std::size_t(index)].type == FieldType::Text;
    return text ? ReportTextFitter::TextKind::Words : ReportTextFitter::TextKind::Any;
}

QRectF ReportColumnFitter::rectOf(const ReportBand& band, const ReportElement& element) const
{
    QRectF rect = element.rect();
    // The title and the page footer are no part of the table.
    if (!m_movedRules.empty() && band.kind() != BandKind::Title &&
        band.kind() != BandKind::PageFooter && isRule(rect.left()) && isRule(rect.right())) {
        rect.setLeft(m_movedRules(rect.left()));
        rect.setRight(m_movedRules(rect.right()));
    }
    // Band edges apply after the column rules, because fitBand recorded them from rects that had
    // already passed through the column moves; a band with no entry keeps those.
    for (const auto& [fitted, edges] : m_bandEdges) {
        if (fitted == &band) {
            rect.setLeft(edges(rect.left()));
            rect.setRight(edges(rect.right()));
            break;
        }
    }
    return rect;
}

int ReportColumnFitter::firstRowOf(const ReportBand& band) const
{
    // Leading bands read row 0 and trailing bands read the last row; with no rows, both give -1.
    switch (band.kind()) {
    case BandKind::Title:
    case BandKind::ColumnHeader:
    case BandKind::GroupHeader:
    case BandKind::Detail:
        return m_rowCount > 0 ? 0 : -1;
    case BandKind::GroupFooter:
    case BandKind::Summary:
    case BandKind::PageFooter:
        break;
    }
    return m_rowCount - 1;
}

void ReportColumnFitter::fitBand(const ReportBand& band)
{
    if (!band.prints()) {
        return;
    }
    // An element as the columns left it: its rect and, for a text, the mm it needs on one
    // line in its own size and for its widest unbreakable part.
    struct Piece {
        QRectF rect;
        const ReportTextElement* text;
        double fits = 0.0;
        double fitsTight = 0.0;
    };
    std::vector<Piece> pieces;
    // Edge 0, the left of the printable area, is always an edge, so the space left of the band is
    // a span that can give like any other.
    std::vector<double> edges{0.0};
    for (const auto& element : band.elements()) {
        if (!element->visible()) {
            continue;
        }
        // Read through rectOf before this band has an entry in m_bandEdges, so the pieces see only
        // the columns' moves.
        const QRectF rect = rectOf(band, *element).normalized();
        pieces.push_back({rect, dynamic_cast<const ReportTextElement*>(element.get())});
        for (const double edge : {rect.left(), rect.right()}) {
            // Edges within ReportRowTolerance merge, so aligned elements share a rule and move
            // together.
            if (std::none_of(edges.begin(), edges.end(), [edge](double x) {
                    return std::abs(x - edge) <= ReportRowTolerance;
                })) {
                edges.push_back(edge);
            }
        }
    }
    MovedRules moved;
    const auto excess = [&] {
        double right = 0.0;
        for (const Piece& piece : pieces) {
            right = std::max(right, moved(piece.rect.right()));
        }
        return right - m_bodyWidth;
    };
    // A band already inside the width gets no entry, and its texts are never measured.
    if (excess() <= PageEdgeAllowance) {
        return;
    }
    const int row = firstRowOf(band);
    for (Piece& piece : pieces) {
        if (!piece.text) {
            continue;
        }
        // Each text is measured as it reads for the band's row from firstRowOf.
        const QString content = m_textOf(*piece.text, row).normalized(QString::NormalizationForm_C);
        const TextStyle& style = piece.text->style();
        piece.fits = m_fitter.width(content, style);
        piece.fitsTight = tightWidth(content, style, kindOf(*piece.text));
    }
    // Sorted distinct edges make consecutive spans that cover everything from 0 to the band's
    // furthest edge.
    std::sort(edges.begin(), edges.end());
    std::vector<MovedRules::Span> spans;
    for (std::size_t i = 1; i < edges.size(); ++i) {
        spans.push_back({edges[i - 1], edges[i]});
    }
    // The gaps between two texts of a row (texts sharing a top), as drawn.
    std::vector<MovedRules::Span> gaps;
    for (const Piece& piece : pieces) {
        const Piece* next = nullptr;
        for (const Piece& other : pieces) {
            // The next text is the one on the same row whose left edge is nearest beyond this
            // one's right edge; texts that touch or overlap leave no gap.
            if (piece.text && other.text &&
                std::abs(other.rect.top() - piece.rect.top()) <= ReportRowTolerance &&
                other.rect.left() > piece.rect.right() + ReportRowTolerance &&
                (!next || other.rect.left() < next->rect.left())) {
                next = &other;
            }
        }
        if (next) {
            gaps.push_back({piece.rect.right(), next->rect.left()});
        }
    }
    const auto widthOf = [&](std::size_t i) {
        // Widths at the edges as moved so far, so later stages see earlier narrowing.
        return moved(spans[i].right) - moved(spans[i].left);
    };
    // A span gives what every text over it can spare, each in proportion to the span's part
    // of its box, and of a gap between two texts of a row what it holds beyond the gap
    // between a caption and its value.
    const auto roomOf = [&](bool tight) {
        return [&, tight](std::size_t i) {
            const MovedRules::Span& span = spans[i];
            const double width = widthOf(i);
            double room = width;
            const auto within = [&span](double left, double right) {
                return left <= span.left + ReportRowTolerance &&
                       right >= span.right - ReportRowTolerance;
            };
            for (const MovedRules::Span& gap : gaps) {
                const double wide = moved(gap.right) - moved(gap.left);
                if (within(gap.left, gap.right) && wide > ReportRowTolerance) {
                    // A span inside a gap gives at most its share of what the gap holds beyond
                    // CaptionGap: a 10 mm span in a 20 mm gap gives half of that excess.
                    room =
                        std::min(room, width * std::max(0.0, wide - ReportBand::CaptionGap) / wide);
                }
            }
            for (const Piece& piece : pieces) {
                const double left = moved(piece.rect.left());
                const double right = moved(piece.rect.right());
                // Only texts that cover the whole span limit it; a span with no text and no gap
                // over it gives its full width.
                if (!piece.text || !within(piece.rect.left(), piece.rect.right()) ||
                    right - left <= ReportRowTolerance) {
                    continue;
                }
                const QRectF now(left, piece.rect.top(), right - left, piece.rect.height());
                const double spare = ReportTextBox(now, piece.text->style()).width() -
                                     (tight ? piece.fitsTight : piece.fits) - WidthAllowance;
                // A text's spare is shared out by each span's part of it: a 40 mm text with 8 mm
                // to spare limits a 10 mm span under it to 2.
                room = std::min(room, std::max(0.0, spare) * width / (right - left));
            }
            return room;
        };
    };
    // The third stage, widthOf, ignores texts and gaps, so anything still over the edge comes out
    // of plain widths.
    moved.bringInside(spans, excess, {roomOf(false), roomOf(true), widthOf});
    // Stored even if the band is still over the edge, so rectOf maps this band's elements from now
    // on.
    m_bandEdges.emplace_back(&band, std::move(moved));
}

double ReportColumnFitter::columnSize(const ReportElement& element) const
{
    const auto found = m_columnSizes.find(&element);
    // 0 for anything not sized: no rows, a non-printing detail band, a wrapping or hidden text, or
    // an element of another band.
    return found == m_columnSizes.end() ? 0.0 : found->second;
}
