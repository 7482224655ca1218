#pragma once

#include "documents/DocumentLines.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class QLabel;
class SpeedButton;
class TFtjcgz;

// The lines of a purchase receipt: one product picked from the product list, with its
// code, quantity, price, discount, colour, configuration and note. In add mode each
// 提交 appends a "dz" line at once; in edit mode 保存 changes the current line.
class TFcgmx1 final : public TDocumentLines
{
    Q_OBJECT
public:
    explicit TFcgmx1(QWidget* parent = nullptr);

    // The editor's 增加明细 (after its checks) and 修改明细: prepare and show modally.
    int OpenForAdd(TFtjcgz* editor);
    int OpenForEdit(TFtjcgz* editor);

    Edit* Edit1 = nullptr; // 串号/条码/编码
    Edit* Edit7 = nullptr; // 类别
    Edit* Edit8 = nullptr; // 品牌
    Edit* Edit9 = nullptr; // 型号
    Edit* Edit2 = nullptr; // 单位
    Edit* Edit3 = nullptr; // 采购数量
    Edit* Edit4 = nullptr; // 采购单价
    Edit* Edit6 = nullptr; // 折扣（%）
    Edit* Edit5 = nullptr; // 合计金额
    CheckBox* CheckBox2 = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // 颜色
    Edit* Edit12 = nullptr;                        // stored colour
    SpeedButton* SpeedButton2 = nullptr;           // "..." 新增颜色资料
    CheckBox* CheckBox5 = nullptr;
    DBLookupComboBox* DBLookupComboBox3 = nullptr; // 配置
    Edit* Edit13 = nullptr;                        // stored configuration
    SpeedButton* SpeedButton1 = nullptr;           // "..." 新增配置资料
    Edit* Edit10 = nullptr;                        // 摘要
    CheckBox* CheckBox1 = nullptr;                 // 复制本条信息
    DBGrid* DBGrid1 = nullptr;                     // products
    ComboBox* ComboBox2 = nullptr;                 // 按类别搜索
    CheckBox* CheckBox3 = nullptr;
    CheckBox* CheckBox4 = nullptr; // 按品牌搜索
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    Edit* Edit11 = nullptr;    // 按型号搜索
    BitBtn* BitBtn4 = nullptr; // 搜索
    DBNavigator* DBN1 = nullptr;
    QLabel* ST7 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 提交
    BitBtn* BitBtn5 = nullptr; // 保存
    BitBtn* BitBtn2 = nullptr; // 取消
    BitBtn* BitBtn6 = nullptr; // 新增商品资料
    BitBtn* BitBtn3 = nullptr; // 取数据 (invisible)

protected:
    void FormShow() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void DBN1Click();

    // The tests of a new line (add, or an edit that becomes one); the current line
    // and the stock row it brought in are left out when editing.
    bool lineAcceptable(const QString& caption, bool editing);
    void writeFields(Dataset& lines, const QString& number, const QString& code);

    TFtjcgz* m_editor = nullptr;
};

extern TFcgmx1* Fcgmx1;
