#pragma once

#include "documents/StockRowPicker.h"

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DateTimePicker;
class Edit;
class QGroupBox;
class RadioGroup;
class TFtjjtz;

// The lines of a stock transfer: items of the source warehouse's stock rows, one at a
// time or every listed one at once, each written at once as a "dz" line carrying its
// supplier and stock origin.
class TFjtmx1 final : public TStockRowPicker
{
    Q_OBJECT
public:
    explicit TFjtmx1(QWidget* parent = nullptr);

    // The editor's 增加明细, after its checks, with the stock query on the source's rows.
    int OpenForAdd(TFtjjtz* editor);

    QGroupBox* GroupBox1 = nullptr; // 单个录入调库明细
    Edit* Edit1 = nullptr;          // 串号/条码/编码
    Edit* Edit2 = nullptr;          // 单位
    Edit* Edit3 = nullptr;          // 数量
    Edit* Edit4 = nullptr;          // 单价
    Edit* Edit7 = nullptr;          // 折扣(%)
    Edit* Edit5 = nullptr;          // 合计金额
    Edit* Edit6 = nullptr;          // 调库摘要
    Edit* Edit8 = nullptr;          // 类别
    Edit* Edit9 = nullptr;          // 品牌
    Edit* Edit10 = nullptr;         // 型号
    Edit* Edit12 = nullptr;         // 颜色
    Edit* Edit15 = nullptr;         // 配置
    Edit* Edit14 = nullptr;         // hidden: supplier
    Edit* ydh = nullptr;            // hidden: stock origin
    Edit* ybz = nullptr;
    Edit* ykdrq = nullptr;
    Edit* ysh = nullptr;
    BitBtn* BitBtn1 = nullptr;      // 提交 (single)
    BitBtn* BitBtn2 = nullptr;      // 取消
    QGroupBox* GroupBox2 = nullptr; // 批量录入调库明细
    BitBtn* BitBtn5 = nullptr;      // 提交 (batch)
    BitBtn* BitBtn6 = nullptr;      // 取消

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn5Click();
    void BitBtn6Click();

protected:
    void FormShow() override;
    void fillFields(const DocumentRow& row) override;

private:
    void Edit8Change();
    void Edit3Change();
    void clearFields();
    QString sourceInForce() const;

    TFtjjtz* m_editor = nullptr;
};

extern TFjtmx1* Fjtmx1;
