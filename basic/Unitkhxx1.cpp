/*
 * Builds TPartnerList from CustomerTexts() under object name "Fkhxx1"; the global pointer starts
 * null.
 */
#include "basic/Unitkhxx1.h"

TFkhxx1* Fkhxx1 = nullptr;

TFkhxx1::TFkhxx1(QWidget* parent) : TPartnerList(CustomerTexts(), QStringLiteral("Fkhxx1"), parent)
{
}
