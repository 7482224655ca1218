#pragma once

#include "basic/ReferenceList.h"

// The configuration list; no rights guard its buttons.
class TFsjpzsz1 final : public TReferenceList
{
    Q_OBJECT
public:
    explicit TFsjpzsz1(QWidget* parent = nullptr);
};

extern TFsjpzsz1* Fsjpzsz1;
