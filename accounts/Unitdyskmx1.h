#pragma once

#include "accounts/AccountDetailList.h"

// The printed receipt list of a customer.
class TFdyskmx1 final : public TAccountDetailPrint
{
    Q_OBJECT
public:
    explicit TFdyskmx1(QObject* parent = nullptr);
};

extern TFdyskmx1* Fdyskmx1;
