/*
 * Sets up the supplier rebate statement by giving the shared account statement base the
 * price-adjustment document kind, the DSwxzz header source, and the captions for the flag query
 * and the due and settled columns.
 */
#include "accounts/Unityflzd1.h"

#include "core/Unitdm1.h"

TFyflzd1* Fyflzd1 = nullptr;

TFyflzd1::TFyflzd1(QWidget* parent)
    : TAccountStatement(
          {
              .document = DocKind::PriceAdjustment,
              .objectName = QStringLiteral("Fyflzd1"),
              .caption = QStringLiteral("调价返利帐单"),
              .headerSource = &TDM1::DSwxzz,
              .wordLabel = QStringLiteral("按返利标志查询"),
              .wordTitle = QStringLiteral("返利标志"),
              .dueTitle = QStringLiteral("应返利"),
              .settledTitle = QStringLiteral("已返利"),
          },
          parent)
{
}
