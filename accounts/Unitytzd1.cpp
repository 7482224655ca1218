/*
 * Sets up the purchase refund-due statement window by giving TAccountStatement the purchase-return
 * document kind, its header data source and the refund flag and amount captions.
 */
#include "accounts/Unitytzd1.h"

#include "core/Unitdm1.h"

TFytzd1* Fytzd1 = nullptr;

// Same shape as the receivable statement; only the document kind, header source and captions
// differ.
TFytzd1::TFytzd1(QWidget* parent)
    : TAccountStatement(
          {
              .document = DocKind::PurchaseReturn,
              .objectName = QStringLiteral("Fytzd1"),
              .caption = QStringLiteral("采购应退帐单"),
              .headerSource = &TDM1::DScgtz,
              .wordLabel = QStringLiteral("按退款标志查询"),
              .wordTitle = QStringLiteral("退款标志"),
              .dueTitle = QStringLiteral("应退款"),
              .settledTitle = QStringLiteral("已退款"),
          },
          parent)
{
}
