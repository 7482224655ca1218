#pragma once

#include "report/ReportPages.h"
#include "report/ReportTypes.h"

#include <QtCore/QDateTime>
#include <QtCore/QLineF>
#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>

#include <memory>
#include <vector>

class DataSource;
class ReportLayout;

// A banded report. Bands print in this order:
//   title          first page only, at the top
//   column header  every page that holds detail rows (and the one page of a report
//                  without rows), below the title on the first
//   group header   when a group starts (outer groups first), on the page of its
//                  group's first detail row
//   detail         once per row of the report's data source, first to last
//   group footer   when a group ends (inner groups first)
//   summary        once, after the last detail and group footer
//   page footer    every page, at the bottom of the printable area
// A band prints only when it is visible and its height is above 0. A band whose
// printed part (from its top to the foot of its lowest element: the room below is blank)
// no longer fits above the page footer starts a new page.
//
// Units: millimetres. An element's rect is relative to its band: x from the left
// margin, y from the band's top. A text prints whole inside its rect: smaller, and
// beyond that on more lines (ReportTextFitter). The texts that share a top form a row;
// a row whose text needs more lines grows, its texts' boxes with it, and whatever lies
// below it in the band moves down, the band growing as much. Each text of the detail
// band is a column: its words print at one size, the largest that every row's text
// allows. A table wider than the page's printable width (its design's, or a paper the
// preview chose) first comes inside it, its rules moving in every band of the table: into
// the room left of it, then each column giving its share, first of the room its texts and
// heading do not need on one line, then of the room that breaks them onto more lines, then
// of its width; every text still prints whole. A column whose figures or words are too
// wide moves its rules into its neighbours on the row, and the last one on the row into the
// page's printable width beside the table
// where nothing of the table's bands lies, the same rules in the column header, group and
// summary bands with it: first so that every figure reaches the legible floor, into room the
// neighbours' texts and headings do not need and then into room that breaks them onto more
// lines; then, into room not needed only, so that every text prints on one line (a row a
// line where the room exists), and then so that its figures and words keep their own size.
// A figure that still lacks width prints smaller, alone: the column's other figures keep
// their size. Every other band, and what in the table's bands stands on no more than one of
// the columns' rules, that reaches past the printable width (a title, date or page number
// drawn for a wider paper than the preview chose) comes inside it by the same rule: its
// elements' edges move alike in each of its rows, the spans between them giving first the
// room their texts do not need on one line (a gap between two texts keeping CaptionGap),
// then the room that breaks them onto more lines, then of their width; a title centred
// across the design's width is centred across the paper's, a text at the right edge keeps
// to it, and texts that stood apart stay apart. A print that fits its paper is left as
// drawn.

// --- elements --------------------------------------------------------------

class ReportElement
{
public:
    virtual ~ReportElement();
    ReportElement(const ReportElement&) = delete;
    ReportElement& operator=(const ReportElement&) = delete;

    const QRectF& rect() const { return m_rect; }
    void setRect(const QRectF& rect) { m_rect = rect; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

protected:
    explicit ReportElement(const QRectF& rect) : m_rect(rect) {}

private:
    friend class ReportLayout;
    // where: the rect on the page, after the rows above it in its band grew.
    virtual void place(ReportLayout& layout, const QRectF& where) const = 0;

    QRectF m_rect;
    bool m_visible = true;
};

class ReportTextElement : public ReportElement
{
public:
    const TextStyle& style() const { return m_style; }
    void setStyle(const TextStyle& style) { m_style = style; }

protected:
    ReportTextElement(const QRectF& rect, const TextStyle& style)
        : ReportElement(rect), m_style(style)
    {
    }

private:
    friend class ReportLayout;
    void place(ReportLayout& layout, const QRectF& where) const final;
    virtual QString textIn(const ReportLayout& layout) const = 0;
    virtual bool needsPageCount() const { return false; }

    TextStyle m_style;
};

// A text that code sets (the print handlers fill these before the preview).
class ReportLabel final : public ReportTextElement
{
public:
    ReportLabel(const QRectF& rect, const QString& text, const TextStyle& style)
        : ReportTextElement(rect, style), m_text(text)
    {
    }
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    QString textIn(const ReportLayout& layout) const override;
    QString m_text;
};

enum class ValueFormat {
    AsShown,     // the text the dataset gives (money 1250, 12.5, 0)
    TwoDecimals, // numbers and money with exactly two decimals: "12.50"
};

// A field of a dataset. Bound to the report's data source (no source given) it
// reads the row being printed: in the detail band that row, in a group header the
// group's first row, in a group footer its last, in the title and column header
// the first row, in the summary the last row, in the page footer the last row
// printed on the page. Bound to another data source it reads that dataset's
// current row. No row (empty or closed dataset): an empty text.
class ReportDataField final : public ReportTextElement
{
public:
    ReportDataField(const QRectF& rect, DataSource* source, const QString& fieldName,
                    const TextStyle& style)
        : ReportTextElement(rect, style), m_source(source), m_fieldName(fieldName)
    {
    }

    DataSource* source() const { return m_source; }
    const QString& fieldName() const { return m_fieldName; }
    ValueFormat valueFormat() const { return m_format; }
    ReportDataField& setValueFormat(ValueFormat format)
    {
        m_format = format;
        return *this;
    }

private:
    QString textIn(const ReportLayout& layout) const override;
    DataSource* m_source;
    QString m_fieldName;
    ValueFormat m_format = ValueFormat::AsShown;
};

enum class SystemData { Date, Time, DateTime, PageNumber };

// The print moment or the page number, through a text template: "%1" stands for
// the value (and "%2" for the page count); a template without "%1" is a prefix
// that the value follows ("页码:" prints "页码:3"). Defaults: "%1" for the date
// and time, "第%1页" for the page number.
class ReportSystemData final : public ReportTextElement
{
public:
    ReportSystemData(const QRectF& rect, SystemData kind, const QString& format,
                     const TextStyle& style);

    SystemData kind() const { return m_kind; }
    const QString& format() const { return m_format; }
    void setFormat(const QString& format) { m_format = format; }
    // Qt date/time format of the value: "yyyy-MM-dd", "hh:mm:ss", "yyyy-MM-dd hh:mm:ss".
    const QString& valueFormat() const { return m_valueFormat; }
    void setValueFormat(const QString& format) { m_valueFormat = format; }

private:
    QString textIn(const ReportLayout& layout) const override;
    bool needsPageCount() const override;
    SystemData m_kind;
    QString m_format;
    QString m_valueFormat;
};

enum class ShapeKind { Line, Box };

class ReportShape final : public ReportElement
{
public:
    ReportShape(ShapeKind kind, const QRectF& rect, double penWidth)
        : ReportElement(rect), m_kind(kind), m_penWidth(penWidth)
    {
    }
    ShapeKind kind() const { return m_kind; }
    double penWidth() const { return m_penWidth; }

private:
    void place(ReportLayout& layout, const QRectF& where) const override;
    ShapeKind m_kind;
    double m_penWidth;
};

// --- bands -----------------------------------------------------------------

class ReportBand final
{
public:
    explicit ReportBand(BandKind kind) : m_kind(kind) {}
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    BandKind kind() const { return m_kind; }
    double height() const { return m_height; }
    void setHeight(double millimetres) { m_height = millimetres < 0 ? 0 : millimetres; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool prints() const { return m_visible && m_height > 0; }

    ReportLabel& addLabel(const QRectF& rect, const QString& text = {},
                          const TextStyle& style = {});
    // A field of the report's data source.
    ReportDataField& addField(const QRectF& rect, const QString& fieldName,
                              const TextStyle& style = {});
    // A field of another data source (its current row).
    ReportDataField& addField(const QRectF& rect, DataSource& source, const QString& fieldName,
                              const TextStyle& style = {});
    ReportSystemData& addSystemData(const QRectF& rect, SystemData kind, const QString& format = {},
                                    const TextStyle& style = {});
    // A caption and the label of its value on one line, the value CaptionGap mm after
    // the caption's box, so that a caption never runs into its figure, and ending
    // CaptionGap mm before the end of valueWidth, so that a long value never runs into
    // the caption that follows it. Returns the value's label, which the print fills.
    static constexpr double CaptionGap = 1.5;
    ReportLabel& addCaptioned(const QRectF& captionBox, const QString& caption, double valueWidth,
                              const TextStyle& style = {});
    ReportShape& addLine(const QLineF& line, double penWidth = 0.2);
    ReportShape& addBox(const QRectF& rect, double penWidth = 0.2);

    const std::vector<std::unique_ptr<ReportElement>>& elements() const { return m_elements; }

private:
    template <typename T> T& add(std::unique_ptr<T> element);

    BandKind m_kind;
    double m_height = 0.0;
    bool m_visible = true;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
};

// A group: a field of the report's data source whose change between two rows in
// a row starts a new group. A change in an outer group restarts the inner ones.
class ReportGroup final
{
public:
    explicit ReportGroup(const QString& fieldName)
        : m_fieldName(fieldName), m_header(BandKind::GroupHeader), m_footer(BandKind::GroupFooter)
    {
    }
    const QString& fieldName() const { return m_fieldName; }
    ReportBand& header() { return m_header; }
    ReportBand& footer() { return m_footer; }
    const ReportBand& header() const { return m_header; }
    const ReportBand& footer() const { return m_footer; }

private:
    QString m_fieldName;
    ReportBand m_header;
    ReportBand m_footer;
};

// --- the report ------------------------------------------------------------

class Report final
{
public:
    // A4 portrait with 10 mm margins, no data source, every band 0 mm high.
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    void setPageSize(QPageSize::PageSizeId size);
    // A paper of its own size (a ticket roll).
    void setPageSize(const QPageSize& size);
    void setOrientation(QPageLayout::Orientation orientation);
    void setMargins(const QMarginsF& millimetres);
    const QPageLayout& pageLayout() const { return m_pageLayout; }
    // Width and height of the printable area, mm.
    QSizeF bodySize() const;

    // The name of the printed document (PDF title, printer job, the file name a print
    // to file proposes).
    const QString& documentName() const { return m_documentName; }
    void setDocumentName(const QString& name) { m_documentName = name; }
    // The name a report's title gives its file: what a file name cannot hold ("/",
    // "\\", ":", "*", "?", quotes, "<", ">", "|", control characters) becomes "_".
    static QString FileNameOf(const QString& title);

    ReportBand& title() { return m_title; }
    ReportBand& columnHeader() { return m_columnHeader; }
    ReportBand& detail() { return m_detail; }
    ReportBand& summary() { return m_summary; }
    ReportBand& pageFooter() { return m_pageFooter; }
    const ReportBand& title() const { return m_title; }
    const ReportBand& columnHeader() const { return m_columnHeader; }
    const ReportBand& detail() const { return m_detail; }
    const ReportBand& summary() const { return m_summary; }
    const ReportBand& pageFooter() const { return m_pageFooter; }

    // Groups nest in the order they are added: the first is the outermost.
    ReportGroup& addGroup(const QString& fieldName);
    const std::vector<std::unique_ptr<ReportGroup>>& groups() const { return m_groups; }

    // The dataset whose rows the detail band prints. None, or a closed dataset:
    // the detail band prints nothing (the other bands still print).
    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* source) { m_dataSource = source; }

    // One table column: its heading in the column header band and a field of the
    // report's data source in the detail band, at x with the given width, each as
    // high as its band is now (set the band heights first).
    ReportDataField& addColumn(const QString& heading, const QString& fieldName, double x,
                               double width, const TextStyle& headingStyle = {},
                               const TextStyle& fieldStyle = {});

    // Lays the report out page by page. The data source's dataset is read row by
    // row; its cursor does not move. Throws DataError when a data field or group
    // names a field the dataset lacks.
    RenderedReport render(const QDateTime& printedAt = QDateTime::currentDateTime()) const;
    // The same on another paper (the preview window's page set-up).
    RenderedReport render(const QDateTime& printedAt, const QPageLayout& pageLayout) const;

private:
    QPageLayout m_pageLayout;
    QString m_documentName;
    ReportBand m_title{BandKind::Title};
    ReportBand m_columnHeader{BandKind::ColumnHeader};
    ReportBand m_detail{BandKind::Detail};
    ReportBand m_summary{BandKind::Summary};
    ReportBand m_pageFooter{BandKind::PageFooter};
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    DataSource* m_dataSource = nullptr;
};
