/*
 * Registers each purchasing form with the factory table under its class name, paired with the
 * global pointer that holds the open instance. It also registers two operator fields that reach
 * Edit13 on the Ftjcgz and Ftjcgtk1 forms.
 */
#include "purchase/PurchaseForms.h"

#include "purchase/Ucgtmx.h"
#include "purchase/Unitcgfk1.h"
#include "purchase/Unitcgfltj1.h"
#include "purchase/Unitcgfx1.h"
#include "purchase/Unitcghz1.h"
#include "purchase/Unitcgmx1.h"
#include "purchase/Unitcgtk1.h"
#include "purchase/Unitcgzw.h"
#include "purchase/Unitctfk1.h"
#include "purchase/Unitctfx1.h"
#include "purchase/Unitcxcgt.h"
#include "purchase/Unitcxcgz.h"
#include "purchase/Unitdycgfx1.h"
#include "purchase/Unitdycghz1.h"
#include "purchase/Unitdycgt1.h"
#include "purchase/Unitdycgt2.h"
#include "purchase/Unitdycgz1.h"
#include "purchase/Unitdycgz2.h"
#include "purchase/Unitdyctfx1.h"
#include "purchase/Unithhmx1.h"
#include "purchase/Unitllcgt1.h"
#include "purchase/Unitllcgz1.h"
#include "purchase/Unitsccgt.h"
#include "purchase/Unitsccgz.h"
#include "purchase/Unitthmx1.h"
#include "purchase/Unittjcgtk1.h"
#include "purchase/Unittjcgz1.h"

#include "core/FormRegistry.h"
#include "core/OperatorFields.h"

#include "forms/Controls.h"

void RegisterPurchaseForms(FormFactories& factories)
{
    // In each entry the text repeats the class name, and the second argument is the global that
    // the form lives in.
    factories.add<TFcgzw>(QStringLiteral("TFcgzw"), Fcgzw);
    factories.add<TFcxcgz>(QStringLiteral("TFcxcgz"), Fcxcgz);
    factories.add<TFllcgz1>(QStringLiteral("TFllcgz1"), Fllcgz1);
    factories.add<TFdycgz2>(QStringLiteral("TFdycgz2"), Fdycgz2);
    factories.add<TFcgfk1>(QStringLiteral("TFcgfk1"), Fcgfk1);
    factories.add<TFsccgz>(QStringLiteral("TFsccgz"), Fsccgz);
    factories.add<TFsccgt>(QStringLiteral("TFsccgt"), Fsccgt);
    // These three entries name no class as a template argument and so use the other add overload;
    // their name texts follow the same pattern.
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
    // The lambda reads the global pointer on every call. It gives nullptr while the form does not
    // exist, instead of holding on to an old field.
    RegisterOperatorField(QStringLiteral("Ftjcgz.Edit13"),
                          []() -> QLineEdit* { return Ftjcgz ? Ftjcgz->Edit13 : nullptr; });
    factories.add<TFcgtk1>(QStringLiteral("TFcgtk1"), Fcgtk1);
    // Ftjcgtk1 is registered here, before its operator field at the end; the field for Ftjcgz
    // likewise follows that form's entry above.
    factories.add<TFtjcgtk1>(QStringLiteral("TFtjcgtk1"), Ftjcgtk1);
    factories.add<TFcgtmx>(QStringLiteral("TFcgtmx"), Fcgtmx);
    factories.add<TFthmx1>(QStringLiteral("TFthmx1"), Fthmx1);
    factories.add<TFhhmx1>(QStringLiteral("TFhhmx1"), Fhhmx1);
    factories.add<TFcxcgt>(QStringLiteral("TFcxcgt"), Fcxcgt);
    factories.add<TFllcgt1>(QStringLiteral("TFllcgt1"), Fllcgt1);
    factories.add<TFdycgt1>(QStringLiteral("TFdycgt1"), Fdycgt1);
    factories.add<TFdycgt2>(QStringLiteral("TFdycgt2"), Fdycgt2);
    factories.add<TFctfk1>(QStringLiteral("TFctfk1"), Fctfk1);
    RegisterOperatorField(QStringLiteral("Ftjcgtk1.Edit13"),
                          []() -> QLineEdit* { return Ftjcgtk1 ? Ftjcgtk1->Edit13 : nullptr; });
}
