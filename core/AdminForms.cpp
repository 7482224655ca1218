#include "AdminForms.h"

#include "FormRegistry.h"

void RegisterAdminForms(FormFactories& factories)
{
    (void)factories;
}
