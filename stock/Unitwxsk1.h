#pragma once

#include "documents/AccountOperation.h"

// The rebate now on one price adjustment: its row of the account operations.
class TFwxsk1 final : public TAccountOperation
{
    Q_OBJECT
public:
    explicit TFwxsk1(QWidget* parent = nullptr);
};

extern TFwxsk1* Fwxsk1;
