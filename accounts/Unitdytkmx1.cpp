/*
 * Sets up the shared account detail print for supplier refunds on purchase returns, with its date,
 * amount and supplier captions.
 */
#include "accounts/Unitdytkmx1.h"

TFdytkmx1* Fdytkmx1 = nullptr;

TFdytkmx1::TFdytkmx1(QObject* parent)
    : TAccountDetailPrint(DocKind::PurchaseReturn, QStringLiteral("Fdytkmx1"),
                          QStringLiteral("退款日期"), QStringLiteral("退款金额"),
                          QStringLiteral("供应商"), parent)
{
}
