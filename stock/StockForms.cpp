/*
 * Registers the 32 warehouse forms with the form factories, in three groups: stock analysis and
 * tracking, transfers, and price adjustments. Each registration pairs a form class with a key
 * string and with the global of the same name without the leading T. Two of these forms also
 * expose a line edit as an operator field, through getters that read that global.
 */
#include "stock/StockForms.h"

#include "stock/Unitchgz1.h"
#include "stock/Unitckgl1.h"
#include "stock/Unitdychgz1.h"
#include "stock/Unitdykcbj1.h"
#include "stock/Unitdykcfx1.h"
#include "stock/Unitdykchz1.h"
#include "stock/Unitkcbj1.h"
#include "stock/Unitkcfltj1.h"
#include "stock/Unitkchz1.h"
#include "stock/Unitsprk1.h"
#include "stock/Unitxgch1.h"
#include "stock/Unitcxjtz.h"
#include "stock/Unitdbfx1.h"
#include "stock/Unitdydbfx1.h"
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
    // Stock analysis, direct stock-in, code replacement, alarm and serial tracking.
    factories.add<TFckgl1>(QStringLiteral("TFckgl1"), Fckgl1);
    // Every key in this function repeats its class name letter for letter, so each form is
    // registered under the name of its class.
    factories.add<TFsprk1>(QStringLiteral("TFsprk1"), Fsprk1);
    factories.add<TFxgch1>(QStringLiteral("TFxgch1"), Fxgch1);
    factories.add<TFdykcfx1>(QStringLiteral("TFdykcfx1"), Fdykcfx1);
    factories.add<TFkcbj1>(QStringLiteral("TFkcbj1"), Fkcbj1);
    factories.add<TFdykcbj1>(QStringLiteral("TFdykcbj1"), Fdykcbj1);
    factories.add<TFkchz1>(QStringLiteral("TFkchz1"), Fkchz1);
    factories.add<TFkcfltj1>(QStringLiteral("TFkcfltj1"), Fkcfltj1);
    factories.add<TFdykchz1>(QStringLiteral("TFdykchz1"), Fdykchz1);
    factories.add<TFchgz1>(QStringLiteral("TFchgz1"), Fchgz1);
    factories.add<TFdychgz1>(QStringLiteral("TFdychgz1"), Fdychgz1);
    // Stock transfers.
    factories.add<TFjtzw>(QStringLiteral("TFjtzw"), Fjtzw);
    factories.add<TFtjjtz>(QStringLiteral("TFtjjtz"), Ftjjtz);
    factories.add<TFjtmx1>(QStringLiteral("TFjtmx1"), Fjtmx1);
    factories.add<TFcxjtz>(QStringLiteral("TFcxjtz"), Fcxjtz);
    factories.add<TFscjtz>(QStringLiteral("TFscjtz"), Fscjtz);
    factories.add<TFlljtz1>(QStringLiteral("TFlljtz1"), Flljtz1);
    factories.add<TFdyjtz1>(QStringLiteral("TFdyjtz1"), Fdyjtz1);
    factories.add<TFdyjtz2>(QStringLiteral("TFdyjtz2"), Fdyjtz2);
    factories.add<TFdbfx1>(QStringLiteral("TFdbfx1"), Fdbfx1);
    factories.add<TFdydbfx1>(QStringLiteral("TFdydbfx1"), Fdydbfx1);
    // The getter reads the global Ftjjtz each time it is called, not when it is registered. It
    // therefore gives the form's Edit5 once the form exists and nullptr before that, so no
    // instance of the form is needed at registration.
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
    // Same pattern for Ftjwxz: its Edit4 when that form exists, nullptr otherwise, read at call
    // time rather than at registration.
    RegisterOperatorField(QStringLiteral("Ftjwxz.Edit4"),
                          []() -> QLineEdit* { return Ftjwxz ? Ftjwxz->Edit4 : nullptr; });
}
