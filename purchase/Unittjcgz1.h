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

// The purchase receipt editor: goods received from a supplier into a warehouse, with
// the amount owed and the advance paid at once. The list opens it in new or modify mode.
class TFtjcgz final : public TDocumentEditor
{
    Q_OBJECT
public:
    explicit TFtjcgz(QWidget* parent = nullptr);

    // The list's 新增 and 修改: prepare the editor and show it modally. `written` runs
    // after every commit or modify-save (the list's RefreshListTotals). OpenForModify
    // refuses an empty list and then shows nothing (returns mrNone).
    int OpenForNew(std::function<void()> written = {});
    int OpenForModify(std::function<void()> written = {});

    QLabel* StaticText1 = nullptr;
    DateTimePicker* DateTimePicker1 = nullptr;     // 开单日期
    Edit* Edit1 = nullptr;                         // 单号 (new mode)
    Edit* Edit11 = nullptr;                        // 单号 stored (modify mode)
    DateTimePicker* DateTimePicker2 = nullptr;     // 付款日期
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // 供应商
    Edit* Edit10 = nullptr;                        // stored supplier
    BitBtn* BitBtn7 = nullptr;                     // "..." 新增供应商资料
    DBLookupComboBox* DBLookupComboBox2 = nullptr; // 收货仓库
    Edit* Edit4 = nullptr;                         // stored warehouse
    BitBtn* BitBtn8 = nullptr;                     // "..." 新增仓库资料
    ComboBox* ComboBox1 = nullptr;                 // 付款标志
    Edit* Edit12 = nullptr;                        // 整单折扣
    Edit* Edit5 = nullptr;                         // 应付款
    Edit* Edit6 = nullptr;                         // 本次付款（预付款）
    Edit* Edit3 = nullptr;                         // 已付款
    Edit* Edit2 = nullptr;                         // 欠款
    Edit* Edit7 = nullptr;                         // 合计金额
    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    Edit* Edit8 = nullptr;                         // 操作员
    DBLookupComboBox* DBLookupComboBox3 = nullptr; // 经手人
    Edit* Edit9 = nullptr;                         // stored handler
    SpeedButton* SpeedButton1 = nullptr;           // "..." 新增员工资料
    Edit* Edit13 = nullptr;                        // hidden: the current operator
    BitBtn* BitBtn5 = nullptr;                     // 增加明细
    BitBtn* BitBtn6 = nullptr;                     // 删除明细
    BitBtn* BitBtn9 = nullptr;                     // 修改明细
    BitBtn* BitBtn10 = nullptr;                    // 新增商品资料
    BitBtn* BitBtn3 = nullptr;                     // 打印单据
    BitBtn* BitBtn2 = nullptr;                     // 提交单据
    BitBtn* BitBtn4 = nullptr;                     // 保存单据
    BitBtn* BitBtn1 = nullptr;                     // 关闭

protected:
    void loadStored(Dataset& header) override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn10Click();
    void SpeedButton1Click();
};

extern TFtjcgz* Ftjcgz;
