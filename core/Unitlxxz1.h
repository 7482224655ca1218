#pragma once

#include "forms/Form.h"

// The empty form created right after the main window; it is never shown.
class TFlxxz1 final : public Form
{
    Q_OBJECT
public:
    explicit TFlxxz1(QWidget* parent = nullptr);
};

extern TFlxxz1* Flxxz1;
