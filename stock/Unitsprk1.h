#pragma once

#include "documents/DocumentLines.h"

#include <functional>

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DateTimePicker;
class Edit;
class QGroupBox;
class SpeedButton;
struct DirectEntry;

// Direct stock-in: goods put into stock without a purchase document (opening stock),
// and, in its second mode, the correction of a stock row that was entered that way.
// The mode is the caption of the entry group, "新增库存商品" or "修改库存商品".
// Nothing is written on the supplier's account.
class TFsprk1 final : public TDocumentLines
{
    Q_OBJECT
public:
    explicit TFsprk1(QWidget* parent = nullptr);

    // The stock analysis's 直接入库 and 修改存货 (the latter on the current row of
    // DM1.AQkcfx1, a "直接入库" row). afterWrite recomputes the opener's totals.
    int OpenForNew(std::function<void()> afterWrite);
    int OpenForModify(std::function<void()> afterWrite);
    bool modifying() const;

    QGroupBox* GroupBox3 = nullptr; // entry; its caption is the mode
    Edit* Edit1 = nullptr;          // 串号/条码/编码
    Edit* Edit7 = nullptr;          // 类别
    Edit* Edit8 = nullptr;          // 品牌
    Edit* Edit9 = nullptr;          // 型号
    Edit* Edit2 = nullptr;          // 单位
    Edit* Edit3 = nullptr;          // 数量
    Edit* Edit4 = nullptr;          // 单价
    Edit* Edit6 = nullptr;          // 折扣（%）
    Edit* Edit5 = nullptr;          // 合计金额
    Edit* Edit10 = nullptr;         // 摘要
    CheckBox* CheckBox2 = nullptr;  // 颜色
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    Edit* Edit14 = nullptr;
    SpeedButton* SpeedButton1 = nullptr; // 新增颜色资料
    CheckBox* CheckBox5 = nullptr;       // 配置
    DBLookupComboBox* DBLookupComboBox6 = nullptr;
    Edit* Edit16 = nullptr;
    SpeedButton* SpeedButton2 = nullptr;           // 新增配置资料
    DBLookupComboBox* DBLookupComboBox5 = nullptr; // 供应商
    Edit* Edit12 = nullptr;
    SpeedButton* SpeedButton3 = nullptr;           // 新增供应商资料
    DBLookupComboBox* DBLookupComboBox3 = nullptr; // 存货仓库
    Edit* Edit15 = nullptr;
    SpeedButton* SpeedButton4 = nullptr;           // 新增仓库资料
    DBLookupComboBox* DBLookupComboBox4 = nullptr; // 经手人
    Edit* Edit13 = nullptr;
    SpeedButton* SpeedButton5 = nullptr; // staff list
    DateTimePicker* DateTimePicker1 = nullptr;
    CheckBox* CheckBox1 = nullptr; // 复制本条信息
    ComboBox* ComboBox2 = nullptr; // search category
    CheckBox* CheckBox3 = nullptr; // 按类别搜索
    CheckBox* CheckBox4 = nullptr; // 按品牌搜索
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    Edit* Edit11 = nullptr;    // 按型号搜索
    BitBtn* BitBtn4 = nullptr; // 搜索
    DBGrid* DBGrid1 = nullptr; // products
    BitBtn* BitBtn1 = nullptr; // 提交
    BitBtn* BitBtn5 = nullptr; // 保存
    BitBtn* BitBtn2 = nullptr; // 取消
    BitBtn* BitBtn6 = nullptr; // 新增商品资料

protected:
    void FormShow() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void EnterInCode();

    void setMode(bool modifying);
    // The checks shared by commit and save, in the caption's order; false after a refusal.
    bool entryAcceptable(const QString& caption, bool saving);
    DirectEntry entryInForce() const;
    void afterWrite();

    std::function<void()> m_afterWrite;
    qlonglong m_rowId = 0; // the stock row being modified
};

extern TFsprk1* Fsprk1;
