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
class TFtjwxz;

// The lines of a price adjustment: stock rows of the document's supplier, one at a
// time or every listed one at once, each written at once as a "dz" line with the row's
// values before the adjustment, the new price, discount and note, and the difference.
class TFwxmx1 final : public TStockRowPicker
{
    Q_OBJECT
public:
    explicit TFwxmx1(QWidget* parent = nullptr);

    // The editor's 增加明细, after its checks, with the stock query on the supplier's rows.
    int OpenForAdd(TFtjwxz* editor);

    QGroupBox* GroupBox1 = nullptr; // 单个录入调价明细
    Edit* Edit1 = nullptr;          // 串号/条码/编码
    Edit* Edit2 = nullptr;          // 单位
    Edit* Edit3 = nullptr;          // 数量
    Edit* Edit4 = nullptr;          // 调前单价
    Edit* Edit7 = nullptr;          // 折扣(%)
    Edit* Edit5 = nullptr;          // 调前合计额
    Edit* Edit8 = nullptr;          // 类别
    Edit* Edit9 = nullptr;          // 品牌
    Edit* Edit10 = nullptr;         // 型号
    Edit* Edit12 = nullptr;         // 颜色
    Edit* Edit15 = nullptr;         // 配置
    Edit* Edit14 = nullptr;         // hidden: warehouse
    Edit* Edit16 = nullptr;         // hidden: note
    Edit* Edit6 = nullptr;          // 调后单价
    Edit* Edit17 = nullptr;         // 调后折扣
    Edit* Edit18 = nullptr;         // 调后摘要
    Edit* Edit19 = nullptr;         // 调后合计额
    BitBtn* BitBtn1 = nullptr;      // 提交 (single)
    BitBtn* BitBtn2 = nullptr;      // 取消
    QGroupBox* GroupBox2 = nullptr; // 批量录入调价明细
    Edit* Edit20 = nullptr;         // 调后单价
    Edit* Edit21 = nullptr;         // 调价折扣（%）
    Edit* Edit22 = nullptr;         // 调价摘要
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
    void ModeChange();
    void BeforeChange();
    void AfterChange();
    void clearFields();
    void resetBatch();
    QString supplierInForce() const;

    TFtjwxz* m_editor = nullptr;
};

extern TFwxmx1* Fwxmx1;
