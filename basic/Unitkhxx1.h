/*
 * Declares TFkhxx1, a final TPartnerList subclass, and its global instance pointer Fkhxx1.
 */
#pragma once

#include "basic/PartnerForms.h"

// The customer list.
class TFkhxx1 final : public TPartnerList
{
    Q_OBJECT
public:
    explicit TFkhxx1(QWidget* parent = nullptr);
};

extern TFkhxx1* Fkhxx1;
