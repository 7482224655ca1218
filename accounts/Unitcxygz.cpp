/*
 * Builds the payroll query dialog. It has a number field and two date ranges, one for the document
 * date and one for the payment date, each switched on by a check box, plus three buttons. The
 * constructor hands these widgets to the TDocumentQuery base through bindRoles. The button slots
 * only forward to the base's AllClick, LocateClick and CancelClick, so the search itself is not
 * done in this file.
 */
#include "accounts/Unitcxygz.h"

#include "forms/Controls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFcxygz* Fcxygz = nullptr;

// The payroll kind is passed with an empty partnerEmpty value, and no partner widget is created
// here.
TFcxygz::TFcxygz(QWidget* parent)
    : TDocumentQuery({.document = DocKind::Payroll, .partnerEmpty = {}}, parent)
{
    setObjectName(QStringLiteral("Fcxygz"));
    setWindowTitle(QStringLiteral("查询职员工资支付单"));
    // The tool window shows only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(460, 220);

    auto* box = new QGroupBox(QStringLiteral("查询选项（支持模糊查询）"), this);
    Edit1 = Named(new Edit(box), "Edit1");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按开单日期查询"), box), "CheckBox1");
    CheckBox2 = Named(new CheckBox(QStringLiteral("按支付日期查询"), box), "CheckBox2");
    DateTimePicker1 = Named(new DateTimePicker(box), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(box), "DateTimePicker2");
    DateTimePicker3 = Named(new DateTimePicker(box), "DateTimePicker3");
    DateTimePicker4 = Named(new DateTimePicker(box), "DateTimePicker4");
    // All four pickers share one format, so a date shows as year 年, month 月 and day 日, without
    // leading zeros on month and day.
    for (DateTimePicker* p : {DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4}) {
        p->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    }

    // Row 0 holds the number edit, which spans grid columns 1 to 3. Rows 1 and 2 each pair a check
    // box with a from picker, a 至 label and a to picker.
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("按单号查询"), box), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    grid->addWidget(CheckBox1, 1, 0);
    grid->addWidget(DateTimePicker1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), box), 1, 2);
    grid->addWidget(DateTimePicker2, 1, 3);
    grid->addWidget(CheckBox2, 2, 0);
    grid->addWidget(DateTimePicker3, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), box), 2, 2);
    grid->addWidget(DateTimePicker4, 2, 3);

    BitBtn1 = Named(new BitBtn(QStringLiteral("查询全部"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("定位查询"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn3");
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the three buttons to the right edge.
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);

    // The role pairs follow the grid rows, so pickers 1 and 2 bound the document date and pickers
    // 3 and 4 bound the payment date. Each range is tied to the check box on its own row.
    bindRoles({
        .number = Edit1,
        .dateBox = CheckBox1,
        .from = DateTimePicker1,
        .to = DateTimePicker2,
        .settleDateBox = CheckBox2,
        .settleFrom = DateTimePicker3,
        .settleTo = DateTimePicker4,
        .allButton = BitBtn1,
        .locateButton = BitBtn2,
        .cancelButton = BitBtn3,
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcxygz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcxygz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcxygz::BitBtn3Click);
}
