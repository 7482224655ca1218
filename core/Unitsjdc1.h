#pragma once

#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "sheet/SheetModel.h"

class DBGrid;
class QLabel;

// ---- the spreadsheet export of any grid

// What an export of the grid writes: the titles of its shown columns in row 2 and one
// row per dataset row from row 3, column A first; hidden columns are left out, so a
// hidden profit column never leaks. Number, money and integer fields become numbers;
// text fields (codes, serial numbers, dates) stay text, leading zeros and all. The
// dataset's cursor does not move. A closed dataset gives the titles alone.
SheetModel GridSheetModel(const DBGrid& grid);

// The export button of every list, analysis and summary form: asks whether to export
// and whether to open the workbook (Yes) or save it (No), then shows it with the
// desktop's spreadsheet program or writes it where the operator chooses (.xlsx).
// A closed dataset, a No to the first question or a cancelled file choice does
// nothing; every failure is told to the operator here.
void ExportGridToExcel(DBGrid& grid);

// The save-file chooser of the export.
FileRequest ExportSaveRequest();

// The export's holder form, never shown.
class TFsjdc1 final : public Form
{
    Q_OBJECT
public:
    explicit TFsjdc1(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    FileRequest SaveDialog1;
};

extern TFsjdc1* Fsjdc1;
