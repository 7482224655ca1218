/*
 * Builds parameterised history queries and sums the result rows. AnalysisFilter collects
 * conditions in three groups: contains, equals and date ranges. sql() and params() walk the groups
 * in the same order, so each ? lines up with its bound value, and applyTo reopens a dataset with
 * both. AnalysisTotals sums a quantity and an amount column, rounding the quantity after every
 * row. The remaining helpers give refusal text and filter the brand list by category.
 */
#include "purchase/AnalysisKit.h"

#include "basic/BasicRules.h"

#include "data/Dataset.h"
#include "data/Money.h"

#include <QtCore/QStringList>

#include <cmath>

AnalysisFilter::AnalysisFilter(QString table) : m_table(std::move(table)) {}

AnalysisFilter& AnalysisFilter::contains(QString column, const QString& text)
{
    // The value bound later is ContainsPattern's result, not the raw text.
    m_contains.push_back({std::move(column), ContainsPattern(text)});
    return *this;
}

AnalysisFilter& AnalysisFilter::equals(QString column, const QString& value)
{
    m_equals.push_back({std::move(column), value});
    return *this;
}

AnalysisFilter& AnalysisFilter::dateRange(QString column, QDate from, QDate to)
{
    // Dates are bound as yyyy-MM-dd text.
    return dateRange(std::move(column), from.toString(QStringLiteral("yyyy-MM-dd")),
                     to.toString(QStringLiteral("yyyy-MM-dd")));
}

AnalysisFilter& AnalysisFilter::dateRange(QString column, const QString& fromText,
                                          const QString& toText)
{
    m_dates.emplace_back(std::move(column), std::make_pair(fromText, toText));
    return *this;
}

AnalysisFilter& AnalysisFilter::orderBy(QString fixedOrder)
{
    m_order = std::move(fixedOrder);
    return *this;
}

QString AnalysisFilter::sql() const
{
    QStringList conditions;
    // The three loops must keep the group order that params() uses. contains(gg), equals(pp) and
    // one dateRange(kdrq) give "WHERE gg LIKE ? ESCAPE '\' and pp = ? and kdrq >= ? and kdrq <=
    // ?", bound as pattern, value, from, to.
    for (const Piece& piece : m_contains) {
        conditions << piece.column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    }
    for (const Piece& piece : m_equals) {
        conditions << piece.column + QStringLiteral(" = ?");
    }
    for (const auto& [column, range] : m_dates) {
        conditions << column + QStringLiteral(" >= ?") << column + QStringLiteral(" <= ?");
    }
    QString sql = QStringLiteral("SELECT * FROM ") + m_table;
    if (!conditions.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" and "));
    }
    if (!m_order.isEmpty()) {
        // The order text is appended as it stands, so it must carry its own ORDER BY keywords.
        sql += QLatin1Char(' ') + m_order;
    }
    return sql;
}

QVariantList AnalysisFilter::params() const
{
    QVariantList params;
    for (const Piece& piece : m_contains) {
        params << piece.value;
    }
    for (const Piece& piece : m_equals) {
        params << piece.value;
    }
    for (const auto& [column, range] : m_dates) {
        params << range.first << range.second;
    }
    return params;
}

void AnalysisFilter::applyTo(Dataset& dataset) const
{
    dataset.reopenWith(sql(), params());
}

std::optional<std::size_t> FirstEmptyTickedBox(const std::vector<FilterBox>& boxes)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Returns the index of the first ticked box with no shown text, or nullopt when none
        // matches.
        if (boxes[i].ticked && boxes[i].shownText.isEmpty()) {
            return i;
        }
    }
    return std::nullopt;
}

QString EmptyBoxText(const QString& dimension)
{
    return dimension + QStringLiteral("不可为空，请选择！");
}

void AnalysisTotals::add(double rowQuantity, double rowAmount)
{
    // Rounded after every row, halves to the even number.
    quantity = qint64(std::nearbyint(double(quantity) + rowQuantity));
    amount += rowAmount;
}

QString AnalysisTotals::quantityText() const
{
    return QString::number(quantity);
}

QString AnalysisTotals::amountText() const
{
    return NumberText(amount);
}

AnalysisTotals AnalysisTotals::of(const Dataset& dataset, const QString& quantityColumn,
                                  const QString& amountColumn)
{
    AnalysisTotals totals;
    const int sl = dataset.fieldIndex(quantityColumn);
    const int je = dataset.fieldIndex(amountColumn);
    for (int row = 0; row < dataset.recordCount(); ++row) {
        // A missing column gives index -1 and counts as 0 on every row, while rows are still
        // iterated.
        totals.add(sl < 0 ? 0 : dataset.number(row, sl), je < 0 ? 0 : dataset.number(row, je));
    }
    return totals;
}

void BrandByCategory(Dataset& brands, const QString& category)
{
    // Keeps only brands whose lb equals the category. AllBrands only turns the filter off and
    // leaves its value in place.
    brands.setFilter(QStringLiteral("lb"), category);
    brands.setFiltered(true);
}

void AllBrands(Dataset& brands)
{
    brands.setFiltered(false);
}
