#pragma once

#include "sales/SalesPrices.h"

#include "documents/DocumentProtocol.h"
#include "documents/StockRowPicker.h"

#include <QtCore/QString>

class BitBtn;
class CheckBox;
class ComboBox;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Dataset;
class Edit;
class QGroupBox;
class QLabel;
class RadioGroup;
class TFtjxsz;

// The lines of a sales document: goods picked from the stock rows of the document's
// warehouse (by code as typed, by model, by double click, or a batch of the listed
// rows: the stock-row picker), priced from the product record. Each 提交 appends a "dz" line at
// once; 保存 changes the current line (a committed line through a "ds" and a "dz" row, which the
// modify-save applies). The form writes no stock, serial or history row.
class TFxsmx1 final : public TStockRowPicker
{
    Q_OBJECT
public:
    explicit TFxsmx1(QWidget* parent = nullptr);

    // The editor's 增加明细 (after its checks, with the warehouse's stock listed) and
    // 修改明细: prepare and show modally.
    int OpenForAdd(TFtjxsz* editor);
    int OpenForEdit(TFtjxsz* editor);

    Edit* Edit1 = nullptr;         // 串号/条码/编码
    Edit* Edit2 = nullptr;         // 单位
    Edit* Edit3 = nullptr;         // 数量
    ComboBox* ComboBox1 = nullptr; // price kind
    Edit* Edit4 = nullptr;         // 单价
    Edit* Edit7 = nullptr;         // 折扣(%)
    Edit* Edit5 = nullptr;         // 合计金额
    Edit* Edit6 = nullptr;         // 销售摘要
    Edit* Edit8 = nullptr;         // 类别
    Edit* Edit9 = nullptr;         // 品牌
    Edit* Edit10 = nullptr;        // 型号
    Edit* Edit12 = nullptr;        // 颜色
    Edit* Edit23 = nullptr;        // 配置
    Edit* Edit18 = nullptr;        // hidden: supplier of the stock row
    Edit* Edit14 = nullptr;        // hidden stock origin: document number
    Edit* Edit16 = nullptr;        // date
    Edit* Edit13 = nullptr;        // unit price
    Edit* Edit15 = nullptr;        // discount
    Edit* Edit17 = nullptr;        // handler
    Edit* Edit22 = nullptr;        // note
    BitBtn* BitBtn1 = nullptr;     // 提交
    BitBtn* BitBtn5 = nullptr;     // 保存
    BitBtn* BitBtn2 = nullptr;     // 取消
    DBNavigator* DBN2 = nullptr;
    QLabel* ST1 = nullptr; // 销售明细导航
    // The picker's roles are the form's own controls (bindPicker), under the names below.
    Edit* Edit11 = nullptr;        // 按型号搜索
    CheckBox* CheckBox1 = nullptr; // 按类别搜索
    ComboBox* ComboBox2 = nullptr; // category
    CheckBox* CheckBox2 = nullptr; // 按品牌搜索
    DBLookupComboBox* DBLookupComboBox2 = nullptr;
    BitBtn* BitBtn3 = nullptr;         // 搜索
    RadioGroup* RadioGroup1 = nullptr; // 明细录入方式
    QGroupBox* GroupBox1 = nullptr;    // single entry
    QGroupBox* GroupBox3 = nullptr;    // 批量录入销售明细
    Edit* Edit19 = nullptr;            // batch 销售单价
    Edit* Edit20 = nullptr;            // batch 折扣
    Edit* Edit21 = nullptr;            // batch 销售摘要
    BitBtn* BitBtn6 = nullptr;         // batch 提交
    BitBtn* BitBtn7 = nullptr;         // batch 取消
    DBGrid* DBGrid1 = nullptr;         // the stock list

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void ComboBox1Change();
    void DBN2Click();
    void RadioGroup1Click();
    // The 提交/保存 and 取消 of the way of entry shown, and no other pair.
    void showEntryButtons();
    void Edit8Change();

protected:
    void FormShow() override;
    // The goods and the hidden stock origin from the stock row picked; none: the code's
    // goods emptied (with the entry reset when the code is empty).
    void fillFields(const DocumentRow& row) override;
    bool codeSearches() const override;

private:
    bool editing() const;
    void clearGoods(bool withCode);
    void resetEntry();
    void loadLine();
    // The line 保存 changes (its row id); 0 when adding.
    qint64 editedLine() const;
    // The tests of 提交 and 保存 before anything is written; false after the refusal.
    bool lineAcceptable(const QString& caption, const QString& codeCaption);
    // The line the fields describe: their texts, then with its numbers, amount and
    // profit (whose range the tests have checked).
    DocumentLine textsOfFields(const QString& number) const;
    DocumentLine lineOfFields(const QString& number) const;
    SalesPriceEdits priceEdits() const;

    TFtjxsz* m_editor = nullptr;
    // The code whose goods the fields hold (a stock row picked, or the line loaded).
    QString m_filledCode;
    bool m_loading = false;
};

extern TFxsmx1* Fxsmx1;
