#pragma once

#include "basic/PartnerForms.h"

// The customer delete form.
class TFsckh final : public TPartnerDelete
{
    Q_OBJECT
public:
    explicit TFsckh(QWidget* parent = nullptr);
};

extern TFsckh* Fsckh;
