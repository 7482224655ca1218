/*
 * Builds TPartnerList from SupplierTexts() under object name "Fghsxx1"; the global pointer starts
 * null.
 */
#include "basic/Unitghsxx1.h"

TFghsxx1* Fghsxx1 = nullptr;

TFghsxx1::TFghsxx1(QWidget* parent)
    : TPartnerList(SupplierTexts(), QStringLiteral("Fghsxx1"), parent)
{
}
