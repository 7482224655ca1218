#pragma once

#include "accounts/AccountDetailList.h"

// The receipts from a customer.
class TFskmx1 final : public TAccountDetailList
{
    Q_OBJECT
public:
    explicit TFskmx1(QWidget* parent = nullptr);
};

extern TFskmx1* Fskmx1;
