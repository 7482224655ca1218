/*
 * Drives one form, TAccountOperation, for five kinds of settlement against a document header. Each
 * kind is a static AccountOperationKind naming the header table and dataset, its columns, the
 * partner kind, the journal table, labels and behaviour flags. The form shows the current row of
 * the kind's header dataset and takes an amount, a date and a handler. BitBtn1Click checks them
 * and calls BookAccountOperation, which in one transaction updates the header, the partner's
 * settled column and balance, and appends a journal row. Afterwards the form reopens the affected
 * datasets and refreshes the forms named by the kind's listClass and overviewClass.
 */
#include "purchase/AccountOperation.h"

#include "basic/BasicUi.h"
#include "core/AdminForms.h"
#include "core/Unitdm1.h"
#include "purchase/DocumentList.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace
{

// Builds the legend's lines: the shared zero line first, then the kind's positive and negative
// lines. The constructor shows them in this order.
QStringList legend(const char16_t* positive, const char16_t* negative)
{
    return {QStringLiteral("欠款=0 双方互不欠款"), QString::fromUtf16(positive),
            QString::fromUtf16(negative)};
}

} // namespace

// The only kind declared outside the anonymous namespace; the other four are reached only through
// AccountOperationKinds(). Each kind is a function-local static, built on first call and kept for
// the life of the program.
const AccountOperationKind& PurchasePaymentKind()
{
    static const AccountOperationKind kind{
        .className = QStringLiteral("TFcgfk1"),
        .objectName = QStringLiteral("Fcgfk1"),
        .caption = QStringLiteral("采购付款操作"),
        .verb = QStringLiteral("付款"),
        .headerTable = QStringLiteral("cgzwz"),
        .header = &TDM1::AQcgzz,
        .headerSource = &TDM1::DScgzz,
        .partner = PartnerKind::Supplier,
        .partnerColumn = QStringLiteral("ghs"),
        .partnerLabel = QStringLiteral("供应商"),
        .totalLabel = QStringLiteral("商品合计款"),
        .hasDiscount = true,
        .dueColumn = QStringLiteral("ygfk"),
        .dueLabel = QStringLiteral("应付款"),
        .settledColumn = QStringLiteral("yjfk"),
        .settledLabel = QStringLiteral("已付款"),
        .wordColumn = QStringLiteral("fkfs"),
        .wordLabel = QStringLiteral("付款标志"),
        .settledWord = QStringLiteral("付讫"),
        .partnerSettledColumn = QStringLiteral("jfk"),
        .journalTable = QStringLiteral("fkmxz"),
        .journalDateColumn = QStringLiteral("fkrq"),
        .journalAmountColumn = QStringLiteral("fkje"),
        .listClass = QStringLiteral("TFcgzw"),
        .overviewClass = QStringLiteral("TFyfgl1"),
        .refill = AmountRefill::WhenTrimmedEmpty,
        .navigatorHints = true,
        .focusNavigatorOnSettled = false,
        .oweLegend = legend(u"欠款>0 本司欠供应商款", u"欠款<0 供应商欠本司款"),
    };
    return kind;
}

namespace
{

// Shares its due, settled and word column names with SalesRefundKind, but on its own header,
// partner and journal tables.
const AccountOperationKind& PurchaseRefundKind()
{
    static const AccountOperationKind kind{
        .className = QStringLiteral("TFctfk1"),
        .objectName = QStringLiteral("Fctfk1"),
        .caption = QStringLiteral("采购退款操作"),
        .verb = QStringLiteral("退款"),
        .headerTable = QStringLiteral("cgtkz"),
        .header = &TDM1::AQcgtz,
        .headerSource = &TDM1::DScgtz,
        .partner = PartnerKind::Supplier,
        .partnerColumn = QStringLiteral("ghs"),
        .partnerLabel = QStringLiteral("供应商"),
        .totalLabel = QStringLiteral("商品合计款"),
        .hasDiscount = true,
        .dueColumn = QStringLiteral("ygtk"),
        .dueLabel = QStringLiteral("应退款"),
        .settledColumn = QStringLiteral("yjtk"),
        .settledLabel = QStringLiteral("已退款"),
        .wordColumn = QStringLiteral("tkfs"),
        .wordLabel = QStringLiteral("退款标志"),
        .settledWord = QStringLiteral("退讫"),
        .partnerSettledColumn = QStringLiteral("jtk"),
        .journalTable = QStringLiteral("tkmxz"),
        .journalDateColumn = QStringLiteral("tkrq"),
        .journalAmountColumn = QStringLiteral("tkje"),
        .listClass = QStringLiteral("TFcgtk1"),
        .overviewClass = QStringLiteral("TFyfgl1"),
        .refill = AmountRefill::WhenTrimmedEmpty,
        .navigatorHints = true,
        .focusNavigatorOnSettled = false,
        .oweLegend = legend(u"欠款>0 供应商欠本司款", u"欠款<0 本司欠供应商款"),
    };
    return kind;
}

// The one kind with hasDiscount false: the discount edit gets no data source and is hidden. It is
// also the one that focuses the navigator when refusing a settled document, and the one whose
// refill is WhenEmpty, handled by Edit1's own refill rather than Edit1Change.
const AccountOperationKind& RebateKind()
{
    static const AccountOperationKind kind{
        .className = QStringLiteral("TFwxsk1"),
        .objectName = QStringLiteral("Fwxsk1"),
        .caption = QStringLiteral("调价返利操作"),
        .verb = QStringLiteral("返利"),
        .headerTable = QStringLiteral("wxzwz"),
        .header = &TDM1::AQwxzz,
        .headerSource = &TDM1::DSwxzz,
        .partner = PartnerKind::Supplier,
        .partnerColumn = QStringLiteral("ghs"),
        .partnerLabel = QStringLiteral("供应商"),
        .totalLabel = QStringLiteral("合计差价额"),
        .hasDiscount = false,
        .dueColumn = QStringLiteral("ygfl"),
        .dueLabel = QStringLiteral("应返利"),
        .settledColumn = QStringLiteral("yjfl"),
        .settledLabel = QStringLiteral("已返利"),
        .wordColumn = QStringLiteral("flfs"),
        .wordLabel = QStringLiteral("返利标志"),
        .settledWord = QStringLiteral("返讫"),
        .partnerSettledColumn = QStringLiteral("jfl"),
        .journalTable = QStringLiteral("flmxz"),
        .journalDateColumn = QStringLiteral("flrq"),
        .journalAmountColumn = QStringLiteral("flje"),
        .listClass = QStringLiteral("TFwxzw"),
        .overviewClass = QStringLiteral("TFyfgl1"),
        .refill = AmountRefill::WhenEmpty,
        .navigatorHints = true,
        .focusNavigatorOnSettled = true,
        .oweLegend = legend(u"欠款>0 供应商欠本司款", u"欠款<0 本司欠供应商款"),
    };
    return kind;
}

// Both customer kinds use refill Never, so neither the constructor nor Edit1Change puts "0.00"
// back into a cleared amount, and they use navigatorHints false, so the navigator buttons get no
// tooltips.
const AccountOperationKind& SalesReceiptKind()
{
    static const AccountOperationKind kind{
        .className = QStringLiteral("TFxssk1"),
        .objectName = QStringLiteral("Fxssk1"),
        .caption = QStringLiteral("销售收款操作"),
        .verb = QStringLiteral("收款"),
        .headerTable = QStringLiteral("xszwz"),
        .header = &TDM1::AQxszz,
        .headerSource = &TDM1::DSxszz,
        .partner = PartnerKind::Customer,
        .partnerColumn = QStringLiteral("kh"),
        .partnerLabel = QStringLiteral("客户"),
        .totalLabel = QStringLiteral("商品合计款"),
        .hasDiscount = true,
        .dueColumn = QStringLiteral("ygsk"),
        .dueLabel = QStringLiteral("应收款"),
        .settledColumn = QStringLiteral("yjsk"),
        .settledLabel = QStringLiteral("已收款"),
        .wordColumn = QStringLiteral("skfs"),
        .wordLabel = QStringLiteral("收款标志"),
        .settledWord = QStringLiteral("收讫"),
        .partnerSettledColumn = QStringLiteral("jsk"),
        .journalTable = QStringLiteral("skmxz"),
        .journalDateColumn = QStringLiteral("skrq"),
        .journalAmountColumn = QStringLiteral("skje"),
        .listClass = QStringLiteral("TFxszw"),
        .overviewClass = QStringLiteral("TFysgl1"),
        .refill = AmountRefill::Never,
        .navigatorHints = false,
        .focusNavigatorOnSettled = false,
        .oweLegend = legend(u"欠款>0 客户欠本司款", u"欠款<0 本司欠客户款"),
    };
    return kind;
}

const AccountOperationKind& SalesRefundKind()
{
    static const AccountOperationKind kind{
        .className = QStringLiteral("TFxtsk1"),
        .objectName = QStringLiteral("Fxtsk1"),
        .caption = QStringLiteral("销售退款操作"),
        .verb = QStringLiteral("退款"),
        .headerTable = QStringLiteral("xstkz"),
        .header = &TDM1::AQxstz,
        .headerSource = &TDM1::DSxstz,
        .partner = PartnerKind::Customer,
        .partnerColumn = QStringLiteral("kh"),
        .partnerLabel = QStringLiteral("客户"),
        .totalLabel = QStringLiteral("商品合计款"),
        .hasDiscount = true,
        .dueColumn = QStringLiteral("ygtk"),
        .dueLabel = QStringLiteral("应退款"),
        .settledColumn = QStringLiteral("yjtk"),
        .settledLabel = QStringLiteral("已退款"),
        .wordColumn = QStringLiteral("tkfs"),
        .wordLabel = QStringLiteral("退款标志"),
        .settledWord = QStringLiteral("退讫"),
        .partnerSettledColumn = QStringLiteral("jtk"),
        .journalTable = QStringLiteral("txmxz"),
        .journalDateColumn = QStringLiteral("tkrq"),
        .journalAmountColumn = QStringLiteral("tkje"),
        .listClass = QStringLiteral("TFxstk1"),
        .overviewClass = QStringLiteral("TFysgl1"),
        .refill = AmountRefill::Never,
        .navigatorHints = false,
        .focusNavigatorOnSettled = false,
        .oweLegend = legend(u"欠款>0 本司欠客户款", u"欠款<0 客户欠本司款"),
    };
    return kind;
}

} // namespace

// Lists the kinds in the order of the initialiser. The pointers refer to function-local statics,
// so they stay valid for the whole run.
const std::vector<const AccountOperationKind*>& AccountOperationKinds()
{
    static const std::vector<const AccountOperationKind*> kinds{
        &PurchasePaymentKind(), &PurchaseRefundKind(), &RebateKind(), &SalesReceiptKind(),
        &SalesRefundKind()};
    return kinds;
}

// Built from the kind's settledWord and verb, so each kind gets its own wording from one template.
QString SettledRefusalText(const AccountOperationKind& kind)
{
    return QStringLiteral("本帐单已") + kind.settledWord + QStringLiteral("，不可再") + kind.verb +
           QStringLiteral("！请重新选择帐单！");
}

QString ZeroAmountText(const AccountOperationKind& kind)
{
    return QStringLiteral("\"本次") + kind.verb + QStringLiteral("\"不可为\"0\"，请重新输入！");
}

QString OperationDoneText(const AccountOperationKind& kind)
{
    return QStringLiteral("本次") + kind.verb + QStringLiteral("成功!");
}

QString OperationCaption(const AccountOperationKind& kind)
{
    return kind.verb + QStringLiteral("提示");
}

// Settles `amount` against header row `headerId`. Example: due 1000 units and settled 300. An
// amount of 700 gives settled 1000 and owed 0, so the word column is set to settledWord. An amount
// of 500 gives settled 800 and owed 200, and the word is left as it was. A negative amount lowers
// settled. The transaction's commit is reached only when every statement before it returned
// without throwing.
void BookAccountOperation(Connection& connection, const AccountOperationKind& kind, qint64 headerId,
                          Money amount, const QString& handler, QDate date)
{
    Transaction transaction(connection);
    const std::vector<QVariantList> found = connection.rows(
        QStringLiteral("SELECT dh, %1, %2, %3 FROM %4 WHERE id = ?")
            .arg(kind.partnerColumn, kind.dueColumn, kind.settledColumn, kind.headerTable),
        {headerId});
    // The row may have gone since the form showed it. The DataError thrown here is caught by
    // BitBtn1Click.
    if (found.empty()) {
        throw DataError(QStringLiteral("该单据已不存在，请重新选择单据！"));
    }
    const QString number = found[0][0].toString();
    const QString party = found[0][1].toString();
    const Money due = Money::fromUnits(found[0][2].toLongLong());
    const Money settled = Money::fromUnits(found[0][3].toLongLong()) + amount;
    const Money owed = due - settled;
    // Only an exact zero writes the word. The else branch never clears a word already written.
    if (owed.isZero()) {
        connection.execute(
            QStringLiteral("UPDATE %1 SET %2 = ?, qk = ?, %3 = ? WHERE id = ?")
                .arg(kind.headerTable, kind.settledColumn, kind.wordColumn),
            {qlonglong(settled.units()), qlonglong(owed.units()), kind.settledWord, headerId});
    } else {
        connection.execute(QStringLiteral("UPDATE %1 SET %2 = ?, qk = ? WHERE id = ?")
                               .arg(kind.headerTable, kind.settledColumn),
                           {qlonglong(settled.units()), qlonglong(owed.units()), headerId});
    }

    const QString partners = PartnerTable(kind.partner);
    // The partner is matched by its jc equal to the header's partner value, taking the lowest id
    // when several match. With no match, the partner updates are skipped but the journal row is
    // still written.
    const QVariant partnerId = connection.scalar(
        QStringLiteral("SELECT id FROM %1 WHERE jc = ? ORDER BY id LIMIT 1").arg(partners),
        {party});
    if (partnerId.isValid()) {
        // The balance is recomputed from the partner's columns, not adjusted. The second UPDATE
        // runs after the settled column has been raised, so it reads the new value. The supplier
        // formula covers the settled columns of all three supplier kinds.
        const QString balance = kind.partner == PartnerKind::Supplier
                                    ? QStringLiteral("(yfk - jfk) - (ytk - jtk) - (yfl - jfl)")
                                    : QStringLiteral("(ysk - jsk) - (ytk - jtk)");
        connection.execute(QStringLiteral("UPDATE %1 SET %2 = %2 + ? WHERE id = ?")
                               .arg(partners, kind.partnerSettledColumn),
                           {qlonglong(amount.units()), partnerId});
        connection.execute(
            QStringLiteral("UPDATE %1 SET hje1 = %2 WHERE id = ?").arg(partners, balance),
            {partnerId});
    }

    // One journal row per booking, carrying the partner, the document number, the handler, the
    // date as text and the signed amount.
    connection.execute(QStringLiteral("INSERT INTO %1 (%2, dh, jsr, %3, %4) VALUES (?, ?, ?, ?, ?)")
                           .arg(kind.journalTable, kind.partnerColumn, kind.journalDateColumn,
                                kind.journalAmountColumn),
                       {party, number, handler, DateText(date), qlonglong(amount.units())});
    transaction.commit();
}

// ------------------------------------------------------------------ the form

TAccountOperation::TAccountOperation(const AccountOperationKind& kind, QWidget* parent)
    : Form(parent), m_kind(kind)
{
    // The object name comes from the kind, so each kind's form instance carries its own name.
    setObjectName(m_kind.objectName);
    setWindowTitle(m_kind.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(560, 400);

    // The eight edits are bound, index for index, to the columns below; index 4 is the discount
    // column "zk".
    DBEdit** edits[8] = {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4,
                         &DBEdit5, &DBEdit6, &DBEdit7, &DBEdit8};
    for (int i = 0; i < 8; ++i) {
        *edits[i] = new DBEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
    }
    const QString columns[8] = {QStringLiteral("dh"),   m_kind.partnerColumn, m_kind.wordColumn,
                                QStringLiteral("hjje"), QStringLiteral("zk"), m_kind.dueColumn,
                                m_kind.settledColumn,   QStringLiteral("qk")};
    // Without DM1 the widgets are still built, only left unbound.
    if (DM1) {
        for (int i = 0; i < 8; ++i) {
            // A kind without a discount leaves DBEdit5 unbound; it is hidden further down instead
            // of being placed in the grid.
            if (i == 4 && !m_kind.hasDiscount) {
                continue;
            }
            (*edits[i])->setDataSource(DM1->*m_kind.headerSource, columns[i]);
        }
    }

    auto* documentBox = new QGroupBox(this);
    auto* grid = new QGridLayout(documentBox);
    // Each logical column takes three grid columns: label, field and an optional tail. With c = 1
    // the label lands in grid column 3; the "%" of the discount row lands in column 2.
    const auto row = [&](int r, int c, const QString& label, QWidget* field, const QString& tail) {
        grid->addWidget(new QLabel(label, documentBox), r, c * 3);
        grid->addWidget(field, r, c * 3 + 1);
        if (!tail.isEmpty()) {
            grid->addWidget(new QLabel(tail, documentBox), r, c * 3 + 2);
        }
    };
    row(0, 0, QStringLiteral("单号"), DBEdit1, {});
    row(0, 1, m_kind.partnerLabel, DBEdit2, {});
    row(1, 0, m_kind.wordLabel, DBEdit3, {});
    row(1, 1, m_kind.totalLabel, DBEdit4, {});
    if (m_kind.hasDiscount) {
        row(2, 0, QStringLiteral("整单折扣"), DBEdit5, QStringLiteral("%"));
    } else {
        DBEdit5->hide();
    }
    row(2, 1, m_kind.dueLabel, DBEdit6, {});
    row(3, 0, m_kind.settledLabel, DBEdit7, {});
    row(3, 1, QStringLiteral("欠款"), DBEdit8, {});

    auto* chooseBox = new QGroupBox(QStringLiteral("选择单据"), this);
    DBNavigator1 = Named(new DBNavigator(chooseBox), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    // Tooltips on the four moving buttons, only for kinds with navigatorHints.
    if (m_kind.navigatorHints) {
        DBNavigator1->button(NavButton::First)->setToolTip(QStringLiteral("第一单"));
        DBNavigator1->button(NavButton::Prior)->setToolTip(QStringLiteral("上一单"));
        DBNavigator1->button(NavButton::Next)->setToolTip(QStringLiteral("下一单"));
        DBNavigator1->button(NavButton::Last)->setToolTip(QStringLiteral("最后一单"));
    }
    if (DM1) {
        DBNavigator1->setDataSource(DM1->*m_kind.headerSource);
    }
    (new QHBoxLayout(chooseBox))->addWidget(DBNavigator1);

    GroupBox2 =
        Named(new QGroupBox(
                  QStringLiteral("现在") + m_kind.verb + QStringLiteral("（金额单位：元）"), this),
              "GroupBox2");
    Edit1 = Named(new Edit(QStringLiteral("0.00"), GroupBox2), "Edit1");
    // WhenEmpty refilling is left to Edit1 itself; WhenTrimmedEmpty is done in Edit1Change.
    if (m_kind.refill == AmountRefill::WhenEmpty) {
        Edit1->setRefill(QStringLiteral("0.00"));
    }
    DateTimePicker1 = Named(new DateTimePicker(GroupBox2), "DateTimePicker1");
    DBLookupComboBox1 = Named(new DBLookupComboBox(GroupBox2), "DBLookupComboBox1");
    if (DM1) {
        // The handler list takes "xm" from DSygsz1 both as shown text and as value, so the text of
        // DBLookupComboBox1 is what BitBtn1Click books as the handler.
        DBLookupComboBox1->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
    }
    auto* money = new QGridLayout(GroupBox2);
    money->addWidget(new QLabel(QStringLiteral("本次") + m_kind.verb, GroupBox2), 0, 0);
    money->addWidget(Edit1, 0, 1);
    money->addWidget(new QLabel(m_kind.verb + QStringLiteral("日期"), GroupBox2), 1, 0);
    money->addWidget(DateTimePicker1, 1, 1);
    money->addWidget(new QLabel(QStringLiteral("经手人"), GroupBox2), 2, 0);
    money->addWidget(DBLookupComboBox1, 2, 1);

    auto* legendBox = new QVBoxLayout;
    legendBox->addWidget(new QLabel(QStringLiteral("说明——"), this));
    for (const QString& line : m_kind.oweLegend) {
        legendBox->addWidget(new QLabel(line, this));
    }
    // The last two legend lines are shared by all kinds and follow the kind's lines.
    legendBox->addWidget(
        new QLabel(QStringLiteral("\"本次") + m_kind.verb + QStringLiteral("\"的正负符号"), this));
    legendBox->addWidget(new QLabel(QStringLiteral("应与\"欠款\"相对应"), this));
    legendBox->addStretch();

    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    setCancelButton(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(documentBox);
    layout->addWidget(chooseBox);
    auto* middle = new QHBoxLayout;
    middle->addWidget(GroupBox2, 1);
    middle->addLayout(legendBox);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // Edit1's changed signal drives the WhenTrimmedEmpty refill in Edit1Change.
    connect(BitBtn1, &QAbstractButton::clicked, this, &TAccountOperation::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TAccountOperation::BitBtn2Click);
    connect(Edit1, &Edit::changed, this, &TAccountOperation::Edit1Change);
}

// Dereferences DM1 unchecked, so it may be called only while DM1 is set.
Dataset& TAccountOperation::headers() const
{
    return *(DM1->*m_kind.header);
}

// Each showing resets the amount to "0.00" and the date to today, so values from an earlier
// showing are not carried over.
void TAccountOperation::FormShow()
{
    CentreOnMainWindow(*this);
    Edit1->setText(QStringLiteral("0.00"));
    DateTimePicker1->setDate(QDate::currentDate());
}

// With WhenTrimmedEmpty, clearing the field or leaving only blanks puts "0.00" back at once; the
// other refill modes leave the text alone.
void TAccountOperation::Edit1Change()
{
    if (m_kind.refill == AmountRefill::WhenTrimmedEmpty && Edit1->text().trimmed().isEmpty()) {
        Edit1->setText(QStringLiteral("0.00"));
    }
}

// Runs the checks in a fixed order (documents present, document not settled, amount valid, amount
// non-zero, handler chosen). The first check that fails refuses, focuses the offending field and
// returns without booking.
void TAccountOperation::BitBtn1Click()
{
    const QString caption = OperationCaption(m_kind);
    Dataset& documents = headers();
    if (!documents.active() || documents.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有单据可") + m_kind.verb + QStringLiteral("！"), caption,
               MsgIcon::Information);
        return;
    }
    // The current row counts as settled only when its word column holds exactly the kind's
    // settledWord.
    if (documents.field(m_kind.wordColumn).asString() == m_kind.settledWord) {
        Refuse(m_kind.focusNavigatorOnSettled ? static_cast<QWidget*>(DBNavigator1) : nullptr,
               SettledRefusalText(m_kind), caption, MsgIcon::Information);
        return;
    }
    // "", "-" and "." count as 0; any other text that is no number is refused.
    const QString text = Edit1->text().trimmed();
    const bool zeroText =
        text.isEmpty() || text == QLatin1String("-") || text == QLatin1String(".");
    // The zero texts become Money() rather than parse failures, so "-" reaches the zero check
    // below and gets the zero message, not the invalid-amount one.
    const std::optional<Money> parsed = zeroText ? Money() : Money::parse(text);
    if (!parsed) {
        Refuse(Edit1,
               QStringLiteral("\"本次") + m_kind.verb +
                   QStringLiteral("\"不是有效的金额，请重新输入！"),
               caption, MsgIcon::Information);
        return;
    }
    if (parsed->isZero()) {
        Refuse(Edit1, ZeroAmountText(m_kind), caption, MsgIcon::Information);
        return;
    }
    const QString handler = DBLookupComboBox1->text();
    if (handler.isEmpty()) {
        Refuse(DBLookupComboBox1, QStringLiteral("经手人不可为空，请选择！"), caption,
               MsgIcon::Information);
        return;
    }

    // The row id is read before booking, since the reopen that follows may move the dataset.
    const qint64 id = documents.rowId(documents.recNo());
    try {
        BookAccountOperation(DM1->ADOC1, m_kind, id, *parsed, handler, DateTimePicker1->date());
    } catch (const DataError& error) {
        // Nothing was written; the form stays on the same document.
        ReopenKeepingRow(documents);
        ShowAdminWriteFailure(error.message());
        return;
    }
    // After success the list form is refreshed and the dataset moves to its last row, so the form
    // no longer shows the document just booked, unlike after a failure.
    ReopenKeepingRow(documents);
    RefreshTotalsOf(m_kind.listClass);
    if (!documents.isEmpty()) {
        documents.last();
    }
    // The partner dataset is reopened so the new balance written by BookAccountOperation is shown;
    // the overview form is refreshed after it.
    PartnerDataset(*DM1, m_kind.partner).reopenWith(PartnerListSql(m_kind.partner));
    RefreshTotalsOf(m_kind.overviewClass);
    Inform(OperationDoneText(m_kind), caption);
    // Resets the inputs for the next booking, with focus back on the amount.
    Edit1->setText(QStringLiteral("0.00"));
    DateTimePicker1->setDate(QDate::currentDate());
    Edit1->setFocus();
}

// Closes the form without booking anything.
void TAccountOperation::BitBtn2Click()
{
    close();
}
