/*
 * Purchase-price list with five columns ending in 进价 on jj, which the shared layout right-aligns.
 * The widths add up to 60+35+30+25+40 = 190.
 */
#include "basic/Unitdykc1.h"

TFdykc1* Fdykc1 = nullptr;

TFdykc1::TFdykc1(QObject* parent)
    : TPriceListReport(QStringLiteral("Fdykc1"),
                       {{QStringLiteral("名称+型号"), QStringLiteral("xh"), 60},
                        {QStringLiteral("品牌"), QStringLiteral("pp"), 35},
                        {QStringLiteral("类别"), QStringLiteral("lb"), 30},
                        {QStringLiteral("计量单位"), QStringLiteral("dw"), 25},
                        {QStringLiteral("进价"), QStringLiteral("jj"), 40}},
                       parent)
{
}
