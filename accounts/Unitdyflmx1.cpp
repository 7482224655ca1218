/*
 * Sets up the shared account detail print for supplier rebates on price adjustments, with its
 * date, amount and partner captions.
 */
#include "accounts/Unitdyflmx1.h"

TFdyflmx1* Fdyflmx1 = nullptr;

TFdyflmx1::TFdyflmx1(QObject* parent)
    : TAccountDetailPrint(DocKind::PriceAdjustment, QStringLiteral("Fdyflmx1"),
                          QStringLiteral("返利日期"), QStringLiteral("返利金额"),
                          QStringLiteral("供应商"), parent)
{
}
