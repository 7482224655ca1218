#pragma once

#include "basic/PartnerForms.h"

// The supplier record card report.
class TFdyghs2 final : public TPartnerCard
{
    Q_OBJECT
public:
    explicit TFdyghs2(QObject* parent = nullptr);
};

extern TFdyghs2* Fdyghs2;
