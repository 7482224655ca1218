#include "BasicForms.h"

#include "FormRegistry.h"

void RegisterBasicForms(FormFactories& factories)
{
    (void)factories;
}
