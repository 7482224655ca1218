#pragma once

#include "documents/AccountOperation.h"

// Refund received now on one purchase return.
class TFctfk1 final : public TAccountOperation
{
    Q_OBJECT
public:
    explicit TFctfk1(QWidget* parent = nullptr);
};

extern TFctfk1* Fctfk1;
