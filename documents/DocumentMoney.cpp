/*
 * Reads amount texts strictly, and refuses a bad text or an out-of-range amount with a message
 * naming the field. HeaderMoneyRecompute keeps a document editor's money edits consistent. It
 * reads its inputs back from the edits' texts, works out total, due, paid now, paid so far and
 * owed, and writes them back. The later settlements held in m_later are added to paid now to give
 * paid so far. The change handlers chain: invoiceChanged calls taxRateChanged, which calls
 * discountChanged, which settles or opens the balance; flagChanged ends in paidNowChanged.
 */
#include "documents/DocumentMoney.h"

#include "basic/BasicUi.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QRegularExpression>

namespace
{

const QString ZeroText = QStringLiteral("0.00");

// A null edit is skipped, so kinds that lack a role can run the same recompute steps.
void setMoney(Edit* edit, Money value)
{
    if (edit) {
        edit->setText(value.toText());
    }
}

} // namespace

std::optional<Money> ParseAmount(const QString& text)
{
    // At least one digit: "", "-", "." and "-." are not amounts.
    static const QRegularExpression amount(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!amount.match(text).hasMatch()) {
        return std::nullopt;
    }
    return Money::parse(text);
}

std::optional<Money> AmountOrRefuse(Edit* edit, const QString& label, const QString& caption)
{
    const QString text = edit->text();
    if (std::optional<Money> value = ParseAmount(text)) {
        return value;
    }
    // The text is classified again only to choose the message: the range message or the
    // not-an-amount message.
    if (Money::classify(text) == NumberTextKind::OutOfRange) {
        RefuseOutOfRange(edit, label, caption);
    } else {
        Refuse(edit, QStringLiteral("“%1”不是有效的金额，请重新输入！").arg(label), caption,
               MsgIcon::Information);
    }
    return std::nullopt;
}

bool WithinRange(QWidget* edit, const QString& label, const QString& caption,
                 const std::function<void()>& step)
{
    try {
        // Only NumberRangeError is caught; any other exception passes to the caller.
        step();
    } catch (const NumberRangeError&) {
        RefuseOutOfRange(edit, label, caption);
        return false;
    }
    return true;
}

HeaderMoneyRecompute::HeaderMoneyRecompute(MoneyEdits edits, QString settledWord)
    : m_edits(edits), m_settledWord(std::move(settledWord))
{
}

bool HeaderMoneyRecompute::settled() const
{
    // Without a flag edit the document never counts as settled, so settleOrOpen always takes the
    // open branch.
    return m_edits.flag && m_edits.flag->text() == m_settledWord;
}

Money HeaderMoneyRecompute::SumOf(const Dataset& lines, const QString& column)
{
    Money sum;
    // An inactive dataset or a missing column gives a zero sum instead of an error.
    if (!lines.active()) {
        return sum;
    }
    const int index = lines.fieldIndex(column);
    if (index < 0) {
        return sum;
    }
    for (int row = 0; row < lines.recordCount(); ++row) {
        // Line amounts are stored as integer units; the running Money sum is where an out-of-range
        // total throws.
        sum += Money::fromUnits(lines.integer(row, index));
    }
    return sum;
}

Money HeaderMoneyRecompute::total() const
{
    return Money::fromText(m_edits.total->text());
}

Money HeaderMoneyRecompute::due() const
{
    return Money::fromText(m_edits.due->text());
}

Money HeaderMoneyRecompute::paidNow() const
{
    return Money::fromText(m_edits.paidNow->text());
}

Money HeaderMoneyRecompute::paid() const
{
    return Money::fromText(m_edits.paid->text());
}

Money HeaderMoneyRecompute::owed() const
{
    return Money::fromText(m_edits.owed->text());
}

double HeaderMoneyRecompute::discount() const
{
    // Without a discount edit the factor is 100 percent, so due is the total plus any tax.
    return m_edits.discount ? NumberFromText(m_edits.discount->text()) : 100.0;
}

Money HeaderMoneyRecompute::taxOn(Money totalAmount) const
{
    // The tax is zero unless the invoice box is ticked and a rate edit exists. With a base edit
    // the shown tax is kept as it is. Otherwise tax = total × rate / 100, so 200.00 at rate 13
    // gives 26.00, and that tax is also written into the tax edit.
    if (!m_edits.invoice || !m_edits.invoice->isChecked() || !m_edits.taxRate) {
        return Money();
    }
    if (m_edits.taxBase) {
        return Money::fromText(m_edits.tax->text());
    }
    const Money tax = totalAmount.times(NumberFromText(m_edits.taxRate->text()) / 100.0);
    setMoney(m_edits.tax, tax);
    return tax;
}

Money HeaderMoneyRecompute::taxFor(Money totalAmount) const
{
    if (!m_edits.invoice || !m_edits.invoice->isChecked() || !m_edits.taxRate) {
        return Money();
    }
    if (m_edits.taxBase) {
        return Money::fromText(m_edits.tax->text());
    }
    // This is the same as taxOn but writes nothing, so checkTotal changes no edit.
    return totalAmount.times(NumberFromText(m_edits.taxRate->text()) / 100.0);
}

void HeaderMoneyRecompute::checkTotal(Money totalAmount) const
{
    if (m_edits.due) {
        (void)(totalAmount.times(discount() / 100.0) + taxFor(totalAmount));
    }
}

Money HeaderMoneyRecompute::discounted(Money totalAmount) const
{
    // For example, a total of 1000 at discount 95 with tax at 13 gives 950 + 130 = 1080.
    return totalAmount.times(discount() / 100.0) + taxOn(totalAmount);
}

void HeaderMoneyRecompute::settleOrOpen(Money dueAmount, bool switchPaidNow)
{
    // In the open branch paid now stays as typed, paid = paid now + later and owed = due − paid.
    // In the settled branch paid now := due − later, so due 500 with later 200 gives paid now 300,
    // paid 500 and owed 0.
    if (!settled()) {
        if (switchPaidNow) {
            m_edits.paidNow->setGreyReadOnly(false);
        }
        setMoney(m_edits.paid, paidNow() + m_later);
        setMoney(m_edits.owed, dueAmount - paid());
        return;
    }
    setMoney(m_edits.paidNow, dueAmount - m_later);
    if (switchPaidNow) {
        m_edits.paidNow->setGreyReadOnly(true);
    }
    setMoney(m_edits.paid, paidNow() + m_later);
    m_edits.owed->setText(ZeroText);
}

void HeaderMoneyRecompute::full(const Dataset& lines, const QString& amountColumn,
                                bool switchPaidNow)
{
    const Money sum = SumOf(lines, amountColumn);
    setMoney(m_edits.total, sum);
    if (!m_edits.due) {
        return; // a kind whose only money is the total
    }
    const Money dueAmount = discounted(sum);
    setMoney(m_edits.due, dueAmount);
    settleOrOpen(dueAmount, switchPaidNow);
}

void HeaderMoneyRecompute::discountChanged()
{
    // The total is read back from its edit, not from the lines, so a discount change works from
    // the total as shown.
    const Money dueAmount = discounted(total());
    setMoney(m_edits.due, dueAmount);
    settleOrOpen(dueAmount, false);
}

void HeaderMoneyRecompute::flagChanged()
{
    if (!settled()) {
        // Leaving the settled word resets paid now to 0 and unlocks it, so owed becomes due −
        // later.
        m_edits.paidNow->setText(ZeroText);
        m_edits.paidNow->setGreyReadOnly(false);
        paidNowChanged();
        return;
    }
    setMoney(m_edits.paidNow, due() - m_later);
    m_edits.paidNow->setGreyReadOnly(true);
    paidNowChanged();
}

void HeaderMoneyRecompute::invoiceChanged()
{
    // With frozen tax, ticking the box copies the current total into the base; unticking leaves
    // the base, and taxOn then returns zero.
    if (m_edits.taxBase && m_edits.invoice->isChecked()) {
        setMoney(m_edits.taxBase, total());
    }
    taxRateChanged();
}

void HeaderMoneyRecompute::taxRateChanged()
{
    if (m_edits.taxBase && m_edits.invoice->isChecked()) {
        // The tax is worked out again from base × rate / 100. discountChanged then reads it back
        // as it stands, because taxOn keeps the shown tax while a base edit exists.
        setMoney(m_edits.tax, Money::fromText(m_edits.taxBase->text())
                                  .times(NumberFromText(m_edits.taxRate->text()) / 100.0));
    }
    discountChanged();
}

void HeaderMoneyRecompute::paidNowChanged()
{
    setMoney(m_edits.paid, paidNow() + m_later);
    setMoney(m_edits.owed, due() - paid());
}

void HeaderMoneyRecompute::numberChanged(const Dataset& lines, const QString& amountColumn)
{
    const Money sum = SumOf(lines, amountColumn);
    setMoney(m_edits.total, sum);
    if (!m_edits.due) {
        return;
    }
    // Due is the plain sum here, with no discount or tax, and the document is settled outright.
    setMoney(m_edits.due, sum);
    setMoney(m_edits.paidNow, sum - m_later);
    m_edits.paidNow->setGreyReadOnly(true);
    setMoney(m_edits.paid, paidNow() + m_later);
    m_edits.owed->setText(ZeroText);
}

void HeaderMoneyRecompute::reset()
{
    // The later settlements are cleared, so a previous document's amount never offsets the zeroed
    // edits.
    m_later = Money();
    if (m_edits.flag) {
        m_edits.flag->setItemIndex(0);
    }
    if (m_edits.discount) {
        m_edits.discount->setText(QStringLiteral("100"));
    }
    // Only these five money edits return to "0.00"; the tax, rate and base edits keep their texts.
    for (Edit* edit : {m_edits.total, m_edits.due, m_edits.paidNow, m_edits.paid, m_edits.owed}) {
        if (edit) {
            edit->setText(ZeroText);
        }
    }
    if (m_edits.paidNow) {
        m_edits.paidNow->setGreyReadOnly(true);
    }
}
