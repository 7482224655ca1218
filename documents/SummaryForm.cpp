/*
 * Drives a summary form: build binds the controls a layout describes and wires five of its
 * buttons; FormShow resets every criterion and reloads the work table; SummaryClick selects the
 * history for the request and folds it into the work table in one transaction, then reloads it;
 * FormClose empties it. The history and work datasets are found through the setup's member
 * pointers into DM1, so every summary kind shares this code and differs only in its setup, its
 * layout and the subclass's PrintReport.
 */
#include "documents/SummaryForm.h"

#include "core/Rights.h"
#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"
#include "documents/DocumentList.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QDate>

namespace
{

QString UnfinishedText()
{
    return QStringLiteral("汇总未结束，请耐心等待！");
}

// The reload query: every column of the dataset's own table, to which callers append the
// brand-and-model ordering.
QString SelectAllOf(const Dataset& dataset)
{
    return QStringLiteral("SELECT * FROM ") + dataset.tableName();
}

} // namespace

TSummaryForm::TSummaryForm(SummarySetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
}

// The setup's member pointer applied to DM1; it must be set, and DM1 must hold a dataset under it,
// before this is called.
Dataset& TSummaryForm::history() const
{
    return *(DM1->*m_setup.history);
}

Dataset& TSummaryForm::work() const
{
    return *(DM1->*m_setup.work);
}

void TSummaryForm::build(const AnalysisLayout& layout)
{
    const BuiltAnalysisForm built = BuildAnalysisForm(*this, layout);
    m_roles = {
        .model = built.model,
        .boxes = built.boxes,
        .categoryBox = built.categoryBox,
        .category = built.category,
        .brandBox = built.brandBox,
        .brand = built.brand,
        .dateBox = built.dateBox,
        .from = built.from,
        .to = built.to,
        .summaryButton = built.button(ButtonRole::Summary),
        .rankingButton = built.button(ButtonRole::Ranking),
        .statisticsButton = built.button(ButtonRole::Statistics),
        .printButton = built.button(ButtonRole::Print),
        .exportButton = built.button(ButtonRole::Export),
        .closeButton = built.button(ButtonRole::Close),
        .grid = built.grid,
        .totals = built.totals,
    };
    ConnectSteps(this, m_roles.summaryButton, &TSummaryForm::SummaryClick);
    ConnectSteps(this, m_roles.rankingButton, &TSummaryForm::RankingClick);
    ConnectSteps(this, m_roles.statisticsButton, &TSummaryForm::StatisticsClick);
    ConnectSteps(this, m_roles.printButton, &TSummaryForm::PrintClick);
    ConnectSteps(this, m_roles.exportButton, &TSummaryForm::ExportClick);
}

// A missing model edit gives empty text and a missing date box counts as unticked; from and to
// keep SummaryRequest's defaults unless both pickers exist.
SummaryRequest TSummaryForm::Request() const
{
    SummaryRequest request;
    request.modelText = m_roles.model ? m_roles.model->text() : QString();
    for (const AnalysisBox& box : m_roles.boxes) {
        request.dimensions.push_back({box.column, box.ticked(), box.text()});
    }
    request.dateTicked = m_roles.dateBox && m_roles.dateBox->isChecked();
    if (m_roles.from && m_roles.to) {
        request.from = m_roles.from->date();
        request.to = m_roles.to->date();
    }
    return request;
}

void TSummaryForm::FormShow()
{
    ApplyOperationRights(*this, m_setup.formClass);
    if (m_roles.model) {
        m_roles.model->clear();
    }
    if (m_roles.category) {
        m_roles.category->setItemIndex(0);
    }
    for (const AnalysisBox& box : m_roles.boxes) {
        if (box.box) {
            box.box->setChecked(false);
        }
    }
    if (m_roles.dateBox) {
        m_roles.dateBox->setChecked(false);
    }
    const QDate today = QDate::currentDate();
    if (m_roles.from) {
        m_roles.from->setDate(today);
    }
    if (m_roles.to) {
        m_roles.to->setDate(today);
    }
    ResetAnalysisTotals(m_roles.totals);
    // A previous ranking may have left the other caption on the button, so each showing starts
    // from the unranked one.
    m_roles.rankingButton->setText(QString::fromUtf16(RankCaption));
    m_roles.grid->setEnabled(true);
    // No history query: the grid shows the work table as it stands.
    try {
        work().reopenWith(SelectAllOf(work()) + QLatin1Char(' ') + BrandModelOrder());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TSummaryForm::FormClose()
{
    try {
        EmptyWorkTable(work());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TSummaryForm::SummaryClick()
{
    // A box FirstEmptyBox returns stops the run before anything is written; focus goes to that
    // box's choice control, and the unfinished text tells that no summary was made.
    if (const AnalysisBox* empty = FirstEmptyBox(m_roles.boxes)) {
        Refuse(empty->choice(), EmptyBoxText(empty->dimension), QStringLiteral("汇总提示"),
               MsgIcon::Information);
        ShowMessage(UnfinishedText());
        return;
    }
    m_roles.rankingButton->setText(QString::fromUtf16(RankCaption));
    // The grid is disabled for the run and enabled again on every way out below.
    m_roles.grid->setEnabled(false);
    const SummaryRequest request = Request();
    // One transaction: a failure leaves the work table as it was before the run.
    try {
        Transaction transaction(work().connection());
        // Selecting the history comes before folding it; both steps take the same request, so the
        // criteria are read once.
        SelectSummarySource(history(), m_setup.workLayout, request);
        FoldIntoWorkTable(history(), work(), m_setup.workLayout, request);
        transaction.commit();
    } catch (const DataError& error) {
        m_roles.grid->setEnabled(true);
        // The reload restores the grid's view of the work table; a failure here is dropped so the
        // operator sees only the original error.
        try {
            work().reopenWith(SelectAllOf(work()) + QLatin1Char(' ') + BrandModelOrder());
        } catch (const DataError&) {
            // The failure itself is what the operator is told.
        }
        ShowWriteFailure(error);
        ShowMessage(UnfinishedText());
        return;
    }
    m_roles.grid->setEnabled(true);
    try {
        work().reopenWith(SelectAllOf(work()) + QLatin1Char(' ') + BrandModelOrder());
    } catch (const DataError& error) {
        ShowDataError(error);
        ShowMessage(UnfinishedText());
        return;
    }
    // The totals are taken after the reload, so they sum the rows the grid now shows.
    ShowAnalysisTotals(work(), m_roles.totals);
    ShowMessage(QStringLiteral("汇总完毕！"));
}

void TSummaryForm::RankingClick()
{
    try {
        RankingToggle(work(), *m_roles.rankingButton);
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TSummaryForm::StatisticsClick()
{
    ShowFormOf(m_setup.statisticsClass);
}

void TSummaryForm::PrintClick()
{
    // Printing and exporting both refuse an empty work table first, under the word 汇总.
    if (RefuseEmptyPrint(work(), ActionWord{QStringLiteral("汇总")})) {
        return;
    }
    // A report that cannot be laid out is told, never swallowed.
    try {
        PrintReport();
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TSummaryForm::ExportClick()
{
    if (RefuseEmptyExport(work(), ActionWord{QStringLiteral("汇总")})) {
        return;
    }
    ExportGridToExcel(*m_roles.grid);
}
