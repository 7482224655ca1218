#pragma once

#include "documents/AccountOperation.h"

// Receipt now on one sales document (a row of the account operations).
class TFxssk1 final : public TAccountOperation
{
    Q_OBJECT
public:
    explicit TFxssk1(QWidget* parent = nullptr);
};

extern TFxssk1* Fxssk1;
