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

// The payroll document editor: one wage payment run, a line per staff member. The
// lines change only through the line, commission, payment and deduction forms; commit
// and modify-save write the header and the line markers, nothing else.
class TFtjygz final : public TDocumentEditor
{
    Q_OBJECT
public:
    explicit TFtjygz(QWidget* parent = nullptr);

    // The list's 新增 and 修改 (see TFtjcgz).
    int OpenForNew(std::function<void()> written = {});
    int OpenForModify(std::function<void()> written = {});

    // Edit7 := Σ sjje of the lines shown, in plain number form.
    void ShowPaidTotal();
    // The line dataset on the lines in force again, the current line on the staff member.
    void ReselectLines(const QString& currentName = {});

    QLabel* StaticText1 = nullptr;
    DateTimePicker* DateTimePicker1 = nullptr;     // 开单日期
    Edit* Edit1 = nullptr;                         // 单号 (new mode)
    Edit* Edit2 = nullptr;                         // 单号 stored (modify mode)
    DateTimePicker* DateTimePicker2 = nullptr;     // 支付日期
    Edit* Edit10 = nullptr;                        // 支付说明
    Edit* Edit8 = nullptr;                         // 操作员
    Edit* Edit3 = nullptr;                         // hidden: the current operator
    DBLookupComboBox* DBLookupComboBox1 = nullptr; // 经手人
    Edit* Edit9 = nullptr;                         // stored handler
    SpeedButton* SpeedButton1 = nullptr;           // "..." 新增员工资料
    Edit* Edit7 = nullptr;                         // 支付金额=合计实结金额
    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn5 = nullptr;  // 增加明细
    BitBtn* BitBtn6 = nullptr;  // 删除明细
    BitBtn* BitBtn7 = nullptr;  // 业绩提成
    BitBtn* BitBtn8 = nullptr;  // 公司发款
    BitBtn* BitBtn9 = nullptr;  // 公司扣款
    BitBtn* BitBtn2 = nullptr;  // 提交单据
    BitBtn* BitBtn4 = nullptr;  // 保存单据
    BitBtn* BitBtn3 = nullptr;  // 打印支付单
    BitBtn* BitBtn10 = nullptr; // 打印工资单
    BitBtn* BitBtn1 = nullptr;  // 关闭

protected:
    void loadStored(Dataset& header) override;
    void prepareNewValues() override;
    void linesChanged() override;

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
    // 业绩提成, 公司发款, 公司扣款: the form, or the refusal when no line is shown.
    void openLineMoneyForm(Form& form, const QString& caption);
    // The header as the edits give it (commit and modify-save).
    DocumentHeader headerFromEdits() const;
    bool refuseNoLinesToPrint();
};

extern TFtjygz* Ftjygz;
