#include "stock/StockForms.h"

#include "stock/Unitchgz1.h"
#include "stock/Unitckgl1.h"
#include "stock/Unitdychgz1.h"
#include "stock/Unitdykcbj1.h"
#include "stock/Unitdykcfx1.h"
#include "stock/Unitkcbj1.h"
#include "stock/Unitsprk1.h"
#include "stock/Unitxgch1.h"

#include "core/FormRegistry.h"

void RegisterStockForms(FormFactories& factories)
{
    factories.add<TFckgl1>(QStringLiteral("TFckgl1"), Fckgl1);
    factories.add<TFsprk1>(QStringLiteral("TFsprk1"), Fsprk1);
    factories.add<TFxgch1>(QStringLiteral("TFxgch1"), Fxgch1);
    factories.add<TFdykcfx1>(QStringLiteral("TFdykcfx1"), Fdykcfx1);
    factories.add<TFkcbj1>(QStringLiteral("TFkcbj1"), Fkcbj1);
    factories.add<TFdykcbj1>(QStringLiteral("TFdykcbj1"), Fdykcbj1);
    factories.add<TFchgz1>(QStringLiteral("TFchgz1"), Fchgz1);
    factories.add<TFdychgz1>(QStringLiteral("TFdychgz1"), Fdychgz1);
}
