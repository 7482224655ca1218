/*
 * Declares TFghsxx1, a final TPartnerList subclass, and its global instance pointer Fghsxx1.
 */
#pragma once

#include "basic/PartnerForms.h"

// The supplier list.
class TFghsxx1 final : public TPartnerList
{
    Q_OBJECT
public:
    explicit TFghsxx1(QWidget* parent = nullptr);
};

extern TFghsxx1* Fghsxx1;
