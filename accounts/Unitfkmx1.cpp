/*
 * Sets up the shared account detail list for supplier payments on purchase receipts. It names the
 * verb 付款 and TFdyfkmx1 as the print class.
 */
#include "accounts/Unitfkmx1.h"

TFfkmx1* Ffkmx1 = nullptr;

TFfkmx1::TFfkmx1(QWidget* parent)
    : TAccountDetailList(
          {
              .document = DocKind::PurchaseReceipt,
              .objectName = QStringLiteral("Ffkmx1"),
              .caption = QStringLiteral("采购付款明细"),
              .verb = QStringLiteral("付款"),
              .printClass = QStringLiteral("TFdyfkmx1"),
              .titleWord = QStringLiteral("采购付款明细"),
          },
          parent)
{
}
