/*
 * Implements the shared list of every document kind, plus helpers that sum list totals, re-read
 * partner rows and show a form by its class. buildList turns a kind's look into controls, hands
 * them to bindRoles and wires each top-row button to its role step. FormShow applies the operation
 * rights, lists today's headers and refreshes the totals. Most click steps first refuse an empty
 * header dataset through refuseEmpty, then either open another form of the kind by class name or
 * call a virtual step the kind supplies. DataError from those calls is caught and shown, so a
 * failed query does not escape the handler.
 */
#include "documents/DocumentList.h"

#include "basic/BasicRules.h"
#include "basic/BasicUi.h"
#include "core/FormRegistry.h"
#include "core/Rights.h"
#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"
#include "documents/DocumentBrowse.h"
#include "documents/PartnerAccounts.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtCore/QDate>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

void RefreshListTotals(Dataset& dataset, const std::vector<ListTotal>& totals)
{
    // column -1 marks a column the dataset lacks; that sum is skipped and stays 0. money picks the
    // exact Money accumulator over the double one.
    struct Sum {
        int column = -1;
        bool money = false;
        Money exact;
        double real = 0;
    };
    std::vector<Sum> sums(totals.size());
    if (dataset.active()) {
        for (std::size_t i = 0; i < totals.size(); ++i) {
            sums[i].column = dataset.fieldIndex(totals[i].column);
            // A sum is money only when its column exists and the field is typed Money.
            sums[i].money = sums[i].column >= 0 &&
                            dataset.fields()[std::size_t(sums[i].column)].type == FieldType::Money;
        }
        // Bound controls are held off during the walk, and the cursor is put on the last row
        // before they are enabled again.
        dataset.disableControls();
        for (int row = 0; row < dataset.recordCount(); ++row) {
            for (std::size_t i = 0; i < totals.size(); ++i) {
                Sum& sum = sums[i];
                if (sum.column < 0) {
                    continue;
                }
                if (sum.money) {
                    // The stored integer is read as money units, so money totals carry no
                    // floating-point drift.
                    sum.exact += Money::fromUnits(dataset.integer(row, sum.column));
                } else {
                    sum.real += dataset.number(row, sum.column);
                    // A whole count is rounded after each row, not once at the end. With
                    // nearest-even rounding, rows 2.5 then 0.5 give 2, then 2.5, which rounds to 2
                    // again.
                    if (totals[i].kind == TotalKind::WholeCount) {
                        sum.real = std::nearbyint(sum.real);
                    }
                }
            }
        }
        if (!dataset.isEmpty()) {
            dataset.last();
        }
        dataset.enableControls();
    }
    for (std::size_t i = 0; i < totals.size(); ++i) {
        // A total without an edit is passed over; the rest always get a text, "0" when the dataset
        // was closed.
        if (totals[i].edit) {
            totals[i].edit->setText(sums[i].money ? sums[i].exact.toText()
                                                  : NumberText(sums[i].real));
        }
    }
}

void RefreshTotalsOf(const QString& formClass)
{
    // dynamic_cast gives nullptr both for a missing form and for a form that keeps no totals, so
    // both are passed over.
    if (auto* owner = dynamic_cast<TotalsOwner*>(FindForm(formClass))) {
        owner->RefreshListTotals();
    }
}

Dataset* PartnerListOf(PartnerSide side)
{
    if (!DM1) {
        return nullptr;
    }
    switch (side) {
    case PartnerSide::Supplier:
        return DM1->AQghs1;
    case PartnerSide::Customer:
        return DM1->AQkh1;
    case PartnerSide::None:
        break;
    }
    return nullptr;
}

void RefreshPartnerRows(PartnerSide side, const QStringList& shortNames)
{
    Dataset* partners = PartnerListOf(side);
    if (!partners) {
        return;
    }
    // Repeated names are dropped so each partner row is read at most once.
    QStringList names = shortNames;
    names.removeDuplicates();
    try {
        for (const QString& name : std::as_const(names)) {
            const std::optional<qlonglong> id = FindPartnerRow(DM1->ADOC1, side, name);
            // A name without a row is skipped. When one refresh fails, the whole list is reopened
            // and the loop stops, because the reopen also covers the remaining names.
            if (id && !partners->refreshRow(*id)) {
                partners->reopen();
                return;
            }
        }
    } catch (const DataError&) {
        // A data error while finding or re-reading rows reopens the list and keeps its current
        // row.
        ReopenKeepingRow(*partners);
    }
}

bool ShowFormOf(const QString& formClass)
{
    // A missing form, or one that is not a Form, returns false and shows nothing.
    auto* form = qobject_cast<Form*>(FindForm(formClass));
    if (!form) {
        return false;
    }
    ShowModal(*form);
    return true;
}

TDocumentList::TDocumentList(const DocumentListSetup& setup, QWidget* parent)
    : Form(parent), m_setup(setup)
{
}

Dataset& TDocumentList::headers() const
{
    // The kind names the data module's dataset through a member pointer, so one class serves every
    // kind.
    return *(DM1->*m_setup.kind().headerDataset);
}

Dataset& TDocumentList::lines() const
{
    return *(DM1->*m_setup.kind().lineDataset);
}

void TDocumentList::bindRoles(DocumentListRoles roles)
{
    m_roles = std::move(roles);
    // Without the data module, the navigator and grid stay unbound.
    if (DM1) {
        if (m_roles.navigator) {
            m_roles.navigator->setDataSource(DM1->*m_setup.headerSource);
        }
        if (m_roles.grid) {
            m_roles.grid->setDataSource(DM1->*m_setup.headerSource);
        }
    }
    if (m_roles.closeButton) {
        setCancelButton(m_roles.closeButton);
    }
}

void TDocumentList::buildList(const DocumentListLook& look)
{
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(look.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // With fixedSize the window cannot be resized away from the client size.
    setClientSize(look.width, look.height);
    if (look.fixedSize) {
        setFixedSize(look.width, look.height);
    }

    auto* top = new QGroupBox(this);
    auto* navigator = Named(new DBNavigator(top), "DBNavigator1");
    ShowMovingButtons(*navigator);
    *look.navigator = navigator;
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(navigator);
    topRow->addStretch();
    DocumentListRoles roles;
    roles.navigator = navigator;
    for (const DocumentListLook::Button& b : look.buttons) {
        auto* button = Named(new BitBtn(b.text, top), b.name);
        *b.member = button;
        topRow->addWidget(button);
        // Close has no role step: a button left with a null step is connected to close().
        void (TDocumentList::*step)() = nullptr;
        switch (b.role) {
        case ListButton::New:
            roles.newButton = button;
            step = &TDocumentList::NewClick;
            break;
        case ListButton::Modify:
            roles.modifyButton = button;
            step = &TDocumentList::ModifyClick;
            break;
        case ListButton::Delete:
            roles.deleteButton = button;
            step = &TDocumentList::DeleteClick;
            break;
        case ListButton::Query:
            roles.queryButton = button;
            step = &TDocumentList::QueryClick;
            break;
        case ListButton::Print:
            roles.printButton = button;
            step = &TDocumentList::PrintClick;
            break;
        case ListButton::Browse:
            roles.browseButton = button;
            step = &TDocumentList::BrowseClick;
            break;
        case ListButton::Export:
            roles.exportButton = button;
            step = &TDocumentList::ExportClick;
            break;
        case ListButton::Pay:
            roles.payButton = button;
            step = &TDocumentList::PayClick;
            break;
        case ListButton::Close:
            roles.closeButton = button;
            break;
        }
        if (step) {
            connect(button, &QAbstractButton::clicked, this, step);
        } else {
            connect(button, &QAbstractButton::clicked, this, &QWidget::close);
        }
    }

    auto* grid = Named(new DBGrid(this), "DBGrid1");
    grid->setToolTip(QStringLiteral("双点数据表记录，可浏览该单据"));
    grid->setColumns(look.columns);
    *look.grid = grid;
    roles.grid = grid;
    connect(grid, &DBGrid::dblClick, this, &TDocumentList::GridDblClick);

    auto* totals = new QHBoxLayout;
    // A leading stretch pushes the totals row to the right under the grid.
    if (look.totalsAtRight) {
        totals->addStretch();
    }
    if (!look.totalsTitle.isEmpty()) {
        totals->addWidget(new QLabel(look.totalsTitle, this));
    }
    for (const DocumentListLook::Total& t : look.totals) {
        // Each total edit starts with the look's start text and is paired with its header column
        // for RefreshListTotals, summing plainly.
        auto* edit = Named(new Edit(look.totalsStart, this), t.name);
        edit->setReadOnly(true);
        *t.member = edit;
        totals->addWidget(new QLabel(t.label, this));
        totals->addWidget(edit);
        roles.totals.push_back({edit, t.column});
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(grid, 1);
    layout->addLayout(totals);
    if (!look.notes.isEmpty()) {
        auto* notes = new QVBoxLayout;
        for (const QString& note : look.notes) {
            notes->addWidget(new QLabel(note, this));
        }
        layout->addLayout(notes);
    }
    // Roles are bound only after every control exists, so the grid and navigator get the header
    // source.
    bindRoles(std::move(roles));
}

void TDocumentList::RefreshListTotals()
{
    ::RefreshListTotals(headers(), m_roles.totals);
}

void TDocumentList::ListToday()
{
    const DocumentKind& kind = m_setup.kind();
    // The date goes in as a bound parameter in the form DateText gives it; rows are ordered by
    // number, then id.
    headers().reopenWith(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY dh, id")
                             .arg(kind.headerTable, kind.dateColumn),
                         {DateText(QDate::currentDate())});
}

void TDocumentList::SelectCommittedLines()
{
    // The committed lines are those of the header row the cursor is on, found by its dh.
    SelectCommittedLinesOf(lines(), m_setup.kind(),
                           headers().field(QStringLiteral("dh")).asString());
}

void TDocumentList::FormShow()
{
    const DocumentKind& kind = m_setup.kind();
    // Rights are applied before the query. When listing fails, the error is shown and the totals
    // still reflect whatever the dataset holds.
    ApplyOperationRights(*this, kind.listForm.toString());
    try {
        ListToday();
    } catch (const DataError& error) {
        ShowDataError(error);
    }
    RefreshListTotals();
}

bool TDocumentList::refuseEmpty(const QString& text, const QString& caption)
{
    // True means refused: callers return as soon as it reports true.
    if (!headers().isEmpty()) {
        return false;
    }
    Refuse(nullptr, text, caption, MsgIcon::Warning);
    return true;
}

void TDocumentList::NewClick()
{
    try {
        OpenEditorForNew();
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TDocumentList::ModifyClick()
{
    if (refuseEmpty(m_setup.kind().modifyEmptyListText.toString(), QStringLiteral("修改警告"))) {
        return;
    }
    try {
        OpenEditorForModify();
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TDocumentList::DeleteClick()
{
    if (refuseEmpty(m_setup.emptyDelete, QStringLiteral("删除警告"))) {
        return;
    }
    ShowFormOf(m_setup.kind().deleteForm.toString());
}

void TDocumentList::QueryClick()
{
    ShowFormOf(m_setup.kind().queryForm.toString());
}

void TDocumentList::PrintClick()
{
    if (refuseEmpty(m_setup.emptyPrint, QStringLiteral("打印警告"))) {
        return;
    }
    try {
        PrintList();
    } catch (const DataError& error) {
        // Print failures are shown as a warning under the print caption instead of through
        // ShowDataError.
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TDocumentList::BrowseClick()
{
    if (refuseEmpty(m_setup.emptyBrowse, QStringLiteral("浏览警告"))) {
        return;
    }
    try {
        SelectCommittedLines();
    } catch (const DataError& error) {
        // The browse form opens only after its lines were selected; a failed select skips it.
        ShowDataError(error);
        return;
    }
    ShowFormOf(m_setup.kind().browseForm.toString());
}

void TDocumentList::ExportClick()
{
    if (m_roles.grid) {
        ExportGridToExcel(*m_roles.grid);
    }
}

void TDocumentList::PayClick()
{
    if (refuseEmpty(m_setup.emptyPay, m_setup.emptyPayCaption)) {
        return;
    }
    // The test is on the owed amount, not on the settlement word.
    if (headers().field(m_setup.kind().owedColumn.toString()).asMoney().isZero()) {
        Refuse(nullptr, m_setup.settledPay, m_setup.settledPayCaption, m_setup.settledPayIcon);
        return;
    }
    // A pay form that is not built makes this click do nothing further.
    ShowFormOf(m_setup.payClass);
}

void TDocumentList::GridDblClick()
{
    // A double-click browses only through an enabled browse button, so whatever disables that
    // button also blocks the double-click.
    if (m_roles.browseButton && m_roles.browseButton->isEnabled()) {
        BrowseClick();
    }
}
