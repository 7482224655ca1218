/*
 * Fills the form creation table by calling each subsystem's registration function, in a fixed
 * order starting with the core forms.
 */
#include "app/AllForms.h"

#include "basic/BasicForms.h"
#include "core/FormRegistry.h"
#include "purchase/PurchaseForms.h"
#include "sales/SalesForms.h"
#include "stock/StockForms.h"
#include "accounts/AccountsForms.h"
#include "core/Startup.h"

// Every call adds to the same table that is passed in.
void RegisterAllForms(FormFactories& factories)
{
    RegisterCoreForms(factories);
    RegisterBasicForms(factories);
    RegisterPurchaseForms(factories);
    RegisterSalesForms(factories);
    RegisterStockForms(factories);
    RegisterAccountsForms(factories);
}
