#include "purchase/PurchaseForms.h"

#include "core/FormRegistry.h"
#include "purchase/Unitcgfk1.h"
#include "purchase/Unitcgzw.h"
#include "purchase/Unitcxcgz.h"
#include "purchase/Unitdycgz2.h"
#include "purchase/Unitllcgz1.h"

void RegisterPurchaseForms(FormFactories& factories)
{
    factories.add<TFcgzw>(QStringLiteral("TFcgzw"), Fcgzw);
    factories.add<TFcxcgz>(QStringLiteral("TFcxcgz"), Fcxcgz);
    factories.add<TFllcgz1>(QStringLiteral("TFllcgz1"), Fllcgz1);
    factories.add<TFdycgz2>(QStringLiteral("TFdycgz2"), Fdycgz2);
    factories.add<TFcgfk1>(QStringLiteral("TFcgfk1"), Fcgfk1);
}
