#pragma once

#include "basic/ReferenceList.h"

// The brand list, per goods category.
class TFppsz1 final : public TReferenceList
{
    Q_OBJECT
public:
    explicit TFppsz1(QWidget* parent = nullptr);
};

extern TFppsz1* Fppsz1;
