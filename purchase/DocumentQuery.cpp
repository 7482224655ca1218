/*
 * Collects search criteria for one document kind and reopens that kind's header dataset with them.
 * bindRoles fills the settlement flag and links each date pair. FormShow resets every criterion to
 * unticked and sets the dates to today. LocateClick refuses a ticked box whose lookup is empty
 * before it builds the query; AllClick drops every criterion. Both call finish only when the query
 * opened without a DataError; finish refreshes the list form's totals and closes the form.
 */
#include "purchase/DocumentQuery.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "purchase/AnalysisKit.h"
#include "purchase/DocumentList.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtCore/QDate>

TDocumentQuery::TDocumentQuery(const DocumentQuerySetup& setup, QWidget* parent)
    : Form(parent), m_setup(setup)
{
}

Dataset& TDocumentQuery::headers() const
{
    return *(DM1->*m_setup.kind().headerDataset);
}

void TDocumentQuery::bindRoles(const DocumentQueryRoles& roles)
{
    m_roles = roles;
    if (m_roles.flag) {
        m_roles.flag->clear();
        // Item 0 is blank, and SelectWithCriteria reads a blank flag as no settlement condition.
        // Kinds with money add the settled word and OwingWord after it.
        m_roles.flag->addItem(QString());
    }
    if (m_roles.flag && m_setup.kind().hasMoney()) {
        m_roles.flag->addItem(m_setup.kind().settledWord.toString());
        m_roles.flag->addItem(OwingWord.toString());
    }
    LinkDatePair(m_roles.from, m_roles.to);
    if (m_roles.settleFrom) {
        LinkDatePair(m_roles.settleFrom, m_roles.settleTo);
    }
    if (m_roles.cancelButton) {
        setCancelButton(m_roles.cancelButton);
    }
}

void TDocumentQuery::resetCriteria()
{
    // number, dateBox, from and to are used without a null check, so every setup must bind them.
    // The other roles may be absent.
    m_roles.number->clear();
    if (m_roles.flag) {
        m_roles.flag->setItemIndex(0);
    }
    if (m_roles.partnerBox) {
        m_roles.partnerBox->setChecked(false);
    }
    for (const DocumentQueryBox& b : m_roles.boxes) {
        b.box->setChecked(false);
    }
    m_roles.dateBox->setChecked(false);
    m_roles.from->setDate(QDate::currentDate());
    m_roles.to->setDate(QDate::currentDate());
    if (m_roles.settleDateBox) {
        m_roles.settleDateBox->setChecked(false);
        m_roles.settleFrom->setDate(QDate::currentDate());
        m_roles.settleTo->setDate(QDate::currentDate());
    }
}

void TDocumentQuery::FormShow()
{
    resetCriteria();
    m_roles.number->setFocus();
}

void TDocumentQuery::SelectWithCriteria()
{
    const DocumentKind& kind = m_setup.kind();
    AnalysisFilter filter(kind.headerTable.toString());
    // The number is always added. An empty text matches every row, so it needs no tick box.
    filter.contains(QStringLiteral("dh"), m_roles.number->text());
    if (m_roles.partnerBox && m_roles.partnerBox->isChecked()) {
        filter.equals(kind.partnerColumn.toString(), m_roles.partner->text());
    }
    for (const DocumentQueryBox& b : m_roles.boxes) {
        if (b.box->isChecked()) {
            filter.equals(b.column, b.lookup->text());
        }
    }
    // The chosen word is compared by equality with the kind's settlement column.
    if (m_roles.flag && !m_roles.flag->text().isEmpty()) {
        filter.equals(kind.settlementColumn.toString(), m_roles.flag->text());
    }
    if (m_roles.dateBox->isChecked()) {
        filter.dateRange(kind.dateColumn.toString(), m_roles.from->date(), m_roles.to->date());
    }
    // A kind with a payment date adds a second range on its own column, and both ranges must hold.
    if (m_roles.settleDateBox && m_roles.settleDateBox->isChecked()) {
        filter.dateRange(kind.paymentDateColumn.toString(), m_roles.settleFrom->date(),
                         m_roles.settleTo->date());
    }
    // The fixed order keeps lines of one number together, in id order.
    filter.orderBy(QStringLiteral("order by dh, id"));
    filter.applyTo(headers());
}

// The query keeps the same fixed order but has no conditions, so it lists every header of the
// kind.
void TDocumentQuery::SelectAll()
{
    AnalysisFilter(m_setup.kind().headerTable.toString())
        .orderBy(QStringLiteral("order by dh, id"))
        .applyTo(headers());
}

void TDocumentQuery::finish()
{
    // The list form is named by the text in the kind; its totals are refreshed only after a query
    // opened.
    RefreshTotalsOf(m_setup.kind().listForm.toString());
    ShowMessage(QStringLiteral("查询完毕!"));
    close();
}

void TDocumentQuery::AllClick()
{
    resetCriteria();
    try {
        SelectAll();
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    finish();
}

void TDocumentQuery::LocateClick()
{
    // The checks run in the form's order, and the first empty ticked lookup takes focus. No query
    // runs until every ticked lookup shows text.
    if (m_roles.partnerBox && m_roles.partnerBox->isChecked() &&
        m_roles.partner->text().isEmpty()) {
        Refuse(m_roles.partner, m_setup.partnerEmpty, QStringLiteral("查询提示"),
               MsgIcon::Information);
        return;
    }
    for (const DocumentQueryBox& b : m_roles.boxes) {
        if (b.box->isChecked() && b.lookup->text().isEmpty()) {
            Refuse(b.lookup, b.emptyText, QStringLiteral("查询提示"), MsgIcon::Information);
            return;
        }
    }
    try {
        SelectWithCriteria();
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    finish();
}

void TDocumentQuery::CancelClick()
{
    close();
}
