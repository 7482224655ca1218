#pragma once

#include "basic/BasicRules.h"
#include "core/DocumentKinds.h"

#include "forms/Form.h"

#include <QtCore/QString>

class BitBtn;
class CheckBox;
class ComboBox;
class DataSource;
class Dataset;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class Edit;
class TDM1;

// What one statement shows beyond its kind's catalogue row.
struct AccountStatementSetup {
    DocKind document = DocKind::PurchaseReceipt;
    QString objectName; // Fyfzd1
    QString caption;    // 采购应付帐单
    DataSource* TDM1::*headerSource = nullptr;
    QString wordLabel;    // 按付款标志查询
    QString wordTitle;    // 付款标志
    QString dueTitle;     // 应付款
    QString settledTitle; // 已付款

    const DocumentKind& kind() const { return Kind(document); }
    PartnerKind partner() const
    {
        return kind().partner == PartnerSide::Customer ? PartnerKind::Customer
                                                       : PartnerKind::Supplier;
    }
};

// A statement: the documents of one kind of the overview's current partner, narrowed by
// number, settlement word, date range and handler, with their totals; any of them opens
// in its kind's browse form. It writes nothing.
class TAccountStatement : public Form
{
    Q_OBJECT
public:
    TAccountStatement(const AccountStatementSetup& setup, QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;         // 按单据号查询
    ComboBox* ComboBox1 = nullptr; // the settlement word
    CheckBox* CheckBox1 = nullptr; // 按开单日期查询
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按经手人查询
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 查询单据
    BitBtn* BitBtn2 = nullptr; // 单据明细
    DBGrid* DBGrid1 = nullptr;
    Edit* Edit2 = nullptr;     // Σ due
    Edit* Edit3 = nullptr;     // Σ settled
    Edit* Edit4 = nullptr;     // Σ qk
    BitBtn* BitBtn3 = nullptr; // 关闭

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click() { close(); }
    void DBGrid1DblClick() { BitBtn2Click(); }

    Dataset& headers() const;
    // The overview's current partner, "" when its list is empty.
    QString partnerName() const;

protected:
    void FormShow() override;

private:
    void showTotals();
    AccountStatementSetup m_setup;
};
