/*
 * Creates the stock category statistics form; all its behaviour is in TCategoryStatisticsForm,
 * driven by a setup naming the kcfx history in AQkcfx1 and the AQkchz1 work dataset.
 */
#include "stock/Unitkcfltj1.h"

#include "core/Unitdm1.h"

TFkcfltj1* Fkcfltj1 = nullptr;

namespace
{

StatisticsSetup StockStatisticsSetup()
{
    return StatisticsSetup{
        .name = QStringLiteral("Fkcfltj1"),
        .caption = QStringLiteral("库存分类统计"),
        .history = &TDM1::AQkcfx1,
        .historyTable = QStringLiteral("kcfx"),
        .work = &TDM1::AQkchz1,
        .noun = QStringLiteral("库存"),
    };
}

} // namespace

TFkcfltj1::TFkcfltj1(QWidget* parent) : TCategoryStatisticsForm(StockStatisticsSetup(), parent) {}
