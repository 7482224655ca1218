#pragma once

#include "accounts/OverviewPrint.h"

// The printed customer account list.
class TFdykhysz final : public TOverviewPrint
{
    Q_OBJECT
public:
    explicit TFdykhysz(QObject* parent = nullptr);
};

extern TFdykhysz* Fdykhysz;
