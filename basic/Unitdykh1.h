#pragma once

#include "basic/PartnerForms.h"

// The customer address book report.
class TFdykh1 final : public TPartnerBook
{
    Q_OBJECT
public:
    explicit TFdykh1(QObject* parent = nullptr);
};

extern TFdykh1* Fdykh1;
