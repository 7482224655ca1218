#pragma once

#include "sheet/SheetModel.h"

// Writes `model` as a workbook (.xlsx) with one sheet at `path`: titles in row 2, rows
// from row 3, column A first; row 1 stays empty. An empty title or an empty cell leaves
// its cell blank; a number that is not finite is left blank too. A file already at
// `path` is replaced only once the new workbook is complete, so a failure leaves it as
// it was (SafeSave). Throws SheetError when the workbook cannot be written there or does
// not fit a sheet (more than 1048574 rows or 16384 columns, a text beyond 32767
// characters), in the words a failed PDF save is told in: the file, the cause (no such
// folder, no permission, a full disk, a name too long for the disk, told before the
// workbook is built) and, where so, that the old file stays as it was.
void WriteWorkbook(const SheetModel& model, const QString& path);

// The operator's chosen file name with ".xlsx" appended unless it already ends in
// ".xlsx" (in any case).
QString WorkbookSavePath(const QString& chosen);

struct SheetResult {
    enum class Status {
        Done,        // written, and shown when showing was asked
        WriteFailed, // the workbook could not be written; `error` says why
        OpenFailed,  // written, but nothing on the desktop would open it
    };
    Status status = Status::WriteFailed;
    QString path;  // the workbook file that was written (or would have been)
    QString error; // for WriteFailed, why it could not be written

    bool ok() const { return status == Status::Done; }
};

// Writes the workbook into a fresh file of the temporary folder and opens it with the
// desktop's spreadsheet program (OpenDocument of the shell host). The file stays after
// a successful show, since the spreadsheet program reads it on its own time; when
// nothing would open it, it is removed again and the result is OpenFailed.
SheetResult ShowWorkbook(const SheetModel& model);

// Writes the workbook where the operator chose, with ".xlsx" appended when missing
// (WorkbookSavePath); `path` of the result is the file written. An empty name fails.
SheetResult SaveWorkbook(const SheetModel& model, const QString& chosenPath);
