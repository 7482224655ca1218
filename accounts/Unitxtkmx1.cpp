/*
 * Sets up the sales refund detail list. The shared account detail list does the work from the
 * sales-return kind, captions, verb and print class given here.
 */
#include "accounts/Unitxtkmx1.h"

TFxtkmx1* Fxtkmx1 = nullptr;

TFxtkmx1::TFxtkmx1(QWidget* parent)
    : TAccountDetailList(
          {
              .document = DocKind::SalesReturn,
              .objectName = QStringLiteral("Fxtkmx1"),
              .caption = QStringLiteral("销售退款明细"),
              .verb = QStringLiteral("退款"),
              .printClass = QStringLiteral("TFdytxmx1"),
              .titleWord = QStringLiteral("销售退款明细"),
          },
          parent)
{
}
