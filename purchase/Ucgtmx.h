#pragma once

#include "documents/DocumentLines.h"
#include "purchase/ReturnSteps.h"

#include "forms/Form.h"

class BitBtn;
class CheckBox;
class ComboBox;
class Dataset;
class DBLookupComboBox;
class Edit;
class SpeedButton;
class TFtjcgtk1;

// The lines of a purchase return: the goods sent back, picked from the stock rows of
// the editor's supplier and warehouse, and on an exchange line the goods received
// back, picked from the product list with their code, quantity and price typed here.
// Each 提交 appends a "dz" line at once; the form stays open for the next one.
class TFcgtmx final : public Form
{
    Q_OBJECT
public:
    explicit TFcgtmx(QWidget* parent = nullptr);

    // The editor's 增加明细, after its checks.
    int OpenForAdd(TFtjcgtk1* editor);

    // What the pickers hand over: the current stock row, the current product.
    void TakeStockRow(Dataset& stock);
    void TakeProduct(Dataset& products);
    // The editor's supplier and warehouse in force.
    QString SupplierInForce() const;
    QString WarehouseInForce() const;

    ComboBox* ComboBox1 = nullptr; // 退换类型
    Edit* Edit7 = nullptr;         // 退换原因
    // The goods sent back (退出货品).
    Edit* Edit1 = nullptr;  // 串号/条码/编码, a click picks
    Edit* Edit2 = nullptr;  // 类别
    Edit* Edit8 = nullptr;  // 单位
    Edit* Edit9 = nullptr;  // 颜色
    Edit* Edit10 = nullptr; // 品牌
    Edit* Edit11 = nullptr; // 型号
    Edit* Edit26 = nullptr; // 配置
    Edit* Edit12 = nullptr; // 摘要
    Edit* Edit4 = nullptr;  // 单价
    Edit* Edit6 = nullptr;  // 折扣(%)
    Edit* Edit3 = nullptr;  // 数量
    Edit* Edit5 = nullptr;  // 合计金额
    // Stock origin of the picked row (hidden): dh, kdrq, jsr, dj, zk.
    Edit* Edit20 = nullptr;
    Edit* Edit24 = nullptr;
    Edit* Edit25 = nullptr;
    Edit* ydj = nullptr;
    Edit* yzk = nullptr;
    // The goods received back (换回货品).
    Edit* Edit13 = nullptr;        // 串号/条码/编码, typed
    Edit* Edit14 = nullptr;        // 类别, a click picks
    Edit* Edit15 = nullptr;        // 单位
    Edit* Edit21 = nullptr;        // 品牌
    Edit* Edit18 = nullptr;        // 型号
    Edit* Edit23 = nullptr;        // 单价
    Edit* Edit16 = nullptr;        // 折扣(%)
    Edit* Edit17 = nullptr;        // 数量
    Edit* Edit19 = nullptr;        // 合计金额
    CheckBox* CheckBox2 = nullptr; // 颜色
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    SpeedButton* SpeedButton2 = nullptr; // "..." 新增颜色资料
    CheckBox* CheckBox3 = nullptr;       // 配置
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    SpeedButton* SpeedButton1 = nullptr; // "..." 新增配置资料
    Edit* Edit22 = nullptr;              // 摘要
    CheckBox* CheckBox1 = nullptr;       // 复制本条信息
    BitBtn* BitBtn3 = nullptr;           // 新增商品资料
    BitBtn* BitBtn1 = nullptr;           // 提交
    BitBtn* BitBtn2 = nullptr;           // 取消

    void ComboBox1Change();
    void Edit1Click();
    void Edit14Click();
    void Edit2Change();
    void Edit14Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void FormShow() override;

private:
    bool exchanging() const;

    bool lineAcceptable(const QString& caption);
    EditColumns returnedGoods() const;
    PurchaseReturnEntry entryInForce() const;
    void clearExchange();
    void clearReturned();
    void exchangeEnabled(bool on);

    TFtjcgtk1* m_editor = nullptr;
};

extern TFcgtmx* Fcgtmx;
