#pragma once

#include "basic/PartnerForms.h"

// The supplier delete form.
class TFscghs final : public TPartnerDelete
{
    Q_OBJECT
public:
    explicit TFscghs(QWidget* parent = nullptr);
};

extern TFscghs* Fscghs;
