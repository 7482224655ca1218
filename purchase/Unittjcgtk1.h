#pragma once

#include "documents/DocumentEditor.h"

#include <functional>
#include <optional>

class BitBtn;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class DateTimePicker;
class Edit;
class QLabel;
class SpeedButton;

// The purchase return editor: goods sent back to a supplier from a warehouse, on an
// exchange line with the goods received back, and the refund the difference leaves.
// The list opens it in new or modify mode.
class TFtjcgtk1 final : public TDocumentEditor
{
    Q_OBJECT
public:
    explicit TFtjcgtk1(QWidget* parent = nullptr);

    // The list's 新增 and 修改: prepare the editor and show it modally. `written` runs
    // after every commit or modify-save (the list's RefreshListTotals).
    int OpenForNew(std::function<void()> written = {});
    int OpenForModify(std::function<void()> written = {});

    QLabel* StaticText1 = nullptr;
    DateTimePicker* DateTimePicker1 = nullptr;     // 开单日期
    Edit* Edit1 = nullptr;                         // 单号 (new mode)
    Edit* Edit11 = nullptr;                        // 单号 stored (modify mode)
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // 供应商
    Edit* Edit10 = nullptr;                        // stored supplier
    BitBtn* BitBtn7 = nullptr;                     // "..." 新增供应商资料
    DBLookupComboBox* DBLookupComboBox2 = nullptr; // 退货仓库
    Edit* Edit4 = nullptr;                         // stored warehouse
    BitBtn* BitBtn8 = nullptr;                     // "..." 新增仓库资料
    DateTimePicker* DateTimePicker2 = nullptr;     // 退款日期
    ComboBox* ComboBox1 = nullptr;                 // 退款标志
    Edit* Edit12 = nullptr;                        // 整单折扣
    Edit* Edit5 = nullptr;                         // 应退款
    Edit* Edit6 = nullptr;                         // 本次退款（预退款）
    Edit* Edit3 = nullptr;                         // 已退款
    Edit* Edit2 = nullptr;                         // 欠款
    QLabel* StaticText2 = nullptr;                 // 采购退换明细
    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    Edit* Edit7 = nullptr;                         // 合计金额=退换差价合计
    Edit* Edit8 = nullptr;                         // 操作员
    DBLookupComboBox* DBLookupComboBox3 = nullptr; // 经手人
    Edit* Edit9 = nullptr;                         // stored handler
    SpeedButton* SpeedButton1 = nullptr;           // "..." 新增员工资料
    Edit* Edit13 = nullptr;                        // hidden: the current operator
    BitBtn* BitBtn5 = nullptr;                     // 增加明细
    BitBtn* BitBtn6 = nullptr;                     // 删除明细
    BitBtn* BitBtn3 = nullptr;                     // 打印单据
    BitBtn* BitBtn2 = nullptr;                     // 提交单据
    BitBtn* BitBtn4 = nullptr;                     // 保存单据
    BitBtn* BitBtn1 = nullptr;                     // 关闭

    // The supplier and warehouse the lines are picked under (the values in force).
    QString SupplierInForce() const;
    QString WarehouseInForce() const;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void SpeedButton1Click();

protected:
    void loadStored(Dataset& header) override;

private:
};

extern TFtjcgtk1* Ftjcgtk1;
