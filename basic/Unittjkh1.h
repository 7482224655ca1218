#pragma once

#include "basic/PartnerForms.h"

// The customer editor, for new and changed customers.
class TFtjkh1 final : public TPartnerEditor
{
    Q_OBJECT
public:
    explicit TFtjkh1(QWidget* parent = nullptr);
};

extern TFtjkh1* Ftjkh1;
