#pragma once

#include "documents/DocumentQuery.h"

// The sales return query form: its result becomes the return list's rows.
class TFcxxst final : public TPartnerDocumentQuery
{
    Q_OBJECT
public:
    explicit TFcxxst(QWidget* parent = nullptr);
};

extern TFcxxst* Fcxxst;
