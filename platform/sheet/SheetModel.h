#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <stdexcept>
#include <vector>

// One cell of an exported sheet. Numbers go into the workbook as numbers; codes, serial
// numbers and dates go in as text, so "0012345" keeps its zeros and "2026-12-15" stays
// the text the ledger stores.
enum class CellKind { Empty, Number, Text };

struct SheetCell {
    CellKind kind = CellKind::Empty;
    double number = 0.0;
    QString text;

    static SheetCell ofNumber(double value) { return {CellKind::Number, value, {}}; }
    static SheetCell ofText(const QString& value) { return {CellKind::Text, 0.0, value}; }

    bool operator==(const SheetCell&) const = default;
};

using SheetRow = std::vector<SheetCell>;

// What an export puts into its one sheet: the column titles in row 2 from column A,
// and one row of cells per record from row 3. Row 1 stays empty.
struct SheetModel {
    QStringList titles;
    std::vector<SheetRow> rows;
};

// A workbook that could not be written or read; the message says what and where.
class SheetError : public std::runtime_error
{
public:
    explicit SheetError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
