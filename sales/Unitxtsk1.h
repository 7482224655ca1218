#pragma once

#include "documents/AccountOperation.h"

// Refund now on one sales return document (a row of the account operations).
class TFxtsk1 final : public TAccountOperation
{
    Q_OBJECT
public:
    explicit TFxtsk1(QWidget* parent = nullptr);
};

extern TFxtsk1* Fxtsk1;
