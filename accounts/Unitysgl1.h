#pragma once

#include "accounts/PartnerOverview.h"

class DBGrid;
class DBNavigator;

// The customer account overview.
class TFysgl1 final : public TPartnerOverview
{
    Q_OBJECT
public:
    explicit TFysgl1(QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    Edit* Edit1 = nullptr;      // Σ ysk
    Edit* Edit2 = nullptr;      // Σ jsk
    Edit* Edit3 = nullptr;      // Σ ytk
    Edit* Edit4 = nullptr;      // Σ jtk
    Edit* Edit5 = nullptr;      // Σ hje1
    BitBtn* BitBtn1 = nullptr;  // 应收帐单
    BitBtn* BitBtn6 = nullptr;  // 现在收款
    BitBtn* BitBtn9 = nullptr;  // 收款明细
    BitBtn* BitBtn2 = nullptr;  // 应退帐单
    BitBtn* BitBtn5 = nullptr;  // 现在退款
    BitBtn* BitBtn8 = nullptr;  // 退款明细
    BitBtn* BitBtn11 = nullptr; // 查询
    BitBtn* BitBtn12 = nullptr; // 打印
    BitBtn* BitBtn13 = nullptr; // 删除
    BitBtn* BitBtn14 = nullptr; // 导出
    BitBtn* BitBtn10 = nullptr; // 关闭 (also Esc)

    void BitBtn11Click() { QueryClick(); }
    void BitBtn12Click() { PrintClick(); }
    void BitBtn13Click() { DeleteClick(); }
    void BitBtn14Click() { ExportClick(); }
    void BitBtn10Click() { close(); }

protected:
    void PrintOverview() override;
};

extern TFysgl1* Fysgl1;
