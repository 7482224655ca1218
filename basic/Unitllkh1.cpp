/*
 * Builds TPartnerBrowse from CustomerTexts() under object name "Fllkh1"; global pointer starts
 * null.
 */
#include "basic/Unitllkh1.h"

TFllkh1* Fllkh1 = nullptr;

TFllkh1::TFllkh1(QWidget* parent)
    : TPartnerBrowse(CustomerTexts(), QStringLiteral("Fllkh1"), parent)
{
}
