#pragma once

#include "accounts/AccountDetailList.h"

// The refunds paid to a customer.
class TFxtkmx1 final : public TAccountDetailList
{
    Q_OBJECT
public:
    explicit TFxtkmx1(QWidget* parent = nullptr);
};

extern TFxtkmx1* Fxtkmx1;
