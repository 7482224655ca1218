#pragma once

#include "sheet/SheetModel.h"

// Reads a written workbook back, for the tests of every export: the first worksheet
// (xl/worksheets/sheet1.xml) with its shared and inline strings. Numbers come back as
// numbers and strings as text; other cell kinds (formula results, booleans, errors)
// come back by their stored value. Styles, formulas and every other sheet are ignored.
struct WorkbookSheet {
    // rows[r][c] is the cell of row r + 1 and column c + 1 (A); rows end at their last
    // stored cell, and the sheet ends at its last stored row.
    std::vector<SheetRow> rows;

    // The cell at `row` and `column`, counted from 1 as in the spreadsheet (row 2,
    // column 1 is A2); an empty cell outside what is stored.
    SheetCell cell(int row, int column) const;
    // The texts of one row from column A to its last stored cell; numbers in their
    // shortest form (1250, 12.5), empty cells as "".
    QStringList rowTexts(int row) const;
    int rowCount() const { return int(rows.size()); }
};

// Throws SheetError when the file cannot be read or is not a workbook this reader knows.
WorkbookSheet ReadWorkbook(const QString& path);

// What the first worksheet of a workbook stores, counted: the rows and the cells written.
struct WorkbookCount {
    int rows = 0;
    qint64 cells = 0;
};
// Counts what `path` holds once every part of it is shown whole (each unpacks to its
// stated size and each of its XML documents ends as it began). Throws SheetError when the
// file cannot be read or a part is not whole.
WorkbookCount CountWorkbook(const QString& path);
