/*
 * Customer record card: the shared card report over customer texts.
 */
#include "basic/Unitdykh2.h"

TFdykh2* Fdykh2 = nullptr;

TFdykh2::TFdykh2(QObject* parent) : TPartnerCard(CustomerTexts(), QStringLiteral("Fdykh2"), parent)
{
}
