/*
 * Sets up the shared account detail list for supplier rebates on price adjustments. It names the
 * verb 返利 and TFdyflmx1 as the print class.
 */
#include "accounts/Unitflmx.h"

TFflmx* Fflmx = nullptr;

TFflmx::TFflmx(QWidget* parent)
    : TAccountDetailList(
          {
              .document = DocKind::PriceAdjustment,
              .objectName = QStringLiteral("Fflmx"),
              .caption = QStringLiteral("调价返利明细"),
              .verb = QStringLiteral("返利"),
              .printClass = QStringLiteral("TFdyflmx1"),
              .titleWord = QStringLiteral("调价返利明细"),
          },
          parent)
{
}
