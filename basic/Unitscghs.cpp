#include "basic/Unitscghs.h"

TFscghs* Fscghs = nullptr;

TFscghs::TFscghs(QWidget* parent)
    : TPartnerDelete(SupplierTexts(), QStringLiteral("Fscghs"), parent)
{
}
