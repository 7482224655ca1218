#pragma once

#include "accounts/AccountStatement.h"

// The receivable statement of a customer.
class TFyszd1 final : public TAccountStatement
{
    Q_OBJECT
public:
    explicit TFyszd1(QWidget* parent = nullptr);
};

extern TFyszd1* Fyszd1;
