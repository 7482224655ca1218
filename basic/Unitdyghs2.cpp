/*
 * Supplier record card: the shared card report over supplier texts.
 */
#include "basic/Unitdyghs2.h"

TFdyghs2* Fdyghs2 = nullptr;

TFdyghs2::TFdyghs2(QObject* parent)
    : TPartnerCard(SupplierTexts(), QStringLiteral("Fdyghs2"), parent)
{
}
