#pragma once

#include "basic/PartnerForms.h"

// The customer browse form.
class TFllkh1 final : public TPartnerBrowse
{
    Q_OBJECT
public:
    explicit TFllkh1(QWidget* parent = nullptr);
};

extern TFllkh1* Fllkh1;
