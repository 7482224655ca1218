#pragma once

#include "documents/AnalysisForm.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;

// The stock alarm: the stock per model against the product's limits, with a verdict
// for each, largest quantities first.
class TFkcbj1 final : public TAnalysisForm
{
    Q_OBJECT
public:
    explicit TFkcbj1(QWidget* parent = nullptr);

    Edit* Edit2 = nullptr;         // 按型号查询
    CheckBox* CheckBox1 = nullptr; // 按类别查询
    ComboBox* ComboBox1 = nullptr;
    CheckBox* CheckBox2 = nullptr; // 按品牌查询
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox3 = nullptr; // 按存货仓库查询
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    Edit* Edit3 = nullptr;     // 总计  数量
    Edit* Edit4 = nullptr;     // 金额
    BitBtn* BitBtn4 = nullptr; // 查询
    BitBtn* BitBtn1 = nullptr; // 打印
    BitBtn* BitBtn2 = nullptr; // 导出
    BitBtn* BitBtn3 = nullptr; // 关闭

protected:
    void FormShow() override;
    void FormClose() override;
    bool RunAction() override;
    void PrintReport() override;
};

extern TFkcbj1* Fkcbj1;
