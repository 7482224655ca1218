/*
 * Builds the rebate form on the account operation whose document is the price adjustment, falling
 * back to the table's first entry otherwise.
 */
#include "stock/Unitwxsk1.h"

TFwxsk1* Fwxsk1 = nullptr;

namespace
{

const AccountOperationKind& RebateKind()
{
    for (const AccountOperationKind* op : AccountOperationKinds()) {
        if (op->document == DocKind::PriceAdjustment) {
            return *op;
        }
    }
    return *AccountOperationKinds().front(); // the table always holds the rebate
}

} // namespace

TFwxsk1::TFwxsk1(QWidget* parent) : TAccountOperation(RebateKind(), parent) {}
