#pragma once

#include "accounts/OverviewPrint.h"

// The printed supplier account list.
class TFdyghsyfz final : public TOverviewPrint
{
    Q_OBJECT
public:
    explicit TFdyghsyfz(QObject* parent = nullptr);
};

extern TFdyghsyfz* Fdyghsyfz;
