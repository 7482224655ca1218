#pragma once

#include "documents/CategoryStatisticsForm.h"

// The stock category statistics, opened by the summary's 分类统计: every stock row
// or the summary's current groups, counted per goods category.
class TFkcfltj1 final : public TCategoryStatisticsForm
{
    Q_OBJECT
public:
    explicit TFkcfltj1(QWidget* parent = nullptr);
};

extern TFkcfltj1* Fkcfltj1;
