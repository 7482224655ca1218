#pragma once

#include "core/DocumentKinds.h"

#include "data/Money.h"
#include "forms/Form.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class BitBtn;
class Dataset;
class DataSource;
class DateTimePicker;
class DBEdit;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class QGroupBox;
class QLabel;
class TDM1;

// When an emptied amount edit shows "0.00" again.
enum class AmountRefill {
    WhenTrimmedEmpty, // payment and supplier refund
    WhenEmpty,        // rebate: only a text that is exactly empty
    Never,            // the customer forms leave it empty
};

// One of the five account operations: a payment, refund, rebate or receipt booked
// against one document of its kind's header dataset. The columns, words and tables
// are the document kind's (its catalogue row); this table holds what the form shows.
struct AccountOperationKind {
    DocKind document = DocKind::PurchaseReceipt;
    QString className;  // TFcgfk1
    QString objectName; // Fcgfk1
    QString caption;    // 采购付款操作
    QString verb; // 付款: 现在付款, 本次付款, 付款日期, 本次付款成功!, 付款提示
    DataSource* TDM1::*headerSource = nullptr;

    QString partnerLabel; // 供应商
    QString totalLabel;   // 商品合计款 (合计差价额)
    QString dueLabel;     // 应付款
    QString settledLabel; // 已付款
    QString wordLabel;    // 付款标志

    QString overviewClass; // TFyfgl1: its totals are rewritten, as the list's are

    AmountRefill refill = AmountRefill::WhenTrimmedEmpty;
    bool navigatorHints = true;           // the supplier forms: 第一单 .. 最后一单
    bool focusNavigatorOnSettled = false; // the rebate form
    QStringList oweLegend;                // 欠款=0 .., 欠款>0 .., 欠款<0 ..

    const DocumentKind& kind() const { return Kind(document); }
};

const AccountOperationKind& PurchasePaymentKind(); // TFcgfk1
// All five, in the order of their document kinds.
const std::vector<const AccountOperationKind*>& AccountOperationKinds();
// The operation of a document kind (its row of the table above).
const AccountOperationKind& AccountOperationKindOf(DocKind document);

// The texts that follow from an operation's verb and its kind's settled word.
QString
SettledRefusalText(const AccountOperationKind& op); // 本帐单已付讫，不可再付款！请重新选择帐单！
QString ZeroAmountText(const AccountOperationKind& op); // "本次付款"不可为"0"，请重新输入！
QString OperationDoneText(const AccountOperationKind& op); // 本次付款成功!
QString OperationCaption(const AccountOperationKind& op);  // 付款提示

// The form of an account operation. It shows the header dataset's current document
// and books against it; the opener chose the documents offered.
class TAccountOperation : public Form
{
    Q_OBJECT
public:
    explicit TAccountOperation(const AccountOperationKind& op, QWidget* parent = nullptr);

    const AccountOperationKind& operation() const { return m_op; }

    // dh, party, word, hjje, zk (absent without discount), due, settled, qk.
    DBEdit* DBEdit1 = nullptr;
    DBEdit* DBEdit2 = nullptr;
    DBEdit* DBEdit3 = nullptr;
    DBEdit* DBEdit4 = nullptr;
    DBEdit* DBEdit5 = nullptr;
    DBEdit* DBEdit6 = nullptr;
    DBEdit* DBEdit7 = nullptr;
    DBEdit* DBEdit8 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    Edit* Edit1 = nullptr; // the amount
    DateTimePicker* DateTimePicker1 = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // handler
    BitBtn* BitBtn1 = nullptr;                     // 确定
    BitBtn* BitBtn2 = nullptr;                     // 取消

    void BitBtn1Click();
    void BitBtn2Click();
    void Edit1Change();

protected:
    void FormShow() override;

private:
    Dataset& headers() const;
    const AccountOperationKind& m_op;
};
