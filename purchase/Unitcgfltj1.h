#pragma once

#include "documents/CategoryStatisticsForm.h"

// The purchase category statistics, opened by the summary's 分类统计: every cgfx row
// or the summary's current groups, counted per goods category.
class TFcgfltj1 final : public TCategoryStatisticsForm
{
    Q_OBJECT
public:
    explicit TFcgfltj1(QWidget* parent = nullptr);
};

extern TFcgfltj1* Fcgfltj1;
