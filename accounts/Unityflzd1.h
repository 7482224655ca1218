#pragma once

#include "accounts/AccountStatement.h"

// The rebate statement of a supplier.
class TFyflzd1 final : public TAccountStatement
{
    Q_OBJECT
public:
    explicit TFyflzd1(QWidget* parent = nullptr);
};

extern TFyflzd1* Fyflzd1;
