#pragma once

#include "documents/DocumentQuery.h"

// The sales query form: its result becomes the sales list's rows.
class TFcxxsz final : public TPartnerDocumentQuery
{
    Q_OBJECT
public:
    explicit TFcxxsz(QWidget* parent = nullptr);
};

extern TFcxxsz* Fcxxsz;
