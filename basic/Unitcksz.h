/*
 * Declares the warehouse list form and its global instance pointer.
 */
#pragma once

#include "basic/ReferenceList.h"

// The warehouse list.
class TFcksz final : public TReferenceList
{
    Q_OBJECT
public:
    explicit TFcksz(QWidget* parent = nullptr);
};

extern TFcksz* Fcksz;
