#pragma once

#include "basic/PartnerForms.h"

// The supplier address book report.
class TFdyghs1 final : public TPartnerBook
{
    Q_OBJECT
public:
    explicit TFdyghs1(QObject* parent = nullptr);
};

extern TFdyghs1* Fdyghs1;
