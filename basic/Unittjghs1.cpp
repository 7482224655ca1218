/*
 * Builds TPartnerEditor from SupplierTexts() under object name "Ftjghs1"; global pointer starts
 * null.
 */
#include "basic/Unittjghs1.h"

TFtjghs1* Ftjghs1 = nullptr;

TFtjghs1::TFtjghs1(QWidget* parent)
    : TPartnerEditor(SupplierTexts(), QStringLiteral("Ftjghs1"), parent)
{
}
