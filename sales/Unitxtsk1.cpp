/*
 * Builds the refund form as an account operation of the first kind tied to sales returns, else the
 * purchase payment kind.
 */
#include "sales/Unitxtsk1.h"

TFxtsk1* Fxtsk1 = nullptr;

namespace
{

const AccountOperationKind& CustomerRefundKind()
{
    for (const AccountOperationKind* op : AccountOperationKinds()) {
        if (op->document == DocKind::SalesReturn) {
            return *op;
        }
    }
    return PurchasePaymentKind();
}

} // namespace

TFxtsk1::TFxtsk1(QWidget* parent) : TAccountOperation(CustomerRefundKind(), parent) {}
