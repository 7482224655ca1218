/*
 * Sets up the shared overview print for suppliers. After the supplier column come six
 * right-aligned amount columns, one due and one done for each of payment, refund and rebate,
 * followed by the balance.
 */
#include "accounts/Unitdyghsyfz.h"

TFdyghsyfz* Fdyghsyfz = nullptr;

// Each entry gives the heading, the field name, the width and an optional alignment, in printed
// left-to-right order. The widths total 36 plus seven times 22, which is 190.
TFdyghsyfz::TFdyghsyfz(QObject* parent)
    : TOverviewPrint(PartnerKind::Supplier, QStringLiteral("Fdyghsyfz"),
                     {
                         {QStringLiteral("供应商"), QStringLiteral("jc"), 36},
                         {QStringLiteral("应付款"), QStringLiteral("yfk"), 22, TextAlign::Right},
                         {QStringLiteral("已付款"), QStringLiteral("jfk"), 22, TextAlign::Right},
                         {QStringLiteral("应退款"), QStringLiteral("ytk"), 22, TextAlign::Right},
                         {QStringLiteral("已退款"), QStringLiteral("jtk"), 22, TextAlign::Right},
                         {QStringLiteral("应返利"), QStringLiteral("yfl"), 22, TextAlign::Right},
                         {QStringLiteral("已返利"), QStringLiteral("jfl"), 22, TextAlign::Right},
                         {QStringLiteral("余额"), QStringLiteral("hje1"), 22, TextAlign::Right},
                     },
                     parent)
{
}
