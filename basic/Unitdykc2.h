/*
 * Declares the sales-price list report and its global instance pointer.
 */
#pragma once

#include "basic/PriceList.h"

// The sales-price list.
class TFdykc2 final : public TPriceListReport
{
    Q_OBJECT
public:
    explicit TFdykc2(QObject* parent = nullptr);
};

extern TFdykc2* Fdykc2;
