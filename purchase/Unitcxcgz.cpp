/*
 * Sets up the purchase receipt query form as a TPartnerDocumentQuery with suppliers from DSghs1 as
 * the partner list and a payment-flag filter. It also carries the warning text for an empty
 * supplier.
 */
#include "purchase/Unitcxcgz.h"

#include "core/Unitdm1.h"

TFcxcgz* Fcxcgz = nullptr;

namespace
{

DocumentQuerySetup ReceiptQuerySetup()
{
    return DocumentQuerySetup{
        .document = DocKind::PurchaseReceipt,
        .partnerEmpty = QStringLiteral("供应商不可为空，请选择！"),
    };
}

} // namespace

TFcxcgz::TFcxcgz(QWidget* parent)
    : TPartnerDocumentQuery(ReceiptQuerySetup(),
                            {
                                .objectName = "Fcxcgz",
                                .caption = QStringLiteral("查询采购入库单"),
                                .partnerBoxText = QStringLiteral("按供应商查询"),
                                .partnerList = &TDM1::DSghs1,
                                .flagLabel = QStringLiteral("按付款标志查询"),
                            },
                            parent)
{
}
