/*
 * Builds the sales-return query form by giving TPartnerDocumentQuery a document kind, the
 * empty-customer message and the form's captions. The customer list is passed as a TDM1 member
 * pointer, so no data module instance is needed here.
 */
#include "sales/Unitcxxst.h"

#include "core/Unitdm1.h"

TFcxxst* Fcxxst = nullptr;

namespace
{

DocumentQuerySetup SalesReturnQuerySetup()
{
    // The message tells the user that the customer cannot be empty and asks them to pick one.
    return DocumentQuerySetup{
        .document = DocKind::SalesReturn,
        .partnerEmpty = QStringLiteral("客户不可为空，请选择！"),
    };
}

} // namespace

TFcxxst::TFcxxst(QWidget* parent)
    : TPartnerDocumentQuery(SalesReturnQuerySetup(),
                            {
                                .objectName = "Fcxxst",
                                .caption = QStringLiteral("查询销售退换单"),
                                .partnerBoxText = QStringLiteral("按客户查询"),
                                .partnerList = &TDM1::DSkh1,
                                .flagLabel = QStringLiteral("按退款标志查询"),
                            },
                            parent)
{
}
