#pragma once

#include "accounts/AccountStatement.h"

// The payable statement of a supplier.
class TFyfzd1 final : public TAccountStatement
{
    Q_OBJECT
public:
    explicit TFyfzd1(QWidget* parent = nullptr);
};

extern TFyfzd1* Fyfzd1;
