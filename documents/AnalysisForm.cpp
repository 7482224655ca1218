/*
 * Implements the analysis form base. build turns a layout description into controls, keeps the
 * control that plays each role, and connects the action, print and export buttons to the base's
 * steps. FormShow applies the form's rights and resets the criteria. Unless the setup opens with
 * no query, it then loads the rows dated today, or dated from today on, and shows their totals.
 * The action refuses a ticked box that has no choice, runs the overridable RunAction, and shows
 * totals and the done text only after that succeeds. Print and export are refused on an empty
 * dataset, and PrintReport belongs to each subclass.
 */
#include "documents/AnalysisForm.h"

#include "core/Rights.h"
#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QDate>

// Builds 1 + 12 + 1 + 12 + 6 = 32 columns. First comes the type, then the twelve fields of the
// item taken back, each with gone before its title, so "(退出)" gives "(退出)型号". Next come the reason
// and the same twelve fields again, with 2 appended to each field name and given after each title.
// The last six are price difference, partner, warehouse, date, handler and number.
std::vector<GridColumn> ReturnExchangeColumns(const char16_t* gone, const char16_t* given,
                                              const char16_t* partnerColumn,
                                              const char16_t* partnerTitle)
{
    struct ItemColumn {
        const char* field;
        const char16_t* title;
        int width;
    };
    // One list serves both items, so a field added here appears twice in the grid, once plain and
    // once with the 2 suffix.
    static constexpr ItemColumn item[] = {
        {"gg", u"型号", 90}, {"pp", u"品牌", 70}, {"ch", u"串号/条码/编码", 130},
        {"dw", u"单位", 60}, {"sl", u"数量", 60}, {"dj", u"单价", 70},
        {"zk", u"折扣", 60}, {"je", u"金额", 80}, {"lb", u"类别", 60},
        {"ys", u"颜色", 60}, {"pz", u"配置", 60}, {"bz", u"摘要", 80},
    };
    std::vector<GridColumn> columns{AnalysisColumn("thbz", u"退换类型", 60)};
    for (const ItemColumn& c : item) {
        columns.push_back({QLatin1String(c.field),
                           QString::fromUtf16(gone) + QString::fromUtf16(c.title), c.width});
    }
    columns.push_back(AnalysisColumn("thyy", u"退货原因", 80));
    for (const ItemColumn& c : item) {
        // The exchanged item's fields carry a trailing 2: je becomes je2 and sl becomes sl2, the
        // columns the return totals read.
        columns.push_back({QLatin1String(c.field) + QLatin1Char('2'),
                           QString::fromUtf16(c.title) + QString::fromUtf16(given), c.width});
    }
    for (const GridColumn& c :
         {AnalysisColumn("thcj", u"退换差价", 70),
          GridColumn{QString::fromUtf16(partnerColumn), QString::fromUtf16(partnerTitle), 80},
          AnalysisColumn("ck", u"退换仓库", 70), AnalysisColumn("kdrq", u"退换日期", 80),
          AnalysisColumn("jsr", u"经手人", 60), AnalysisColumn("dh", u"单号", 130)}) {
        columns.push_back(c);
    }
    return columns;
}

TAnalysisForm::TAnalysisForm(AnalysisSetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
}

// DM1 and the setup's member pointer must both be set. The dataset is looked up through DM1 on
// every call.
Dataset& TAnalysisForm::dataset() const
{
    return *(DM1->*m_setup.dataset);
}

void TAnalysisForm::build(const AnalysisLayout& layout)
{
    // Copies the built controls into m_roles so each step reaches them by role. A role the layout
    // lacks comes back as nullptr, and ConnectSteps then connects nothing for it.
    const BuiltAnalysisForm built = BuildAnalysisForm(*this, layout);
    m_roles = {
        .model = built.model,
        .serial = built.serial,
        .boxes = built.boxes,
        .categoryBox = built.categoryBox,
        .category = built.category,
        .brandBox = built.brandBox,
        .brand = built.brand,
        .dateBox = built.dateBox,
        .from = built.from,
        .to = built.to,
        .actionButton = built.button(ButtonRole::Action),
        .printButton = built.button(ButtonRole::Print),
        .exportButton = built.button(ButtonRole::Export),
        .closeButton = built.button(ButtonRole::Close),
        .grid = built.grid,
        .totals = built.totals,
    };
    ConnectSteps(this, m_roles.actionButton, &TAnalysisForm::ActionClick);
    ConnectSteps(this, m_roles.printButton, &TAnalysisForm::PrintClick);
    ConnectSteps(this, m_roles.exportButton, &TAnalysisForm::ExportClick);
}

const AnalysisBox* TAnalysisForm::FirstEmptyBox() const
{
    return ::FirstEmptyBox(m_roles.boxes);
}

void TAnalysisForm::resetCriteria()
{
    if (m_roles.model) {
        m_roles.model->clear();
    }
    if (m_roles.serial) {
        m_roles.serial->clear();
    }
    // With resetCategory false, the category combo keeps whatever it showed last time.
    if (m_roles.category && m_setup.resetCategory) {
        m_roles.category->setItemIndex(0);
    }
    // Unticking a ticked brand box runs its handler, which widens the brand list again.
    for (const AnalysisBox& box : m_roles.boxes) {
        if (box.box) {
            box.box->setChecked(false);
        }
    }
    const QDate today = QDate::currentDate();
    if (m_roles.from) {
        m_roles.from->setDate(today);
    }
    if (m_roles.to) {
        m_roles.to->setDate(today);
    }
    // The date box starts ticked exactly when the form opens with a dated query. The first action
    // then filters on today's dates unless the operator unticks it.
    if (m_roles.dateBox) {
        m_roles.dateBox->setChecked(m_setup.opening != OpeningRange::None);
    }
}

void TAnalysisForm::FormShow()
{
    ApplyOperationRights(*this, m_setup.formClass);
    resetCriteria();
    // With no opening query, only the total edits are zeroed, and the dataset keeps the rows it
    // last held.
    if (m_setup.opening == OpeningRange::None) {
        ResetAnalysisTotals(m_roles.totals);
        return;
    }
    AnalysisFilter opening(m_setup.table);
    // Today gives a range of a single day; TodayOrLater gives a range that is open after today.
    if (m_setup.opening == OpeningRange::Today) {
        opening.dateRange(m_setup.dateColumn, QDate::currentDate(), QDate::currentDate());
    } else {
        opening.dateFrom(m_setup.dateColumn, QDate::currentDate());
    }
    opening.orderBy(m_setup.order);
    // A failed opening query is shown, but the totals below are still refreshed from whatever the
    // dataset now holds.
    try {
        opening.applyTo(dataset());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
    ShowTotals();
}

AnalysisFilter TAnalysisForm::CriteriaFilter() const
{
    AnalysisFilter filter(m_setup.table);
    // The model criterion is added on every call, with an empty text when the form has no model
    // edit.
    filter.contains(m_setup.modelColumn, m_roles.model ? m_roles.model->text() : QString());
    if (m_roles.serial) {
        filter.contains(m_setup.serialColumn, m_roles.serial->text());
    }
    // Each ticked box adds an equality on its column with the text of its lookup or category
    // combo. Unticked boxes add nothing.
    for (const AnalysisBox& box : m_roles.boxes) {
        if (box.ticked()) {
            filter.equals(box.column, box.text());
        }
    }
    if (m_roles.dateBox && m_roles.dateBox->isChecked()) {
        filter.dateRange(m_setup.dateColumn, m_roles.from->date(), m_roles.to->date());
    }
    filter.orderBy(m_setup.order);
    return filter;
}

void TAnalysisForm::ActionClick()
{
    // The refusal comes before any query, so a ticked box with nothing chosen leaves the dataset
    // and the totals unchanged.
    if (const AnalysisBox* empty = FirstEmptyBox()) {
        Refuse(empty->choice(), EmptyBoxText(empty->dimension), m_setup.action.caption(),
               MsgIcon::Information);
        return;
    }
    // RunAction has already told the operator of a failure, so neither totals nor the done text
    // follow it.
    if (!RunAction()) {
        return;
    }
    ShowTotals();
    ShowMessage(m_setup.action.doneText());
}

void TAnalysisForm::ShowTotals()
{
    if (!m_roles.totals.empty()) {
        ShowAnalysisTotals(dataset(), m_roles.totals);
    }
}

bool TAnalysisForm::RunAction()
{
    try {
        CriteriaFilter().applyTo(dataset());
    } catch (const DataError& error) {
        ShowDataError(error);
        return false;
    }
    return true;
}

void TAnalysisForm::PrintClick()
{
    // The report is built only when RefuseEmptyPrint did not refuse the result.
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
    ExportGridToExcel(*m_roles.grid);
}
