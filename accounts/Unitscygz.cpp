/*
 * Builds the payroll delete dialog: a radio group for the delete choice plus OK and cancel
 * buttons. bindRoles hands these to the shared delete form for the payroll kind, which does the
 * deleting. The header's forwarders send the clicks to OkClick and CancelClick.
 */
#include "accounts/Unitscygz.h"

#include "forms/Controls.h"
#include "forms/FormHelpers.h"

TFscygz* Fscygz = nullptr;

TFscygz::TFscygz(QWidget* parent) : TDocumentDeleteForm(DocKind::Payroll, parent)
{
    setObjectName(QStringLiteral("Fscygz"));
    setWindowTitle(QStringLiteral("删除职员工资支付单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(300, 160);

    RadioGroup1 = Named(new RadioGroup(QString(), this), "RadioGroup1");
    BitBtn1 = Named(new BitBtn(QString(), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QString(), this), "BitBtn2");
    // No owing box is bound and no notes are given, so the choice and the two buttons are the only
    // roles.
    bindRoles({
        .choice = RadioGroup1,
        .owingBox = nullptr,
        .okButton = BitBtn1,
        .cancelButton = BitBtn2,
        .notes = {},
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFscygz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFscygz::BitBtn2Click);
}
