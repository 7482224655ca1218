/*
 * Deletes stored documents of one kind and runs the form that asks how to delete them.
 * DocumentDelete holds the rules: a document whose lines are held by another document is refused.
 * For a document with money, its partner totals and journal rows are reversed, and its lines and
 * history rows go with the header, all inside one transaction per call. deleteCurrent removes the
 * current header row, while deleteListed removes every listed row except owing ones unless they
 * are included. TDocumentDeleteForm lets the user pick a single or batch delete, calls the rule,
 * then refreshes the list totals and the partner list. bindRoles must run before the form is
 * shown, because FormShow and OkClick use the controls it stores.
 */
#include "documents/DocumentDelete.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "documents/DocumentList.h"
#include "documents/DocumentProtocol.h"
#include "documents/PartnerAccounts.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <vector>

namespace
{

// Turns a view into a QString for splicing into SQL and for field lookups.
QString deleteText(QStringView view)
{
    return view.toString();
}

// Notifications wait while a delete walks the list's rows; the grid hears once.
class QuietRows final
{
public:
    // Controls are disabled on construction and re-enabled in the destructor, including when an
    // exception leaves the scope.
    explicit QuietRows(Dataset& dataset) : m_dataset(dataset) { m_dataset.disableControls(); }
    ~QuietRows() { m_dataset.enableControls(); }
    QuietRows(const QuietRows&) = delete;
    QuietRows& operator=(const QuietRows&) = delete;

private:
    Dataset& m_dataset;
};

} // namespace

// ------------------------------------------------------------------ the rule

bool DocumentDelete::isOwing(const Dataset& headers, int row) const
{
    // Returns false for kinds that do not test owing and for rows outside 0 to recordCount − 1.
    if (!testsOwing() || row < 0 || row >= headers.recordCount()) {
        return false;
    }
    const int column = headers.fieldIndex(deleteText(m_kind.settlementColumn));
    // A kind whose header lacks the settlement column never counts as owing.
    return column >= 0 && headers.text(row, column) == OwingWord;
}

std::optional<HoldingLine> HoldingLineOf(Connection& db, const DocumentKind& kind,
                                         const QString& number, const QString& code)
{
    // A kind that nothing holds is never held, and no query is run.
    const HoldingLines& by = kind.heldBy;
    if (!by.any()) {
        return std::nullopt;
    }
    const QString codeColumn = by.codeColumn.toString();
    // Two statements, not one with "? = '' OR": each finds its rows on an index of the
    // number or the code, so a long sale's undo asks 200 times without a scan.
    QString sql = QStringLiteral("SELECT %1, dh FROM %2 WHERE %3 = ? AND bj <> ?")
                      .arg(codeColumn, by.table.toString(), by.numberColumn.toString());
    // Lines whose bj equals the Entered status text do not count as holding the document.
    QVariantList params{number, LineStatusText(LineStatus::Entered)};
    // With an empty code any line of the number counts; otherwise only lines with that code count.
    if (!code.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(codeColumn);
        params << code;
    }
    // The lowest id wins; column 0 is the code and column 1 the holding number, both used in the
    // refusal text.
    const auto rows = db.rows(sql + QStringLiteral(" ORDER BY id LIMIT 1"), params);
    if (rows.empty()) {
        return std::nullopt;
    }
    return HoldingLine{rows.front().at(0).toString(), rows.front().at(1).toString()};
}

void DocumentDelete::refuseTakenBack(Connection& db, qlonglong headerId) const
{
    if (!m_kind.heldBy.any()) {
        return;
    }
    const QVariant dh =
        db.scalar(QStringLiteral("SELECT dh FROM ") + deleteText(m_kind.headerTable) +
                      QStringLiteral(" WHERE id = ?"),
                  {headerId});
    // A header id that is no longer stored has nothing to check.
    if (!dh.isValid()) {
        return;
    }
    // Each caller runs this before deleteBookings, so a refusal is thrown before anything has been
    // deleted.
    if (const auto held = HoldingLineOf(db, m_kind, dh.toString())) {
        throw DocumentRefusal(
            m_kind.heldBy.deleteRefusal.toString().arg(dh.toString(), held->code, held->holder),
            m_kind.heldBy.deleteRefusalCaption.toString());
    }
}

bool DocumentDelete::deleteBookings(Connection& db, qlonglong headerId, QStringList& partners) const
{
    QString number;
    // For money kinds the stored money is read first; if there is none, nothing is deleted and
    // false tells the caller.
    if (m_kind.hasMoney()) {
        const auto stored = ReadDocumentMoney(db, m_kind, headerId);
        if (!stored) {
            return false;
        }
        number = stored->number;
        // Each party is added once across all calls in a batch, for the partner refresh that
        // follows.
        if (!partners.contains(stored->party)) {
            partners << stored->party;
        }
        // Partner totals and every journal row of the number.
        DocumentAccountEffect(m_kind).reverseForDelete(db, *stored);
    } else {
        const QVariant dh =
            db.scalar(QStringLiteral("SELECT dh FROM ") + deleteText(m_kind.headerTable) +
                          QStringLiteral(" WHERE id = ?"),
                      {headerId});
        if (!dh.isValid()) {
            return false;
        }
        number = dh.toString();
    }
    // Lines and history rows are keyed by the number dh, not by the header id.
    db.execute(QStringLiteral("DELETE FROM ") + deleteText(m_kind.lineTable) +
                   QStringLiteral(" WHERE dh = ?"),
               {number});
    if (!m_kind.historyTable.isEmpty()) {
        db.execute(QStringLiteral("DELETE FROM ") + deleteText(m_kind.historyTable) +
                       QStringLiteral(" WHERE dh = ?"),
                   {number});
    }
    return true;
}

void DocumentDelete::deleteDocument(Connection& db, qlonglong headerId) const
{
    Transaction transaction(db);
    refuseTakenBack(db, headerId);
    QStringList partners;
    // The header row is deleted only when deleteBookings found the document.
    if (deleteBookings(db, headerId, partners)) {
        db.execute(QStringLiteral("DELETE FROM ") + deleteText(m_kind.headerTable) +
                       QStringLiteral(" WHERE id = ?"),
                   {headerId});
    }
    transaction.commit();
}

DocumentDeleteResult DocumentDelete::deleteCurrent(Dataset& headers) const
{
    DocumentDeleteResult result;
    if (!headers.active() || headers.isEmpty()) {
        return result;
    }
    Connection& db = headers.connection();
    Transaction transaction(db);
    // The holding check runs on the current row before anything is deleted.
    refuseTakenBack(db, headers.rowId(headers.recNo()));
    deleteBookings(db, headers.rowId(headers.recNo()), result.partners);
    // The header row is removed through the dataset itself, so the list drops it at once.
    headers.deleteRecord();
    transaction.commit();
    result.deleted = 1;
    return result;
}

DocumentDeleteResult DocumentDelete::deleteListed(Dataset& headers, bool includeOwing) const
{
    DocumentDeleteResult result;
    if (!headers.active() || headers.isEmpty()) {
        return result;
    }
    // The documents the list holds now, each once; the owing ones stay unless included.
    std::vector<int> rows;
    rows.reserve(std::size_t(headers.recordCount()));
    // kept counts the owing rows that are left out, so the caller can see what stayed.
    for (int row = 0; row < headers.recordCount(); ++row) {
        if (!includeOwing && isOwing(headers, row)) {
            ++result.kept;
        } else {
            rows.push_back(row);
        }
    }
    if (rows.empty()) {
        return result;
    }
    Connection& db = headers.connection();
    Transaction transaction(db);
    // Every row is checked before any deletion, so a single held document stops the whole batch
    // with nothing removed.
    for (const int row : rows) {
        refuseTakenBack(db, headers.rowId(row));
    }
    {
        QuietRows quiet(headers);
        // From the last row back, so the rows still to come keep their places.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            deleteBookings(db, headers.rowId(*row), result.partners);
            headers.setRecNo(*row);
            headers.deleteRecord();
        }
        // Afterwards the current row is moved to the first remaining row, if there is one.
        if (!headers.isEmpty()) {
            headers.first();
        }
    }
    transaction.commit();
    result.deleted = int(rows.size());
    return result;
}

// ------------------------------------------------------------------ the form

TDocumentDeleteForm::TDocumentDeleteForm(DocKind document, QWidget* parent)
    : Form(parent), m_rule(Kind(document))
{
}

Dataset& TDocumentDeleteForm::headers() const
{
    return *(DM1->*kind().headerDataset);
}

void TDocumentDeleteForm::bindRoles(const DocumentDeleteRoles& roles)
{
    m_roles = roles;
    // Item index 0 is a single delete and index 1 is a batch delete, as OkClick reads them.
    m_roles.choice->setTitle(QStringLiteral("删除选项"));
    m_roles.choice->setItems({QStringLiteral("单个删除"), QStringLiteral("批量删除")});
    if (m_roles.owingBox) {
        m_roles.owingBox->setText(QStringLiteral("同时删除“欠款帐单”"));
    }
    m_roles.okButton->setText(QStringLiteral("确定"));
    m_roles.cancelButton->setText(QStringLiteral("取消"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_roles.choice);
    if (m_roles.owingBox) {
        layout->addWidget(m_roles.owingBox);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_roles.okButton);
    buttons->addWidget(m_roles.cancelButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The notes are placed below the buttons in the given order.
    for (const QString& note : m_roles.notes) {
        layout->addWidget(new QLabel(note, this));
    }
}

void TDocumentDeleteForm::FormShow()
{
    // Each showing resets the choice to a single delete and clears the owing box.
    m_roles.choice->setItemIndex(0);
    if (m_roles.owingBox) {
        m_roles.owingBox->setChecked(false);
    }
}

void TDocumentDeleteForm::OkClick()
{
    Dataset& documents = headers();
    if (!documents.active() || documents.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有单据可删除！"), QStringLiteral("删除警告"),
               MsgIcon::Warning);
        return;
    }
    if (!Confirm(kind().deleteQuestion.toString(), ConfirmCaption())) {
        return;
    }
    const bool includeOwing = m_roles.owingBox && m_roles.owingBox->isChecked();
    const bool batch = m_roles.choice->itemIndex() == 1;
    // A single delete of an owing current document without the box is refused before anything
    // runs; a batch instead keeps owing rows.
    if (!batch && !includeOwing && m_rule.isOwing(documents, documents.recNo())) {
        Refuse(nullptr, QStringLiteral("该单据欠款，不可删除，请重新选择单据！"),
               QStringLiteral("提示"), MsgIcon::Information);
        return;
    }
    DocumentDeleteResult result;
    try {
        result =
            batch ? m_rule.deleteListed(documents, includeOwing) : m_rule.deleteCurrent(documents);
    } catch (const DataError& error) {
        // Rolled back: every document is still there and the list shows them again.
        RefreshTotalsOf(kind().listForm.toString());
        ShowWriteFailure(error);
        return;
    } catch (const DocumentRefusal& refused) {
        RefreshTotalsOf(kind().listForm.toString());
        Refuse(nullptr, refused.text(), refused.caption(), MsgIcon::Information);
        return;
    }
    // The partner lists see every partner again. A list that already holds them all
    // reads only the rows whose totals moved.
    if (Dataset* partners = PartnerListOf(kind().partner)) {
        const QString every =
            QStringLiteral("SELECT * FROM ") + deleteText(PartnerTableOf(kind().partner));
        // The partner list is refreshed in place only when it is open, unfiltered, has no
        // parameters, and runs either the full-table query or its default SQL; otherwise it is
        // reopened on every row.
        if (partners->active() && !partners->filtered() &&
            (partners->sql() == every || partners->sql() == partners->defaultSql()) &&
            partners->params().isEmpty()) {
            RefreshPartnerRows(kind().partner, result.partners);
        } else {
            try {
                partners->reopenWith(every);
            } catch (const DataError& error) {
                ShowDataError(error);
            }
        }
    }
    // Once the partner list is refreshed, the list form's totals are updated and the form closes
    // after the success message.
    RefreshTotalsOf(kind().listForm.toString());
    ShowMessage(QStringLiteral("单据删除成功！"));
    close();
}

void TDocumentDeleteForm::CancelClick()
{
    close();
}
