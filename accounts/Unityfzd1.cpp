/*
 * Sets up the supplier payable statement by giving the shared account statement base the
 * purchase-receipt document kind, the DScgzz header source, and the captions for the payment-flag
 * query and the due and settled columns.
 */
#include "accounts/Unityfzd1.h"

#include "core/Unitdm1.h"

TFyfzd1* Fyfzd1 = nullptr;

TFyfzd1::TFyfzd1(QWidget* parent)
    : TAccountStatement(
          {
              .document = DocKind::PurchaseReceipt,
              .objectName = QStringLiteral("Fyfzd1"),
              .caption = QStringLiteral("采购应付帐单"),
              .headerSource = &TDM1::DScgzz,
              .wordLabel = QStringLiteral("按付款标志查询"),
              .wordTitle = QStringLiteral("付款标志"),
              .dueTitle = QStringLiteral("应付款"),
              .settledTitle = QStringLiteral("已付款"),
          },
          parent)
{
}
