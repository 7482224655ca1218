#pragma once

#include "basic/PartnerForms.h"

// The customer query form.
class TFcxkh final : public TPartnerQuery
{
    Q_OBJECT
public:
    explicit TFcxkh(QWidget* parent = nullptr);
};

extern TFcxkh* Fcxkh;
