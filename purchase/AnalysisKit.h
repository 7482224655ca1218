#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <QtCore/QVariantList>

#include <optional>
#include <vector>

class Dataset;

// The conventions every query, analysis, summary, tracking and alarm form follows.
// The date pair of these forms (closing one picker's drop-down past the other moves
// the other) is LinkDatePair of forms/Controls.h.

// The query of an analysis form: "SELECT *" of one table with its conditions joined by
// "and", always in the fixed order contains pieces, then equality pieces, then the date
// range, whatever order they were added in; then the form's fixed order text. Every
// operator text is a bound parameter; a contains piece escapes % and _ so that they
// match themselves.
class AnalysisFilter final
{
public:
    explicit AnalysisFilter(QString table);

    // column LIKE '%text%' (an empty text matches every row, as no text is NULL).
    AnalysisFilter& contains(QString column, const QString& text);
    // column = value.
    AnalysisFilter& equals(QString column, const QString& value);
    // from <= column <= to, compared as "yyyy-mm-dd" texts; both ends included, a range
    // typed backwards finds nothing. A form with two ranges (two date columns) adds both.
    AnalysisFilter& dateRange(QString column, QDate from, QDate to);
    AnalysisFilter& dateRange(QString column, const QString& fromText, const QString& toText);
    // A fixed order text such as "order by pp,gg" (never operator text).
    AnalysisFilter& orderBy(QString fixedOrder);

    QString sql() const;
    QVariantList params() const;
    // Replaces the dataset's query by this one and opens it. Throws DataError.
    void applyTo(Dataset& dataset) const;

private:
    struct Piece {
        QString column;
        QVariant value;
    };
    QString m_table;
    std::vector<Piece> m_contains;
    std::vector<Piece> m_equals;
    std::vector<std::pair<QString, std::pair<QString, QString>>> m_dates;
    QString m_order;
};

// A tick box of a form with its lookup: refused when ticked while its lookup shows
// nothing, with the dimension's name + "不可为空，请选择！".
struct FilterBox {
    bool ticked = false;
    QString shownText;
    QString dimension; // "品牌", "供应商", ...
};
// The index of the first box (in the form's order) that is ticked with an empty
// lookup; nullopt when there is none.
std::optional<std::size_t> FirstEmptyTickedBox(const std::vector<FilterBox>& boxes);
QString EmptyBoxText(const QString& dimension);

// The totals of an analysis: the quantity total rounded to the nearest whole number
// (halves to even) after each row, the amount total a plain sum.
struct AnalysisTotals {
    qint64 quantity = 0;
    double amount = 0;
    void add(double rowQuantity, double rowAmount);
    QString quantityText() const;
    QString amountText() const;
    // Walks every row of an open dataset over these two columns.
    static AnalysisTotals of(const Dataset& dataset,
                             const QString& quantityColumn = QStringLiteral("sl"),
                             const QString& amountColumn = QStringLiteral("je"));
};

// The six goods categories are GoodsCategories() of basic/BasicUi.h.

// BrandByCategory on the shared brand dataset (ppsz): narrowed to the brands of one
// category, or back to every brand. The filter stays until changed.
void BrandByCategory(Dataset& brands, const QString& category);
void AllBrands(Dataset& brands);
