/*
 * Builds the transfer query dialog: a number field, optional receiving and source warehouse
 * filters and an optional billing date range in one group box, above a row of three buttons. The
 * controls are handed by role to TDocumentQuery through bindRoles, and each button's slot only
 * forwards to the base AllClick, LocateClick or CancelClick, so the query itself runs in the base
 * class. bindRoles comes after every control is created because it is given the control pointers
 * themselves.
 */
#include "stock/Unitcxjtz.h"

#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFcxjtz* Fcxjtz = nullptr;

// DocKind::Transfer selects transfer documents; partnerEmpty is left default because this form has
// no partner filter.
TFcxjtz::TFcxjtz(QWidget* parent)
    : TDocumentQuery(DocumentQuerySetup{.document = DocKind::Transfer, .partnerEmpty = {}}, parent)
{
    setObjectName(QStringLiteral("Fcxjtz"));
    setWindowTitle(QStringLiteral("查询存货调库单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(460, 240);

    auto* box = new QGroupBox(QStringLiteral("查询选项（支持模糊查询）"), this);
    Edit1 = Named(new Edit(box), "Edit1");
    CheckBox2 = Named(new CheckBox(QStringLiteral("按调入仓库查询"), box), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(box), "DBLookupComboBox1");
    CheckBox3 = Named(new CheckBox(QStringLiteral("按调出仓库查询"), box), "CheckBox3");
    DBLookupComboBox2 = Named(new DBLookupComboBox(box), "DBLookupComboBox2");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按开单日期查询"), box), "CheckBox1");
    DateTimePicker1 = Named(new DateTimePicker(box), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(box), "DateTimePicker2");
    // M and d carry no leading zero, and the quoted characters are printed literally as year,
    // month and day marks.
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    // The warehouse lookups get a list only when the data module DM1 exists; both share DScksz1,
    // with mc passed for both of its field arguments.
    if (DM1) {
        for (DBLookupComboBox* warehouse : {DBLookupComboBox1, DBLookupComboBox2}) {
            warehouse->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        }
    }

    // Column 0 holds the label and checkboxes; the single-value controls span columns 1 to 3 so
    // they are as wide as the date row, where the two pickers sit on either side of the 至 label.
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("按单号查询"), box), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    grid->addWidget(CheckBox2, 1, 0);
    grid->addWidget(DBLookupComboBox1, 1, 1, 1, 3);
    grid->addWidget(CheckBox3, 2, 0);
    grid->addWidget(DBLookupComboBox2, 2, 1, 1, 3);
    grid->addWidget(CheckBox1, 3, 0);
    grid->addWidget(DateTimePicker1, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), box), 3, 2);
    grid->addWidget(DateTimePicker2, 3, 3);

    BitBtn1 = Named(new BitBtn(QStringLiteral("查询全部"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("定位查询"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn3");
    auto* buttons = new QHBoxLayout;
    // The stretch is added first, so the buttons sit at the right edge.
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);

    // Each boxes entry ties a checkbox to its lookup, the column it filters (drck for receiving,
    // dcck for source) and the text for an empty choice; the date roles pair CheckBox1 with the
    // two pickers.
    bindRoles({
        .number = Edit1,
        .dateBox = CheckBox1,
        .from = DateTimePicker1,
        .to = DateTimePicker2,
        .allButton = BitBtn1,
        .locateButton = BitBtn2,
        .cancelButton = BitBtn3,
        .boxes = {{CheckBox2, DBLookupComboBox1, QStringLiteral("drck"),
                   QStringLiteral("调入仓库不可为空，请选择！")},
                  {CheckBox3, DBLookupComboBox2, QStringLiteral("dcck"),
                   QStringLiteral("调出仓库不可为空，请选择！")}},
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcxjtz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcxjtz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcxjtz::BitBtn3Click);
}
