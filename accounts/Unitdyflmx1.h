#pragma once

#include "accounts/AccountDetailList.h"

// The printed rebate list of a supplier.
class TFdyflmx1 final : public TAccountDetailPrint
{
    Q_OBJECT
public:
    explicit TFdyflmx1(QObject* parent = nullptr);
};

extern TFdyflmx1* Fdyflmx1;
