#include "AllForms.h"

#include "BasicForms.h"
#include "FormRegistry.h"
#include "Startup.h"

void RegisterAllForms(FormFactories& factories)
{
    RegisterCoreForms(factories);
    RegisterBasicForms(factories);
}
