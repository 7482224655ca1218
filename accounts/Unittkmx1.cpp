/*
 * Sets up the purchase refund detail list. The shared account detail list does the work from the
 * purchase-return kind, captions, verb and print class given here.
 */
#include "accounts/Unittkmx1.h"

TFtkmx1* Ftkmx1 = nullptr;

TFtkmx1::TFtkmx1(QWidget* parent)
    : TAccountDetailList(
          {
              .document = DocKind::PurchaseReturn,
              .objectName = QStringLiteral("Ftkmx1"),
              .caption = QStringLiteral("采购退款明细"),
              .verb = QStringLiteral("退款"),
              .printClass = QStringLiteral("TFdytkmx1"),
              .titleWord = QStringLiteral("采购退款明细"),
          },
          parent)
{
}
