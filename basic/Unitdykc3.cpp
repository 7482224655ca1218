/*
 * Combined price list with seven columns: 进价 and both sales prices, all three right-aligned. The
 * widths shrink so the total stays 190, e.g. 名称+型号 drops from 60 to 50 and each price gets 22.
 */
#include "basic/Unitdykc3.h"

TFdykc3* Fdykc3 = nullptr;

TFdykc3::TFdykc3(QObject* parent)
    : TPriceListReport(QStringLiteral("Fdykc3"),
                       {{QStringLiteral("名称+型号"), QStringLiteral("xh"), 50},
                        {QStringLiteral("品牌"), QStringLiteral("pp"), 30},
                        {QStringLiteral("类别"), QStringLiteral("lb"), 25},
                        {QStringLiteral("计量单位"), QStringLiteral("dw"), 19},
                        {QStringLiteral("进价"), QStringLiteral("jj"), 22},
                        {QStringLiteral("销价1"), QStringLiteral("xj1"), 22},
                        {QStringLiteral("销价2"), QStringLiteral("xj2"), 22}},
                       parent)
{
}
