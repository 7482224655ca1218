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

// The price adjustment editor: stock rows of one supplier revalued, the difference
// booked as a rebate the supplier owes (or, negative, the shop owes). The list opens it
// in new or modify mode.
class TFtjwxz final : public TDocumentEditor
{
    Q_OBJECT
public:
    explicit TFtjwxz(QWidget* parent = nullptr);

    // The list's 新增 and 修改: prepare and show modally; `written` runs after every
    // commit or modify-save (the list's totals). OpenForModify refuses an empty list.
    int OpenForNew(std::function<void()> written = {});
    int OpenForModify(std::function<void()> written = {});

    QLabel* StaticText1 = nullptr;
    Edit* Edit1 = nullptr;                         // 单号 (new mode)
    Edit* Edit11 = nullptr;                        // 单号 stored (modify mode)
    DateTimePicker* DateTimePicker1 = nullptr;     // 开单日期
    DateTimePicker* DateTimePicker2 = nullptr;     // 返利日期
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // 供应商
    Edit* Edit10 = nullptr;                        // stored supplier
    BitBtn* BitBtn7 = nullptr;                     // "..." 新增客户资料
    ComboBox* ComboBox1 = nullptr;                 // 返利标志
    Edit* Edit7 = nullptr;                         // 合计差价额
    Edit* Edit5 = nullptr;                         // 应返利
    Edit* Edit6 = nullptr;                         // 本次返利
    Edit* Edit3 = nullptr;                         // 已返利
    Edit* Edit2 = nullptr;                         // 欠款
    Edit* Edit8 = nullptr;                         // 操作员
    DBLookupComboBox* DBLookupComboBox2 = nullptr; // 经手人
    Edit* Edit9 = nullptr;                         // stored handler
    SpeedButton* SpeedButton1 = nullptr;           // "..." 新增员工资料
    Edit* Edit4 = nullptr;                         // hidden: the current operator
    DBGrid* DBGrid1 = nullptr;                     // 存货调价明细
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn5 = nullptr; // 增加明细
    BitBtn* BitBtn6 = nullptr; // 删除明细
    BitBtn* BitBtn3 = nullptr; // 打印单据
    BitBtn* BitBtn2 = nullptr; // 提交单据
    BitBtn* BitBtn4 = nullptr; // 保存单据
    BitBtn* BitBtn1 = nullptr; // 关闭

    // The supplier and handler in force: the lookup while shown, else the stored edit.
    QString SupplierInForce() const;
    QString HandlerInForce() const;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void SpeedButton1Click();

protected:
    void loadStored(Dataset& header) override;

private:
    // Supplier and handler shown and chosen; the supplier's text is the caller's.
    bool headerChosen(const QString& supplierEmpty, const QString& caption);
};

extern TFtjwxz* Ftjwxz;
