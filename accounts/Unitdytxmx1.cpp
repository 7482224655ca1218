/*
 * Sets up the shared account detail print for customer refunds on sales returns, with its date,
 * amount and customer captions.
 */
#include "accounts/Unitdytxmx1.h"

TFdytxmx1* Fdytxmx1 = nullptr;

TFdytxmx1::TFdytxmx1(QObject* parent)
    : TAccountDetailPrint(DocKind::SalesReturn, QStringLiteral("Fdytxmx1"),
                          QStringLiteral("退款日期"), QStringLiteral("退款金额"),
                          QStringLiteral("客户"), parent)
{
}
