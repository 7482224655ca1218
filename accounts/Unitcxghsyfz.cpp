/*
 * Sets up the shared overview query form for suppliers, with its object name, window title and
 * search caption.
 */
#include "accounts/Unitcxghsyfz.h"

TFcxghsyfz* Fcxghsyfz = nullptr;

TFcxghsyfz::TFcxghsyfz(QWidget* parent)
    : TOverviewQuery(PartnerKind::Supplier, QStringLiteral("Fcxghsyfz"),
                     QStringLiteral("查询供应商应付/应退/应返利帐单"),
                     QStringLiteral("按供应商名称查询"), parent)
{
}
