#include "purchase/PurchaseForms.h"

#include "purchase/Unitcgfk1.h"
#include "purchase/Unitcgfltj1.h"
#include "purchase/Unitcgfx1.h"
#include "purchase/Unitcghz1.h"
#include "purchase/Unitcgmx1.h"
#include "purchase/Unitcgzw.h"
#include "purchase/Unitctfx1.h"
#include "purchase/Unitcxcgz.h"
#include "purchase/Unitdycgfx1.h"
#include "purchase/Unitdycghz1.h"
#include "purchase/Unitdycgz1.h"
#include "purchase/Unitdycgz2.h"
#include "purchase/Unitdyctfx1.h"
#include "purchase/Unitllcgz1.h"
#include "purchase/Unitsccgt.h"
#include "purchase/Unitsccgz.h"
#include "purchase/Unittjcgz1.h"

#include "core/FormRegistry.h"
#include "core/OperatorFields.h"

#include "forms/Controls.h"

void RegisterPurchaseForms(FormFactories& factories)
{
    factories.add<TFcgzw>(QStringLiteral("TFcgzw"), Fcgzw);
    factories.add<TFcxcgz>(QStringLiteral("TFcxcgz"), Fcxcgz);
    factories.add<TFllcgz1>(QStringLiteral("TFllcgz1"), Fllcgz1);
    factories.add<TFdycgz2>(QStringLiteral("TFdycgz2"), Fdycgz2);
    factories.add<TFcgfk1>(QStringLiteral("TFcgfk1"), Fcgfk1);
    factories.add<TFsccgz>(QStringLiteral("TFsccgz"), Fsccgz);
    factories.add<TFsccgt>(QStringLiteral("TFsccgt"), Fsccgt);
    factories.add(QStringLiteral("TFtjcgz"), Ftjcgz);
    factories.add(QStringLiteral("TFcgmx1"), Fcgmx1);
    factories.add(QStringLiteral("TFdycgz1"), Fdycgz1);
    factories.add<TFcgfx1>(QStringLiteral("TFcgfx1"), Fcgfx1);
    factories.add<TFdycgfx1>(QStringLiteral("TFdycgfx1"), Fdycgfx1);
    factories.add<TFcghz1>(QStringLiteral("TFcghz1"), Fcghz1);
    factories.add<TFcgfltj1>(QStringLiteral("TFcgfltj1"), Fcgfltj1);
    factories.add<TFdycghz1>(QStringLiteral("TFdycghz1"), Fdycghz1);
    factories.add<TFctfx1>(QStringLiteral("TFctfx1"), Fctfx1);
    factories.add<TFdyctfx1>(QStringLiteral("TFdyctfx1"), Fdyctfx1);
    RegisterOperatorField(QStringLiteral("Ftjcgz.Edit13"),
                          []() -> QLineEdit* { return Ftjcgz ? Ftjcgz->Edit13 : nullptr; });
}
