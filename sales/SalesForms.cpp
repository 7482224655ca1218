#include "sales/SalesForms.h"

#include "sales/Unitdyxsfx1.h"
#include "sales/Unitdyxshz1.h"
#include "sales/Unitdyxtfx1.h"
#include "sales/Unitxsfltj1.h"
#include "sales/Unitxsfx1.h"
#include "sales/Unitxshz1.h"
#include "sales/Unitxtfx1.h"

#include "core/FormRegistry.h"

void RegisterSalesForms(FormFactories& factories)
{
    factories.add<TFxsfx1>(QStringLiteral("TFxsfx1"), Fxsfx1);
    factories.add<TFdyxsfx1>(QStringLiteral("TFdyxsfx1"), Fdyxsfx1);
    factories.add<TFxtfx1>(QStringLiteral("TFxtfx1"), Fxtfx1);
    factories.add<TFdyxtfx1>(QStringLiteral("TFdyxtfx1"), Fdyxtfx1);
    factories.add<TFxshz1>(QStringLiteral("TFxshz1"), Fxshz1);
    factories.add<TFdyxshz1>(QStringLiteral("TFdyxshz1"), Fdyxshz1);
    factories.add<TFxsfltj1>(QStringLiteral("TFxsfltj1"), Fxsfltj1);
}
