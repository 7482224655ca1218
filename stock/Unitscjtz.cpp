/*
 * Builds the transfer delete form on TDocumentDeleteForm for DocKind::Transfer. The constructor
 * creates a radio group and two buttons with empty captions and passes them to bindRoles together
 * with two note lines. The base does the choosing, confirming and cancelling.
 */
#include "stock/Unitscjtz.h"

#include "forms/Controls.h"
#include "forms/FormHelpers.h"

TFscjtz* Fscjtz = nullptr;

TFscjtz::TFscjtz(QWidget* parent) : TDocumentDeleteForm(DocKind::Transfer, parent)
{
    setObjectName(QStringLiteral("Fscjtz"));
    setWindowTitle(QStringLiteral("删除存货调库单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(330, 210);

    RadioGroup1 = Named(new RadioGroup(QString(), this), "RadioGroup1");
    BitBtn1 = Named(new BitBtn(QString(), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QString(), this), "BitBtn2");
    // owingBox is null, so this form offers no option for an owing bill.
    bindRoles({
        .choice = RadioGroup1,
        .owingBox = nullptr,
        .okButton = BitBtn1,
        .cancelButton = BitBtn2,
        .notes = {QStringLiteral("说明：删除该单据，与之关联的调库分析"),
                  QStringLiteral("会相应删除，请勿随便有用的调库单据")},
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFscjtz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFscjtz::BitBtn2Click);
}
