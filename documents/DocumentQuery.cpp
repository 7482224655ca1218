/*
 * Serves the query form of a document list: it gathers criteria from bound controls, filters the
 * kind's header dataset with them, then refreshes the list form's totals and closes.
 * TPartnerDocumentQuery makes and lays out the widgets, hands them to bindRoles as roles and wires
 * its buttons to AllClick, LocateClick and CancelClick. bindRoles must run before the form is
 * shown or clicked, because resetCriteria and the queries use the number, date box and date
 * pickers without checking them. FormShow clears every criterion, so nothing carries over between
 * showings.
 */
#include "documents/DocumentQuery.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "documents/AnalysisKit.h"
#include "documents/DocumentList.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TDocumentQuery::TDocumentQuery(const DocumentQuerySetup& setup, QWidget* parent)
    : Form(parent), m_setup(setup)
{
}

Dataset& TDocumentQuery::headers() const
{
    // The kind names which of DM1's datasets holds its headers, as a member pointer. Each filter
    // is applied to that dataset, replacing its rows.
    return *(DM1->*m_setup.kind().headerDataset);
}

void TDocumentQuery::bindRoles(const DocumentQueryRoles& roles)
{
    m_roles = roles;
    // The flag list starts with an empty item, which means no settlement condition.
    // SelectWithCriteria skips empty flag text, and resetCriteria returns to index 0.
    if (m_roles.flag) {
        m_roles.flag->clear();
        m_roles.flag->addItem(QString());
    }
    // Only kinds with money offer the settled and owing words, after the blank item. A kind
    // without money keeps a list holding only the blank.
    if (m_roles.flag && m_setup.kind().hasMoney()) {
        m_roles.flag->addItem(m_setup.kind().settledWord.toString());
        m_roles.flag->addItem(OwingWord.toString());
    }
    // The document-date pair is linked without a check, so every query form must supply it. The
    // payment-date pair is optional.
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
    // Unticks every box and sets all pickers to today. A shown form therefore runs the number
    // search alone until the operator ticks something.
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
    filter.contains(QStringLiteral("dh"), m_roles.number->text());
    // A ticked box adds an equality on its column. LocateClick has already refused a ticked box
    // with an empty lookup, so the value here is never blank through that path.
    if (m_roles.partnerBox && m_roles.partnerBox->isChecked()) {
        filter.equals(kind.partnerColumn.toString(), m_roles.partner->text());
    }
    for (const DocumentQueryBox& b : m_roles.boxes) {
        if (b.box->isChecked()) {
            filter.equals(b.column, b.lookup->text());
        }
    }
    if (m_roles.flag && !m_roles.flag->text().isEmpty()) {
        filter.equals(kind.settlementColumn.toString(), m_roles.flag->text());
    }
    // The dates bound a range only when the box is ticked. Otherwise the pickers' values, today
    // after a reset, are ignored.
    if (m_roles.dateBox->isChecked()) {
        filter.dateRange(kind.dateColumn.toString(), m_roles.from->date(), m_roles.to->date());
    }
    if (m_roles.settleDateBox && m_roles.settleDateBox->isChecked()) {
        filter.dateRange(kind.paymentDateColumn.toString(), m_roles.settleFrom->date(),
                         m_roles.settleTo->date());
    }
    // Number then id, the same order SelectAll uses, so both buttons list rows alike.
    filter.orderBy(QStringLiteral("order by dh, id"));
    filter.applyTo(headers());
}

void TDocumentQuery::SelectAll()
{
    AnalysisFilter(m_setup.kind().headerTable.toString())
        .orderBy(QStringLiteral("order by dh, id"))
        .applyTo(headers());
}

void TDocumentQuery::finish()
{
    // Runs only after a query succeeds; the click handlers return on DataError before reaching it.
    // The form then stays open with the dataset as the failed query left it.
    RefreshTotalsOf(m_setup.kind().listForm.toString());
    ShowMessage(QStringLiteral("查询完毕!"));
    close();
}

void TDocumentQuery::AllClick()
{
    // Unticks the criteria first so that the form, when next shown, matches the unfiltered result.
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
    // Refuses before any query: first a ticked partner with no partner chosen, then each ticked
    // extra box in its order. The first empty one shows its own text, and nothing is selected.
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

TPartnerDocumentQuery::TPartnerDocumentQuery(const DocumentQuerySetup& setup,
                                             const PartnerQueryTexts& look, QWidget* parent)
    : TDocumentQuery(setup, parent)
{
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(look.caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(460, 260);

    auto* box = new QGroupBox(QStringLiteral("查询选项（支持模糊查询）"), this);
    // Each widget is kept both in its named public member and in a local passed as a role, so both
    // refer to one control.
    auto* number = Edit1 = Named(new Edit(box), "Edit1");
    auto* partnerBox = CheckBox2 = Named(new CheckBox(look.partnerBoxText, box), "CheckBox2");
    auto* partner = DBLookupComboBox1 = Named(new DBLookupComboBox(box), "DBLookupComboBox1");
    auto* dateBox = CheckBox1 =
        Named(new CheckBox(QStringLiteral("按开单日期查询"), box), "CheckBox1");
    auto* from = DateTimePicker1 = Named(new DateTimePicker(box), "DateTimePicker1");
    auto* to = DateTimePicker2 = Named(new DateTimePicker(box), "DateTimePicker2");
    from->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    to->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    auto* flag = ComboBox1 = Named(new ComboBox(box), "ComboBox1");
    // The partner lookup lists and returns the "jc" column of the partner source, and only when
    // DM1 exists.
    if (DM1) {
        partner->setListSource(DM1->*look.partnerList, QStringLiteral("jc"), QStringLiteral("jc"));
    }

    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("按单号查询"), box), 0, 0);
    grid->addWidget(number, 0, 1, 1, 3);
    grid->addWidget(partnerBox, 1, 0);
    grid->addWidget(partner, 1, 1, 1, 3);
    grid->addWidget(dateBox, 2, 0);
    grid->addWidget(from, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), box), 2, 2);
    grid->addWidget(to, 2, 3);
    grid->addWidget(new QLabel(look.flagLabel, box), 3, 0);
    grid->addWidget(flag, 3, 1, 1, 3);

    auto* all = BitBtn1 = Named(new BitBtn(QStringLiteral("查询全部"), this), "BitBtn1");
    auto* locate = BitBtn2 = Named(new BitBtn(QStringLiteral("定位查询"), this), "BitBtn2");
    auto* cancel = BitBtn3 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn3");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* b : {all, locate, cancel}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);

    // No settlement-date pair or extra boxes are given. Those roles stay null, and the base skips
    // them in reset and query.
    bindRoles({
        .number = number,
        .partnerBox = partnerBox,
        .partner = partner,
        .dateBox = dateBox,
        .from = from,
        .to = to,
        .flag = flag,
        .allButton = all,
        .locateButton = locate,
        .cancelButton = cancel,
    });

    // Each button simply forwards to the base handler with the same role.
    connect(all, &QAbstractButton::clicked, this, &TPartnerDocumentQuery::BitBtn1Click);
    connect(locate, &QAbstractButton::clicked, this, &TPartnerDocumentQuery::BitBtn2Click);
    connect(cancel, &QAbstractButton::clicked, this, &TPartnerDocumentQuery::BitBtn3Click);
}
