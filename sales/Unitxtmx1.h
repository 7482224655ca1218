#pragma once

#include "sales/SalesReturnSteps.h"

#include "forms/Form.h"

class BitBtn;
class ComboBox;
class Dataset;
class Edit;
class TFtjxst;

// The lines of a sales return: the goods the customer brings back, picked from what he
// bought from the editor's warehouse, and on an exchange line the goods given out
// instead, picked from that warehouse's stock. Each 提交 appends a "dz" line at once;
// the form stays open for the next one.
class TFxtmx1 final : public Form
{
    Q_OBJECT
public:
    explicit TFxtmx1(QWidget* parent = nullptr);

    // The editor's 增加明细, after its checks.
    int OpenForAdd(TFtjxst* editor);

    // What the pickers hand over: the current sales history row, the current stock row.
    void TakeSaleRow(Dataset& sales);
    void TakeStockRow(Dataset& stock);
    // The editor's customer and warehouse in force.
    QString CustomerInForce() const;
    QString WarehouseInForce() const;

    ComboBox* ComboBox1 = nullptr; // 退换类型
    Edit* Edit7 = nullptr;         // 退换原因
    // The goods brought back (退回货品).
    Edit* Edit1 = nullptr;  // 串号/条码/编码, a click picks
    Edit* Edit2 = nullptr;  // 类别
    Edit* Edit10 = nullptr; // 品牌
    Edit* Edit11 = nullptr; // 型号
    Edit* Edit9 = nullptr;  // 颜色
    Edit* Edit27 = nullptr; // 配置
    Edit* Edit8 = nullptr;  // 单位
    Edit* Edit3 = nullptr;  // 数量
    Edit* Edit4 = nullptr;  // 单价
    Edit* Edit6 = nullptr;  // 折扣(%)
    Edit* Edit5 = nullptr;  // 合计金额
    Edit* Edit12 = nullptr; // 摘要 (the sale's note)
    // The sale they came from (hidden).
    Edit* yxsdh = nullptr;
    Edit* yxsrq = nullptr;
    Edit* yxssh = nullptr;
    Edit* yxsdj = nullptr;
    Edit* yxszk = nullptr;
    Edit* yxsbz = nullptr;
    // Their stock origin when sold (hidden).
    Edit* tcdh = nullptr;
    Edit* tcrq = nullptr;
    Edit* tcsh = nullptr;
    Edit* tcdj = nullptr;
    Edit* tczk = nullptr;
    Edit* tcbz = nullptr;
    Edit* tcghs = nullptr;
    // The goods given out (换出货品).
    Edit* Edit13 = nullptr;        // 串号/条码/编码, a click picks (exchange only)
    Edit* Edit14 = nullptr;        // 类别
    Edit* Edit21 = nullptr;        // 品牌
    Edit* Edit18 = nullptr;        // 型号
    Edit* Edit20 = nullptr;        // 颜色
    Edit* Edit28 = nullptr;        // 配置
    Edit* Edit15 = nullptr;        // 单位
    Edit* Edit17 = nullptr;        // 数量
    ComboBox* ComboBox2 = nullptr; // price kind
    Edit* Edit23 = nullptr;        // 单价
    Edit* Edit16 = nullptr;        // 折扣(%)
    Edit* Edit19 = nullptr;        // 合计金额
    Edit* Edit22 = nullptr;        // 摘要
    // Their stock origin (hidden).
    Edit* ykcdh = nullptr;
    Edit* ykcrq = nullptr;
    Edit* ykcsh = nullptr;
    Edit* ykcdj = nullptr;
    Edit* ykczk = nullptr;
    Edit* ykcbz = nullptr;
    Edit* ykcghs = nullptr;
    BitBtn* BitBtn1 = nullptr; // 提交
    BitBtn* BitBtn2 = nullptr; // 取消

    void ComboBox1Change();
    void ComboBox2Change();
    void Edit1Click();
    void Edit13Click();
    void Edit2Change();
    void Edit14Change();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;

private:
    bool exchanging() const;

    bool lineAcceptable(const QString& caption);
    ReturnLineEntry entryInForce() const;
    void clearReturned();
    void clearExchange();
    void exchangeEnabled(bool on);

    TFtjxst* m_editor = nullptr;
    // The rows the pickers handed over (0: none); the line is written from them.
    qlonglong m_saleRow = 0;
    qlonglong m_stockRow = 0;
};

extern TFxtmx1* Fxtmx1;
