#include "accounts/AccountsForms.h"

#include "core/FormRegistry.h"

void RegisterAccountsForms(FormFactories& factories)
{
    (void)factories;
}
