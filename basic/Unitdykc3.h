#pragma once

#include "basic/PriceList.h"

// The price list with purchase and sales prices.
class TFdykc3 final : public TPriceListReport
{
    Q_OBJECT
public:
    explicit TFdykc3(QObject* parent = nullptr);
};

extern TFdykc3* Fdykc3;
