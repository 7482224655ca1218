/*
 * Registers each accounts form under its class name in the form factory table, so forms can be
 * created by name later. The first twelve entries use the plain two-argument add, and the partner
 * account entries use add<T> with the form type given explicitly. It also registers an operator
 * field that reads Edit3 of the Ftjygz form.
 */
#include "accounts/AccountsForms.h"

#include "accounts/Unitcxygz.h"
#include "accounts/Unitdyygz1.h"
#include "accounts/Unitdyygz2.h"
#include "accounts/Unitdyygz3.h"
#include "accounts/Unitgsfk1.h"
#include "accounts/Unitllygz1.h"
#include "accounts/Unitscygz.h"
#include "accounts/Unittjygz.h"
#include "accounts/Unitygjk1.h"
#include "accounts/Unityghk1.h"
#include "accounts/Unitygmx1.h"
#include "accounts/Unitygzw.h"
#include "accounts/Unitcxghsyfz.h"
#include "accounts/Unitcxkhysz.h"
#include "accounts/Unitdyfkmx1.h"
#include "accounts/Unitdyflmx1.h"
#include "accounts/Unitdyghsyfz.h"
#include "accounts/Unitdykhysz.h"
#include "accounts/Unitdyskmx1.h"
#include "accounts/Unitdytkmx1.h"
#include "accounts/Unitdytxmx1.h"
#include "accounts/Unitfkmx1.h"
#include "accounts/Unitflmx.h"
#include "accounts/Unitskmx1.h"
#include "accounts/Unittkmx1.h"
#include "accounts/Unitxtkmx1.h"
#include "accounts/Unitxtzd1.h"
#include "accounts/Unityfgl1.h"
#include "accounts/Unityflzd1.h"
#include "accounts/Unityfzd1.h"
#include "accounts/Unitysgl1.h"
#include "accounts/Unityszd1.h"
#include "accounts/Unitytzd1.h"

#include "core/FormRegistry.h"
#include "core/OperatorFields.h"

#include "forms/Controls.h"

void RegisterAccountsForms(FormFactories& factories)
{
    // Each entry pairs a class name with the global form pointer of the same form.
    factories.add(QStringLiteral("TFygzw"), Fygzw);
    factories.add(QStringLiteral("TFtjygz"), Ftjygz);
    factories.add(QStringLiteral("TFygmx1"), Fygmx1);
    factories.add(QStringLiteral("TFygjk1"), Fygjk1);
    factories.add(QStringLiteral("TFgsfk1"), Fgsfk1);
    factories.add(QStringLiteral("TFyghk1"), Fyghk1);
    factories.add(QStringLiteral("TFcxygz"), Fcxygz);
    factories.add(QStringLiteral("TFscygz"), Fscygz);
    factories.add(QStringLiteral("TFllygz1"), Fllygz1);
    factories.add(QStringLiteral("TFdyygz1"), Fdyygz1);
    factories.add(QStringLiteral("TFdyygz2"), Fdyygz2);
    factories.add(QStringLiteral("TFdyygz3"), Fdyygz3);
    // The lambda reads Ftjygz each time it is called, so it returns Edit3 of a form created later
    // and nullptr while no such form exists.
    RegisterOperatorField(QStringLiteral("Ftjygz.Edit3"),
                          []() -> QLineEdit* { return Ftjygz ? Ftjygz->Edit3 : nullptr; });
    // Partner accounts.
    factories.add<TFyfgl1>(QStringLiteral("TFyfgl1"), Fyfgl1);
    factories.add<TFcxghsyfz>(QStringLiteral("TFcxghsyfz"), Fcxghsyfz);
    factories.add<TFdyghsyfz>(QStringLiteral("TFdyghsyfz"), Fdyghsyfz);
    factories.add<TFysgl1>(QStringLiteral("TFysgl1"), Fysgl1);
    factories.add<TFcxkhysz>(QStringLiteral("TFcxkhysz"), Fcxkhysz);
    factories.add<TFdykhysz>(QStringLiteral("TFdykhysz"), Fdykhysz);
    factories.add<TFyfzd1>(QStringLiteral("TFyfzd1"), Fyfzd1);
    factories.add<TFytzd1>(QStringLiteral("TFytzd1"), Fytzd1);
    factories.add<TFyflzd1>(QStringLiteral("TFyflzd1"), Fyflzd1);
    factories.add<TFyszd1>(QStringLiteral("TFyszd1"), Fyszd1);
    factories.add<TFxtzd1>(QStringLiteral("TFxtzd1"), Fxtzd1);
    factories.add<TFfkmx1>(QStringLiteral("TFfkmx1"), Ffkmx1);
    factories.add<TFdyfkmx1>(QStringLiteral("TFdyfkmx1"), Fdyfkmx1);
    factories.add<TFtkmx1>(QStringLiteral("TFtkmx1"), Ftkmx1);
    factories.add<TFdytkmx1>(QStringLiteral("TFdytkmx1"), Fdytkmx1);
    factories.add<TFflmx>(QStringLiteral("TFflmx"), Fflmx);
    factories.add<TFdyflmx1>(QStringLiteral("TFdyflmx1"), Fdyflmx1);
    factories.add<TFskmx1>(QStringLiteral("TFskmx1"), Fskmx1);
    factories.add<TFdyskmx1>(QStringLiteral("TFdyskmx1"), Fdyskmx1);
    factories.add<TFxtkmx1>(QStringLiteral("TFxtkmx1"), Fxtkmx1);
    factories.add<TFdytxmx1>(QStringLiteral("TFdytxmx1"), Fdytxmx1);
}
