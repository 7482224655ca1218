/*
 * Sets up the price adjustment query as a TPartnerDocumentQuery whose partner is the supplier,
 * listed from DM1's DSghs1, with an extra rebate flag filter; the base class builds and runs the
 * whole form.
 */
#include "stock/Unitcxwxz.h"

#include "core/Unitdm1.h"

TFcxwxz* Fcxwxz = nullptr;

namespace
{

DocumentQuerySetup AdjustmentQuerySetup()
{
    return DocumentQuerySetup{
        .document = DocKind::PriceAdjustment,
        .partnerEmpty = QStringLiteral("供应商不可为空，请选择！"),
    };
}

} // namespace

TFcxwxz::TFcxwxz(QWidget* parent)
    : TPartnerDocumentQuery(AdjustmentQuerySetup(),
                            {
                                .objectName = "Fcxwxz",
                                .caption = QStringLiteral("查询存货调价单"),
                                .partnerBoxText = QStringLiteral("按供应商查询"),
                                .partnerList = &TDM1::DSghs1,
                                .flagLabel = QStringLiteral("按返利标志查询"),
                            },
                            parent)
{
}
