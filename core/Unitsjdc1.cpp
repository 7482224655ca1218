/*
 * Builds a spreadsheet from a grid's shown columns and rows, then either opens it in the desktop
 * spreadsheet program or saves it where the operator chooses. GridSheetModel makes one title per
 * visible column and one cell per shown column for each dataset row, typing each cell from its
 * field's type. ExportGridToExcel asks two Yes/No questions, builds the model, and routes it to
 * ShowWorkbook or to ChooseSaveFile plus SaveWorkbook. When Fsjdc1 exists, its SaveDialog1 drives
 * the file chooser; otherwise a fresh ExportSaveRequest does.
 */
#include "core/Unitsjdc1.h"

#include "data/Dataset.h"
#include "forms/DataControls.h"
#include "sheet/Workbook.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFsjdc1* Fsjdc1 = nullptr;

namespace
{

const QString& Caption()
{
    static const QString caption = QStringLiteral("导出提示");
    return caption;
}

void tellNoSpreadsheetProgram()
{
    MessageBox(QStringLiteral("你的电脑里可能未安装 Excel 软件!"), QStringLiteral("错误"),
               MsgIcon::Error);
}

// Opens the workbook for the operator; says so when nothing on the desktop can.
void showWorkbook(const SheetModel& model)
{
    const SheetResult shown = ShowWorkbook(model);
    if (shown.status == SheetResult::Status::OpenFailed) {
        tellNoSpreadsheetProgram();
    } else if (shown.status == SheetResult::Status::WriteFailed) {
        MessageBox(shown.error, QStringLiteral("数据导出"), MsgIcon::Error);
    }
}

// A negative field index gives an empty cell. A type value outside the five listed in the switch
// falls through to the empty cell at the end.
SheetCell cellOf(const Dataset& rows, int row, int field)
{
    if (field < 0) {
        return {};
    }
    switch (rows.fields()[std::size_t(field)].type) {
    case FieldType::Text:
        return SheetCell::ofText(rows.text(row, field));
    case FieldType::Money:
    case FieldType::Real:
    case FieldType::Integer:
    case FieldType::AutoNumber:
        return SheetCell::ofNumber(rows.number(row, field));
    }
    return {};
}

} // namespace

// Titles are collected before the dataset is checked, so a missing or closed dataset yields a
// header-only model. Each row's cells follow the same shown-column order as the titles: shown =
// {0, 2} gives two titles and two cells per row, with column 1 skipped.
SheetModel GridSheetModel(const DBGrid& grid)
{
    SheetModel model;
    const std::vector<int> shown = grid.visibleColumns();
    for (int column : shown) {
        model.titles.append(grid.columns()[std::size_t(column)].title);
    }
    const Dataset* rows = grid.dataset();
    if (!rows || !rows->active()) {
        return model;
    }
    model.rows.reserve(std::size_t(rows->recordCount()));
    for (int row = 0; row < rows->recordCount(); ++row) {
        SheetRow cells;
        cells.reserve(shown.size());
        for (int column : shown) {
            cells.push_back(cellOf(*rows, row, grid.fieldIndex(column)));
        }
        model.rows.push_back(std::move(cells));
    }
    return model;
}

FileRequest ExportSaveRequest()
{
    FileRequest request;
    request.title = QStringLiteral("保存导出数据为EXCEL文件");
    request.filter = QStringLiteral("Microsoft Excel 文件(*.xlsx)");
    return request;
}

void ExportGridToExcel(DBGrid& grid)
{
    const Dataset* rows = grid.dataset();
    if (!rows || !rows->active()) {
        return;
    }
    // A No here returns before any model is built or any file is touched.
    if (MessageBox(QStringLiteral("请确定您的电脑上装有 Excel "
                                  "软件，否则导出会出错！确实要导出该数据到 Excel 文件吗？"),
                   Caption(), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) {
        return;
    }
    // Yes means open and No means save. The answer is taken before the model is built, so both
    // paths export the same rows.
    const bool openMode =
        MessageBox(QStringLiteral("当前数据正在导出到 Excel "
                                  "文件！打开导出文件，请选择[是]；保存导出文件，请选择[否]"),
                   Caption(), MsgIcon::None, MsgButtons::YesNo) == MsgResult::Yes;
    const SheetModel model = GridSheetModel(grid);
    if (openMode) {
        showWorkbook(model);
        return;
    }
    const QString chosen = ChooseSaveFile(Fsjdc1 ? Fsjdc1->SaveDialog1 : ExportSaveRequest());
    // An empty path means the chooser was cancelled, and nothing is written or shown.
    if (chosen.isEmpty()) {
        return;
    }
    const SheetResult saved = SaveWorkbook(model, chosen);
    if (saved.ok()) {
        MessageBox(QStringLiteral("保存导出数据成功！"), Caption(), MsgIcon::None);
        return;
    }
    // The workbook is not lost: it opens in the spreadsheet program, to be saved by hand,
    // and that is offered only once it is open. The operator is told why this save failed,
    // so as not to choose the same place again.
    const SheetResult shown = ShowWorkbook(model);
    if (shown.ok()) {
        MessageBox(QStringLiteral("保存失败，请人工保存文件。") + u'\n' + saved.error,
                   QStringLiteral("数据导出"), MsgIcon::None);
        return;
    }
    // Both attempts failed. The save error always comes first. The open's own error is added only
    // when it failed to write, and a missing spreadsheet program gets its separate message
    // afterwards.
    QString words = saved.error;
    if (shown.status == SheetResult::Status::WriteFailed) {
        words += u'\n' + shown.error;
    }
    MessageBox(words, QStringLiteral("数据导出"), MsgIcon::Error);
    if (shown.status == SheetResult::Status::OpenFailed) {
        tellNoSpreadsheetProgram();
    }
}

// SaveDialog1 starts as the same request ExportSaveRequest returns, so the chooser has one title
// and filter whether or not this form exists.
TFsjdc1::TFsjdc1(QWidget* parent) : Form(parent), SaveDialog1(ExportSaveRequest())
{
    setObjectName(QStringLiteral("Fsjdc1"));
    Label1 = new QLabel(QStringLiteral("本界面不需要显示,只用来存放部件"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
}
