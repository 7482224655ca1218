#include "stock/StockForms.h"

#include "core/FormRegistry.h"

void RegisterStockForms(FormFactories& factories)
{
    (void)factories;
}
