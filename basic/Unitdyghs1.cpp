/*
 * Supplier address book: the shared book report over supplier texts.
 */
#include "basic/Unitdyghs1.h"

TFdyghs1* Fdyghs1 = nullptr;

TFdyghs1::TFdyghs1(QObject* parent)
    : TPartnerBook(SupplierTexts(), QStringLiteral("Fdyghs1"), parent)
{
}
