#pragma once

#include "accounts/AccountStatement.h"

// The refund-due statement of a customer.
class TFxtzd1 final : public TAccountStatement
{
    Q_OBJECT
public:
    explicit TFxtzd1(QWidget* parent = nullptr);
};

extern TFxtzd1* Fxtzd1;
