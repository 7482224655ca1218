#include "AllForms.h"

#include "FormRegistry.h"
#include "Startup.h"

void RegisterAllForms(FormFactories& factories)
{
    RegisterCoreForms(factories);
}
