#include "sheet/Workbook.h"

#include "shell/SafeSave.h"
#include "shell/ShellHost.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr lxw_row_t TitleRow = 1; // row 2; row 1 stays empty
constexpr lxw_row_t FirstDataRow = 2;

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// Closes the workbook on every way out; libxlsxwriter frees it only in close.
class OpenWorkbook final
{
public:
    explicit OpenWorkbook(lxw_workbook* workbook) : m_workbook(workbook) {}
    ~OpenWorkbook()
    {
        if (m_workbook != nullptr) {
            workbook_close(m_workbook);
        }
    }
    OpenWorkbook(const OpenWorkbook&) = delete;
    OpenWorkbook& operator=(const OpenWorkbook&) = delete;

    lxw_workbook* get() const { return m_workbook; }
    lxw_error close()
    {
        lxw_workbook* workbook = m_workbook;
        m_workbook = nullptr;
        return workbook_close(workbook);
    }

private:
    lxw_workbook* m_workbook;
};

void checkCell(lxw_error error, lxw_row_t row, lxw_col_t column)
{
    if (error != LXW_NO_ERROR) {
        throw SheetError(QStringLiteral("第 %1 行第 %2 列不能写入工作簿：%3")
                             .arg(row + 1)
                             .arg(column + 1)
                             .arg(libraryError(error)));
    }
}

// Builds the workbook file at `scratchPath`, which the library overwrites.
void buildWorkbook(const SheetModel& model, const QString& scratchPath)
{
    qsizetype columns = model.titles.size();
    for (const SheetRow& row : model.rows) {
        columns = std::max(columns, qsizetype(row.size()));
    }
    if (model.rows.size() > std::size_t(LXW_ROW_MAX - FirstDataRow)) {
        throw SheetError(QStringLiteral("导出数据有 %1 行，超出工作表最多 %2 行的限度")
                             .arg(model.rows.size())
                             .arg(LXW_ROW_MAX - FirstDataRow));
    }
    if (columns > qsizetype(LXW_COL_MAX)) {
        throw SheetError(QStringLiteral("导出数据有 %1 列，超出工作表最多 %2 列的限度")
                             .arg(columns)
                             .arg(LXW_COL_MAX));
    }

    // Rows go out as they are written, so a long export does not hold every cell twice.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(scratchPath);
    OpenWorkbook workbook(workbook_new_opt(fileName.constData(), &options));
    if (workbook.get() == nullptr) {
        throw SheetError(QStringLiteral("不能建立工作簿"));
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (sheet == nullptr) {
        throw SheetError(QStringLiteral("不能建立工作表"));
    }

    for (qsizetype c = 0; c < model.titles.size(); ++c) {
        const QString& title = model.titles.at(c);
        if (!title.isEmpty()) {
            const auto column = lxw_col_t(c);
            checkCell(worksheet_write_string(sheet, TitleRow, column, title.toUtf8().constData(),
                                             nullptr),
                      TitleRow, column);
        }
    }
    lxw_row_t rowIndex = FirstDataRow;
    for (const SheetRow& row : model.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            const SheetCell& cell = row[c];
            const auto column = lxw_col_t(c);
            if (cell.kind == CellKind::Number && std::isfinite(cell.number)) {
                checkCell(worksheet_write_number(sheet, rowIndex, column, cell.number, nullptr),
                          rowIndex, column);
            } else if (cell.kind == CellKind::Text && !cell.text.isEmpty()) {
                checkCell(worksheet_write_string(sheet, rowIndex, column,
                                                 cell.text.toUtf8().constData(), nullptr),
                          rowIndex, column);
            }
        }
        ++rowIndex;
    }

    const lxw_error closed = workbook.close();
    if (closed != LXW_NO_ERROR) {
        throw SheetError(QStringLiteral("不能完成工作簿：%1").arg(libraryError(closed)));
    }
}

// How a failed save of a workbook is told: in the words of every saved file's failure.
SheetError cannotSave(const SafeSave& save, const QString& why = QString())
{
    return SheetError(save.failureMessage(QStringLiteral("Excel文件"), why));
}

} // namespace

void WriteWorkbook(const SheetModel& model, const QString& path)
{
    if (path.isEmpty()) {
        throw SheetError(QStringLiteral("没有给出工作簿的文件名"));
    }
    // What the disk cannot take at all is known before the workbook is built.
    SafeSave save(path);
    if (!save.open()) {
        throw cannotSave(save);
    }
    // The library writes to a file name of its own choosing only; build the workbook in
    // a scratch file, then save it where it belongs.
    QTemporaryFile scratch(QDir::tempPath() + QLatin1String("/quendra-sheet-XXXXXX.xlsx"));
    if (!scratch.open()) {
        save.cancel();
        throw cannotSave(
            save, QStringLiteral("不能在临时文件夹“%1”中建立工作簿：%2")
                      .arg(QDir::toNativeSeparators(QDir::tempPath()), scratch.errorString()));
    }
    scratch.close();
    try {
        buildWorkbook(model, scratch.fileName());
    } catch (const SheetError& error) {
        save.cancel();
        throw cannotSave(save, error.message());
    }

    QFile built(scratch.fileName());
    if (!built.open(QIODevice::ReadOnly)) {
        save.cancel();
        throw cannotSave(save, QStringLiteral("不能读回建好的工作簿：%1").arg(built.errorString()));
    }
    constexpr qint64 Piece = 1 << 20;
    while (!built.atEnd()) {
        const QByteArray piece = built.read(Piece);
        if (piece.isEmpty() && built.error() != QFileDevice::NoError) {
            save.cancel();
            throw cannotSave(save,
                             QStringLiteral("不能读回建好的工作簿：%1").arg(built.errorString()));
        }
        if (!save.write(piece)) {
            throw cannotSave(save);
        }
    }
    if (!save.commit()) {
        throw cannotSave(save);
    }
}

QString WorkbookSavePath(const QString& chosen)
{
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        return chosen;
    }
    return chosen + QLatin1String(".xlsx");
}

SheetResult ShowWorkbook(const SheetModel& model)
{
    SheetResult result;
    // A fresh name the spreadsheet program can keep open while the next export runs.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/导出数据-XXXXXX.xlsx"));
    if (!file.open()) {
        result.error = QStringLiteral("Excel文件未能建立在临时文件夹“%1”中：%2。")
                           .arg(QDir::toNativeSeparators(QDir::tempPath()), file.errorString());
        return result;
    }
    file.setAutoRemove(false);
    result.path = file.fileName();
    file.close();
    // The empty file only claimed the name: the workbook is no change of a file of the
    // operator's.
    QFile::remove(result.path);
    try {
        WriteWorkbook(model, result.path);
    } catch (const SheetError& error) {
        QFile::remove(result.path);
        result.error = error.message();
        return result;
    }
    if (!OpenDocument(result.path)) {
        QFile::remove(result.path);
        result.status = SheetResult::Status::OpenFailed;
        return result;
    }
    result.status = SheetResult::Status::Done;
    return result;
}

SheetResult SaveWorkbook(const SheetModel& model, const QString& chosenPath)
{
    SheetResult result;
    if (chosenPath.trimmed().isEmpty()) {
        result.error = QStringLiteral("没有给出工作簿的文件名");
        return result;
    }
    result.path = WorkbookSavePath(chosenPath);
    try {
        WriteWorkbook(model, result.path);
    } catch (const SheetError& error) {
        result.error = error.message();
        return result;
    }
    result.status = SheetResult::Status::Done;
    return result;
}
