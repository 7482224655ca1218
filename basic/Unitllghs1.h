#pragma once

#include "basic/PartnerForms.h"

// The supplier browse form.
class TFllghs1 final : public TPartnerBrowse
{
    Q_OBJECT
public:
    explicit TFllghs1(QWidget* parent = nullptr);
};

extern TFllghs1* Fllghs1;
