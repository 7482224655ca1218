#pragma once

#include "basic/PartnerForms.h"

// The supplier query form.
class TFcxghs final : public TPartnerQuery
{
    Q_OBJECT
public:
    explicit TFcxghs(QWidget* parent = nullptr);
};

extern TFcxghs* Fcxghs;
