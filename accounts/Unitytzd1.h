#pragma once

#include "accounts/AccountStatement.h"

// The refund-due statement of a supplier.
class TFytzd1 final : public TAccountStatement
{
    Q_OBJECT
public:
    explicit TFytzd1(QWidget* parent = nullptr);
};

extern TFytzd1* Fytzd1;
