/*
 * Turns a report definition into laid-out pages of text, line and box items. ReportLayout walks
 * the detail dataset row by row, closing and opening group bands whenever a group key changes, and
 * flows each band onto the current page, breaking to a new page when the band does not fit above
 * the page footer. Each band is first planned (texts fitted, rows grown downward) and then put,
 * and put makes each element call back into placeText, placeLine or placeBox to append items to
 * the current page. Page-number texts that name the page total are recorded while placing and
 * filled in once the page count is known; only after that are each page's items sorted into
 * reading order. The element, band and Report members further down build the definition, and each
 * render call hands it to a fresh ReportLayout.
 */
#include "report/Report.h"

#include "report/ReportFitter.h"
#include "report/ReportText.h"

#include "data/DataError.h"
#include "data/DataSource.h"
#include "data/Dataset.h"
#include "data/Money.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>

namespace
{

// Rounding slack when a band is tested against the room left on a page.
constexpr double FitSlack = 0.001;
// Texts whose tops lie this close read as one line.
constexpr double LineTolerance = 1.0;
// How far into its cell's padding a figure reaches that would else print smaller than legible.
constexpr double FigureSpill = 0.7;

// Every %1 in the format is replaced by the value, and a format without %1 gets one appended, so
// "Total: " with "12" gives "Total: 12". The format is taken by value, so the append never touches
// the caller's string.
QString applyTemplate(QString format, const QString& value)
{
    if (!format.contains(QLatin1String("%1"))) {
        format += QLatin1String("%1");
    }
    return format.replace(QLatin1String("%1"), value);
}

// Reading order: band by band, then line by line (tops within the tolerance),
// each line left to right.
void sortReadingOrder(std::vector<ReportItem>& items)
{
    // This stable sort keeps placing order among items with equal tops. The loop below then splits
    // each band's items into lines and numbers them across the whole page, starting at 0.
    std::stable_sort(items.begin(), items.end(), [](const ReportItem& a, const ReportItem& b) {
        if (a.bandIndex != b.bandIndex) {
            return a.bandIndex < b.bandIndex;
        }
        return a.rect.top() < b.rect.top();
    });
    int line = -1;
    std::size_t start = 0;
    double lineTop = 0.0;
    int lineBand = -1;
    // The loop runs one past the end so that the last open line is still sorted left to right.
    for (std::size_t i = 0; i <= items.size(); ++i) {
        // lineTop is the top of the line's first item, not of the latest one. So tops 10.0, 10.8
        // and 11.5 in one band give two lines: 10.8 is within 1.0 of 10.0, but 11.5 is not.
        const bool newLine = i == items.size() || items[i].bandIndex != lineBand ||
                             items[i].rect.top() > lineTop + LineTolerance;
        if (!newLine) {
            items[i].line = line;
            continue;
        }
        // This sorts the line that just ended, [start, i). On the first pass the range is empty.
        std::stable_sort(
            items.begin() + std::ptrdiff_t(start), items.begin() + std::ptrdiff_t(i),
            [](const ReportItem& a, const ReportItem& b) { return a.rect.left() < b.rect.left(); });
        if (i == items.size()) {
            break;
        }
        start = i;
        ++line;
        lineTop = items[i].rect.top();
        lineBand = items[i].bandIndex;
        items[i].line = line;
    }
}

} // namespace

// --- the layout pass ---------------------------------------------------------

class ReportLayout final
{
public:
    // The column fitter measures texts row by row through this callback, which sets m_row before
    // asking the element for its text, because fieldText reads the detail dataset at m_row.
    // m_fitter is declared before m_columnFitter, so it is built before the reference to it is
    // taken.
    ReportLayout(const Report& report, const QDateTime& printedAt, const QPageLayout& pageLayout)
        : m_report(report), m_printedAt(printedAt), m_pageLayout(pageLayout),
          m_body(pageLayout.paintRect(QPageLayout::Millimeter).size()),
          m_columnFitter(report, m_fitter, [this](const ReportTextElement& element, int row) {
              m_row = row;
              return element.textIn(*this);
          })
    {
    }

    RenderedReport run();

    // What elements ask while they are placed.
    QString fieldText(const ReportDataField& field) const;
    int pageNumber() const { return m_pageNumber; }
    // This is 0 until run has laid out every page, so texts built during layout see a total of 0.
    int pageCount() const { return m_pageCount; }
    const QDateTime& printedAt() const { return m_printedAt; }
    // The text of the element being placed, as it was fitted for its band.
    void placeText(const QRectF& box, const ReportTextElement* waitsForPageCount);
    // The item's rect runs from one end of the line to the other rather than being a normalised
    // box.
    void placeLine(const QRectF& ends, double penWidth);
    void placeBox(const QRectF& rect, double penWidth);

private:
    // A band as it prints for one row: its texts fitted, every element's rect after the
    // rows above it grew (relative to the band), and the band's height with the growth.
    struct BandPlan {
        std::vector<FittedText> texts; // per element; empty for shapes
        std::vector<QRectF> rects;     // per element
        double height = 0.0;
        // mm from its top to the foot of its lowest element: what must fit on a page, the
        // room below it being blank
        double printed = 0.0;
    };
    BandPlan plan(const ReportBand& band, int row);
    void startPage();
    void finishPage();
    // Places flowing bands one after another, starting a new page first when the last
    // one's printed part does not fit below the others: a group header keeps with its
    // group's first detail row.
    void flow(const std::vector<const ReportBand*>& bands, int row);
    void flow(const ReportBand& band, int row) { flow(std::vector<const ReportBand*>{&band}, row); }
    // A page whose rows all went before it (it holds only group footers or the summary)
    // drops its column header: a header stands only above detail rows.
    void dropLoneColumnHeader();
    void put(const ReportBand& band, const BandPlan& plan, double top, int row);
    int detailColumn(const QString& fieldName) const;
    int column(const Dataset& dataset, const QString& fieldName) const;
    void fillPageCounts();

    const Report& m_report;
    QDateTime m_printedAt;
    QPageLayout m_pageLayout;
    QSizeF m_body;
    // This stays null when the report has no data source. m_rowCount is then 0, so the row loop in
    // run never reads it.
    const Dataset* m_detail = nullptr;
    int m_rowCount = 0;

    std::vector<ReportPage> m_pages;
    int m_pageNumber = 0;
    int m_pageCount = 0; // known only once every page is laid out
    double m_y = 0.0;
    // Only flowing bands set this; the title and column header do not. A band taller than the room
    // therefore still lands on a fresh page instead of breaking again.
    bool m_pageHasBody = false;
    // -1 means no row, and fieldText then returns empty text for detail fields.
    int m_row = -1;     // the row the band being placed reads
    // The page footer is planned and put with this row.
    int m_lastRow = -1; // the last detail row placed so far
    int m_bandIndex = 0;
    // The column header on the page being laid out: its band and first item; -1 when none.
    int m_headerBand = -1;
    std::size_t m_headerItem = 0;
    BandKind m_bandKind = BandKind::Detail;
    double m_footerHeight = 0.0;          // the page footer's room on the page being laid out
    // This points into the plan that put is placing and is reset to null when put returns.
    const FittedText* m_fitted = nullptr; // the text of the element being placed

    // A text whose page total is not yet known: the index of its page, the index of its item on
    // that page, and the element to ask again. The indices stay valid only while items keep their
    // positions.
    struct Waiting {
        std::size_t page;
        std::size_t item;
        const ReportTextElement* element;
    };
    std::vector<Waiting> m_waiting;

    ReportTextFitter m_fitter;
    ReportColumnFitter m_columnFitter;
    // Maps each field to its column index. It is mutable because fieldText is const but fills the
    // cache on first use.
    mutable std::unordered_map<const ReportDataField*, int> m_columns;
};

RenderedReport ReportLayout::run()
{
    const DataSource* source = m_report.dataSource();
    m_detail = source ? source->dataset() : nullptr;
    // An inactive dataset counts as having no rows.
    m_rowCount = m_detail && m_detail->active() ? m_detail->recordCount() : 0;

    const auto& groups = m_report.groups();
    std::vector<int> groupColumns;
    for (const auto& group : groups) {
        // detailColumn throws DataError when a group field is missing from the detail dataset.
        groupColumns.push_back(m_detail ? detailColumn(group->fieldName()) : -1);
    }
    const std::size_t groupCount = groups.size();
    std::vector<QString> keys(groupCount);

    m_bandKind = BandKind::Detail;
    m_columnFitter.fit(m_rowCount, m_body.width());
    m_row = -1;
    startPage();
    for (int r = 0; r < m_rowCount; ++r) {
        // level becomes the first group whose key changed, or groupCount when none did; row 0
        // opens every group. With groups A and B, rows (x,1) then (x,2) give level 1 at r = 1: B's
        // footer closes for row 0, and B's header opens before the detail.
        std::size_t level = groupCount;
        for (std::size_t g = 0; g < groupCount; ++g) {
            if (r == 0 || m_detail->text(r, groupColumns[g]) != keys[g]) {
                level = g;
                break;
            }
        }
        if (r > 0) {
            // Footers close from the innermost group outward and read the previous row, the last
            // one of the group they close.
            for (std::size_t g = groupCount; g > level; --g) {
                flow(groups[g - 1]->footer(), r - 1);
            }
        }
        std::vector<const ReportBand*> bands;
        for (std::size_t g = level; g < groupCount; ++g) {
            keys[g] = m_detail->text(r, groupColumns[g]);
            bands.push_back(&groups[g]->header());
        }
        bands.push_back(&m_report.detail());
        // Headers go in one call with the detail band, so a page break never leaves a header
        // without its first detail row.
        flow(bands, r);
        m_lastRow = r;
    }
    if (m_rowCount > 0) {
        for (std::size_t g = groupCount; g > 0; --g) {
            flow(groups[g - 1]->footer(), m_rowCount - 1);
        }
    }
    // With no rows this passes -1, and the summary's detail fields print empty.
    flow(m_report.summary(), m_rowCount - 1);
    finishPage();

    // The waiting texts are filled before the items are sorted, because m_waiting finds items by
    // their position on the page.
    m_pageCount = int(m_pages.size());
    fillPageCounts();
    for (ReportPage& page : m_pages) {
        sortReadingOrder(page.items);
    }

    RenderedReport result;
    result.pageLayout = m_pageLayout;
    result.documentName = m_report.documentName();
    result.printedAt = m_printedAt;
    result.pages = std::move(m_pages);
    return result;
}

ReportLayout::BandPlan ReportLayout::plan(const ReportBand& band, int row)
{
    // textIn reads m_bandKind and m_row through the layout, so these must be set before any text
    // is asked for.
    m_bandKind = band.kind();
    m_row = row;
    const auto& elements = band.elements();
    BandPlan result;
    result.texts.resize(elements.size());
    result.rects.reserve(elements.size());

    // Rows: texts sharing a top. A row grows by what its tallest text lacks.
    struct Row {
        double top;
        double bottom;
        double growth;
    };
    std::vector<Row> rows;
    std::vector<int> rowOf(elements.size(), -1);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto* text = dynamic_cast<const ReportTextElement*>(elements[i].get());
        // Shapes and hidden texts keep rowOf at -1. They are only moved, never grown.
        if (!text || !text->visible()) {
            continue;
        }
        const QRectF rect = m_columnFitter.rectOf(band, *text);
        // Text is compared and fitted in composed Unicode form, so a decomposed accent measures as
        // one character.
        const QString content = text->textIn(*this).normalized(QString::NormalizationForm_C);
        const TextStyle& style = text->style();
        const double largest = m_columnFitter.columnSize(*text);
        const QSizeF box = ReportTextBox(rect, style).size();
        const ReportTextFitter::TextKind kind = m_columnFitter.kindOf(*text);
        result.texts[i] = m_fitter.fit(content, style, box, largest, kind);
        // A figure that even so prints smaller than a person reads takes its cell's
        // padding, up to a hair from the rules, before it gets any smaller.
        const int ruled = int(style.frame.left) + int(style.frame.right);
        if (ruled > 0 && result.texts[i].style.pointSize < MinimumShrunkPointSize) {
            const QSizeF wider(box.width() + ruled * FigureSpill, box.height());
            FittedText spilled = m_fitter.fit(content, style, wider, largest, kind);
            spilled.spill = FigureSpill;
            result.texts[i] = std::move(spilled);
        }
        // A text joins the first row whose top lies within ReportRowTolerance of its own top.
        auto found = std::find_if(rows.begin(), rows.end(), [&rect](const Row& r) {
            return std::abs(r.top - rect.top()) <= ReportRowTolerance;
        });
        if (found == rows.end()) {
            rows.push_back(Row{rect.top(), rect.bottom(), 0.0});
            found = rows.end() - 1;
        }
        found->bottom = std::max(found->bottom, rect.bottom());
        rowOf[i] = int(found - rows.begin());
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (rowOf[i] >= 0) {
            Row& r = rows[std::size_t(rowOf[i])];
            // Growth is how far the fitted text reaches below the row's lowest rect, and it is
            // never negative. For a row from 0 to 6 holding a text 9 mm tall, growth is 3.
            r.growth = std::max(r.growth, r.top + result.texts[i].height - r.bottom);
        }
    }
    // A point moves down by the growth of every row that ends above it.
    const auto moved = [&rows](double y) {
        double shift = 0.0;
        for (const Row& r : rows) {
            if (r.bottom <= y + ReportRowTolerance) {
                shift += r.growth;
            }
        }
        return y + shift;
    };
    // The band grows by the sum of all its rows' growth.
    double growth = 0.0;
    for (const Row& r : rows) {
        growth += r.growth;
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const QRectF rect = m_columnFitter.rectOf(band, *elements[i]);
        // Both ends of a shape move, so a rule that spans a grown row stretches with it.
        if (rowOf[i] < 0) {
            result.rects.emplace_back(QPointF(rect.left(), moved(rect.top())),
                                      QPointF(rect.right(), moved(rect.bottom())));
            continue;
        }
        const double top = moved(rect.top());
        // Every cell in a row takes the row's growth, so cells of one row end level unless a text
        // of its own is taller.
        const double height =
            std::max(result.texts[i].height, rect.height() + rows[std::size_t(rowOf[i])].growth);
        result.rects.emplace_back(rect.left(), top, rect.width(), height);
    }
    result.height = band.height() + growth;
    // Hidden elements are left out, and any foot below the band's grown height counts only as far
    // as that height.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]->visible()) {
            result.printed =
                std::max(result.printed, std::min(result.rects[i].bottom(), result.height));
        }
    }
    return result;
}

void ReportLayout::startPage()
{
    // Page numbers start at 1.
    m_pages.emplace_back();
    m_pageNumber = int(m_pages.size());
    m_pages.back().number = m_pageNumber;
    m_y = 0.0;
    m_pageHasBody = false;
    const ReportBand& footer = m_report.pageFooter();
    // The footer's room is reserved now, using the last row placed so far, so flow knows how much
    // space it may fill.
    m_footerHeight = footer.prints() ? plan(footer, m_lastRow).height : 0.0;
    const int firstRow = m_rowCount > 0 ? 0 : -1;
    if (m_pageNumber == 1 && m_report.title().prints()) {
        const BandPlan title = plan(m_report.title(), firstRow);
        put(m_report.title(), title, m_y, firstRow);
        m_y += title.height;
    }
    m_headerBand = -1;
    if (m_report.columnHeader().prints()) {
        const BandPlan header = plan(m_report.columnHeader(), firstRow);
        // The header's first item index is taken before put appends its items. put sets
        // m_bandIndex, which then names the header band.
        m_headerItem = m_pages.back().items.size();
        put(m_report.columnHeader(), header, m_y, firstRow);
        m_headerBand = m_bandIndex;
        m_y += header.height;
    }
}

void ReportLayout::finishPage()
{
    // The header is dropped before the footer is put, so the footer's band index follows the
    // remaining bands.
    dropLoneColumnHeader();
    const ReportBand& footer = m_report.pageFooter();
    if (footer.prints()) {
        const BandPlan placed = plan(footer, m_lastRow);
        // The footer is planned again because m_lastRow may have changed since the page started.
        // It sits on the page bottom, raised by the larger of its current height and the height
        // reserved at the start.
        put(footer, placed, m_body.height() - std::max(placed.height, m_footerHeight), m_lastRow);
    }
}

void ReportLayout::flow(const std::vector<const ReportBand*>& bands, int row)
{
    std::vector<const ReportBand*> printing;
    std::copy_if(bands.begin(), bands.end(), std::back_inserter(printing),
                 [](const ReportBand* band) { return band->prints(); });
    // When no band prints, nothing is placed and the page is not marked as having a body.
    if (printing.empty()) {
        return;
    }
    const auto planned = [&] {
        std::vector<BandPlan> plans;
        double needed = 0.0;
        for (const ReportBand* band : printing) {
            plans.push_back(plan(*band, row));
            // Every band counts at its full height except the last, which counts only to its
            // printed foot. A header 8 mm tall followed by a detail 10 mm tall but printed to 7 mm
            // needs 15 mm.
            needed += band == printing.back() ? plans.back().printed : plans.back().height;
        }
        return std::pair{std::move(plans), needed};
    };
    auto [plans, needed] = planned();
    const double room = m_body.height() - m_footerHeight;
    // Bands taller than a whole page print cut rather than breaking forever.
    if (m_pageHasBody && m_y + needed > room + FitSlack) {
        finishPage();
        startPage();
        plans = planned().first; // their texts may name the page
    }
    for (std::size_t i = 0; i < printing.size(); ++i) {
        put(*printing[i], plans[i], m_y, row);
        m_y += plans[i].height;
    }
    m_pageHasBody = true;
}

void ReportLayout::dropLoneColumnHeader()
{
    ReportPage& page = m_pages.back();
    // The header stays when there is none, when there are no rows, when the detail band does not
    // print, or when the page holds a detail band.
    if (m_headerBand < 0 || m_rowCount == 0 || !m_report.detail().prints() ||
        page.bandCount(BandKind::Detail) > 0) {
        return;
    }
    // The header band is copied before the erase, because its height is still needed for the
    // shifts below.
    const PlacedBand header = page.bands[std::size_t(m_headerBand)];
    const std::size_t first = m_headerItem;
    std::size_t last = first;
    // put appends a band's items one after another, so the header's items are the run that starts
    // at m_headerItem.
    while (last < page.items.size() && page.items[last].bandIndex == m_headerBand) {
        ++last;
    }
    page.items.erase(page.items.begin() + std::ptrdiff_t(first),
                     page.items.begin() + std::ptrdiff_t(last));
    page.bands.erase(page.bands.begin() + m_headerBand);
    // Every band after the header moves up by its height, and their items' band indices drop by
    // one to match the erased entry.
    for (std::size_t b = std::size_t(m_headerBand); b < page.bands.size(); ++b) {
        page.bands[b].top -= header.height;
    }
    for (std::size_t i = first; i < page.items.size(); ++i) {
        page.items[i].bandIndex -= 1;
        page.items[i].rect.translate(0.0, -header.height);
    }
    const std::size_t pageIndex = m_pages.size() - 1;
    const std::size_t dropped = last - first;
    // Waiting texts inside the header are discarded, and later ones on this page are renumbered so
    // that fillPageCounts still reaches the right item.
    std::erase_if(m_waiting, [&](const Waiting& w) {
        return w.page == pageIndex && w.item >= first && w.item < last;
    });
    for (Waiting& waiting : m_waiting) {
        if (waiting.page == pageIndex && waiting.item >= last) {
            waiting.item -= dropped;
        }
    }
    m_y -= header.height;
    m_headerBand = -1;
}

void ReportLayout::put(const ReportBand& band, const BandPlan& plan, double top, int row)
{
    ReportPage& page = m_pages.back();
    // The band's index is the page's band count before the push, so elements placed below see
    // their own band.
    m_bandIndex = int(page.bands.size());
    m_bandKind = band.kind();
    m_row = row;
    page.bands.push_back(PlacedBand{band.kind(), top, plan.height, row});
    const auto& elements = band.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]->visible()) {
            // Shapes get an empty fitted text, which placeLine never reads.
            m_fitted = &plan.texts[i];
            elements[i]->place(*this, plan.rects[i].translated(0.0, top));
        }
    }
    m_fitted = nullptr;
}

void ReportLayout::placeText(const QRectF& box, const ReportTextElement* waitsForPageCount)
{
    ReportPage& page = m_pages.back();
    if (waitsForPageCount) {
        // The index recorded is the one the item is about to take.
        m_waiting.push_back(Waiting{m_pages.size() - 1, page.items.size(), waitsForPageCount});
    }
    ReportItem item;
    item.kind = ItemKind::Text;
    item.band = m_bandKind;
    item.bandIndex = m_bandIndex;
    item.rect = box;
    // Spill widens the item only on sides that carry a rule. A spill of 0.7 with only the left
    // side ruled moves the left edge 0.7 mm outward.
    if (m_fitted && m_fitted->spill > 0.0) {
        const FrameSides& frame = m_fitted->style.frame;
        item.rect.adjust(frame.left ? -m_fitted->spill : 0.0, 0.0,
                         frame.right ? m_fitted->spill : 0.0, 0.0);
    }
    // Without a fitted text, such as a text placed outside put, the item keeps an empty text and
    // the default style.
    if (m_fitted) {
        item.style = m_fitted->style;
        item.text = m_fitted->text;
    }
    page.items.push_back(std::move(item));
}

void ReportLayout::placeLine(const QRectF& ends, double penWidth)
{
    ReportItem item;
    item.kind = ItemKind::Line;
    item.band = m_bandKind;
    item.bandIndex = m_bandIndex;
    item.rect = ends;
    item.penWidth = penWidth;
    m_pages.back().items.push_back(std::move(item));
}

void ReportLayout::placeBox(const QRectF& rect, double penWidth)
{
    placeLine(rect, penWidth);
    // placeLine appended the item last, so back() is the one being turned into a box.
    m_pages.back().items.back().kind = ItemKind::Box;
}

void ReportLayout::fillPageCounts()
{
    for (const Waiting& waiting : m_waiting) {
        ReportItem& item = m_pages[waiting.page].items[waiting.item];
        // pageNumber() must name the waiting item's own page while its text is rebuilt.
        // m_pageCount is already set at this point.
        m_pageNumber = int(waiting.page) + 1;
        const QString text =
            waiting.element->textIn(*this).normalized(QString::NormalizationForm_C);
        // The text is refitted into the item's stored rect, including any spill, using the
        // fitter's defaults for the remaining parameters.
        const FittedText fitted = m_fitter.fit(text, waiting.element->style(), item.rect.size());
        item.style = fitted.style;
        item.text = fitted.text;
    }
}

int ReportLayout::column(const Dataset& dataset, const QString& fieldName) const
{
    const int index = dataset.fieldIndex(fieldName);
    if (index < 0) {
        // A missing field stops the layout with a DataError that names the dataset and the field,
        // so this function never returns a negative index.
        throw DataError(QStringLiteral("报表字段不存在：数据集“%1”没有字段“%2”")
                            .arg(dataset.name(), fieldName));
    }
    return index;
}

int ReportLayout::detailColumn(const QString& fieldName) const
{
    return column(*m_detail, fieldName);
}

QString ReportLayout::fieldText(const ReportDataField& field) const
{
    // A field without its own source reads the report's source, and with no dataset at all it
    // prints empty.
    const DataSource* source = field.source() ? field.source() : m_report.dataSource();
    const Dataset* dataset = source ? source->dataset() : nullptr;
    if (!dataset) {
        return QString();
    }
    auto found = m_columns.find(&field);
    if (found == m_columns.end()) {
        // The column lookup comes before the active check, so a misnamed field throws even when
        // the dataset is inactive.
        found = m_columns.emplace(&field, column(*dataset, field.fieldName())).first;
    }
    const int col = found->second;
    if (!dataset->active()) {
        return QString();
    }
    // Only the detail dataset follows the row being laid out; any other dataset is read at its
    // current record.
    const int row = dataset == m_detail ? m_row : dataset->recNo();
    if (row < 0 || row >= dataset->recordCount()) {
        return QString();
    }
    // Money fields hold integer units, and other non-text fields are read as doubles; both print
    // with two decimals. Text fields print as stored.
    if (field.valueFormat() == ValueFormat::TwoDecimals) {
        const FieldType type = dataset->fields()[std::size_t(col)].type;
        if (type == FieldType::Money) {
            return Money::fromUnits(dataset->integer(row, col)).toFixed2();
        }
        if (type != FieldType::Text) {
            return Money::fromDouble(dataset->number(row, col)).toFixed2();
        }
    }
    return dataset->text(row, col);
}

// --- elements ----------------------------------------------------------------

ReportElement::~ReportElement() = default;

void ReportTextElement::place(ReportLayout& layout, const QRectF& where) const
{
    // A page-number element that names the total passes itself, so its item waits for the page
    // count.
    layout.placeText(ReportTextBox(where, m_style), needsPageCount() ? this : nullptr);
    const FrameSides& frame = m_style.frame;
    const double pen = m_style.framePen;
    // Each ruled side becomes its own line item, in the order top, bottom, left, right, along the
    // unshrunk rect.
    if (frame.top) {
        layout.placeLine(QRectF(where.topLeft(), where.topRight()), pen);
    }
    if (frame.bottom) {
        layout.placeLine(QRectF(where.bottomLeft(), where.bottomRight()), pen);
    }
    if (frame.left) {
        layout.placeLine(QRectF(where.topLeft(), where.bottomLeft()), pen);
    }
    if (frame.right) {
        layout.placeLine(QRectF(where.topRight(), where.bottomRight()), pen);
    }
}

QString ReportLabel::textIn(const ReportLayout&) const
{
    return m_text;
}

QString ReportDataField::textIn(const ReportLayout& layout) const
{
    return layout.fieldText(*this);
}

ReportSystemData::ReportSystemData(const QRectF& rect, SystemData kind, const QString& format,
                                   const TextStyle& style)
    : ReportTextElement(rect, style), m_kind(kind), m_format(format)
{
    // An empty format gets a default: a page number gets its page template, and every other kind
    // gets the plain value.
    if (m_format.isEmpty()) {
        m_format = kind == SystemData::PageNumber ? QStringLiteral("第%1页") : QStringLiteral("%1");
    }
    switch (kind) {
    case SystemData::Date:
        m_valueFormat = QStringLiteral("yyyy-MM-dd");
        break;
    case SystemData::Time:
        m_valueFormat = QStringLiteral("hh:mm:ss");
        break;
    case SystemData::DateTime:
        m_valueFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
        break;
    case SystemData::PageNumber:
        break;
    }
}

bool ReportSystemData::needsPageCount() const
{
    // Only page numbers whose format names the total (%2) need the page count.
    return m_kind == SystemData::PageNumber && m_format.contains(QLatin1String("%2"));
}

QString ReportSystemData::textIn(const ReportLayout& layout) const
{
    if (m_kind != SystemData::PageNumber) {
        // Dates and times format the print time given to render, not the current clock.
        return applyTemplate(m_format, layout.printedAt().toString(m_valueFormat));
    }
    QString text = applyTemplate(m_format, QString::number(layout.pageNumber()));
    // %1 is filled first, or appended when the format lacks it. %2 gets pageCount, which is 0
    // until fillPageCounts asks again.
    return text.replace(QLatin1String("%2"), QString::number(layout.pageCount()));
}

void ReportShape::place(ReportLayout& layout, const QRectF& where) const
{
    if (m_kind == ShapeKind::Line) {
        layout.placeLine(where, m_penWidth);
    } else {
        layout.placeBox(where, m_penWidth);
    }
}

// --- bands -------------------------------------------------------------------

template <typename T> T& ReportBand::add(std::unique_ptr<T> element)
{
    // The reference is taken before the move. It stays valid because the element lives on the heap
    // behind the unique_ptr.
    T& added = *element;
    m_elements.push_back(std::move(element));
    return added;
}

ReportLabel& ReportBand::addLabel(const QRectF& rect, const QString& text, const TextStyle& style)
{
    return add(std::make_unique<ReportLabel>(rect, text, style));
}

ReportDataField& ReportBand::addField(const QRectF& rect, const QString& fieldName,
                                      const TextStyle& style)
{
    return add(std::make_unique<ReportDataField>(rect, nullptr, fieldName, style));
}

ReportDataField& ReportBand::addField(const QRectF& rect, DataSource& source,
                                      const QString& fieldName, const TextStyle& style)
{
    return add(std::make_unique<ReportDataField>(rect, &source, fieldName, style));
}

ReportSystemData& ReportBand::addSystemData(const QRectF& rect, SystemData kind,
                                            const QString& format, const TextStyle& style)
{
    return add(std::make_unique<ReportSystemData>(rect, kind, format, style));
}

ReportLabel& ReportBand::addCaptioned(const QRectF& captionBox, const QString& caption,
                                      double valueWidth, const TextStyle& style)
{
    addLabel(captionBox, caption, style);
    // The value label starts CaptionGap to the right of the caption, and its width is valueWidth
    // less the gap, never below 0. It is created empty and returned.
    return addLabel(QRectF(captionBox.right() + CaptionGap, captionBox.top(),
                           std::max(0.0, valueWidth - CaptionGap), captionBox.height()),
                    QString(), style);
}

ReportShape& ReportBand::addLine(const QLineF& line, double penWidth)
{
    // The rect runs from p1 to p2 and may have a negative width or height, so placeLine receives
    // the line's real ends.
    return add(
        std::make_unique<ReportShape>(ShapeKind::Line, QRectF(line.p1(), line.p2()), penWidth));
}

ReportShape& ReportBand::addBox(const QRectF& rect, double penWidth)
{
    return add(std::make_unique<ReportShape>(ShapeKind::Box, rect, penWidth));
}

// --- the report --------------------------------------------------------------

Report::Report()
    : m_pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                   QPageLayout::Millimeter)
{
}

Report::~Report() = default;

void Report::setPageSize(QPageSize::PageSizeId size)
{
    m_pageLayout.setPageSize(QPageSize(size));
}

void Report::setPageSize(const QPageSize& size)
{
    m_pageLayout.setPageSize(size);
}

void Report::setOrientation(QPageLayout::Orientation orientation)
{
    m_pageLayout.setOrientation(orientation);
}

void Report::setMargins(const QMarginsF& millimetres)
{
    // Units are switched to millimetres first, so the margins are read in millimetres.
    m_pageLayout.setUnits(QPageLayout::Millimeter);
    m_pageLayout.setMargins(millimetres);
}

QSizeF Report::bodySize() const
{
    return m_pageLayout.paintRect(QPageLayout::Millimeter).size();
}

ReportGroup& Report::addGroup(const QString& fieldName)
{
    m_groups.push_back(std::make_unique<ReportGroup>(fieldName));
    return *m_groups.back();
}

ReportDataField& Report::addColumn(const QString& heading, const QString& fieldName, double x,
                                   double width, const TextStyle& headingStyle,
                                   const TextStyle& fieldStyle)
{
    // The heading and the field share x and width, and each fills the full height of its band.
    m_columnHeader.addLabel(QRectF(x, 0, width, m_columnHeader.height()), heading, headingStyle);
    return m_detail.addField(QRectF(x, 0, width, m_detail.height()), fieldName, fieldStyle);
}

RenderedReport Report::render(const QDateTime& printedAt) const
{
    return render(printedAt, m_pageLayout);
}

RenderedReport Report::render(const QDateTime& printedAt, const QPageLayout& pageLayout) const
{
    // Each render builds a new layout, so no page, row or cached column carries over between
    // calls.
    ReportLayout layout(*this, printedAt, pageLayout);
    return layout.run();
}

QString Report::FileNameOf(const QString& title)
{
    QString name = title.trimmed();
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c)) {
            c = u'_';
        }
    }
    return name;
}
