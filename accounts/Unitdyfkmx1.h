#pragma once

#include "accounts/AccountDetailList.h"

// The printed payment list of a supplier.
class TFdyfkmx1 final : public TAccountDetailPrint
{
    Q_OBJECT
public:
    explicit TFdyfkmx1(QObject* parent = nullptr);
};

extern TFdyfkmx1* Fdyfkmx1;
