#include "stock/StockForms.h"

#include "stock/Unitckgl1.h"
#include "stock/Unitdykcfx1.h"
#include "stock/Unitsprk1.h"
#include "stock/Unitxgch1.h"

#include "core/FormRegistry.h"

void RegisterStockForms(FormFactories& factories)
{
    factories.add<TFckgl1>(QStringLiteral("TFckgl1"), Fckgl1);
    factories.add<TFsprk1>(QStringLiteral("TFsprk1"), Fsprk1);
    factories.add<TFxgch1>(QStringLiteral("TFxgch1"), Fxgch1);
    factories.add<TFdykcfx1>(QStringLiteral("TFdykcfx1"), Fdykcfx1);
}
