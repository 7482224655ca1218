/*
 * Sets up the customer refund-due statement. The shared account statement does the work from the
 * sales-return kind, TDM1's DSxstz header source, and the query and column titles given here.
 */
#include "accounts/Unitxtzd1.h"

#include "core/Unitdm1.h"

TFxtzd1* Fxtzd1 = nullptr;

TFxtzd1::TFxtzd1(QWidget* parent)
    : TAccountStatement(
          {
              .document = DocKind::SalesReturn,
              .objectName = QStringLiteral("Fxtzd1"),
              .caption = QStringLiteral("销售应退帐单"),
              .headerSource = &TDM1::DSxstz,
              .wordLabel = QStringLiteral("按退款标志查询"),
              .wordTitle = QStringLiteral("退款标志"),
              .dueTitle = QStringLiteral("应退款"),
              .settledTitle = QStringLiteral("已退款"),
          },
          parent)
{
}
