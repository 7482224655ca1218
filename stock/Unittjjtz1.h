#pragma once

#include "documents/DocumentEditor.h"

#include <functional>

class BitBtn;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class DateTimePicker;
class Edit;
class QLabel;
class SpeedButton;

// The stock transfer editor: goods moved from a source warehouse to a receiving one,
// with no partner and no money owed. The list opens it in new or modify mode.
class TFtjjtz final : public TDocumentEditor
{
    Q_OBJECT
public:
    explicit TFtjjtz(QWidget* parent = nullptr);

    // The list's 新增 and 修改: prepare and show modally; `written` runs after every
    // commit or modify-save (the list's total). OpenForModify refuses an empty list.
    int OpenForNew(std::function<void()> written = {});
    int OpenForModify(std::function<void()> written = {});

    QLabel* StaticText1 = nullptr;
    Edit* Edit1 = nullptr;                         // 单号 (new mode)
    Edit* Edit2 = nullptr;                         // 单号 stored (modify mode)
    DateTimePicker* DateTimePicker1 = nullptr;     // 开单日期
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // 调出仓库
    Edit* Edit4 = nullptr;                         // stored source
    BitBtn* BitBtn7 = nullptr;                     // "..." 新增仓库资料
    DBLookupComboBox* DBLookupComboBox2 = nullptr; // 调入仓库
    Edit* Edit10 = nullptr;                        // stored receiving warehouse
    BitBtn* BitBtn8 = nullptr;                     // "..." 新增仓库资料
    DBLookupComboBox* DBLookupComboBox3 = nullptr; // 经手人
    Edit* Edit9 = nullptr;                         // stored handler
    SpeedButton* SpeedButton1 = nullptr;           // "..." 新增员工资料
    Edit* Edit3 = nullptr;                         // 调库说明
    Edit* Edit7 = nullptr;                         // 合计金额
    Edit* Edit8 = nullptr;                         // 操作员
    Edit* Edit5 = nullptr;                         // hidden: the current operator
    DBGrid* DBGrid1 = nullptr;                     // 调库明细
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn5 = nullptr; // 增加明细
    BitBtn* BitBtn6 = nullptr; // 删除明细
    BitBtn* BitBtn2 = nullptr; // 提交单据
    BitBtn* BitBtn4 = nullptr; // 保存单据
    BitBtn* BitBtn3 = nullptr; // 打印单据
    BitBtn* BitBtn1 = nullptr; // 关闭

    // The shown source and receiving warehouse and handler: the lookup while it is
    // shown, else the stored edit.
    QString SourceInForce() const;
    QString ReceivingInForce() const;
    QString HandlerInForce() const;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void SpeedButton1Click();

protected:
    void loadStored(Dataset& header) override;

private:
    DocumentHeader headerFromEdits() const;
    // Source and receiving warehouse as compared by the add-line check; false after
    // the refusal.
    bool warehousesDiffer(const QString& caption);
    void resetAfterCommit();
};

extern TFtjjtz* Ftjjtz;
