/*
 * Sets up the shared overview query form for customers, with its object name, window title and
 * search caption.
 */
#include "accounts/Unitcxkhysz.h"

TFcxkhysz* Fcxkhysz = nullptr;

TFcxkhysz::TFcxkhysz(QWidget* parent)
    : TOverviewQuery(PartnerKind::Customer, QStringLiteral("Fcxkhysz"),
                     QStringLiteral("查询客户应收/应退帐单"), QStringLiteral("按客户查询"), parent)
{
}
