#pragma once

#include "accounts/AccountDetailList.h"

// The printed refund list of a supplier.
class TFdytkmx1 final : public TAccountDetailPrint
{
    Q_OBJECT
public:
    explicit TFdytkmx1(QObject* parent = nullptr);
};

extern TFdytkmx1* Fdytkmx1;
