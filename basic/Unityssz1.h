/*
 * Declares the colour list, a TReferenceList whose contents come from its texts.
 */
#pragma once

#include "basic/ReferenceList.h"

// The colour list.
class TFyssz1 final : public TReferenceList
{
    Q_OBJECT
public:
    explicit TFyssz1(QWidget* parent = nullptr);
};

extern TFyssz1* Fyssz1;
