#pragma once

#include "accounts/OverviewQuery.h"

// The query form of the customer account overview.
class TFcxkhysz final : public TOverviewQuery
{
    Q_OBJECT
public:
    explicit TFcxkhysz(QWidget* parent = nullptr);
};

extern TFcxkhysz* Fcxkhysz;
