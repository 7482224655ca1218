/*
 * Supplier query form: the shared query form over supplier texts.
 */
#include "basic/Unitcxghs.h"

TFcxghs* Fcxghs = nullptr;

TFcxghs::TFcxghs(QWidget* parent) : TPartnerQuery(SupplierTexts(), QStringLiteral("Fcxghs"), parent)
{
}
