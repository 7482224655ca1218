#pragma once

#include "accounts/OverviewQuery.h"

// The query form of the supplier account overview.
class TFcxghsyfz final : public TOverviewQuery
{
    Q_OBJECT
public:
    explicit TFcxghsyfz(QWidget* parent = nullptr);
};

extern TFcxghsyfz* Fcxghsyfz;
