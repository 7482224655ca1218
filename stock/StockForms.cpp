#include "stock/StockForms.h"

#include "stock/Unitcxjtz.h"
#include "stock/Unitdyjtz1.h"
#include "stock/Unitdyjtz2.h"
#include "stock/Unitjtmx1.h"
#include "stock/Unitjtzw.h"
#include "stock/Unitlljtz1.h"
#include "stock/Unitscjtz.h"
#include "stock/Unittjjtz1.h"
#include "stock/Unitcxwxz.h"
#include "stock/Unitdjfx1.h"
#include "stock/Unitdydjfx1.h"
#include "stock/Unitdywxz1.h"
#include "stock/Unitdywxz2.h"
#include "stock/Unitllwxz1.h"
#include "stock/Unitscwxz.h"
#include "stock/Unittjwxz1.h"
#include "stock/Unitwxmx1.h"
#include "stock/Unitwxsk1.h"
#include "stock/Unitwxzw.h"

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

    // Price adjustments.
    factories.add<TFwxzw>(QStringLiteral("TFwxzw"), Fwxzw);
    factories.add<TFtjwxz>(QStringLiteral("TFtjwxz"), Ftjwxz);
    factories.add<TFwxmx1>(QStringLiteral("TFwxmx1"), Fwxmx1);
    factories.add<TFcxwxz>(QStringLiteral("TFcxwxz"), Fcxwxz);
    factories.add<TFscwxz>(QStringLiteral("TFscwxz"), Fscwxz);
    factories.add<TFllwxz1>(QStringLiteral("TFllwxz1"), Fllwxz1);
    factories.add<TFdywxz1>(QStringLiteral("TFdywxz1"), Fdywxz1);
    factories.add<TFdywxz2>(QStringLiteral("TFdywxz2"), Fdywxz2);
    factories.add<TFwxsk1>(QStringLiteral("TFwxsk1"), Fwxsk1);
    factories.add<TFdjfx1>(QStringLiteral("TFdjfx1"), Fdjfx1);
    factories.add<TFdydjfx1>(QStringLiteral("TFdydjfx1"), Fdydjfx1);
    RegisterOperatorField(QStringLiteral("Ftjwxz.Edit4"),
                          []() -> QLineEdit* { return Ftjwxz ? Ftjwxz->Edit4 : nullptr; });
}
