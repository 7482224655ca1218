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

#include "core/FormRegistry.h"
#include "core/OperatorFields.h"

#include "forms/Controls.h"

void RegisterAccountsForms(FormFactories& factories)
{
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
    RegisterOperatorField(QStringLiteral("Ftjygz.Edit3"),
                          []() -> QLineEdit* { return Ftjygz ? Ftjygz->Edit3 : nullptr; });
}
