#pragma once

#include "documents/DocumentEditor.h"

#include <functional>
#include <optional>

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class DateTimePicker;
class Edit;
class QGroupBox;
class QLabel;
class SpeedButton;

// The sales return editor: goods a customer brings back into a warehouse, on an
// exchange line with the goods given out instead, the difference refunded (or owed by
// the customer when negative), with an optional formal invoice. The list opens it in
// new or modify mode.
class TFtjxst final : public TDocumentEditor
{
    Q_OBJECT
public:
    explicit TFtjxst(QWidget* parent = nullptr);

    // The list's 新增 and 修改: prepare the editor and show it modally. OpenForModify
    // refuses an empty list and then shows nothing (returns mrNone).
    int OpenForNew(std::function<void()> written = {});
    int OpenForModify(std::function<void()> written = {});

    QLabel* StaticText1 = nullptr;
    DateTimePicker* DateTimePicker1 = nullptr;     // 开单日期
    Edit* Edit1 = nullptr;                         // 单号 (new mode)
    Edit* Edit11 = nullptr;                        // 单号 stored (modify mode)
    DateTimePicker* DateTimePicker2 = nullptr;     // 退款日期
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // 客户
    Edit* Edit10 = nullptr;                        // stored customer
    BitBtn* BitBtn7 = nullptr;                     // "..." 新增客户资料
    DBLookupComboBox* DBLookupComboBox2 = nullptr; // 退货仓库
    Edit* Edit15 = nullptr;                        // stored warehouse
    BitBtn* BitBtn8 = nullptr;                     // "..." 新增仓库资料 (no action)
    DBLookupComboBox* DBLookupComboBox3 = nullptr; // 经手人
    Edit* Edit9 = nullptr;                         // stored handler
    SpeedButton* SpeedButton1 = nullptr;           // "..." 新增员工资料
    Edit* Edit8 = nullptr;                         // 操作员
    Edit* Edit16 = nullptr;                        // hidden: the current operator
    ComboBox* ComboBox1 = nullptr;                 // 退款标志
    Edit* Edit4 = nullptr;                         // 整单折扣
    Edit* Edit7 = nullptr;                         // 合计金额=退换差价合计
    Edit* Edit5 = nullptr;                         // 应退款
    Edit* Edit6 = nullptr;                         // 本次退款（预退款）
    Edit* Edit3 = nullptr;                         // 已退款
    Edit* Edit2 = nullptr;                         // 欠款
    CheckBox* CheckBox1 = nullptr;                 // 开正式发票
    QGroupBox* GroupBox2 = nullptr;                // the tax fields
    Edit* Edit12 = nullptr;                        // tax rate
    Edit* Edit13 = nullptr;                        // tax base
    Edit* Edit14 = nullptr;                        // tax amount
    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn5 = nullptr;  // 增加明细
    BitBtn* BitBtn6 = nullptr;  // 删除明细
    BitBtn* BitBtn3 = nullptr;  // 打印单据
    BitBtn* BitBtn10 = nullptr; // 打印小票
    BitBtn* BitBtn2 = nullptr;  // 提交单据
    BitBtn* BitBtn4 = nullptr;  // 保存单据
    BitBtn* BitBtn1 = nullptr;  // 关闭

    // The customer and warehouse the lines are picked under (the values in force).
    QString CustomerInForce() const;
    QString WarehouseInForce() const;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn10Click();
    void SpeedButton1Click();

protected:
    void prepareNewValues() override;
    void loadStored(Dataset& header) override;

private:
    void CheckBox1Click();
    void Edit12Change();
    void setInvoice(bool ticked);

    bool m_loading = false;
};

extern TFtjxst* Ftjxst;
