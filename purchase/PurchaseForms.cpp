#include "purchase/PurchaseForms.h"

#include "core/FormRegistry.h"

void RegisterPurchaseForms(FormFactories& factories)
{
    (void)factories;
}
