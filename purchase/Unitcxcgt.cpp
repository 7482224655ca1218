/*
 * Sets up the purchase return query form as a TPartnerDocumentQuery with suppliers from DSghs1 as
 * the partner list and a refund-flag filter. It also carries the warning text for an empty
 * supplier.
 */
#include "purchase/Unitcxcgt.h"

#include "core/Unitdm1.h"

TFcxcgt* Fcxcgt = nullptr;

namespace
{

DocumentQuerySetup ReturnQuerySetup()
{
    return DocumentQuerySetup{
        .document = DocKind::PurchaseReturn,
        .partnerEmpty = QStringLiteral("供应商不可为空，请选择！"),
    };
}

} // namespace

TFcxcgt::TFcxcgt(QWidget* parent)
    : TPartnerDocumentQuery(ReturnQuerySetup(),
                            {
                                .objectName = "Fcxcgt",
                                .caption = QStringLiteral("查询采购退换单"),
                                .partnerBoxText = QStringLiteral("按供应商查询"),
                                .partnerList = &TDM1::DSghs1,
                                .flagLabel = QStringLiteral("按退款标志查询"),
                            },
                            parent)
{
}
