/*
 * Builds TPartnerBrowse from SupplierTexts() under object name "Fllghs1"; global pointer starts
 * null.
 */
#include "basic/Unitllghs1.h"

TFllghs1* Fllghs1 = nullptr;

TFllghs1::TFllghs1(QWidget* parent)
    : TPartnerBrowse(SupplierTexts(), QStringLiteral("Fllghs1"), parent)
{
}
