#pragma once

#include "accounts/PartnerOverview.h"

class DBGrid;

// The supplier account overview.
class TFyfgl1 final : public TPartnerOverview
{
    Q_OBJECT
public:
    explicit TFyfgl1(QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr;
    Edit* Edit1 = nullptr;      // Σ yfk
    Edit* Edit2 = nullptr;      // Σ jfk
    Edit* Edit3 = nullptr;      // Σ ytk
    Edit* Edit4 = nullptr;      // Σ jtk
    Edit* Edit5 = nullptr;      // Σ yfl
    Edit* Edit6 = nullptr;      // Σ jfl
    Edit* Edit7 = nullptr;      // Σ hje1
    BitBtn* BitBtn1 = nullptr;  // 应付帐单
    BitBtn* BitBtn6 = nullptr;  // 现在付款
    BitBtn* BitBtn9 = nullptr;  // 付款明细
    BitBtn* BitBtn2 = nullptr;  // 应退帐单
    BitBtn* BitBtn5 = nullptr;  // 现在退款
    BitBtn* BitBtn8 = nullptr;  // 退款明细
    BitBtn* BitBtn3 = nullptr;  // 应返帐单
    BitBtn* BitBtn4 = nullptr;  // 现在返利
    BitBtn* BitBtn7 = nullptr;  // 返利明细
    BitBtn* BitBtn11 = nullptr; // 查询
    BitBtn* BitBtn12 = nullptr; // 打印
    BitBtn* BitBtn13 = nullptr; // 删除
    BitBtn* BitBtn14 = nullptr; // 导出
    BitBtn* BitBtn10 = nullptr; // 关闭

    void BitBtn11Click() { QueryClick(); }
    void BitBtn12Click() { PrintClick(); }
    void BitBtn13Click() { DeleteClick(); }
    void BitBtn14Click() { ExportClick(); }
    void BitBtn10Click() { close(); }

protected:
    void PrintOverview() override;
};

extern TFyfgl1* Fyfgl1;
