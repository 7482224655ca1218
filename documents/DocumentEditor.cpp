/*
 * Drives the editing form of one document kind, for a new document or a stored one. bindRoles
 * takes the form's controls and texts, wires their signals and, when the texts name header money,
 * creates the HeaderMoneyRecompute that keeps the money edits in step with the lines. PrepareNew
 * or PrepareModify then sets the title, and mode() reads that title back, so every later step
 * follows whichever of the two ran last. Writes go through HeaderFromEdits, then runCommit or
 * runModifySave, then runWrite, which turns failures into refusals and puts the list's header
 * dataset on the written row. FormClose hands the numbers noted while editing to CancelEditing.
 */
#include "documents/DocumentEditor.h"

#include "documents/DocumentList.h"
#include "documents/PartnerAccounts.h"

#include "basic/BasicRules.h"
#include "basic/BasicUi.h"
#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtWidgets/QLabel>

namespace
{

// The labels name the field in range and number refusals, so the message points at the edit that
// was refused.
QString DiscountLabel()
{
    return QStringLiteral("整单折扣");
}

QString TaxRateLabel()
{
    return QStringLiteral("税率");
}

} // namespace

TDocumentEditor::TDocumentEditor(const DocumentKind& kind, QWidget* parent)
    : Form(parent), m_kind(kind)
{
}

void TDocumentEditor::bindRoles(DocumentEditorRoles roles, DocumentEditorTexts texts)
{
    m_roles = std::move(roles);
    m_texts = std::move(texts);
    // A space is refused as it is typed, so no number can carry one.
    m_roles.number->setRefusedChars(QStringLiteral(" "));
    connect(m_roles.number, &Edit::changed, this, &TDocumentEditor::NumberChange);
    connect(m_roles.number, &Edit::exited, this, &TDocumentEditor::NumberExit);
    connect(m_roles.date, &DateTimePicker::changed, this, &TDocumentEditor::DateChange);
    for (const EditorLookup& lookup : m_roles.lookups) {
        // The lookup is captured by value: each connection holds its own copy of the pointers and
        // column, whatever later happens to the roles vector.
        connect(lookup.stored, &Edit::clicked, this, [this, lookup] { swapInLookup(lookup); });
    }
    // A kind without header money (payroll) keeps its own total: linesChanged().
    if (!m_texts.headerMoney) {
        // Here m_money stays empty, so every step below that tests m_money falls back to
        // linesChanged().
        return;
    }
    m_money = std::make_unique<HeaderMoneyRecompute>(m_roles.money, m_kind.settledWord.toString());
    const MoneyEdits& m = m_roles.money;
    // A recompute while typing never ends in an exception: an amount beyond the range
    // is refused, naming the edit typed into.
    const auto recompute = [this](QWidget* edit, const QString& label,
                                  void (HeaderMoneyRecompute::*step)()) {
        // While a stored header is loaded quietly, filling the edits fires their change signals;
        // the flag stops those from recomputing over the stored values.
        if (!m_loadingStored) {
            WithinRange(edit, label, QStringLiteral("提示"), [&] { ((*m_money).*step)(); });
        }
    };
    if (m.discount) {
        connect(m.discount, &Edit::changed, this, [recompute, m] {
            recompute(m.discount, DiscountLabel(), &HeaderMoneyRecompute::discountChanged);
        });
    }
    if (m.flag) {
        // The flag is a combo box, so a refusal names and focuses the paid-now edit, the amount
        // the flag decides.
        connect(m.flag, &ComboBox::changed, this, [this, recompute, m] {
            recompute(m.paidNow, m_texts.paidNowLabel, &HeaderMoneyRecompute::flagChanged);
        });
    }
    if (m.paidNow) {
        connect(m.paidNow, &Edit::changed, this, [this, recompute, m] {
            recompute(m.paidNow, m_texts.paidNowLabel, &HeaderMoneyRecompute::paidNowChanged);
        });
    }
}

// The title text is the mode: PrepareNew and PrepareModify write the kind's new or modify title,
// and EditorModeOf maps it back.
EditorMode TDocumentEditor::mode() const
{
    return EditorModeOf(m_kind, m_roles.title->text());
}

QString TDocumentEditor::numberInForce() const
{
    // In modify mode the stored number's read-only edit stands in for the hidden typed number.
    return m_roles.number->isHidden() ? m_roles.storedNumber->text() : m_roles.number->text();
}

QString TDocumentEditor::valueInForce(const EditorLookup& lookup) const
{
    return lookup.lookup->isHidden() ? lookup.stored->text() : lookup.lookup->text();
}

Dataset& TDocumentEditor::lineDataset() const
{
    // The kind names its datasets as member pointers into DM1, so each kind reads its own shared
    // line and header datasets.
    return *(DM1->*m_kind.lineDataset);
}

Dataset& TDocumentEditor::headerDataset() const
{
    return *(DM1->*m_kind.headerDataset);
}

void TDocumentEditor::noteNumber(const QString& number)
{
    // Each number whose entered lines were shown is kept once; FormClose passes this list to
    // CancelEditing.
    if (!m_numbersShown.contains(number)) {
        m_numbersShown << number;
    }
}

void TDocumentEditor::selectLinesInForce()
{
    // A new document shows the entered lines of the typed number; a stored one shows every line of
    // its number except those marked removed.
    if (mode() == EditorMode::New) {
        noteNumber(m_roles.number->text());
        SelectLines(lineDataset(), m_kind, m_roles.number->text(), LineStatus::Entered);
    } else {
        SelectLinesExcept(lineDataset(), m_kind, m_roles.storedNumber->text(), LineStatus::Removed);
    }
}

void TDocumentEditor::PrepareNew(std::function<void()> writtenHook)
{
    m_written = std::move(writtenHook);
    // An id of 0 means no stored header, so storedPartner answers empty.
    m_storedId = 0;
    m_numbersShown.clear();
    const QString title = m_kind.titleNew.toString();
    m_roles.title->setText(title);
    setWindowTitle(title);
    m_roles.number->show();
    m_roles.storedNumber->hide();
    for (const EditorLookup& lookup : m_roles.lookups) {
        lookup.lookup->show();
        lookup.stored->hide();
    }
    const QDate today = QDate::currentDate();
    m_roles.date->setDate(today);
    if (m_roles.settleDate) {
        m_roles.settleDate->setDate(today);
    }
    m_roles.date->setEnabled(true);
    // The number starts as the kind's prefix filled in for today's date, which numberComplete and
    // NumberExit still treat as incomplete.
    m_roles.number->setText(DocumentNumber::Prefill(m_kind.prefix.toString(), today));
    if (m_money) {
        m_money->reset();
    }
    // The operator comes from the hidden operator edit.
    m_roles.operatorEdit->setText(m_roles.hiddenOperator->text());
    prepareNewValues();
    m_roles.commit->show();
    m_roles.save->hide();
    // This runs last, so the lines shown match the prefilled number.
    selectLinesInForce();
}

bool TDocumentEditor::PrepareModify(std::function<void()> writtenHook, const QString& emptyText)
{
    Dataset& header = headerDataset();
    // An inactive or empty list has no current document to modify: the caller's text is shown and
    // the form is not prepared.
    if (!header.active() || header.isEmpty()) {
        MessageBox(emptyText, QStringLiteral("修改警告"), MsgIcon::Warning);
        return false;
    }
    m_written = std::move(writtenHook);
    m_numbersShown.clear();
    // The row id of the list's current record becomes the stored document every later save and
    // partner read refers to.
    m_storedId = header.rowId(header.recNo());
    const QString title = m_kind.titleModify.toString();
    m_roles.title->setText(title);
    setWindowTitle(title);
    m_roles.storedNumber->show();
    m_roles.number->hide();
    for (const EditorLookup& lookup : m_roles.lookups) {
        lookup.stored->show();
        lookup.lookup->hide();
    }
    // Later settlements (through the account forms) are carried through the edit.
    if (m_money) {
        // Settlements made later through the account forms are the settled column less the
        // paid-now column, e.g. settled 500 with 200 paid now leaves 300, carried so that a
        // recompute keeps them. The value is cleared first, so kinds without money carry 0.
        m_money->setLaterSettlements(Money());
        if (m_kind.hasMoney()) {
            m_money->setLaterSettlements(header.field(m_kind.settledColumn.toString()).asMoney() -
                                         header.field(m_kind.paidNowColumn.toString()).asMoney());
        }
    }
    m_loadingStored = m_texts.quietLoad;
    loadStored(header);
    m_loadingStored = false;
    if (m_roles.money.paidNow) {
        // In modify mode the paid-now amount can be edited again.
        m_roles.money.paidNow->setGreyReadOnly(false);
    }
    // The date of a stored document stays fixed; only a new document's date also drives its
    // number.
    m_roles.date->setEnabled(false);
    m_roles.save->show();
    m_roles.commit->hide();
    // The stored number's committed lines are shown here, not through selectLinesInForce.
    SelectLines(lineDataset(), m_kind, m_roles.storedNumber->text(), LineStatus::Committed);
    return true;
}

void TDocumentEditor::loadStoredHeader(Dataset& header)
{
    auto text = [&header](QStringView column) {
        return header.field(column.toString()).asString();
    };
    // The stored number is always in column dh, whatever the kind.
    m_roles.storedNumber->setText(text(u"dh"));
    m_roles.date->setDateText(text(m_kind.dateColumn));
    m_roles.settleDate->setDateText(text(m_kind.paymentDateColumn));
    for (const EditorLookup& lookup : m_roles.lookups) {
        lookup.stored->setText(text(lookup.column));
    }
    m_roles.operatorEdit->setText(text(m_kind.operatorColumn));
    const MoneyEdits& m = m_roles.money;
    m.flag->setText(text(m_kind.settlementColumn));
    if (m.discount) {
        m.discount->setText(text(m_kind.discountColumn));
    }
    m.total->setText(text(m_kind.totalColumn));
    m.due->setText(text(m_kind.dueColumn));
    m.paidNow->setText(text(m_kind.paidNowColumn));
    m.paid->setText(text(m_kind.settledColumn));
    m.owed->setText(text(m_kind.owedColumn));
}

void TDocumentEditor::NumberChange()
{
    // Only a new document's number can be typed, so a stored one ignores the signal.
    if (mode() != EditorMode::New) {
        return;
    }
    // The lines are selected again for the new number before the totals are summed from them.
    selectLinesInForce();
    if (m_money) {
        WithinRange(m_roles.number, m_texts.totalLabel, QStringLiteral("提示"),
                    [this] { m_money->numberChanged(lineDataset(), m_texts.amountColumn); });
    } else {
        linesChanged();
    }
}

void TDocumentEditor::NumberExit()
{
    if (mode() != EditorMode::New) {
        return;
    }
    // An empty number or the bare prefill is no number yet (the commit refuses both):
    // narrowing the list to it would hide every document, the one just committed too.
    const QString number = m_roles.number->text();
    if (number.trimmed().isEmpty() ||
        number == DocumentNumber::Prefill(m_kind.prefix.toString(), m_roles.date->date())) {
        return;
    }
    // Asked of the file, not through the list's header dataset: the list keeps the rows
    // and totals it shows, whether the document is then committed or cancelled.
    bool taken = false;
    try {
        // ADOC1 is the same connection the commit and save use.
        taken = DocumentNumber::Exists(DM1->ADOC1, m_kind, number);
    } catch (const DataError& error) {
        // The number is tested again at commit: the operator may go on.
        ShowDataError(error);
        return;
    }
    if (!taken) {
        return;
    }
    MessageBox(m_kind.duplicateNumberText.toString(), m_kind.duplicateNumberCaption.toString(),
               MsgIcon::Warning);
    // After the warning the number goes back to the prefill for the chosen date and takes the
    // focus, ready for a new number.
    m_roles.number->setText(
        DocumentNumber::Prefill(m_kind.prefix.toString(), m_roles.date->date()));
    m_roles.number->setFocus(Qt::OtherFocusReason);
}

void TDocumentEditor::DateChange()
{
    // Changing the date replaces any typed number with the prefill for the new date.
    m_roles.number->setText(
        DocumentNumber::Prefill(m_kind.prefix.toString(), m_roles.date->date()));
}

void TDocumentEditor::swapInLookup(const EditorLookup& lookup)
{
    // The lookup opens on the stored value, so a click alone moves nothing.
    lookup.lookup->setKeyValue(lookup.stored->text());
    lookup.stored->hide();
    lookup.lookup->show();
    lookup.lookup->setFocus(Qt::MouseFocusReason);
}

bool TDocumentEditor::lookupsChosen(const QString& caption)
{
    // Only shown lookups are tested; a hidden lookup keeps its stored value, which is taken as
    // chosen.
    for (const EditorLookup& lookup : m_roles.lookups) {
        if (!lookup.lookup->isHidden() && lookup.lookup->text().isEmpty()) {
            Refuse(lookup.lookup, lookup.emptyText, caption, MsgIcon::Information);
            return false;
        }
    }
    return true;
}

bool TDocumentEditor::numberComplete(const QString& caption)
{
    // A stored document's number is hidden and never edited, so there is nothing to check.
    if (m_roles.number->isHidden()) {
        return true;
    }
    const DocumentNumber::Completeness c = DocumentNumber::Check(
        m_roles.number->text(), m_kind.prefix.toString(), m_roles.date->date());
    if (c == DocumentNumber::Completeness::Complete) {
        return true;
    }
    // The refusal text is picked by how incomplete the number is, e.g. empty or still the bare
    // prefill.
    Refuse(m_roles.number, DocumentNumber::RefusalText(c), caption, MsgIcon::Information);
    return false;
}

void TDocumentEditor::DeleteLine(const QString& caption)
{
    // Only the partner and warehouse lookups are tested here.
    for (std::size_t i = 0; i < m_roles.lookups.size() && i < m_texts.deleteTestsLookups; ++i) {
        const EditorLookup& lookup = m_roles.lookups[i];
        if (!lookup.lookup->isHidden() && lookup.lookup->text().isEmpty()) {
            Refuse(lookup.lookup, lookup.emptyText, caption, MsgIcon::Information);
            return;
        }
    }
    Dataset& lines = lineDataset();
    // With no line to remove, a warning is shown and nothing is asked.
    if (lines.isEmpty()) {
        MessageBox(m_texts.deleteEmpty, QStringLiteral("删除警告"), MsgIcon::Warning);
        return;
    }
    if (MessageBox(m_kind.deleteLineQuestion.toString(), ConfirmCaption(), MsgIcon::Question,
                   MsgButtons::YesNo) != MsgResult::Yes) {
        return;
    }
    try {
        DeleteCurrentLine(lines);
    } catch (const DataError& error) {
        // A failed delete cancels the pending edit of the line dataset before the error is shown.
        lines.cancel();
        ShowDataError(error);
    }
    // The lines are read again whether or not the delete succeeded, then the totals are recomputed
    // from them.
    selectLinesInForce();
    if (m_money) {
        WithinRange(m_roles.grid, m_texts.totalLabel, QStringLiteral("提示"),
                    [&] { m_money->full(lines, m_texts.amountColumn, false); });
    } else {
        linesChanged();
    }
}

void TDocumentEditor::putLookups(DocumentHeader& header) const
{
    for (const EditorLookup& lookup : m_roles.lookups) {
        // A shown lookup writes its choice. A hidden one writes its stored text only for a new
        // document; in modify mode the column is left out, so the stored value stays.
        if (!lookup.lookup->isHidden()) {
            header.set(lookup.column, lookup.lookup->text());
        } else if (mode() == EditorMode::New) {
            header.set(lookup.column, lookup.stored->text());
        }
    }
}

std::optional<DocumentHeader> TDocumentEditor::HeaderFromEdits(const QString& caption)
{
    const MoneyEdits& m = m_roles.money;
    // What a recompute counts as 0 ("", "-", ".") is refused here, before anything is written.
    if (m.discount &&
        !NumberTextOk(m.discount, m.discount->text(), DiscountLabel(), caption, FieldType::Money)) {
        return std::nullopt;
    }
    const bool invoice = m.invoice && m.invoice->isChecked();
    if (invoice &&
        !NumberTextOk(m.taxRate, m.taxRate->text(), TaxRateLabel(), caption, FieldType::Money)) {
        return std::nullopt;
    }
    const std::optional<Money> paidNow = AmountOrRefuse(m.paidNow, m_texts.paidNowLabel, caption);
    if (!paidNow) {
        return std::nullopt;
    }
    // Number and date are written only for a new document; a stored document keeps both.
    const bool adding = mode() == EditorMode::New;
    auto column = [](QStringView name) { return name.toString(); };
    DocumentHeader h;
    if (adding) {
        h.set(QStringLiteral("dh"), m_roles.number->text());
        h.set(column(m_kind.dateColumn), m_roles.date->dateText());
    }
    h.set(column(m_kind.paymentDateColumn), m_roles.settleDate->dateText());
    putLookups(h);
    h.set(column(m_kind.settlementColumn), m.flag->text());
    if (m.discount) {
        h.set(column(m_kind.discountColumn), NumberFromText(m.discount->text()));
    }
    // Any range error inside the step is refused with the total's label and the grid focused, and
    // no header is returned.
    const bool inRange = WithinRange(m_roles.grid, m_texts.totalLabel, caption, [&] {
        // The total is checked against the sum of the lines' amount column before due, paid and
        // owed are read from the recompute.
        m_money->checkTotal(HeaderMoneyRecompute::SumOf(lineDataset(), m_texts.amountColumn));
        h.set(column(m_kind.dueColumn), MoneyValue(m_money->due()));
        h.set(column(m_kind.paidNowColumn), MoneyValue(*paidNow));
        h.set(column(m_kind.settledColumn), MoneyValue(m_money->paid()));
        h.set(column(m_kind.owedColumn), MoneyValue(m_money->owed()));
        h.set(column(m_kind.totalColumn), MoneyValue(m_money->total()));
        if (m.invoice) {
            h.set(column(m_kind.taxColumn),
                  MoneyValue(invoice ? Money::fromText(m.tax->text()) : Money()));
        }
    });
    if (!inRange) {
        return std::nullopt;
    }
    // The operator is set only when adding, so a modify save keeps the stored operator.
    if (adding) {
        h.set(column(m_kind.operatorColumn), m_roles.operatorEdit->text());
    }
    if (m.invoice) {
        h.set(column(m_kind.invoiceColumn), invoice ? QStringLiteral("是") : QStringLiteral("否"));
        // Without an invoice the tax rate is written as 0.
        h.set(column(m_kind.taxRateColumn), invoice ? NumberFromText(m.taxRate->text()) : 0.0);
    }
    putOwnHeaderValues(h);
    return h;
}

void TDocumentEditor::RecomputeMoney()
{
    m_money->full(lineDataset(), m_texts.amountColumn);
}

bool TDocumentEditor::LineAmountFits(Money replaced, Money amount, QWidget* focus,
                                     const QString& caption)
{
    // Checks a line edit before it is made: the current sum less the amount being replaced plus
    // the new one. With lines summing to 1000, replacing 200 by 350 checks 1150. Without header
    // money only the summing itself is range-tested.
    return WithinRange(focus, m_texts.totalLabel, caption, [&] {
        const Money total =
            HeaderMoneyRecompute::SumOf(lineDataset(), m_texts.amountColumn) - replaced + amount;
        if (m_money) {
            m_money->checkTotal(total);
        }
    });
}

void TDocumentEditor::written()
{
    // The hook given to PrepareNew or PrepareModify, if any, runs once a write has succeeded.
    if (m_written) {
        m_written();
    }
}

bool TDocumentEditor::linesToWrite(const QString& caption, const QString& noLinesText,
                                   const std::function<void()>& addLine)
{
    if (!lineDataset().isEmpty()) {
        return true;
    }
    // With no lines the operator is told so and the caller's addLine runs, so a line can be
    // entered at once; nothing is written.
    Inform(noLinesText, caption);
    addLine();
    return false;
}

void TDocumentEditor::refreshPartners(const QStringList& shortNames)
{
    RefreshPartnerRows(m_kind.partner, shortNames);
}

QString TDocumentEditor::storedPartner() const
{
    // No partner side or no stored header means there is no partner to read.
    if (m_kind.partner == PartnerSide::None || m_storedId == 0) {
        return QString();
    }
    // Read from the file by row id, not from the list, so it gives the partner the database holds
    // at that moment.
    return DM1->ADOC1
        .scalar(QStringLiteral("SELECT ") + m_kind.partnerColumn.toString() +
                    QStringLiteral(" FROM ") + m_kind.headerTable.toString() +
                    QStringLiteral(" WHERE id = ?"),
                {m_storedId})
        .toString();
}

void TDocumentEditor::commitEdited(DocumentSteps& steps, const QString& caption,
                                   const QString& noLinesText, const std::function<void()>& addLine)
{
    if (!linesToWrite(caption, noLinesText, addLine)) {
        return;
    }
    const std::optional<DocumentHeader> header = HeaderFromEdits(caption);
    if (!header || !runCommit(steps, *header, caption)) {
        return;
    }
    // Only the committed document's partner row is refreshed. The form stays open for the next
    // document.
    refreshPartners({header->text(m_kind.partnerColumn.toString())});
    ShowMessage(m_kind.commitSuccessText.toString());
    resetAfterCommit();
}

void TDocumentEditor::saveEdited(DocumentSteps& steps, const QString& caption,
                                 const QString& noLinesText, const std::function<void()>& addLine)
{
    if (!linesToWrite(caption, noLinesText, addLine)) {
        return;
    }
    const std::optional<DocumentHeader> header = HeaderFromEdits(caption);
    if (!header) {
        return;
    }
    // The document may move from one partner to another: both rows change.
    QStringList partners;
    try {
        // Read before the save to get the old partner; the read after the save gives the new one,
        // and both rows are refreshed.
        partners << storedPartner();
    } catch (const DataError& error) {
        // Read before the save begins: the save did not start, nothing was written.
        ShowWriteRefused(error.message());
        return;
    }
    if (!runModifySave(steps, *header, caption)) {
        return;
    }
    partners << storedPartner();
    refreshPartners(partners);
    ShowMessage(m_kind.modifySuccessText.toString());
    // A modify save closes the form once the partners are refreshed.
    close();
}

void TDocumentEditor::resetAfterCommit()
{
    const QDate today = QDate::currentDate();
    m_roles.date->setDate(today);
    m_roles.settleDate->setDate(today);
    m_roles.number->setText(DocumentNumber::Prefill(m_kind.prefix.toString(), today));
    selectLinesInForce();
    prepareNewValues();
    // After the number, so that the fixed start texts show.
    m_money->reset();
    m_roles.number->setFocus(Qt::OtherFocusReason);
}

bool TDocumentEditor::runCommit(DocumentSteps& steps, const DocumentHeader& header,
                                const QString& caption)
{
    // The commit returns the new header's id, and a refusal focuses the number edit.
    return runWrite([&] { return CommitDocument(DM1->ADOC1, m_kind, steps, header); },
                    m_roles.number, caption);
}

bool TDocumentEditor::runModifySave(DocumentSteps& steps, const DocumentHeader& edited,
                                    const QString& caption)
{
    return runWrite(
        [&] {
            // A modify save keeps the row id, so the stored id is handed back for the list to
            // locate.
            ModifySaveDocument(DM1->ADOC1, m_kind, steps, m_storedId, edited);
            return m_storedId;
        },
        nullptr, caption);
}

bool TDocumentEditor::runWrite(const std::function<qint64()>& write, QWidget* refusalFocus,
                               const QString& caption)
{
    qint64 id = 0;
    try {
        id = write();
    } catch (const DocumentRefusal& refusal) {
        // After a refusal the lines are selected again, so the grid shows what the file holds
        // after the rollback.
        selectLinesInForce();
        Refuse(refusalFocus, refusal.text(),
               refusal.caption().isEmpty() ? caption : refusal.caption(), MsgIcon::Information);
        return false;
    } catch (const NumberRangeError&) {
        // A sum of the write (a partner's totals, a stock row's value) would leave the
        // range: the transaction rolled back, so nothing was written.
        selectLinesInForce();
        RefuseOutOfRange(refusalFocus, m_texts.totalLabel, caption);
        return false;
    } catch (const DataError& error) {
        // A file another program held past the wait: the write rolled back whole and the
        // lines shown are what the file holds, so they stay shown as they are, and the
        // same press can simply be made again. Reading them again would only wait once
        // more and, held still, leave the grid closed.
        const auto* engine = dynamic_cast<const EngineError*>(&error);
        if (!engine || !engine->fileBusy()) {
            selectLinesInForce();
        }
        ShowWriteFailure(error);
        return false;
    }
    // The list's header dataset shows the written header.
    Dataset& headers = headerDataset();
    // The list's header dataset is reopened and its current row moved to the written id, so the
    // list shows the written header. The lines are then reselected and the hook runs.
    headers.reopen();
    headers.locate(QStringLiteral("id"), id);
    selectLinesInForce();
    written();
    return true;
}

void TDocumentEditor::FormClose()
{
    try {
        // Whatever the editing left behind is undone for the mode in force, the noted numbers and
        // the stored number. A failure is shown, and the form still closes.
        CancelEditing(DM1->ADOC1, m_kind, mode(), m_numbersShown, m_roles.storedNumber->text());
    } catch (const DataError& error) {
        ShowWriteFailure(error);
    }
    m_numbersShown.clear();
    if (lineDataset().active()) {
        // The line dataset is read again so that it shows the file's rows, not the lines of this
        // editing.
        lineDataset().reopen();
    }
}

DocumentPrintValues TDocumentEditor::PrintValues()
{
    // Dates are printed in the locale's short format.
    const auto shortDate = [](const DateTimePicker* picker) {
        return QLocale().toString(picker->date(), QLocale::ShortFormat);
    };
    const MoneyEdits& m = m_roles.money;
    const std::vector<EditorLookup>& lookups = m_roles.lookups;
    // The first three lookups are printed as partner, warehouse and handler; at() throws when the
    // form binds fewer than three. Each prints its shown choice or, when hidden, its stored value.
    return {.number = numberInForce(),
            .date = shortDate(m_roles.date),
            .partner = valueInForce(lookups.at(0)),
            .warehouse = valueInForce(lookups.at(1)),
            .paymentDate = shortDate(m_roles.settleDate),
            .settlement = m.flag->text(),
            .discount = m.discount->text(),
            .due = m.due->text(),
            .paidNow = m.paidNow->text(),
            .settled = m.paid->text(),
            .owed = m.owed->text(),
            .operatorName = m_roles.operatorEdit->text(),
            .handler = valueInForce(lookups.at(2)),
            .total = m.total->text(),
            .amount = money().total()};
}

TaxLineValues TDocumentEditor::PrintTaxLine() const
{
    const MoneyEdits& m = m_roles.money;
    // The invoice check, tax, tax base and tax rate are passed as the edits show them.
    return {m.invoice->isChecked(), m.tax->text(), m.taxBase->text(), m.taxRate->text()};
}
