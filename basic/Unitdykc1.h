/*
 * Declares the purchase-price list report and its global instance pointer.
 */
#pragma once

#include "basic/PriceList.h"

// The purchase-price list.
class TFdykc1 final : public TPriceListReport
{
    Q_OBJECT
public:
    explicit TFdykc1(QObject* parent = nullptr);
};

extern TFdykc1* Fdykc1;
