/*
 * Sets up the controls and shared behaviour of three forms: an analysis form that filters one
 * history dataset, a summary form that folds history into a work table, and a category statistics
 * form. Each form gets a setup struct with table names, columns and datasets chosen by member
 * pointer into DM1. It also gets a roles struct of control pointers through bindRoles. Handlers
 * read the roles, build a filter or request, reopen the dataset with it and show totals. DM1 must
 * exist before dataset(), history() or work() is called. The brand dataset DM1->ATppsz1 is shared,
 * and the category choice filters it.
 */
#include "purchase/AnalysisForms.h"

#include "basic/BasicUi.h"
#include "core/Rights.h"
#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"
#include "purchase/DocumentList.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QDate>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace
{

// Shown after every refused or failed summary run, next to the refusal or error itself.
QString UnfinishedText()
{
    return QStringLiteral("汇总未结束，请耐心等待！");
}

QString SelectAllOf(const Dataset& dataset)
{
    // Unfiltered query over the dataset's own table; callers append the fixed order clause after a
    // space.
    return QStringLiteral("SELECT * FROM ") + dataset.tableName();
}

} // namespace

// ---- building blocks

DBLookupComboBox* MakeLookup(QWidget* parent, const char* name, LookupList list)
{
    auto* lookup = Named(new DBLookupComboBox(parent), name);
    // Without DM1 the lookup is returned named but with no list source, so it offers nothing to
    // choose.
    if (!DM1) {
        return lookup;
    }
    // Each list passes the same column for both field arguments, e.g. jc of the supplier source
    // for Suppliers.
    switch (list) {
    case LookupList::Suppliers:
        lookup->setListSource(DM1->DSghs1, QStringLiteral("jc"), QStringLiteral("jc"));
        break;
    case LookupList::Customers:
        lookup->setListSource(DM1->DSkh1, QStringLiteral("jc"), QStringLiteral("jc"));
        break;
    case LookupList::Warehouses:
        lookup->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        break;
    case LookupList::Brands:
        lookup->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        break;
    case LookupList::Staff:
        lookup->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        break;
    }
    return lookup;
}

ComboBox* MakeCategoryCombo(QWidget* parent, const char* name)
{
    auto* combo = Named(new ComboBox(parent), name);
    combo->addItems(GoodsCategories());
    // Index 0 is chosen so that text() is never empty on a fresh combo.
    combo->setItemIndex(0);
    return combo;
}

Edit* MakeTotalEdit(QWidget* parent, const char* name, TotalRule rule)
{
    // WholeQuantity edits start as "0" and every other rule as "0.00". Read-only, so the operator
    // cannot type a total.
    auto* edit = Named(
        new Edit(rule == TotalRule::WholeQuantity ? QStringLiteral("0") : QStringLiteral("0.00"),
                 parent),
        name);
    edit->setReadOnly(true);
    return edit;
}

QLayout* BoxBeside(QWidget* box, QWidget* choice)
{
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    // Stretch factor 1 gives the choice control all spare width while the tick box keeps its
    // natural size.
    row->addWidget(choice, 1);
    return row;
}

QLayout* DateRangeBeside(QWidget* box, DateTimePicker* from, DateTimePicker* to)
{
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(from, 1);
    row->addWidget(new QLabel(QStringLiteral("至"), box->parentWidget()));
    row->addWidget(to, 1);
    return row;
}

QLayout* LabelBeside(const QString& label, QWidget* edit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, edit->parentWidget()));
    row->addWidget(edit, 1);
    return row;
}

DateTimePicker* MakeDatePicker(QWidget* parent, const char* name)
{
    auto* picker = Named(new DateTimePicker(parent), name);
    // The year, month and day marks are quoted literals. Single M and d show months and days
    // without leading zeros.
    picker->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    return picker;
}

bool AnalysisBox::ticked() const
{
    // False when no checkbox is set, so such an entry neither filters nor is refused.
    return box && box->isChecked();
}

QString AnalysisBox::text() const
{
    // A lookup takes precedence over a combo. With neither, the text is empty.
    if (lookup) {
        return lookup->text();
    }
    return combo ? combo->text() : QString();
}

QWidget* AnalysisBox::choice() const
{
    if (lookup) {
        return lookup;
    }
    return combo;
}

namespace
{

const AnalysisBox* FirstEmpty(const std::vector<AnalysisBox>& boxes)
{
    for (const AnalysisBox& box : boxes) {
        // Entries with an empty dimension are skipped, so they may be ticked with an empty choice
        // and then filter on an empty value. Vector order decides which refusal comes first.
        if (!box.dimension.isEmpty() && box.ticked() && box.text().isEmpty()) {
            return &box;
        }
    }
    return nullptr;
}

// BrandByCategory on the shared brand list, as the brand box and the category combo ask.
void FollowBrandBox(CheckBox* brandBox, CheckBox* categoryBox, ComboBox* category)
{
    // Nothing happens without DM1 or a brand box.
    if (!DM1 || !brandBox) {
        return;
    }
    // Ticking the brand box also ticks the category box. The brand list then shows only brands
    // whose lb matches the current category. Unticking shows every brand again.
    if (brandBox->isChecked()) {
        if (categoryBox) {
            categoryBox->setChecked(true);
        }
        BrandByCategory(*DM1->ATppsz1, category ? category->text() : QString());
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}

void FollowCategory(ComboBox* category)
{
    // Narrows the brand list whenever the category changes, whether or not the brand box is
    // ticked.
    if (DM1 && category) {
        BrandByCategory(*DM1->ATppsz1, category->text());
    }
}

} // namespace

// ---- the analysis form

TAnalysisForm::TAnalysisForm(AnalysisSetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
}

Dataset& TAnalysisForm::dataset() const
{
    // Needs DM1 and m_setup.dataset to be set; the member pointer picks which of DM1's datasets
    // this form queries.
    return *(DM1->*m_setup.dataset);
}

void TAnalysisForm::bindRoles(AnalysisRoles roles)
{
    // Roles are replaced as a whole. The pickers are linked only when both exist, and the close
    // button becomes the cancel button.
    m_roles = std::move(roles);
    if (m_roles.from && m_roles.to) {
        LinkDatePair(m_roles.from, m_roles.to);
    }
    if (m_roles.closeButton) {
        setCancelButton(m_roles.closeButton);
    }
}

const AnalysisBox* TAnalysisForm::FirstEmptyBox() const
{
    return FirstEmpty(m_roles.boxes);
}

void TAnalysisForm::resetCriteria()
{
    if (m_roles.model) {
        m_roles.model->clear();
    }
    if (m_roles.serial) {
        m_roles.serial->clear();
    }
    if (m_roles.category) {
        m_roles.category->setItemIndex(0);
    }
    // Unticking a ticked brand box runs its handler, which widens the brand list again.
    for (const AnalysisBox& box : m_roles.boxes) {
        if (box.box) {
            box.box->setChecked(false);
        }
    }
    // Both pickers are set to today, so a ticked date box covers one day.
    const QDate today = QDate::currentDate();
    if (m_roles.from) {
        m_roles.from->setDate(today);
    }
    if (m_roles.to) {
        m_roles.to->setDate(today);
    }
    if (m_roles.dateBox) {
        // The date box is ticked exactly when the form opens with a dated query, so the criteria
        // match what the grid shows.
        m_roles.dateBox->setChecked(m_setup.opening != OpeningRange::None);
    }
}

void TAnalysisForm::FormShow()
{
    CentreOnMainWindow(*this);
    ApplyOperationRights(*this, m_setup.formClass);
    resetCriteria();
    // With no opening query the dataset keeps whatever it holds, and only the totals are zeroed.
    if (m_setup.opening == OpeningRange::None) {
        ResetAnalysisTotals(m_roles.totals);
        return;
    }
    AnalysisFilter opening(m_setup.table);
    // Today gives a one-day range on the date column. TodayOrLater sets only a lower bound of
    // today.
    if (m_setup.opening == OpeningRange::Today) {
        opening.dateRange(m_setup.dateColumn, QDate::currentDate(), QDate::currentDate());
    } else {
        opening.dateFrom(m_setup.dateColumn, QDate::currentDate());
    }
    opening.orderBy(m_setup.order);
    try {
        opening.applyTo(dataset());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
    // Totals are taken even after a failed query, from whatever rows the dataset still holds.
    ShowAnalysisTotals(dataset(), m_roles.totals);
}

AnalysisFilter TAnalysisForm::CriteriaFilter() const
{
    AnalysisFilter filter(m_setup.table);
    // The model condition is always added, even for empty text. The serial condition is added only
    // on forms that have that edit.
    filter.contains(m_setup.modelColumn, m_roles.model ? m_roles.model->text() : QString());
    if (m_roles.serial) {
        filter.contains(m_setup.serialColumn, m_roles.serial->text());
    }
    for (const AnalysisBox& box : m_roles.boxes) {
        if (box.ticked()) {
            filter.equals(box.column, box.text());
        }
    }
    if (m_roles.dateBox && m_roles.dateBox->isChecked()) {
        // When the date box is ticked, from and to must both be set. Both bounds are inclusive:
        // the dates 1 to 3 keep rows dated 1, 2 and 3.
        filter.dateRange(m_setup.dateColumn, m_roles.from->date(), m_roles.to->date());
    }
    filter.orderBy(m_setup.order);
    return filter;
}

void TAnalysisForm::ActionClick()
{
    // The refusal gets the empty box's choice control, the dimension's message and the action's
    // caption. The query is not run.
    if (const AnalysisBox* empty = FirstEmptyBox()) {
        Refuse(empty->choice(), EmptyBoxText(empty->dimension), m_setup.action.caption(),
               MsgIcon::Information);
        return;
    }
    try {
        // A failed query stops here, so the done message and totals appear only after a successful
        // reopen.
        CriteriaFilter().applyTo(dataset());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    ShowAnalysisTotals(dataset(), m_roles.totals);
    ShowMessage(m_setup.action.doneText());
}

void TAnalysisForm::PrintClick()
{
    // An empty result is refused before the form's own PrintReport is called.
    if (RefuseEmptyPrint(dataset(), m_setup.action)) {
        return;
    }
    // A report that cannot be laid out is told, never swallowed.
    try {
        PrintReport();
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TAnalysisForm::ExportClick()
{
    if (RefuseEmptyExport(dataset(), m_setup.action)) {
        return;
    }
    // Needs the grid role; nothing checks it for null.
    ExportGridToExcel(*m_roles.grid);
}

void TAnalysisForm::CategoryChange()
{
    FollowCategory(m_roles.category);
}

void TAnalysisForm::BrandBoxClick()
{
    FollowBrandBox(m_roles.brandBox, m_roles.categoryBox, m_roles.category);
}

// ---- the summary form

TSummaryForm::TSummaryForm(SummarySetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
}

Dataset& TSummaryForm::history() const
{
    // Like dataset(), these need DM1 and the member pointers set.
    return *(DM1->*m_setup.history);
}

Dataset& TSummaryForm::work() const
{
    return *(DM1->*m_setup.work);
}

void TSummaryForm::bindRoles(SummaryRoles roles)
{
    m_roles = std::move(roles);
    if (m_roles.from && m_roles.to) {
        LinkDatePair(m_roles.from, m_roles.to);
    }
    if (m_roles.closeButton) {
        setCancelButton(m_roles.closeButton);
    }
}

SummaryRequest TSummaryForm::Request() const
{
    SummaryRequest request;
    request.modelText = m_roles.model ? m_roles.model->text() : QString();
    for (const AnalysisBox& box : m_roles.boxes) {
        // Every box yields a dimension, ticked or not, carrying its column, tick state and text,
        // so the run sees the whole grouping set.
        request.dimensions.push_back({box.column, box.ticked(), box.text()});
    }
    request.dateTicked = m_roles.dateBox && m_roles.dateBox->isChecked();
    // Dates are copied only when both pickers exist; otherwise both stay default-constructed QDate
    // values.
    if (m_roles.from && m_roles.to) {
        request.from = m_roles.from->date();
        request.to = m_roles.to->date();
    }
    return request;
}

void TSummaryForm::FormShow()
{
    CentreOnMainWindow(*this);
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
    // Unlike the analysis form, the date box always opens unticked and no history query runs.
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
    // rankingButton and grid are required roles here; they are dereferenced unchecked.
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
        // Rows are discarded on every close. If that fails, the error is shown and the rows stay.
        EmptyWorkTable(work());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TSummaryForm::SummaryClick()
{
    // A refusal runs nothing and leaves the work table untouched.
    if (const AnalysisBox* empty = FirstEmpty(m_roles.boxes)) {
        Refuse(empty->choice(), EmptyBoxText(empty->dimension), QStringLiteral("汇总提示"),
               MsgIcon::Information);
        ShowMessage(UnfinishedText());
        return;
    }
    // The ranking caption is reset because the new run replaces any ranked view. The grid stays
    // disabled while the tables change.
    m_roles.rankingButton->setText(QString::fromUtf16(RankCaption));
    m_roles.grid->setEnabled(false);
    // The criteria are read once, before the transaction, so the selection and the fold use the
    // same request.
    const SummaryRequest request = Request();
    // One transaction: a failure leaves the work table as it was before the run.
    try {
        Transaction transaction(work().connection());
        // The history must be selected before folding, because the fold reads the history rows
        // just selected.
        SelectSummarySource(history(), m_setup.workLayout, request);
        FoldIntoWorkTable(history(), work(), m_setup.workLayout, request);
        transaction.commit();
    } catch (const DataError& error) {
        // After a failure the grid is re-enabled and reopened to show the work table as it stands.
        // An error while reopening is dropped.
        m_roles.grid->setEnabled(true);
        try {
            work().reopenWith(SelectAllOf(work()) + QLatin1Char(' ') + BrandModelOrder());
        } catch (const DataError&) {
            // The failure itself is what the operator is told.
        }
        ShowWriteFailure(error.message());
        ShowMessage(UnfinishedText());
        return;
    }
    m_roles.grid->setEnabled(true);
    try {
        // Reopening in brand and model order shows the new rows. The totals below are then taken
        // from the work table, not from the history.
        work().reopenWith(SelectAllOf(work()) + QLatin1Char(' ') + BrandModelOrder());
    } catch (const DataError& error) {
        ShowDataError(error);
        ShowMessage(UnfinishedText());
        return;
    }
    ShowAnalysisTotals(work(), m_roles.totals);
    ShowMessage(QStringLiteral("汇总完毕！"));
}

void TSummaryForm::RankingClick()
{
    try {
        // RankingToggle gets the button itself and so can change its caption between the two
        // states.
        RankingToggle(work(), *m_roles.rankingButton);
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TSummaryForm::StatisticsClick()
{
    // Opens the form registered under statisticsClass; the statistics form then reads the same
    // work dataset.
    ShowFormOf(m_setup.statisticsClass);
}

void TSummaryForm::PrintClick()
{
    // The summary always uses the fixed action word here instead of a setup field.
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

void TSummaryForm::CategoryChange()
{
    FollowCategory(m_roles.category);
}

void TSummaryForm::BrandBoxClick()
{
    FollowBrandBox(m_roles.brandBox, m_roles.categoryBox, m_roles.category);
}

// ---- the category statistics form

TCategoryStatisticsForm::TCategoryStatisticsForm(StatisticsSetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
}

void TCategoryStatisticsForm::bindRoles(StatisticsRoles roles)
{
    // Roles are copied as they are; the statistics form has no date pair or cancel button to link.
    m_roles = roles;
}

void TCategoryStatisticsForm::FormShow()
{
    CentreOnMainWindow(*this);
    // Opening counts the summary's current work rows, not the whole history.
    CurrentClick();
}

void TCategoryStatisticsForm::AllClick()
{
    Dataset& history = *(DM1->*m_setup.history);
    try {
        // With openHistory the shared dataset is reopened on every row and counted. Otherwise the
        // counts come straight from the table through the connection, and the dataset keeps its
        // rows.
        if (m_setup.openHistory) {
            history.reopenWith(QStringLiteral("SELECT * FROM ") + m_setup.historyTable);
            // The pressed button's caption becomes the heading.
            showTotals(CountCategories(history), m_roles.allButton->text());
        } else {
            showTotals(CountCategories(history.connection(), m_setup.historyTable),
                       m_roles.allButton->text());
        }
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TCategoryStatisticsForm::CurrentClick()
{
    const Dataset& work = *(DM1->*m_setup.work);
    // An inactive work dataset gives empty totals, so the "no records" branch runs and warns.
    showTotals(work.active() ? CountCategories(work) : CategoryTotals{},
               m_roles.currentButton->text());
}

void TCategoryStatisticsForm::showTotals(const CategoryTotals& totals, const QString& heading)
{
    // With no rows, all twelve labels go back to zero, the heading names the missing records and a
    // warning is shown.
    if (totals.rows == 0) {
        const QString none = QStringLiteral("没有") + m_setup.noun + QStringLiteral("记录可统计");
        m_roles.heading->setText(none);
        for (QLabel* label : m_roles.quantities) {
            label->setText(QStringLiteral("0"));
        }
        for (QLabel* label : m_roles.amounts) {
            label->setText(QStringLiteral("0.00"));
        }
        MessageBox(none + QStringLiteral("！"), QStringLiteral("统计警告"), MsgIcon::Warning);
        return;
    }
    m_roles.heading->setText(heading);
    // The six category slots map by index to the six quantity and six amount labels, so every
    // label role must be set.
    for (std::size_t i = 0; i < 6; ++i) {
        m_roles.quantities[i]->setText(totals.category[i].quantityText());
        m_roles.amounts[i]->setText(totals.category[i].amountText());
    }
}
