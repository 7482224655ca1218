/*
 * Sales category statistics: the shared statistics form, set up with the xsfx history in AQxsfx1,
 * the summary work set AQxshz1 and the noun 销售.
 */
#include "sales/Unitxsfltj1.h"

#include "core/Unitdm1.h"

TFxsfltj1* Fxsfltj1 = nullptr;

namespace
{

StatisticsSetup SalesStatisticsSetup()
{
    return StatisticsSetup{
        .name = QStringLiteral("Fxsfltj1"),
        .caption = QStringLiteral("销售分类统计"),
        .history = &TDM1::AQxsfx1,
        .historyTable = QStringLiteral("xsfx"),
        .work = &TDM1::AQxshz1,
        .noun = QStringLiteral("销售"),
    };
}

} // namespace

TFxsfltj1::TFxsfltj1(QWidget* parent) : TCategoryStatisticsForm(SalesStatisticsSetup(), parent) {}
