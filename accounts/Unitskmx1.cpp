/*
 * Sets up the sales receipt detail list. The shared account detail list does the work from the
 * kind, captions, verb and print class given here.
 */
#include "accounts/Unitskmx1.h"

TFskmx1* Fskmx1 = nullptr;

TFskmx1::TFskmx1(QWidget* parent)
    : TAccountDetailList(
          {
              .document = DocKind::Sales,
              .objectName = QStringLiteral("Fskmx1"),
              .caption = QStringLiteral("销售收款明细"),
              .verb = QStringLiteral("收款"),
              .printClass = QStringLiteral("TFdyskmx1"),
              .titleWord = QStringLiteral("销售收款明细"),
          },
          parent)
{
}
