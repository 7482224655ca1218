/*
 * Sets up the shared account detail print for supplier payments on purchase receipts, with its
 * date, amount and partner captions.
 */
#include "accounts/Unitdyfkmx1.h"

TFdyfkmx1* Fdyfkmx1 = nullptr;

TFdyfkmx1::TFdyfkmx1(QObject* parent)
    : TAccountDetailPrint(DocKind::PurchaseReceipt, QStringLiteral("Fdyfkmx1"),
                          QStringLiteral("付款日期"), QStringLiteral("付款金额"),
                          QStringLiteral("供应商"), parent)
{
}
