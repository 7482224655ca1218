/*
 * Configures the shared category statistics form for purchases. It takes the cgfx history dataset
 * and table for all rows, AQcghz1 for the summary's current groups, and 采购 as its noun.
 */
#include "purchase/Unitcgfltj1.h"

#include "core/Unitdm1.h"

TFcgfltj1* Fcgfltj1 = nullptr;

namespace
{

StatisticsSetup PurchaseStatisticsSetup()
{
    return StatisticsSetup{
        .name = QStringLiteral("Fcgfltj1"),
        .caption = QStringLiteral("采购分类统计"),
        .history = &TDM1::AQcgfx1,
        .historyTable = QStringLiteral("cgfx"),
        .work = &TDM1::AQcghz1,
        .noun = QStringLiteral("采购"),
    };
}

} // namespace

TFcgfltj1::TFcgfltj1(QWidget* parent) : TCategoryStatisticsForm(PurchaseStatisticsSetup(), parent)
{
}
