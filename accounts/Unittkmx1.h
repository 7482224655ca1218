#pragma once

#include "accounts/AccountDetailList.h"

// The refunds received from a supplier.
class TFtkmx1 final : public TAccountDetailList
{
    Q_OBJECT
public:
    explicit TFtkmx1(QWidget* parent = nullptr);
};

extern TFtkmx1* Ftkmx1;
