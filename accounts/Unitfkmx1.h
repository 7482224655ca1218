#pragma once

#include "accounts/AccountDetailList.h"

// The payments to a supplier.
class TFfkmx1 final : public TAccountDetailList
{
    Q_OBJECT
public:
    explicit TFfkmx1(QWidget* parent = nullptr);
};

extern TFfkmx1* Ffkmx1;
