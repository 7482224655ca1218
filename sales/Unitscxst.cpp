/*
 * Builds the dialog that deletes sales return documents. It creates a choice group, a checkbox,
 * and OK and cancel buttons, then hands them with two warning notes to the TDocumentDeleteForm
 * base through bindRoles. It wires the buttons to the header's handlers, which forward to OkClick
 * and CancelClick.
 */
#include "sales/Unitscxst.h"

#include "forms/Controls.h"
#include "forms/FormHelpers.h"

TFscxst* Fscxst = nullptr;

TFscxst::TFscxst(QWidget* parent) : TDocumentDeleteForm(DocKind::SalesReturn, parent)
{
    setObjectName(QStringLiteral("Fscxst"));
    setWindowTitle(QStringLiteral("删除销售退换单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(330, 230);

    RadioGroup1 = Named(new RadioGroup(QString(), this), "RadioGroup1");
    CheckBox1 = Named(new CheckBox(QString(), this), "CheckBox1");
    BitBtn1 = Named(new BitBtn(QString(), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QString(), this), "BitBtn2");
    bindRoles({
        .choice = RadioGroup1,
        .owingBox = CheckBox1,
        .okButton = BitBtn1,
        .cancelButton = BitBtn2,
        .notes = {QStringLiteral("说明：删除该单据，与之关联的客户应退款帐"),
                  QStringLiteral("和退换分析会相应删除，请勿随便删除欠款单据")},
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFscxst::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFscxst::BitBtn2Click);
}
