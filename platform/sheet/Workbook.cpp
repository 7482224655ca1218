#include "sheet/Workbook.h"

#include "sheet/WorkbookReader.h"
#include "shell/SafeSave.h"
#include "shell/ShellHost.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <sys/statvfs.h>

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

// What the library was given to store, and how its close went: it does not hear of its
// own scratch files filling the disk, so the file it wrote is checked against this.
struct Built {
    int rows = 0;
    qint64 cells = 0;
    lxw_error closed = LXW_NO_ERROR;
    int error = 0; // the errno of the first write a disk refused the library, or 0

    // The library's scratch writes are not checked by it: what a disk answered a refused
    // one is still in errno after the call that made it. Only such answers name a cause (the
    // library probes files on its way).
    void noteDiskAnswer()
    {
        if (error == 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO ||
                           errno == EROFS)) {
            error = errno;
        }
    }
};

// Builds the workbook into `file`, which the library overwrites, with its scratch files in
// `scratchFolder`.
Built buildWorkbook(const SheetModel& model, const QString& file, const QString& scratchFolder)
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
    QByteArray scratch = QFile::encodeName(scratchFolder);
    options.tmpdir = scratch.data();
    const QByteArray fileName = QFile::encodeName(file);
    errno = 0;
    OpenWorkbook workbook(workbook_new_opt(fileName.constData(), &options));
    if (workbook.get() == nullptr) {
        throw SheetError(QStringLiteral("不能建立工作簿"));
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), nullptr);
    if (sheet == nullptr) {
        throw SheetError(QStringLiteral("不能建立工作表"));
    }

    Built built;
    bool titled = false;
    for (qsizetype c = 0; c < model.titles.size(); ++c) {
        const QString& title = model.titles.at(c);
        if (!title.isEmpty()) {
            const auto column = lxw_col_t(c);
            checkCell(worksheet_write_string(sheet, TitleRow, column, title.toUtf8().constData(),
                                             nullptr),
                      TitleRow, column);
            titled = true;
            ++built.cells;
        }
    }
    built.rows += titled ? 1 : 0;
    lxw_row_t rowIndex = FirstDataRow;
    for (const SheetRow& row : model.rows) {
        bool stored = false;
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
            } else {
                continue;
            }
            built.noteDiskAnswer();
            stored = true;
            ++built.cells;
        }
        built.rows += stored ? 1 : 0;
        ++rowIndex;
    }

    built.closed = workbook.close();
    built.noteDiskAnswer();
    return built;
}

// The bytes a folder's disk has room for; -1 when it cannot be told.
qint64 roomIn(const QString& folder)
{
    struct statvfs disk {
    };
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0) {
        return -1;
    }
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

// Why a workbook came out cut short whose scratch files lay in the temporary folder, or
// that no disk's answer explains, in the words a save's failure is told in.
QString scratchFailure(const Built& built, const QString& folder)
{
    const QString named = QDir::toNativeSeparators(folder);
    switch (built.error) {
    case ENOSPC:
        return QStringLiteral("临时文件夹“%1”所在的磁盘已满").arg(named);
    case EDQUOT:
        return QStringLiteral("您在临时文件夹“%1”所在磁盘上的空间配额已用完").arg(named);
    case EIO:
        return QStringLiteral("临时文件夹“%1”所在的磁盘读写出错").arg(named);
    default:
        return built.closed == LXW_ERROR_MEMORY_MALLOC_FAILED
                   ? QStringLiteral("内存不足，不能完成工作簿")
                   : QStringLiteral("工作簿未能完整写入");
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
    // The library writes only to a file name of its own choosing: it builds the workbook
    // straight into the save's own temporary file. Its scratch files (the rows as they
    // come, each part before it is packed) go to the temporary folder or beside the target,
    // whichever disk has more room: a full temporary folder stops no save.
    const QString file = save.temporaryPath();
    const QString target = QFileInfo(file).absolutePath();
    const QString temporary = QDir::tempPath();
    const QString scratch = roomIn(temporary) >= roomIn(target) ? temporary : target;
    Built built;
    try {
        built = buildWorkbook(model, file, scratch);
    } catch (const SheetError& error) {
        save.cancel();
        throw cannotSave(save, error.message());
    }
    bool whole = built.closed == LXW_NO_ERROR;
    if (whole) {
        try {
            const WorkbookCount count = CountWorkbook(file);
            whole = count.rows == built.rows && count.cells == built.cells;
        } catch (const SheetError&) {
            whole = false;
        }
    }
    if (!whole) {
        // A failed write the library heard of is one into the workbook's own file; what it
        // does not hear of is its scratch files cut short by their disk.
        if (built.error != 0 &&
            (built.closed != LXW_NO_ERROR || QFileInfo(scratch) == QFileInfo(target))) {
            save.writtenByName(built.error);
            throw cannotSave(save);
        }
        save.cancel();
        throw cannotSave(save, scratchFailure(built, scratch));
    }
    if (!save.writtenByName(0) || !save.commit()) {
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
