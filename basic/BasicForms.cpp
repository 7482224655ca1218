/*
 * Fills the form factory table with the basic-data forms. Each form's creation function is added
 * under its name with a leading "T", so the table can make that form from its name.
 */
#include "basic/BasicForms.h"

#include "core/FormRegistry.h"
#include "basic/Unitcksz.h"
#include "basic/Unitcxghs.h"
#include "basic/Unitcxkh.h"
#include "basic/Unitdyghs1.h"
#include "basic/Unitdyghs2.h"
#include "basic/Unitdykc1.h"
#include "basic/Unitdykc2.h"
#include "basic/Unitdykc3.h"
#include "basic/Unitdykh1.h"
#include "basic/Unitdykh2.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitkcdy1.h"
#include "basic/Unitkhxx1.h"
#include "basic/Unitllghs1.h"
#include "basic/Unitllkh1.h"
#include "basic/Unitppsz1.h"
#include "basic/Unitscghs.h"
#include "basic/Unitsckh.h"
#include "basic/Unitsjpzsz1.h"
#include "basic/Unitspsz1.h"
#include "basic/Unittjghs1.h"
#include "basic/Unittjkh1.h"
#include "basic/Unitxzpp1.h"
#include "basic/Unitygsz1.h"
#include "basic/Unityssz1.h"

// One add() per form. A form left out here cannot be made through this table by its "T" name.
void RegisterBasicForms(FormFactories& factories)
{
    factories.add(QStringLiteral("TFyssz1"), Fyssz1);
    factories.add(QStringLiteral("TFppsz1"), Fppsz1);
    factories.add(QStringLiteral("TFsjpzsz1"), Fsjpzsz1);
    factories.add(QStringLiteral("TFcksz"), Fcksz);
    factories.add(QStringLiteral("TFxzpp1"), Fxzpp1);
    factories.add(QStringLiteral("TFygsz1"), Fygsz1);
    factories.add(QStringLiteral("TFspsz1"), Fspsz1);
    factories.add(QStringLiteral("TFkcdy1"), Fkcdy1);
    factories.add(QStringLiteral("TFdykc1"), Fdykc1);
    factories.add(QStringLiteral("TFdykc2"), Fdykc2);
    factories.add(QStringLiteral("TFdykc3"), Fdykc3);
    factories.add(QStringLiteral("TFghsxx1"), Fghsxx1);
    factories.add(QStringLiteral("TFtjghs1"), Ftjghs1);
    factories.add(QStringLiteral("TFllghs1"), Fllghs1);
    factories.add(QStringLiteral("TFcxghs"), Fcxghs);
    factories.add(QStringLiteral("TFscghs"), Fscghs);
    factories.add(QStringLiteral("TFdyghs1"), Fdyghs1);
    factories.add(QStringLiteral("TFdyghs2"), Fdyghs2);
    factories.add(QStringLiteral("TFkhxx1"), Fkhxx1);
    factories.add(QStringLiteral("TFtjkh1"), Ftjkh1);
    factories.add(QStringLiteral("TFllkh1"), Fllkh1);
    factories.add(QStringLiteral("TFcxkh"), Fcxkh);
    factories.add(QStringLiteral("TFsckh"), Fsckh);
    factories.add(QStringLiteral("TFdykh1"), Fdykh1);
    factories.add(QStringLiteral("TFdykh2"), Fdykh2);
}
