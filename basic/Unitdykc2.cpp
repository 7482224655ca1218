/*
 * Sales-price list with six columns, where the two sales prices on xj1 and xj2 are right-aligned.
 * The widths are narrowed so the total stays 55+32+28+21+27+27 = 190.
 */
#include "basic/Unitdykc2.h"

TFdykc2* Fdykc2 = nullptr;

TFdykc2::TFdykc2(QObject* parent)
    : TPriceListReport(QStringLiteral("Fdykc2"),
                       {{QStringLiteral("名称+型号"), QStringLiteral("xh"), 55},
                        {QStringLiteral("品牌"), QStringLiteral("pp"), 32},
                        {QStringLiteral("类别"), QStringLiteral("lb"), 28},
                        {QStringLiteral("计量单位"), QStringLiteral("dw"), 21},
                        {QStringLiteral("销价1"), QStringLiteral("xj1"), 27},
                        {QStringLiteral("销价2"), QStringLiteral("xj2"), 27}},
                       parent)
{
}
