#include "sales/SalesForms.h"

#include "core/FormRegistry.h"

void RegisterSalesForms(FormFactories& factories)
{
    (void)factories;
}
