#pragma once

#include "documents/AccountOperation.h"

// Payment now on one purchase receipt.
class TFcgfk1 final : public TAccountOperation
{
    Q_OBJECT
public:
    explicit TFcgfk1(QWidget* parent = nullptr);
};

extern TFcgfk1* Fcgfk1;
