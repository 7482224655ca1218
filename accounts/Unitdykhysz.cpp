/*
 * Sets up the shared overview print for customers. After the customer column come four
 * right-aligned columns, due and done for receivables and for refunds, followed by the balance.
 * The widths total 50 plus five times 26, which is 180.
 */
#include "accounts/Unitdykhysz.h"

TFdykhysz* Fdykhysz = nullptr;

TFdykhysz::TFdykhysz(QObject* parent)
    : TOverviewPrint(PartnerKind::Customer, QStringLiteral("Fdykhysz"),
                     {
                         {QStringLiteral("客户"), QStringLiteral("jc"), 50},
                         {QStringLiteral("应收款"), QStringLiteral("ysk"), 26, TextAlign::Right},
                         {QStringLiteral("已收款"), QStringLiteral("jsk"), 26, TextAlign::Right},
                         {QStringLiteral("应退款"), QStringLiteral("ytk"), 26, TextAlign::Right},
                         {QStringLiteral("已退款"), QStringLiteral("jtk"), 26, TextAlign::Right},
                         {QStringLiteral("余额"), QStringLiteral("hje1"), 26, TextAlign::Right},
                     },
                     parent)
{
}
