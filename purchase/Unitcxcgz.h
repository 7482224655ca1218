#pragma once

#include "documents/DocumentQuery.h"

// The receipt query form: its result becomes the receipt list's rows.
class TFcxcgz final : public TPartnerDocumentQuery
{
    Q_OBJECT
public:
    explicit TFcxcgz(QWidget* parent = nullptr);
};

extern TFcxcgz* Fcxcgz;
