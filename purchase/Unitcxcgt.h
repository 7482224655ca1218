#pragma once

#include "documents/DocumentQuery.h"

// The purchase return query form: its result becomes the return list's rows.
class TFcxcgt final : public TPartnerDocumentQuery
{
    Q_OBJECT
public:
    explicit TFcxcgt(QWidget* parent = nullptr);
};

extern TFcxcgt* Fcxcgt;
