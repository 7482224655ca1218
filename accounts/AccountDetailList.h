#pragma once

#include "basic/BasicRules.h"
#include "core/DocumentKinds.h"

#include "forms/Form.h"
#include "report/Report.h"
#include "report/ReportForm.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class BitBtn;
class CheckBox;
class DataSource;
class Dataset;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class ReportLabel;
class TDM1;

// The print of a money journal list: one line per journal row, the list's total.
class TAccountDetailPrint : public QObject, public ReportForm
{
    Q_OBJECT
public:
    // `words`: the date and amount titles (付款日期, 付款金额) and the party title.
    TAccountDetailPrint(DocKind document, const QString& name, const QString& dateTitle,
                        const QString& amountTitle, const QString& partyTitle,
                        QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    ReportLabel* je = nullptr;       // the total
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};

// What one journal list shows beyond its kind's catalogue row.
struct AccountDetailSetup {
    DocKind document = DocKind::PurchaseReceipt;
    QString objectName; // Ffkmx1
    QString caption;    // 采购付款明细
    QString verb; // 付款: 付款日期, 付款金额, 按付款日期查询, 总计付款金额
    QString printClass; // TFdyfkmx1
    QString titleWord;  // 采购付款明细

    const DocumentKind& kind() const { return Kind(document); }
    PartnerKind partner() const
    {
        return kind().partner == PartnerSide::Customer ? PartnerKind::Customer
                                                       : PartnerKind::Supplier;
    }
};

// A journal list: the money journal rows of the overview's current partner, narrowed by
// number, date range and handler, with their total, a print and a delete of one row that
// reverses nothing.
class TAccountDetailList : public Form
{
    Q_OBJECT
public:
    TAccountDetailList(const AccountDetailSetup& setup, QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    Edit* Edit1 = nullptr;         // 按帐单号查询
    CheckBox* CheckBox1 = nullptr; // 按付款日期查询
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按经手人查询
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 查询
    Edit* Edit2 = nullptr;     // the total
    BitBtn* BitBtn2 = nullptr; // 打印
    BitBtn* BitBtn3 = nullptr; // 删除
    BitBtn* BitBtn4 = nullptr; // 关闭

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click() { close(); }

    Dataset& journal() const;
    QString partnerName() const;

protected:
    void FormShow() override;

private:
    void showTotal();
    AccountDetailSetup m_setup;
};
