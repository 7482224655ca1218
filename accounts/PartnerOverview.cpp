/*
 * Runs a side's partner-account overview over the data module's shared partner dataset. FormShow
 * loads the list query and the totals, and FormClose puts the plain table query back. bindRoles
 * attaches the grid and wires each group's three buttons to the click handlers by group index.
 * Each click reads the current partner's short name and reopens the kind's header or journal
 * dataset filtered to that partner. Only then does it show the statement, operation or detail form
 * named in the setup, which works on the dataset just reopened.
 */
#include "accounts/PartnerOverview.h"

#include "basic/BasicUi.h"
#include "core/FormRegistry.h"
#include "core/Rights.h"
#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"
#include "documents/AccountOperation.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QLineEdit>

QString OverviewGroup::caption() const
{
    // Takes the first operation kind whose document matches; with none, the caption is empty.
    for (const AccountOperationKind* op : AccountOperationKinds()) {
        if (op->document == document) {
            return OperationCaption(*op);
        }
    }
    return {};
}

TPartnerOverview* OverviewOf(PartnerKind kind)
{
    // The supplier side maps to TFyfgl1 and every other kind to TFysgl1; the cast gives nullptr
    // when the form found is not an overview.
    return dynamic_cast<TPartnerOverview*>(FindForm(
        kind == PartnerKind::Supplier ? QStringLiteral("TFyfgl1") : QStringLiteral("TFysgl1")));
}

void QueryPartnerAccounts(Dataset& partners, PartnerKind kind, const QString& shortName,
                          const QString& contact)
{
    // Both texts are bound parameters; the C++ literal '\\' reaches SQL as a single backslash, the
    // escape character.
    partners.reopenWith(QStringLiteral("SELECT * FROM ") + PartnerTable(kind) +
                            QStringLiteral(" WHERE jc LIKE ? ESCAPE '\\' AND lxr LIKE ? "
                                           "ESCAPE '\\' order by bm"),
                        {ContainsPattern(shortName), ContainsPattern(contact)});
}

TPartnerOverview::TPartnerOverview(const PartnerOverviewSetup& setup, QWidget* parent)
    : Form(parent), m_setup(setup)
{
}

Dataset& TPartnerOverview::partners() const
{
    return PartnerDataset(*DM1, m_setup.partner);
}

void TPartnerOverview::bindRoles(PartnerOverviewRoles roles)
{
    m_roles = std::move(roles);
    if (DM1 && m_roles.grid) {
        m_roles.grid->setDataSource(&PartnerDataSource(*DM1, m_setup.partner));
    }
    for (std::size_t i = 0; i < m_roles.groups.size(); ++i) {
        const OverviewGroupButtons& b = m_roles.groups[i];
        // The group index is captured by value, and the handlers look it up with at() in the
        // setup's groups, so roles listing more button groups than the setup has throw
        // std::out_of_range on click.
        connect(b.statement, &QAbstractButton::clicked, this, [this, i] { StatementClick(i); });
        connect(b.operation, &QAbstractButton::clicked, this, [this, i] { OperationClick(i); });
        connect(b.detail, &QAbstractButton::clicked, this, [this, i] { DetailClick(i); });
    }
}

void TPartnerOverview::RefreshListTotals()
{
    Dataset& list = partners();
    // The row is remembered before TotalsToLast moves to the last partner and is restored only if
    // it still exists: row 7 of a list reloaded to 5 rows is not restored.
    const int row = list.recNo();
    TotalsToLast();
    if (row >= 0 && row < list.recordCount()) {
        list.setRecNo(row);
    }
}

void TPartnerOverview::TotalsToLast()
{
    std::vector<ListTotal> totals;
    for (qsizetype i = 0; i < m_setup.totalColumns.size(); ++i) {
        // Indexed by column position, so the roles' totals must hold at least as many edits as the
        // setup has total columns.
        totals.push_back({m_roles.totals[std::size_t(i)], m_setup.totalColumns[i]});
    }
    ::RefreshListTotals(partners(), totals);
}

CurrentPartner TPartnerOverview::currentPartner(const OverviewGroup& group) const
{
    Dataset& list = partners();
    CurrentPartner partner;
    // With an inactive or empty list, present stays false, the name is empty and both amounts are
    // default.
    if (!list.active() || list.isEmpty()) {
        return partner;
    }
    const DocumentKind& kind = group.kind();
    partner.present = true;
    partner.shortName = list.field(QStringLiteral("jc")).asString();
    // The due and settled columns come from the group's kind, so one partner row serves every
    // group.
    partner.due = list.field(kind.partnerDueColumn.toString()).asMoney();
    partner.settled = list.field(kind.partnerSettledColumn.toString()).asMoney();
    return partner;
}

void TPartnerOverview::FormShow()
{
    // A load failure is shown, and the totals are still computed on whatever the dataset then
    // holds.
    ApplyOperationRights(*this, QString::fromLatin1(metaObject()->className()));
    try {
        partners().reopenWith(PartnerListSql(m_setup.partner));
    } catch (const DataError& error) {
        ShowDataError(error);
    }
    TotalsToLast();
}

void TPartnerOverview::FormClose()
{
    try {
        // Puts the shared dataset back on the table query for the other users of the data module.
        partners().reopenWith(PartnerTableSql(m_setup.partner));
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

bool TPartnerOverview::documentsOf(const OverviewGroup& group, const QString& shortName)
{
    const DocumentKind& kind = group.kind();
    Dataset& headers = *(DM1->*kind.headerDataset);
    // The header dataset is left on this partner's documents, ordered by dh then id, for the
    // statement or operation form shown next.
    headers.reopenWith(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? order by dh, id")
                           .arg(kind.headerTable, kind.partnerColumn),
                       {shortName});
    return !headers.isEmpty();
}

void TPartnerOverview::StatementClick(std::size_t group)
{
    const OverviewGroup& g = m_setup.groups.at(group);
    try {
        if (!documentsOf(g, currentPartner(g).shortName)) {
            Refuse(nullptr, g.noStatement, QStringLiteral("提示"), MsgIcon::Information);
            return;
        }
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    ShowFormOf(g.statementClass);
}

void TPartnerOverview::OperationClick(std::size_t group)
{
    const OverviewGroup& g = m_setup.groups.at(group);
    const CurrentPartner partner = currentPartner(g);
    // The test is on the partner's totals, not on single documents.
    if (partner.due == partner.settled) {
        Refuse(nullptr, g.settled, g.caption(), MsgIcon::Information);
        return;
    }
    try {
        if (!documentsOf(g, partner.shortName)) {
            Refuse(nullptr, g.noDocuments, g.caption(), MsgIcon::Information);
            return;
        }
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    (DM1->*g.kind().headerDataset)->first();
    ShowFormOf(g.operationClass);
}

void TPartnerOverview::DetailClick(std::size_t group)
{
    const OverviewGroup& g = m_setup.groups.at(group);
    const DocumentKind& kind = g.kind();
    Dataset& journal = *(DM1->*kind.journalDataset);
    try {
        // The journal dataset stays on this partner's rows for the detail form; a query failure
        // shows no form.
        journal.reopenWith(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? order by dh, id")
                               .arg(kind.journalTable, kind.journalPartyColumn),
                           {currentPartner(g).shortName});
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    if (journal.isEmpty()) {
        Refuse(nullptr, g.noDetail, QStringLiteral("提示"), MsgIcon::Information);
        return;
    }
    ShowFormOf(g.detailClass);
}

void TPartnerOverview::QueryClick()
{
    ShowFormOf(m_setup.queryClass);
}

void TPartnerOverview::PrintClick()
{
    if (partners().isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有单据可打印！"), QStringLiteral("打印警告"),
               MsgIcon::Warning);
        return;
    }
    // A failure while the report is prepared or previewed reaches the operator.
    try {
        PrintOverview();
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TPartnerOverview::DeleteClick()
{
    Dataset& list = partners();
    if (list.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有帐单可删除！"), QStringLiteral("删除警告"),
               MsgIcon::Warning);
        return;
    }
    if (!Confirm(m_setup.deleteQuestion, ConfirmCaption())) {
        return;
    }
    // The master row alone: the partner's documents and journal rows stay.
    try {
        list.deleteRecord();
    } catch (const DataError& error) {
        // The list is reloaded, keeping its row, before the write failure is shown.
        ReopenKeepingRow(list);
        ShowWriteFailure(error);
        return;
    }
    // After a delete, the totals are recomputed without the deleted partner.
    TotalsToLast();
    ShowMessage(QStringLiteral("删除成功！"));
}

void TPartnerOverview::ExportClick()
{
    if (m_roles.grid) {
        // Without a grid, export does nothing.
        ExportGridToExcel(*m_roles.grid);
    }
}
