/*
 * A refund form for purchase returns whose behaviour comes wholly from the purchase-return account
 * operation kind.
 */
#include "purchase/Unitctfk1.h"

TFctfk1* Fctfk1 = nullptr;

TFctfk1::TFctfk1(QWidget* parent)
    : TAccountOperation(AccountOperationKindOf(DocKind::PurchaseReturn), parent)
{
}
