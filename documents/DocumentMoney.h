#pragma once

#include "data/Money.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

class CheckBox;
class ComboBox;
class Dataset;
class Edit;
class QWidget;

// The header money of a document as its editor shows it, and the amount texts.

// An amount edit that takes any text, read strictly: an optional leading "-", digits
// and one ".", with at least one digit. Anything else, "", "-", "." and "-." included,
// and a number beyond the range: nullopt (a recompute while typing counts them as 0
// itself). The value is rounded half away from zero to four decimals once, so the
// document, the partner and the journal all get the same amount.
std::optional<Money> ParseAmount(const QString& text);
// The same, refusing a text that is not an amount, or one beyond the range, with a clear
// message under the form's caption (naming the field) and the focus on the edit.
std::optional<Money> AmountOrRefuse(Edit* edit, const QString& label, const QString& caption);

// Runs a step that works out amounts (a recompute while typing, a line amount, a total);
// an amount that leaves the range (NumberRangeError) is refused with the range message
// naming `label`, the focus on `edit`. False after the refusal.
bool WithinRange(QWidget* edit, const QString& label, const QString& caption,
                 const std::function<void()>& step);

// The edits that show a document's money, by role. A kind without a discount passes
// no discount edit; a kind with tax passes its tax edits; a kind whose only money is
// the total of its lines (transfer, payroll) passes the total alone.
struct MoneyEdits {
    Edit* total = nullptr;    // 合计金额, the sum of the line amounts
    Edit* discount = nullptr; // 整单折扣 in percent; nullptr: the kind has none
    Edit* due = nullptr;      // total × discount / 100 (+ tax)
    ComboBox* flag = nullptr; // settlement flag: the settled word or the owing word
    Edit* paidNow = nullptr;  // settled with the document
    Edit* paid = nullptr;     // settled so far
    Edit* owed = nullptr;     // due − settled so far
    // Tax (sales kinds): the tax applies while the invoice box is ticked.
    CheckBox* invoice = nullptr;
    Edit* taxRate = nullptr;
    Edit* tax = nullptr;
    // With a tax base edit the tax is frozen: it is worked out from the base only when
    // the box is ticked (base := total) or the rate changes; line changes leave it.
    Edit* taxBase = nullptr;
};

// HeaderMoneyRecompute: what the editor writes into its money edits after every
// change. Values are exact (Money) and written as their shortest text; only the
// fixed start texts read "0.00" and "100".
//
// Settlements made later through the account forms are carried through a
// modification: with later = stored settled so far − stored settled with the
// document, settled so far = paid now + later, and under the settled word paid now
// := due − later, so owed is 0 and nothing is counted twice. A new document, or one
// without later settlements, has later = 0.
class HeaderMoneyRecompute final
{
public:
    HeaderMoneyRecompute(MoneyEdits edits, QString settledWord);

    const MoneyEdits& edits() const { return m_edits; }
    const QString& settledWord() const { return m_settledWord; }
    bool settled() const;

    void setLaterSettlements(Money later) { m_later = later; }
    Money laterSettlements() const { return m_later; }

    // The sum of a money column over the rows of a dataset, first to last; a sum beyond
    // the range throws NumberRangeError.
    static Money SumOf(const Dataset& lines, const QString& column);
    // Whether the header can take a total of the lines: the due amount worked out from it
    // (discount and tax as the edits show them) stays within the range. Changes no edit;
    // throws NumberRangeError when it does not.
    void checkTotal(Money total) const;

    // Full form: after a line was added or edited in place. The total is the sum
    // of the lines' amounts; `switchPaidNow` false after a delete (the paid-now
    // edit keeps its colour and read-only state).
    void full(const Dataset& lines, const QString& amountColumn, bool switchPaidNow = true);
    // The discount edit changed: due from the total as shown; an emptied edit gets "100".
    void discountChanged();
    // The settlement flag changed (by the operator).
    void flagChanged();
    // The paid-now edit changed (typed or set): settled so far and owed follow.
    void paidNowChanged();
    // The invoice box ticked or unticked (frozen tax): ticked takes the total as the
    // tax base and works out the tax; unticked leaves the tax out of the due amount.
    void invoiceChanged();
    // The tax rate changed (frozen tax): the tax from the base as it stands.
    void taxRateChanged();
    // The number changed: the total of the new number's lines, due := total
    // (without discount), settled with the document, read-only.
    void numberChanged(const Dataset& lines, const QString& amountColumn);
    // Opening in new mode and the reset after a commit.
    void reset();

    // Values of the edits, read leniently ("", "-", "." count as 0).
    Money total() const;
    Money due() const;
    Money paidNow() const;
    Money paid() const;
    Money owed() const;
    double discount() const;

private:
    Money discounted(Money total) const;
    Money taxOn(Money total) const;
    Money taxFor(Money total) const;
    void settleOrOpen(Money due, bool switchPaidNow);

    MoneyEdits m_edits;
    QString m_settledWord;
    Money m_later;
};
