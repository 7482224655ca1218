#pragma once

#include "basic/PartnerForms.h"

// The supplier editor, for new and changed suppliers.
class TFtjghs1 final : public TPartnerEditor
{
    Q_OBJECT
public:
    explicit TFtjghs1(QWidget* parent = nullptr);
};

extern TFtjghs1* Ftjghs1;
