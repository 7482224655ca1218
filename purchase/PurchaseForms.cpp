#include "purchase/PurchaseForms.h"

#include "purchase/Unitcgmx1.h"
#include "purchase/Unitdycgz1.h"
#include "purchase/Unittjcgz1.h"

#include "core/FormRegistry.h"
#include "core/OperatorFields.h"

#include "forms/Controls.h"

void RegisterPurchaseForms(FormFactories& factories)
{
    factories.add(QStringLiteral("TFtjcgz"), Ftjcgz);
    factories.add(QStringLiteral("TFcgmx1"), Fcgmx1);
    factories.add(QStringLiteral("TFdycgz1"), Fdycgz1);
    RegisterOperatorField(QStringLiteral("Ftjcgz.Edit13"),
                          []() -> QLineEdit* { return Ftjcgz ? Ftjcgz->Edit13 : nullptr; });
}
