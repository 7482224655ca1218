#pragma once

#include "report/Report.h"
#include "report/ReportText.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

// Texts whose tops lie this close form one row of their band; rules this close are one rule.
inline constexpr double ReportRowTolerance = 0.01;

// The box a text prints in: a framed cell keeps its text off the ruled lines.
QRectF ReportTextBox(const QRectF& box, const TextStyle& style);

// The detail band's columns and the bands' widths before the first page (see Report.h): a
// table wider than the page's printable width comes inside it, a column whose figures or
// words do not fit takes width from its neighbours and from the page's printable width beside
// the table, its rules moving in every band of the table, and each column prints its words at
// one size, the largest its every row's text allows. Then any band that still reaches past
// the printable width (a title or page footer drawn for a wider paper) comes inside it by the
// same rule, its own edges moving.
class ReportColumnFitter final
{
public:
    // The text an element of the report shows for a row of its data source.
    using TextReader = std::function<QString(const ReportTextElement& element, int row)>;

    ReportColumnFitter(const Report& report, ReportTextFitter& fitter, TextReader textOf);

    // Fits the columns to the rows 0 to rowCount - 1 of the report's data source, and every
    // band to a page whose printable area is bodyWidth mm wide.
    void fit(int rowCount, double bodyWidth);
    // An element's rect after the columns' rules and its band's edges moved. In the table's
    // bands a cell (an element on two of the columns' rules) moves with the rules; what
    // stands on one rule or none keeps its place until its band comes inside the page.
    QRectF rectOf(const ReportBand& band, const ReportElement& element) const;
    // The size a detail text's column prints in; 0 for a text that is no column.
    double columnSize(const ReportElement& element) const;
    // A data field of a text field holds words, whatever they read like.
    ReportTextFitter::TextKind kindOf(const ReportTextElement& element) const;

private:
    // Rules that moved: from x to x.
    class MovedRules
    {
    public:
        // A span of a row, by the rules it stands on as they were before any moved.
        struct Span {
            double left;
            double right;
        };
        void move(double rule, double by);
        // Where x stands now.
        double operator()(double x) const;
        bool empty() const { return m_moved.empty(); }
        // Moves the rules of a row of spans (left to right) in: every one by shift mm, and by
        // each span's give to its left.
        void narrow(const std::vector<Span>& row, double shift, const std::vector<double>& gives);
        // Brings a row of spans inside the page while excess() says it reaches past: each
        // stage in turn has every span give of the room the stage grants it, in proportion to
        // what they can give; what rounding leaves over the edge moves in with the last rule.
        void bringInside(const std::vector<Span>& row, const std::function<double()>& excess,
                         const std::vector<std::function<double(std::size_t)>>& stages);

    private:
        std::vector<std::pair<double, double>> m_moved;
    };

    // What a column takes room for, in the order the fitter serves them: every figure legible,
    // every text on one line, then figures and words in their own size.
    enum class Want { LegibleFigures, OneLineWords, WholeFigures, WholeWords };

    // A text of the detail band as its column's width and size are decided.
    struct DetailColumn {
        const ReportTextElement* element;
        const ReportTextElement* heading; // the column header's text above it; may be null
        ReportTextFitter::TextKind kind;
        QStringList texts; // per row
        // mm of its box that its texts and its heading need on one line in their own size
        double fits = 0.0;
        // mm the widest part its texts and heading cannot break inside needs at the size they
        // break in; measured only when a figure finds too little room otherwise
        double fitsTight = 0.0;
        double widestFigure = 0.0;        // mm, in its own size
        double widestFigureAtFloor = 0.0; // mm, at the legible floor
        // mm its words and heading take on one line in their own size, and at the size they
        // break at (of those wider than the box as it was drawn: the others fit it anyhow)
        double widestWords = 0.0;
        double widestWordsBreaking = 0.0;
    };
    // The column beside one on its row of the band, to the right or the left.
    static DetailColumn* neighbourOf(std::vector<DetailColumn>& columns, const DetailColumn& of,
                                     bool right);
    // Every row's text of each detail column, and the room its texts take.
    std::vector<DetailColumn> measureColumns();
    void measureTightParts(std::vector<DetailColumn>& columns);
    // mm a text needs at the least before it would print below legible: a figure at the
    // legible floor, words their widest unbreakable part at the size they break in.
    double tightWidth(const QString& text, const TextStyle& style, ReportTextFitter::TextKind kind);
    // The column header's text over a detail text: the one with the same two rules.
    const ReportTextElement* headingOf(const ReportTextElement& text) const;
    // mm of a column's box as its rules now stand.
    double boxWidth(const DetailColumn& column) const;
    // mm the column lacks in that box for what it wants.
    double lacks(const DetailColumn& column, Want want) const;
    // mm a column can give: what its texts do not need, or (tight) what does not hold
    // their unbreakable parts.
    double room(const DetailColumn& column, bool tight) const;
    // The bands whose elements stand on the columns' rules and move with them.
    std::vector<const ReportBand*> tableBands() const;
    // Rules that an element of those bands rests one edge on, its other edge on no rule: a
    // summary's label that starts where a column does. Moved, they would squeeze it.
    void pinRules(const std::vector<DetailColumn>& columns);
    bool pinned(double rule) const;
    // True for x on one of the columns' rules as drawn.
    bool isRule(double x) const;
    // mm of the page's printable width beside a column at the table's edge, to the right or
    // the left: none where anything of the table's bands lies beyond the column.
    double pageRoom(const DetailColumn& column, bool right) const;
    // Moves the rules between a column and its neighbours into the neighbours' room, the
    // right first, up to need mm; a neighbour without room passes it on from the next one,
    // its two rules moving alike, and the last one on the row from the page's room beside it;
    // never over a pinned rule.
    void borrow(std::vector<DetailColumn>& columns, const DetailColumn& column, double need,
                bool tight);
    void moveRule(double rule, double by) { m_movedRules.move(rule, by); }
    static std::vector<MovedRules::Span> spansOf(const std::vector<const DetailColumn*>& row);
    // A table wider than the page's printable width comes inside it: into the page's room
    // left of it, then its columns narrowing, each in proportion to the room its texts do
    // not need on one line, then to the room their unbreakable parts do not need, then to its
    // width. Its rules move, pinned or not: nothing may print past the paper's margin.
    void fitToPage(std::vector<DetailColumn>& columns);
    void widenColumns(std::vector<DetailColumn>& columns);
    // One size per column: the smallest that any of its words takes on its own. A figure
    // shrinks alone, in the row whose width it lacks.
    void sizeColumns(const std::vector<DetailColumn>& columns);
    void fitColumns();
    // A band that reaches past the printable width as the columns left it comes inside it as
    // a table does: its elements' edges are its rules, and each span between two of them gives
    // of the room that every text over it can spare, a gap between texts of what it holds
    // beyond ReportBand::CaptionGap, first on one line in their own size, then with their
    // unbreakable parts at the size they break in, then of its width. The edges move alike in
    // every row of the band, so what stood apart stays apart and what was aligned stays so.
    void fitBand(const ReportBand& band);
    // The row of its data source a band's texts read first.
    int firstRowOf(const ReportBand& band) const;

    const Report& m_report;
    int m_rowCount = 0;
    double m_bodyWidth = 0.0;
    ReportTextFitter& m_fitter;
    TextReader m_textOf;
    // Detail texts -> the size their column prints in.
    std::unordered_map<const ReportElement*, double> m_columnSizes;
    std::vector<double> m_pinnedRules;
    // Every rule of the columns, as drawn.
    std::vector<double> m_tableRules;
    bool m_tightMeasured = false;
    // Rules between columns that moved, in every band of the table.
    MovedRules m_movedRules;
    // Each band's edges that moved to bring it inside the page, from where the columns left
    // them.
    std::vector<std::pair<const ReportBand*, MovedRules>> m_bandEdges;
};
