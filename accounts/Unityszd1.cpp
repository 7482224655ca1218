/*
 * Sets up the sales receivable statement window by giving TAccountStatement the sales document
 * kind, its header data source and the captions for the receipt flag and for the due and received
 * amounts.
 */
#include "accounts/Unityszd1.h"

#include "core/Unitdm1.h"

TFyszd1* Fyszd1 = nullptr;

// Designated initialisers must follow the parameter struct's declaration order, or C++20 rejects
// them.
TFyszd1::TFyszd1(QWidget* parent)
    : TAccountStatement(
          {
              .document = DocKind::Sales,
              .objectName = QStringLiteral("Fyszd1"),
              .caption = QStringLiteral("销售应收帐单"),
              .headerSource = &TDM1::DSxszz,
              .wordLabel = QStringLiteral("按收款标志查询"),
              .wordTitle = QStringLiteral("收款标志"),
              .dueTitle = QStringLiteral("应收款"),
              .settledTitle = QStringLiteral("已收款"),
          },
          parent)
{
}
