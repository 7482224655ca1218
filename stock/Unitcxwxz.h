#pragma once

#include "documents/DocumentQuery.h"

// The price adjustment query form: its result becomes the adjustment list's rows.
class TFcxwxz final : public TPartnerDocumentQuery
{
    Q_OBJECT
public:
    explicit TFcxwxz(QWidget* parent = nullptr);
};

extern TFcxwxz* Fcxwxz;
