#pragma once

#include "accounts/AccountDetailList.h"

// The printed refund list of a customer.
class TFdytxmx1 final : public TAccountDetailPrint
{
    Q_OBJECT
public:
    explicit TFdytxmx1(QObject* parent = nullptr);
};

extern TFdytxmx1* Fdytxmx1;
