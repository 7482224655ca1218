#include "purchase/DocumentQuery.h"

#include "basic/BasicRules.h"
#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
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
    return *(DM1->*m_setup.header);
}

void TDocumentQuery::bindRoles(const DocumentQueryRoles& roles)
{
    m_roles = roles;
    m_roles.flag->clear();
    m_roles.flag->addItem(QString());
    m_roles.flag->addItems(m_setup.flagWords);
    LinkDatePair(m_roles.from, m_roles.to);
    if (m_roles.cancelButton) {
        setCancelButton(m_roles.cancelButton);
    }
}

void TDocumentQuery::resetCriteria()
{
    m_roles.number->clear();
    m_roles.flag->setItemIndex(0);
    m_roles.partnerBox->setChecked(false);
    m_roles.dateBox->setChecked(false);
    m_roles.from->setDate(QDate::currentDate());
    m_roles.to->setDate(QDate::currentDate());
}

void TDocumentQuery::FormShow()
{
    resetCriteria();
    m_roles.number->setFocus();
}

void TDocumentQuery::SelectWithCriteria()
{
    QString sql = QStringLiteral("SELECT * FROM ") + m_setup.headerTable +
                  QStringLiteral(" WHERE dh LIKE ? ESCAPE '\\'");
    QVariantList params{ContainsPattern(m_roles.number->text())};
    if (m_roles.partnerBox->isChecked()) {
        sql += QStringLiteral(" AND ") + m_setup.partnerColumn + QStringLiteral(" = ?");
        params << m_roles.partner->text();
    }
    if (m_roles.dateBox->isChecked()) {
        sql += QStringLiteral(" AND kdrq >= ? AND kdrq <= ?");
        params << m_roles.from->dateText() << m_roles.to->dateText();
    }
    if (!m_roles.flag->text().isEmpty()) {
        sql += QStringLiteral(" AND ") + m_setup.flagColumn + QStringLiteral(" = ?");
        params << m_roles.flag->text();
    }
    sql += QStringLiteral(" ORDER BY dh, id");
    headers().reopenWith(sql, params);
}

void TDocumentQuery::SelectAll()
{
    headers().reopenWith(QStringLiteral("SELECT * FROM ") + m_setup.headerTable +
                         QStringLiteral(" ORDER BY dh, id"));
}

void TDocumentQuery::finish()
{
    RefreshTotalsOf(m_setup.listClass);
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
    if (m_roles.partnerBox->isChecked() && m_roles.partner->text().isEmpty()) {
        Refuse(m_roles.partner, m_setup.partnerEmpty, QStringLiteral("查询提示"),
               MsgIcon::Information);
        return;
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
