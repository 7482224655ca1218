/*
 * Describes five money operations booked against a document (purchase payment, purchase refund,
 * price-adjustment rebate, sales receipt and sales refund) and runs them all through one shared
 * dialog. Each AccountOperationKind is a static table holding labels, the data module's header
 * source, the overview form to refresh and a few behaviour switches; AccountOperationKindOf picks
 * one by DocKind. TAccountOperation builds its widgets from that table and binds them to the
 * current header row. On confirm it validates the document, amount and handler before
 * ApplyAccountOperation writes. After a write it rereads the booked row, refreshes totals and
 * reopens the partner list on the same rows.
 */
#include "documents/AccountOperation.h"

#include "basic/BasicUi.h"
#include "basic/BasicRules.h"
#include "core/Unitdm1.h"
#include "documents/DocumentList.h"
#include "documents/PartnerAccounts.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace
{

// Three legend lines: the shared zero line, then the kind's texts for a positive and for a
// negative owed amount.
QStringList legend(const char16_t* positive, const char16_t* negative)
{
    return {QStringLiteral("欠款=0 双方互不欠款"), QString::fromUtf16(positive),
            QString::fromUtf16(negative)};
}

// Rereads only the booked row by id; if that throws DataError, it falls back to ReopenKeepingRow
// instead of passing the error on.
void RefreshBookedRow(Dataset& documents, qint64 id)
{
    try {
        documents.refreshRow(id);
    } catch (const DataError&) {
        ReopenKeepingRow(documents);
    }
}

} // namespace

// Kept apart from the others because it is both the first entry of AccountOperationKinds and the
// fallback of AccountOperationKindOf; the function-local static makes both the same object.
const AccountOperationKind& PurchasePaymentKind()
{
    static const AccountOperationKind op{
        .document = DocKind::PurchaseReceipt,
        .className = QStringLiteral("TFcgfk1"),
        .objectName = QStringLiteral("Fcgfk1"),
        .caption = QStringLiteral("采购付款操作"),
        .verb = QStringLiteral("付款"),
        .headerSource = &TDM1::DScgzz,
        .partnerLabel = QStringLiteral("供应商"),
        .totalLabel = QStringLiteral("商品合计款"),
        .dueLabel = QStringLiteral("应付款"),
        .settledLabel = QStringLiteral("已付款"),
        .wordLabel = QStringLiteral("付款标志"),
        .overviewClass = QStringLiteral("TFyfgl1"),
        .refill = AmountRefill::WhenTrimmedEmpty,
        .navigatorHints = true,
        .focusNavigatorOnSettled = false,
        .oweLegend = legend(u"欠款>0 本司欠供应商款", u"欠款<0 供应商欠本司款"),
    };
    return op;
}

// The three supplier-side kinds show navigator tool tips and refresh TFyfgl1. The two
// customer-side kinds never refill the amount, show no tips and refresh TFysgl1. Only the rebate
// refills through the edit itself and moves focus to the navigator on a settled document.
const std::vector<const AccountOperationKind*>& AccountOperationKinds()
{
    static const AccountOperationKind refund{
        .document = DocKind::PurchaseReturn,
        .className = QStringLiteral("TFctfk1"),
        .objectName = QStringLiteral("Fctfk1"),
        .caption = QStringLiteral("采购退款操作"),
        .verb = QStringLiteral("退款"),
        .headerSource = &TDM1::DScgtz,
        .partnerLabel = QStringLiteral("供应商"),
        .totalLabel = QStringLiteral("商品合计款"),
        .dueLabel = QStringLiteral("应退款"),
        .settledLabel = QStringLiteral("已退款"),
        .wordLabel = QStringLiteral("退款标志"),
        .overviewClass = QStringLiteral("TFyfgl1"),
        .refill = AmountRefill::WhenTrimmedEmpty,
        .navigatorHints = true,
        .focusNavigatorOnSettled = false,
        .oweLegend = legend(u"欠款>0 供应商欠本司款", u"欠款<0 本司欠供应商款"),
    };
    static const AccountOperationKind rebate{
        .document = DocKind::PriceAdjustment,
        .className = QStringLiteral("TFwxsk1"),
        .objectName = QStringLiteral("Fwxsk1"),
        .caption = QStringLiteral("调价返利操作"),
        .verb = QStringLiteral("返利"),
        .headerSource = &TDM1::DSwxzz,
        .partnerLabel = QStringLiteral("供应商"),
        .totalLabel = QStringLiteral("合计差价额"),
        .dueLabel = QStringLiteral("应返利"),
        .settledLabel = QStringLiteral("已返利"),
        .wordLabel = QStringLiteral("返利标志"),
        .overviewClass = QStringLiteral("TFyfgl1"),
        .refill = AmountRefill::WhenEmpty,
        .navigatorHints = true,
        .focusNavigatorOnSettled = true,
        .oweLegend = legend(u"欠款>0 供应商欠本司款", u"欠款<0 本司欠供应商款"),
    };
    static const AccountOperationKind receipt{
        .document = DocKind::Sales,
        .className = QStringLiteral("TFxssk1"),
        .objectName = QStringLiteral("Fxssk1"),
        .caption = QStringLiteral("销售收款操作"),
        .verb = QStringLiteral("收款"),
        .headerSource = &TDM1::DSxszz,
        .partnerLabel = QStringLiteral("客户"),
        .totalLabel = QStringLiteral("商品合计款"),
        .dueLabel = QStringLiteral("应收款"),
        .settledLabel = QStringLiteral("已收款"),
        .wordLabel = QStringLiteral("收款标志"),
        .overviewClass = QStringLiteral("TFysgl1"),
        .refill = AmountRefill::Never,
        .navigatorHints = false,
        .focusNavigatorOnSettled = false,
        .oweLegend = legend(u"欠款>0 客户欠本司款", u"欠款<0 本司欠客户款"),
    };
    static const AccountOperationKind customerRefund{
        .document = DocKind::SalesReturn,
        .className = QStringLiteral("TFxtsk1"),
        .objectName = QStringLiteral("Fxtsk1"),
        .caption = QStringLiteral("销售退款操作"),
        .verb = QStringLiteral("退款"),
        .headerSource = &TDM1::DSxstz,
        .partnerLabel = QStringLiteral("客户"),
        .totalLabel = QStringLiteral("商品合计款"),
        .dueLabel = QStringLiteral("应退款"),
        .settledLabel = QStringLiteral("已退款"),
        .wordLabel = QStringLiteral("退款标志"),
        .overviewClass = QStringLiteral("TFysgl1"),
        .refill = AmountRefill::Never,
        .navigatorHints = false,
        .focusNavigatorOnSettled = false,
        .oweLegend = legend(u"欠款>0 本司欠客户款", u"欠款<0 客户欠本司款"),
    };
    // This order is the order AccountOperationKindOf searches. Each DocKind appears once in the
    // list, so the first match is the only one.
    static const std::vector<const AccountOperationKind*> all{&PurchasePaymentKind(), &refund,
                                                              &rebate, &receipt, &customerRefund};
    return all;
}

const AccountOperationKind& AccountOperationKindOf(DocKind document)
{
    for (const AccountOperationKind* op : AccountOperationKinds()) {
        if (op->document == document) {
            return *op;
        }
    }
    // A DocKind not in the list gets the purchase payment kind rather than an error.
    return PurchasePaymentKind();
}

QString SettledRefusalText(const AccountOperationKind& op)
{
    // Example: for purchase payment the verb is 付款, giving 本帐单已…，不可再付款！请重新选择帐单！ with the document
    // kind's settled word in the gap.
    return QStringLiteral("本帐单已") + op.kind().settledWord.toString() +
           QStringLiteral("，不可再") + op.verb + QStringLiteral("！请重新选择帐单！");
}

QString ZeroAmountText(const AccountOperationKind& op)
{
    // The quoted part repeats the amount field's label, 本次 plus the verb, as shown next to Edit1.
    return QStringLiteral("\"本次") + op.verb + QStringLiteral("\"不可为\"0\"，请重新输入！");
}

QString OperationDoneText(const AccountOperationKind& op)
{
    return QStringLiteral("本次") + op.verb + QStringLiteral("成功!");
}

QString OperationCaption(const AccountOperationKind& op)
{
    return op.verb + QStringLiteral("提示");
}

// ------------------------------------------------------------------ the form

TAccountOperation::TAccountOperation(const AccountOperationKind& op, QWidget* parent)
    : Form(parent), m_op(op)
{
    const DocumentKind& kind = m_op.kind();
    const bool hasDiscount = !kind.discountColumn.isEmpty();
    setObjectName(m_op.objectName);
    setWindowTitle(m_op.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(560, 400);

    // Pointers to the eight member pointers, so one loop creates and names DBEdit1 to DBEdit8 and
    // the next one binds them.
    DBEdit** edits[8] = {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4,
                         &DBEdit5, &DBEdit6, &DBEdit7, &DBEdit8};
    for (int i = 0; i < 8; ++i) {
        *edits[i] = new DBEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
    }
    // The column each DBEdit shows, in the same order: the document number dh, then the kind's
    // columns. A kind without a discount column leaves index 4 empty.
    const QStringView columns[8] = {u"dh",
                                    kind.partnerColumn,
                                    kind.settlementColumn,
                                    kind.totalColumn,
                                    kind.discountColumn,
                                    kind.dueColumn,
                                    kind.settledColumn,
                                    kind.owedColumn};
    if (DM1) {
        for (int i = 0; i < 8; ++i) {
            // An empty column leaves that edit unbound; for the discount, DBEdit5 is hidden as
            // well.
            if (!columns[i].isEmpty()) {
                (*edits[i])->setDataSource(DM1->*m_op.headerSource, columns[i].toString());
            }
        }
    }

    auto* documentBox = new QGroupBox(this);
    auto* grid = new QGridLayout(documentBox);
    // Each logical column c takes three grid columns: label, field and an optional tail. Example:
    // row(2, 0, ..., "%") puts the discount label in grid column 0, DBEdit5 in 1 and % in 2, while
    // row(2, 1, ...) uses columns 3 and 4.
    const auto row = [&](int r, int c, const QString& label, QWidget* field, const QString& tail) {
        grid->addWidget(new QLabel(label, documentBox), r, c * 3);
        grid->addWidget(field, r, c * 3 + 1);
        if (!tail.isEmpty()) {
            grid->addWidget(new QLabel(tail, documentBox), r, c * 3 + 2);
        }
    };
    row(0, 0, QStringLiteral("单号"), DBEdit1, {});
    row(0, 1, m_op.partnerLabel, DBEdit2, {});
    row(1, 0, m_op.wordLabel, DBEdit3, {});
    row(1, 1, m_op.totalLabel, DBEdit4, {});
    if (hasDiscount) {
        row(2, 0, QStringLiteral("整单折扣"), DBEdit5, QStringLiteral("%"));
    } else {
        DBEdit5->hide();
    }
    row(2, 1, m_op.dueLabel, DBEdit6, {});
    row(3, 0, m_op.settledLabel, DBEdit7, {});
    row(3, 1, QStringLiteral("欠款"), DBEdit8, {});

    auto* chooseBox = new QGroupBox(QStringLiteral("选择单据"), this);
    DBNavigator1 = Named(new DBNavigator(chooseBox), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    if (m_op.navigatorHints) {
        DBNavigator1->button(NavButton::First)->setToolTip(QStringLiteral("第一单"));
        DBNavigator1->button(NavButton::Prior)->setToolTip(QStringLiteral("上一单"));
        DBNavigator1->button(NavButton::Next)->setToolTip(QStringLiteral("下一单"));
        DBNavigator1->button(NavButton::Last)->setToolTip(QStringLiteral("最后一单"));
    }
    if (DM1) {
        // The navigator moves the same header source the DBEdits show, so stepping through it
        // chooses the document to book against.
        DBNavigator1->setDataSource(DM1->*m_op.headerSource);
    }
    (new QHBoxLayout(chooseBox))->addWidget(DBNavigator1);

    GroupBox2 =
        Named(new QGroupBox(QStringLiteral("现在") + m_op.verb + QStringLiteral("（金额单位：元）"),
                            this),
              "GroupBox2");
    Edit1 = Named(new Edit(QStringLiteral("0.00"), GroupBox2), "Edit1");
    // WhenEmpty hands refilling to the edit itself; WhenTrimmedEmpty is handled in Edit1Change,
    // and Never does neither.
    if (m_op.refill == AmountRefill::WhenEmpty) {
        Edit1->setRefill(QStringLiteral("0.00"));
    }
    DateTimePicker1 = Named(new DateTimePicker(GroupBox2), "DateTimePicker1");
    DBLookupComboBox1 = Named(new DBLookupComboBox(GroupBox2), "DBLookupComboBox1");
    if (DM1) {
        // The handler list uses DSygsz1's xm column as both the shown and the stored value, so the
        // combo's text is the handler name that gets booked.
        DBLookupComboBox1->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
    }
    auto* money = new QGridLayout(GroupBox2);
    money->addWidget(new QLabel(QStringLiteral("本次") + m_op.verb, GroupBox2), 0, 0);
    money->addWidget(Edit1, 0, 1);
    money->addWidget(new QLabel(m_op.verb + QStringLiteral("日期"), GroupBox2), 1, 0);
    money->addWidget(DateTimePicker1, 1, 1);
    money->addWidget(new QLabel(QStringLiteral("经手人"), GroupBox2), 2, 0);
    money->addWidget(DBLookupComboBox1, 2, 1);

    auto* legendBox = new QVBoxLayout;
    legendBox->addWidget(new QLabel(QStringLiteral("说明——"), this));
    for (const QString& line : m_op.oweLegend) {
        legendBox->addWidget(new QLabel(line, this));
    }
    legendBox->addWidget(
        new QLabel(QStringLiteral("\"本次") + m_op.verb + QStringLiteral("\"的正负符号"), this));
    legendBox->addWidget(new QLabel(QStringLiteral("应与\"欠款\"相对应"), this));
    legendBox->addStretch();

    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    // BitBtn2 doubles as the form's cancel button.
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

    connect(BitBtn1, &QAbstractButton::clicked, this, &TAccountOperation::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TAccountOperation::BitBtn2Click);
    connect(Edit1, &Edit::changed, this, &TAccountOperation::Edit1Change);
}

Dataset& TAccountOperation::headers() const
{
    // Reads the document kind's headerDataset, whereas the widgets bind to the operation's
    // headerSource; BitBtn1Click takes the current document from this dataset.
    return *(DM1->*m_op.kind().headerDataset);
}

void TAccountOperation::FormShow()
{
    // Each showing starts from 0.00 and today's date.
    Edit1->setText(QStringLiteral("0.00"));
    DateTimePicker1->setDate(QDate::currentDate());
}

void TAccountOperation::Edit1Change()
{
    // Example: deleting the text or leaving only spaces puts 0.00 back at once, but only for kinds
    // set to WhenTrimmedEmpty.
    if (m_op.refill == AmountRefill::WhenTrimmedEmpty && Edit1->text().trimmed().isEmpty()) {
        Edit1->setText(QStringLiteral("0.00"));
    }
}

void TAccountOperation::BitBtn1Click()
{
    const QString caption = OperationCaption(m_op);
    const DocumentKind& kind = m_op.kind();
    Dataset& documents = headers();
    // Refuses when there is no header row to book against.
    if (!documents.active() || documents.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有单据可") + m_op.verb + QStringLiteral("！"), caption,
               MsgIcon::Information);
        return;
    }
    // A document whose settlement flag reads as settled is refused; only kinds with
    // focusNavigatorOnSettled send focus to the navigator so another document can be picked.
    if (SettlementFlag::isSettled(kind,
                                  documents.field(kind.settlementColumn.toString()).asString())) {
        Refuse(m_op.focusNavigatorOnSettled ? static_cast<QWidget*>(DBNavigator1) : nullptr,
               SettledRefusalText(m_op), caption, MsgIcon::Information);
        return;
    }
    // "", "-" and "." count as 0; any other text that is no number is refused.
    const QString text = Edit1->text().trimmed();
    const bool zeroText =
        text.isEmpty() || text == QLatin1String("-") || text == QLatin1String(".");
    // The three zero texts become a default Money and are stopped by the zero check below.
    const std::optional<Money> parsed = zeroText ? Money() : Money::parse(text);
    // Text that does not parse is split in two: what classify calls out of range gets the range
    // refusal, anything else gets the invalid-amount one. A sign is accepted; the legend asks that
    // it match the owed amount.
    if (!parsed && Money::classify(text) == NumberTextKind::OutOfRange) {
        RefuseOutOfRange(Edit1, QStringLiteral("本次") + m_op.verb, caption);
        return;
    }
    if (!parsed) {
        Refuse(Edit1,
               QStringLiteral("\"本次") + m_op.verb +
                   QStringLiteral("\"不是有效的金额，请重新输入！"),
               caption, MsgIcon::Information);
        return;
    }
    // Zero is refused, whether typed or from one of the three zero texts.
    if (parsed->isZero()) {
        Refuse(Edit1, ZeroAmountText(m_op), caption, MsgIcon::Information);
        return;
    }
    const QString handler = DBLookupComboBox1->text();
    // A handler must be picked; empty combo text is refused.
    if (handler.isEmpty()) {
        Refuse(DBLookupComboBox1, QStringLiteral("经手人不可为空，请选择！"), caption,
               MsgIcon::Information);
        return;
    }

    // The id is taken before the write because every refresh below finds the booked document by
    // id, not by position.
    const qint64 id = documents.rowId(documents.recNo());
    try {
        // Books the amount, handler and date text against that document id on the ADOC1
        // connection.
        ApplyAccountOperation(DM1->ADOC1, kind, id, *parsed, handler,
                              DateText(DateTimePicker1->date()));
    } catch (const NumberRangeError&) {
        // The document's or the partner's settled total would leave the range.
        RefreshBookedRow(documents, id);
        RefuseOutOfRange(Edit1, QStringLiteral("本次") + m_op.verb, caption);
        return;
    } catch (const DataError& error) {
        // Nothing was written; the form stays on the same document (or leaves one that
        // was deleted meanwhile).
        RefreshBookedRow(documents, id);
        ShowWriteFailure(error);
        return;
    }
    // The opener stays on the document and the partner booked against, so that the
    // next press does not book against another one. The list's other rows did not
    // change: only the booked one is read again.
    RefreshBookedRow(documents, id);
    // The position is kept across RefreshTotalsOf and restored only while it is still below the
    // row count.
    const int documentRow = documents.recNo();
    RefreshTotalsOf(kind.listForm.toString());
    if (documentRow >= 0 && documentRow < documents.recordCount()) {
        documents.setRecNo(documentRow);
    }
    // The document kind's partner side chooses the supplier list or the customer list.
    const PartnerKind partners =
        kind.partner == PartnerSide::Supplier ? PartnerKind::Supplier : PartnerKind::Customer;
    Dataset& partnerList = PartnerDataset(*DM1, partners);
    // The current partner's id is kept before the list is reopened, and locate returns to that
    // partner afterwards. An inactive or empty list yields no id and no locate.
    const std::optional<qlonglong> partnerId =
        partnerList.active() && !partnerList.isEmpty()
            ? std::optional<qlonglong>(partnerList.rowId(partnerList.recNo()))
            : std::nullopt;
    partnerList.reopenWith(PartnerListSql(partners));
    if (partnerId) {
        partnerList.locate(QStringLiteral("id"), QVariant(*partnerId));
    }
    // The overview form of this operation then refreshes its totals.
    RefreshTotalsOf(m_op.overviewClass);
    Inform(OperationDoneText(m_op), caption);
    // The inputs are reset for the next booking, as in FormShow.
    Edit1->setText(QStringLiteral("0.00"));
    DateTimePicker1->setDate(QDate::currentDate());
    Edit1->setFocus();
}

void TAccountOperation::BitBtn2Click()
{
    close();
}
