#include "stock/Unitcxwxz.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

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

TFcxwxz::TFcxwxz(QWidget* parent) : TDocumentQuery(AdjustmentQuerySetup(), parent)
{
    setObjectName(QStringLiteral("Fcxwxz"));
    setWindowTitle(QStringLiteral("查询存货调价单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(460, 260);

    auto* box = new QGroupBox(QStringLiteral("查询选项（支持模糊查询）"), this);
    Edit1 = Named(new Edit(box), "Edit1");
    CheckBox2 = Named(new CheckBox(QStringLiteral("按供应商查询"), box), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(box), "DBLookupComboBox1");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按开单日期查询"), box), "CheckBox1");
    DateTimePicker1 = Named(new DateTimePicker(box), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(box), "DateTimePicker2");
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    ComboBox1 = Named(new ComboBox(box), "ComboBox1");
    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSghs1, QStringLiteral("jc"), QStringLiteral("jc"));
    }

    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("按单号查询"), box), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 3);
    grid->addWidget(CheckBox2, 1, 0);
    grid->addWidget(DBLookupComboBox1, 1, 1, 1, 3);
    grid->addWidget(CheckBox1, 2, 0);
    grid->addWidget(DateTimePicker1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("至"), box), 2, 2);
    grid->addWidget(DateTimePicker2, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("按返利标志查询"), box), 3, 0);
    grid->addWidget(ComboBox1, 3, 1, 1, 3);

    BitBtn1 = Named(new BitBtn(QStringLiteral("查询全部"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("定位查询"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn3");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);

    bindRoles({
        .number = Edit1,
        .partnerBox = CheckBox2,
        .partner = DBLookupComboBox1,
        .dateBox = CheckBox1,
        .from = DateTimePicker1,
        .to = DateTimePicker2,
        .flag = ComboBox1,
        .allButton = BitBtn1,
        .locateButton = BitBtn2,
        .cancelButton = BitBtn3,
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcxwxz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcxwxz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcxwxz::BitBtn3Click);
}
