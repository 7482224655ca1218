/*
 * Builds the sales query form the same way as the sales-return query. It passes a sales document
 * kind with its empty-customer message, the captions, the customer list as a TDM1 member pointer
 * and the receipt-flag caption.
 */
#include "sales/Unitcxxsz.h"

#include "core/Unitdm1.h"

TFcxxsz* Fcxxsz = nullptr;

namespace
{

DocumentQuerySetup SalesQuerySetup()
{
    return DocumentQuerySetup{
        .document = DocKind::Sales,
        .partnerEmpty = QStringLiteral("客户不可为空，请选择！"),
    };
}

} // namespace

TFcxxsz::TFcxxsz(QWidget* parent)
    : TPartnerDocumentQuery(SalesQuerySetup(),
                            {
                                .objectName = "Fcxxsz",
                                .caption = QStringLiteral("查询销售出库单"),
                                .partnerBoxText = QStringLiteral("按客户查询"),
                                .partnerList = &TDM1::DSkh1,
                                .flagLabel = QStringLiteral("按收款标志查询"),
                            },
                            parent)
{
}
