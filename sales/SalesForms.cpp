/*
 * Fills the form creation table with the sales forms. Each entry pairs a form's class name,
 * written as a string, with the global pointer of that form. Some entries pass the form type as a
 * template argument, and the rest pass only the name and the pointer. Two entries also register an
 * operator field under a "form.control" key.
 */
#include "sales/SalesForms.h"

#include "sales/Unitcxxsz.h"
#include "sales/Unitdykc4.h"
#include "sales/Unitdyxsz1.h"
#include "sales/Unitdyxsz2.h"
#include "sales/Unitllxsz1.h"
#include "sales/Unitscxst.h"
#include "sales/Unitscxsz.h"
#include "sales/Unittjxsz1.h"
#include "sales/Unittjxst1.h"
#include "sales/Unitdyxst1.h"
#include "sales/Unitdyxtxp1.h"
#include "sales/Unithhmx22.h"
#include "sales/Unitthmx2.h"
#include "sales/Unitxtmx1.h"
#include "sales/Unitxsmx1.h"
#include "sales/Unitxssk1.h"
#include "sales/Unitxszw.h"
#include "sales/Unitdyxsfx1.h"
#include "sales/Unitdyxshz1.h"
#include "sales/Unitdyxtfx1.h"
#include "sales/Unitxsfltj1.h"
#include "sales/Unitxsfx1.h"
#include "sales/Unitxshz1.h"
#include "sales/Unitxtfx1.h"
#include "sales/Unitxtsk1.h"
#include "sales/Unitcxxst.h"
#include "sales/Unitdyxst2.h"
#include "sales/Unitllxst1.h"
#include "sales/Unitxstk1.h"

#include "core/FormRegistry.h"
#include "core/OperatorFields.h"

#include "forms/Controls.h"

void RegisterSalesForms(FormFactories& factories)
{
    factories.add<TFxszw>(QStringLiteral("TFxszw"), Fxszw);
    factories.add<TFcxxsz>(QStringLiteral("TFcxxsz"), Fcxxsz);
    factories.add<TFscxsz>(QStringLiteral("TFscxsz"), Fscxsz);
    factories.add<TFllxsz1>(QStringLiteral("TFllxsz1"), Fllxsz1);
    factories.add<TFdyxsz2>(QStringLiteral("TFdyxsz2"), Fdyxsz2);
    factories.add<TFxssk1>(QStringLiteral("TFxssk1"), Fxssk1);
    factories.add<TFxtsk1>(QStringLiteral("TFxtsk1"), Fxtsk1);
    factories.add<TFscxst>(QStringLiteral("TFscxst"), Fscxst);
    // From here up to the second operator field, the entries give no template argument, unlike
    // those above and after.
    factories.add(QStringLiteral("TFtjxsz"), Ftjxsz);
    factories.add(QStringLiteral("TFxsmx1"), Fxsmx1);
    factories.add(QStringLiteral("TFdyxsz1"), Fdyxsz1);
    factories.add(QStringLiteral("TFdykc4"), Fdykc4);
    // The lambda captures nothing and reads the global Ftjxsz each time it is called. It yields
    // nullptr while that form does not exist, and otherwise the Edit16 of whatever instance the
    // pointer holds at that moment. The key joins the form's variable name and the control name
    // with a dot.
    RegisterOperatorField(QStringLiteral("Ftjxsz.Edit16"),
                          []() -> QLineEdit* { return Ftjxsz ? Ftjxsz->Edit16 : nullptr; });
    factories.add(QStringLiteral("TFtjxst"), Ftjxst);
    factories.add(QStringLiteral("TFdyxst1"), Fdyxst1);
    factories.add(QStringLiteral("TFdyxtxp1"), Fdyxtxp1);
    factories.add(QStringLiteral("TFxtmx1"), Fxtmx1);
    factories.add(QStringLiteral("TFthmx2"), Fthmx2);
    factories.add(QStringLiteral("TFhhmx22"), Fhhmx22);
    // Same pattern for Ftjxst, registered after its form entry. It returns nullptr whenever Ftjxst
    // is null.
    RegisterOperatorField(QStringLiteral("Ftjxst.Edit16"),
                          []() -> QLineEdit* { return Ftjxst ? Ftjxst->Edit16 : nullptr; });
    factories.add<TFxsfx1>(QStringLiteral("TFxsfx1"), Fxsfx1);
    factories.add<TFdyxsfx1>(QStringLiteral("TFdyxsfx1"), Fdyxsfx1);
    factories.add<TFxtfx1>(QStringLiteral("TFxtfx1"), Fxtfx1);
    factories.add<TFdyxtfx1>(QStringLiteral("TFdyxtfx1"), Fdyxtfx1);
    factories.add<TFxshz1>(QStringLiteral("TFxshz1"), Fxshz1);
    factories.add<TFdyxshz1>(QStringLiteral("TFdyxshz1"), Fdyxshz1);
    factories.add<TFxsfltj1>(QStringLiteral("TFxsfltj1"), Fxsfltj1);
    factories.add<TFxstk1>(QStringLiteral("TFxstk1"), Fxstk1);
    factories.add<TFcxxst>(QStringLiteral("TFcxxst"), Fcxxst);
    factories.add<TFllxst1>(QStringLiteral("TFllxst1"), Fllxst1);
    factories.add<TFdyxst2>(QStringLiteral("TFdyxst2"), Fdyxst2);
}
