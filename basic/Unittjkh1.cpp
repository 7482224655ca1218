/*
 * Builds TPartnerEditor from CustomerTexts() under object name "Ftjkh1"; global pointer starts
 * null.
 */
#include "basic/Unittjkh1.h"

TFtjkh1* Ftjkh1 = nullptr;

TFtjkh1::TFtjkh1(QWidget* parent)
    : TPartnerEditor(CustomerTexts(), QStringLiteral("Ftjkh1"), parent)
{
}
