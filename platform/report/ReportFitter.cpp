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
    return box.adjusted(frame.left ? CellPadding : 0.0, 0.0, frame.right ? -CellPadding : 0.0, 0.0);
}

ReportColumnFitter::ReportColumnFitter(const Report& report, ReportTextFitter& fitter,
                                       TextReader textOf)
    : m_report(report), m_fitter(fitter), m_textOf(std::move(textOf))
{
}

ReportColumnFitter::DetailColumn*
ReportColumnFitter::neighbourOf(std::vector<DetailColumn>& columns, const DetailColumn& of,
                                bool right)
{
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
    const ReportBand& detail = m_report.detail();
    if (!detail.prints()) {
        return;
    }
    std::vector<DetailColumn> columns = measureColumns();
    pinRules(columns);
    // A table past the printable width is brought inside it even without rows: its
    // headings print.
    fitToPage(columns);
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
        if (!text || !text->visible() || text->style().wordWrap) {
            continue;
        }
        DetailColumn column{text, nullptr, kindOf(*text), {}};
        const TextStyle& style = text->style();
        TextStyle floor = style;
        floor.pointSize = MinimumShrunkPointSize;
        const TextStyle breaking = breakingStyleOf(style);
        const double box = ReportTextBox(text->rect(), style).width();
        for (int row = 0; row < m_rowCount; ++row) {
            QString content = m_textOf(*text, row).normalized(QString::NormalizationForm_C);
            const double width = m_fitter.width(content, style);
            if (column.kind == ReportTextFitter::TextKind::Any &&
                ReportTextFitter::isFigure(content)) {
                column.widestFigure = std::max(column.widestFigure, width);
                column.widestFigureAtFloor =
                    std::max(column.widestFigureAtFloor, m_fitter.width(content, floor));
            } else {
                column.widestWords = std::max(column.widestWords, width);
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
            const double padding =
                box - ReportTextBox(column.heading->rect(), headingStyle).width();
            const QString heading = m_textOf(*column.heading, 0);
            const double width = m_fitter.width(heading, headingStyle) + padding;
            column.fits = std::max(column.fits, width);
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
    if (m_tightMeasured) {
        return;
    }
    m_tightMeasured = true;
    for (DetailColumn& column : columns) {
        const TextStyle& style = column.element->style();
        TextStyle floor = style;
        floor.pointSize = MinimumShrunkPointSize;
        const TextStyle breaking = breakingStyleOf(style);
        for (const QString& text : column.texts) {
            const bool figure =
                column.kind == ReportTextFitter::TextKind::Any && ReportTextFitter::isFigure(text);
            column.fitsTight = std::max(column.fitsTight,
                                        figure ? m_fitter.width(text, floor)
                                               : m_fitter.widestPart(text, breaking, column.kind));
        }
        if (const ReportTextElement* heading = column.heading) {
            const double padding = ReportTextBox(column.element->rect(), style).width() -
                                   ReportTextBox(heading->rect(), heading->style()).width();
            const double part =
                m_fitter.widestPart(m_textOf(*heading, 0), breakingStyleOf(heading->style()),
                                    ReportTextFitter::TextKind::Words);
            column.fitsTight = std::max(column.fitsTight, part + padding);
        }
    }
}

const ReportTextElement* ReportColumnFitter::headingOf(const ReportTextElement& text) const
{
    const ReportBand& header = m_report.columnHeader();
    if (!header.prints()) {
        return nullptr;
    }
    const QRectF rect = text.rect();
    for (const auto& element : header.elements()) {
        const auto* heading = dynamic_cast<const ReportTextElement*>(element.get());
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
    return ReportTextBox(rectOf(m_report.detail(), element), element.style()).width();
}

double ReportColumnFitter::lacks(const DetailColumn& column, Want want) const
{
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
    return std::max(0.0,
                    boxWidth(column) - (tight ? column.fitsTight : column.fits) - WidthAllowance);
}

void ReportColumnFitter::moveRule(double rule, double by)
{
    for (auto& [from, to] : m_movedRules) {
        if (std::abs(from - rule) <= ReportRowTolerance) {
            to += by;
            return;
        }
    }
    m_movedRules.emplace_back(rule, rule + by);
}

std::vector<const ReportBand*> ReportColumnFitter::tableBands() const
{
    std::vector<const ReportBand*> table{&m_report.columnHeader(), &m_report.detail(),
                                         &m_report.summary()};
    for (const auto& group : m_report.groups()) {
        table.push_back(&group->header());
        table.push_back(&group->footer());
    }
    std::erase_if(table, [](const ReportBand* band) { return !band->prints(); });
    return table;
}

void ReportColumnFitter::pinRules(const std::vector<DetailColumn>& columns)
{
    std::vector<double> rules;
    for (const DetailColumn& column : columns) {
        rules.push_back(column.element->rect().left());
        rules.push_back(column.element->rect().right());
    }
    const auto isRule = [&rules](double x) {
        return std::any_of(rules.begin(), rules.end(),
                           [x](double rule) { return std::abs(rule - x) <= ReportRowTolerance; });
    };
    for (const ReportBand* band : tableBands()) {
        for (const auto& element : band->elements()) {
            const QRectF rect = element->rect().normalized();
            const bool left = isRule(rect.left());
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
    return std::max(0.0, right ? m_bodyWidth - now.right() : now.left());
}

void ReportColumnFitter::borrow(std::vector<DetailColumn>& columns, const DetailColumn& column,
                                double need, bool tight)
{
    for (const bool right : {true, false}) {
        std::vector<double> rules;
        for (const DetailColumn* from = &column; need > 0.0;) {
            if (rules.size() > columns.size()) {
                break; // columns that overlap into a ring
            }
            const DetailColumn* other = neighbourOf(columns, *from, right);
            const QRectF rect = from->element->rect();
            const double rule = right ? rect.right() : rect.left();
            if (pinned(rule)) {
                break;
            }
            rules.push_back(rule);
            const double taken =
                std::min(need, other ? room(*other, tight) : pageRoom(*from, right));
            if (taken > 0.0) {
                for (const double moving : rules) {
                    moveRule(moving, right ? taken : -taken);
                }
                need -= taken;
            }
            if (!other) {
                break;
            }
            from = other;
        }
    }
}

void ReportColumnFitter::narrowColumns(const std::vector<const DetailColumn*>& row, double shift,
                                       const std::vector<double>& gives)
{
    std::vector<double> rules;
    for (const DetailColumn* column : row) {
        const QRectF rect = column->element->rect();
        for (const double rule : {rect.left(), rect.right()}) {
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
            if (row[i]->element->rect().right() <= rule + ReportRowTolerance) {
                by += gives[i];
            }
        }
        if (by > 0.0) {
            moveRule(rule, -by);
        }
    }
}

void ReportColumnFitter::fitToPage(std::vector<DetailColumn>& columns)
{
    // The row of columns that reaches furthest right, left to right.
    const DetailColumn* rightmost = nullptr;
    for (const DetailColumn& column : columns) {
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
        if (std::abs(column.element->rect().top() - top) <= ReportRowTolerance) {
            row.push_back(&column);
        }
    }
    std::sort(row.begin(), row.end(), [](const DetailColumn* a, const DetailColumn* b) {
        return a->element->rect().left() < b->element->rect().left();
    });
    const auto excess = [&] {
        return rectOf(m_report.detail(), *rightmost->element).right() - m_bodyWidth;
    };
    if (excess() <= 0.0) {
        return;
    }
    // The room the page leaves left of the table first: the table moves whole.
    const std::vector<double> none(row.size(), 0.0);
    narrowColumns(row, std::min(excess(), pageRoom(*row.front(), false)), none);
    // Then each column gives its share of what the table is too wide, in proportion to what
    // it can give: the room its texts and heading do not need on one line in their own size,
    // then the room their unbreakable parts do not need at the size they break in (they wrap,
    // a figure shrinks, as in any narrow column), and last its width (each text still prints
    // whole, smaller and on more lines).
    const auto share = [&](const std::function<double(const DetailColumn&)>& roomOf) {
        const double need = excess();
        if (need <= PageEdgeAllowance) {
            return;
        }
        std::vector<double> gives;
        double total = 0.0;
        for (const DetailColumn* column : row) {
            gives.push_back(std::max(0.0, roomOf(*column)));
            total += gives.back();
        }
        if (total <= 0.0) {
            return;
        }
        const double part = std::min(1.0, need / total);
        for (double& give : gives) {
            give *= part;
        }
        narrowColumns(row, 0.0, gives);
    };
    share([this](const DetailColumn& column) { return room(column, false); });
    if (excess() > PageEdgeAllowance) {
        measureTightParts(columns);
        share([this](const DetailColumn& column) { return room(column, true); });
    }
    share([this](const DetailColumn& column) { return boxWidth(column); });
    // What rounding leaves over the edge moves in with the last rule.
    if (const double over = excess(); over > 0.0) {
        moveRule(rightmost->element->rect().right(), -over);
    }
}

void ReportColumnFitter::widenColumns(std::vector<DetailColumn>& columns)
{
    const auto widen = [&](Want want, bool tight) {
        for (const DetailColumn& column : columns) {
            const double lack = lacks(column, want);
            if (lack > 0.0) {
                borrow(columns, column, lack + WidthAllowance, tight);
            }
        }
    };
    // Every figure legible first: with room its neighbours' texts do not need, then with
    // room that breaks them into more lines. Then, with room that neighbours' texts do not
    // need, every text on one line (a row a line, not two), and figures and words in their
    // band's size.
    widen(Want::LegibleFigures, false);
    const bool illegible = std::any_of(columns.begin(), columns.end(), [this](const auto& c) {
        return lacks(c, Want::LegibleFigures) > 0.0;
    });
    if (illegible) {
        measureTightParts(columns);
        widen(Want::LegibleFigures, true);
    }
    widen(Want::OneLineWords, false);
    widen(Want::WholeFigures, false);
    widen(Want::WholeWords, false);
}

void ReportColumnFitter::sizeColumns(const std::vector<DetailColumn>& columns)
{
    const ReportBand& detail = m_report.detail();
    for (const DetailColumn& column : columns) {
        const TextStyle& style = column.element->style();
        const QSizeF box = ReportTextBox(rectOf(detail, *column.element), style).size();
        const double breaking = ReportTextFitter::breakingPointSize(style);
        double size = reportFont(style).pointSizeF();
        for (const QString& text : column.texts) {
            if (column.kind == ReportTextFitter::TextKind::Any &&
                ReportTextFitter::isFigure(text)) {
                continue;
            }
            // A text that goes below its floor to fit at all does not pull the others down.
            const FittedText fitted = m_fitter.fit(text, style, box, size, column.kind);
            size = std::min(size, std::max(fitted.style.pointSize, std::min(breaking, size)));
        }
        m_columnSizes.emplace(column.element, size);
    }
}

ReportTextFitter::TextKind ReportColumnFitter::kindOf(const ReportTextElement& element) const
{
    const auto* field = dynamic_cast<const ReportDataField*>(&element);
    const DataSource* source =
        field ? (field->source() ? field->source() : m_report.dataSource()) : nullptr;
    const Dataset* dataset = source ? source->dataset() : nullptr;
    if (!dataset) {
        return ReportTextFitter::TextKind::Any;
    }
    const int index = dataset->fieldIndex(field->fieldName());
    const bool text = index >= 0 && dataset->fields()[std::size_t(index)].type == FieldType::Text;
    return text ? ReportTextFitter::TextKind::Words : ReportTextFitter::TextKind::Any;
}

QRectF ReportColumnFitter::rectOf(const ReportBand& band, const ReportElement& element) const
{
    QRectF rect = element.rect();
    // The title and the page footer are no part of the table.
    if (m_movedRules.empty() || band.kind() == BandKind::Title ||
        band.kind() == BandKind::PageFooter) {
        return rect;
    }
    const auto moved = [this](double x) {
        for (const auto& [from, to] : m_movedRules) {
            if (std::abs(x - from) <= ReportRowTolerance) {
                return to;
            }
        }
        return x;
    };
    rect.setLeft(moved(rect.left()));
    rect.setRight(moved(rect.right()));
    return rect;
}

double ReportColumnFitter::columnSize(const ReportElement& element) const
{
    const auto found = m_columnSizes.find(&element);
    return found == m_columnSizes.end() ? 0.0 : found->second;
}
