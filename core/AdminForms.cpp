/*
 * Registers the administration forms with the creation table under their class-name keys; four of
 * these keys match targets of the system-menu routes in CommandMenus.
 */
#include "core/AdminForms.h"

#include "core/FormRegistry.h"
#include "core/Unitdwsz1.h"
#include "core/Unitqxsz1.h"
#include "core/Unitsjdc1.h"
#include "core/Unitsjqk1.h"
#include "core/Unityhsz.h"

void RegisterAdminForms(FormFactories& factories)
{
    factories.add(QStringLiteral("TFsjdc1"), Fsjdc1);
    factories.add(QStringLiteral("TFsjqk1"), Fsjqk1);
    factories.add(QStringLiteral("TFdwsz1"), Fdwsz1);
    factories.add(QStringLiteral("TFyhsz"), Fyhsz);
    factories.add(QStringLiteral("TFqxsz1"), Fqxsz1);
}
