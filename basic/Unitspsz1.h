#pragma once

#include "forms/Form.h"

class BitBtn;
class CheckBox;
class DBGrid;
class DBNavigator;
class Edit;
class QGroupBox;
class SpeedButton;

// The product master: one row per category, brand and model, with unit, prices and
// stock limits. Two modes told apart by "新增" and "修改": "提交" appends, "保存"
// writes the entry into the row selected in the grid.
class TFspsz1 final : public Form
{
    Q_OBJECT
public:
    explicit TFspsz1(QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    Edit* Edit1 = nullptr;               // 类别 (read-only, filled by the brand chooser)
    Edit* Edit2 = nullptr;               // 品牌 (read-only, filled by the brand chooser)
    Edit* Edit3 = nullptr;               // 名称+型号
    Edit* Edit4 = nullptr;               // 计量单位
    Edit* Edit5 = nullptr;               // 进价
    Edit* Edit6 = nullptr;               // 销价1
    Edit* Edit7 = nullptr;               // 销价2
    Edit* Edit8 = nullptr;               // 库存上限
    Edit* Edit9 = nullptr;               // 库存下限
    SpeedButton* SpeedButton1 = nullptr; // "..." opens the brand list
    CheckBox* CheckBox1 = nullptr;       // 复制本条信息
    BitBtn* BitBtn1 = nullptr;           // 提交
    BitBtn* BitBtn2 = nullptr;           // 重填
    BitBtn* BitBtn7 = nullptr;           // 保存
    BitBtn* BitBtn8 = nullptr;           // 取消
    BitBtn* BitBtn6 = nullptr;           // 新增
    BitBtn* BitBtn5 = nullptr;           // 修改
    BitBtn* BitBtn4 = nullptr;           // 删除
    BitBtn* BitBtn9 = nullptr;           // 打印
    BitBtn* BitBtn10 = nullptr;          // 导出
    BitBtn* BitBtn3 = nullptr;           // 关闭

    // The category field's prompt.
    static QString CategoryPrompt();

protected:
    void FormShow() override;
    void FormClose() override;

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
    void Edit1Click();
    void Edit1Change();
    void Edit4Change();
    void DBGrid1DblClick();

    bool newMode() const;
    bool modifyMode() const;
    void setMode(bool adding);
    void loadCurrentRow();
    void followCurrentRow();
    bool entryComplete(const QString& caption);
    bool numbersOk(const QString& caption);
    void writeEntry();
};

extern TFspsz1* Fspsz1;
