/*
 * Customer address book: the shared book report over customer texts.
 */
#include "basic/Unitdykh1.h"

TFdykh1* Fdykh1 = nullptr;

TFdykh1::TFdykh1(QObject* parent) : TPartnerBook(CustomerTexts(), QStringLiteral("Fdykh1"), parent)
{
}
