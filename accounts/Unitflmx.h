#pragma once

#include "accounts/AccountDetailList.h"

// The rebates received from a supplier.
class TFflmx final : public TAccountDetailList
{
    Q_OBJECT
public:
    explicit TFflmx(QWidget* parent = nullptr);
};

extern TFflmx* Fflmx;
