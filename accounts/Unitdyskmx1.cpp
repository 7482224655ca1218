/*
 * Sets up the shared account detail print for customer receipts on sales, with its date, amount
 * and customer captions.
 */
#include "accounts/Unitdyskmx1.h"

TFdyskmx1* Fdyskmx1 = nullptr;

TFdyskmx1::TFdyskmx1(QObject* parent)
    : TAccountDetailPrint(DocKind::Sales, QStringLiteral("Fdyskmx1"), QStringLiteral("收款日期"),
                          QStringLiteral("收款金额"), QStringLiteral("客户"), parent)
{
}
