#pragma once

#include "basic/BasicRules.h"

#include "forms/Form.h"

class BitBtn;
class Edit;

// The query form of an overview: partners whose short name and contact contain the two
// texts; the overview's totals follow.
class TOverviewQuery : public Form
{
    Q_OBJECT
public:
    TOverviewQuery(PartnerKind kind, const QString& name, const QString& caption,
                   const QString& nameLabel, QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;     // 按...名称查询 / 按客户查询
    Edit* Edit2 = nullptr;     // 按联系人查询
    BitBtn* BitBtn1 = nullptr; // 查询
    BitBtn* BitBtn2 = nullptr; // 取消

    void BitBtn1Click();
    void BitBtn2Click() { close(); }

protected:
    void FormShow() override;

private:
    PartnerKind m_kind;
};
