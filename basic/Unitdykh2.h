#pragma once

#include "basic/PartnerForms.h"

// The customer record card report.
class TFdykh2 final : public TPartnerCard
{
    Q_OBJECT
public:
    explicit TFdykh2(QObject* parent = nullptr);
};

extern TFdykh2* Fdykh2;
