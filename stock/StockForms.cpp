#include "stock/StockForms.h"

#include "stock/Unitcxjtz.h"
#include "stock/Unitdyjtz1.h"
#include "stock/Unitdyjtz2.h"
#include "stock/Unitjtmx1.h"
#include "stock/Unitjtzw.h"
#include "stock/Unitlljtz1.h"
#include "stock/Unitscjtz.h"
#include "stock/Unittjjtz1.h"

#include "core/FormRegistry.h"
#include "core/OperatorFields.h"

#include "forms/Controls.h"

void RegisterStockForms(FormFactories& factories)
{
    // Stock transfers.
    factories.add<TFjtzw>(QStringLiteral("TFjtzw"), Fjtzw);
    factories.add<TFtjjtz>(QStringLiteral("TFtjjtz"), Ftjjtz);
    factories.add<TFjtmx1>(QStringLiteral("TFjtmx1"), Fjtmx1);
    factories.add<TFcxjtz>(QStringLiteral("TFcxjtz"), Fcxjtz);
    factories.add<TFscjtz>(QStringLiteral("TFscjtz"), Fscjtz);
    factories.add<TFlljtz1>(QStringLiteral("TFlljtz1"), Flljtz1);
    factories.add<TFdyjtz1>(QStringLiteral("TFdyjtz1"), Fdyjtz1);
    factories.add<TFdyjtz2>(QStringLiteral("TFdyjtz2"), Fdyjtz2);
    RegisterOperatorField(QStringLiteral("Ftjjtz.Edit5"),
                          []() -> QLineEdit* { return Ftjjtz ? Ftjjtz->Edit5 : nullptr; });
}
