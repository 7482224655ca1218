/*
 * Builds the sales receipt form as an account operation. Its kind is the first listed operation
 * kind whose document is the sales document.
 */
#include "sales/Unitxssk1.h"

TFxssk1* Fxssk1 = nullptr;

namespace
{

const AccountOperationKind& SalesReceiptKind()
{
    for (const AccountOperationKind* op : AccountOperationKinds()) {
        if (op->document == DocKind::Sales) {
            return *op;
        }
    }
    return PurchasePaymentKind();
}

} // namespace

TFxssk1::TFxssk1(QWidget* parent) : TAccountOperation(SalesReceiptKind(), parent) {}
