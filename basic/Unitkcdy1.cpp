/*
 * Dialog that picks one of three price-list styles and prints it. OK maps the radio index to one
 * of the report forms Fdykc1 to Fdykc3, a heading word and a footer kind, then passes the report
 * and its four labels to ShopReportHeader. Showing the dialog resets the choice; Cancel closes it.
 */
#include "basic/Unitkcdy1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "basic/Unitdykc1.h"
#include "basic/Unitdykc2.h"
#include "basic/Unitdykc3.h"

#include "forms/Controls.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

TFkcdy1* Fkcdy1 = nullptr;

TFkcdy1::TFkcdy1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fkcdy1"));
    setWindowTitle(QStringLiteral("打印商品资料"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(260, 190);

    RadioGroup1 = Named(new RadioGroup(QStringLiteral("选择打印样式"), this), "RadioGroup1");
    RadioGroup1->setItems({QStringLiteral("商品进价表"), QStringLiteral("商品销价表"),
                           QStringLiteral("商品价格(进价+销价)表")});
    BitBtn1 = Named(new BitBtn(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFkcdy1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFkcdy1::BitBtn2Click);
}

void TFkcdy1::FormShow()
{
    // Each showing starts again from the first style, whatever was chosen last time.
    RadioGroup1->setItemIndex(0);
}

void TFkcdy1::BitBtn1Click()
{
    // No test for an empty product list: the report then prints headings and footer only.
    TPriceListReport* report = nullptr;
    QString word;
    FooterKind footer = FooterKind::Standard;
    // Index 0 uses Fdykc1 with the full footer, while 1 and 2 keep the standard one. No selection,
    // such as index -1, returns without printing. The heading word for style 2 is the shorter
    // 商品价格表, not the radio text.
    switch (RadioGroup1->itemIndex()) {
    case 0:
        report = Fdykc1;
        word = QStringLiteral("商品进价表");
        footer = FooterKind::Full;
        break;
    case 1:
        report = Fdykc2;
        word = QStringLiteral("商品销价表");
        break;
    case 2:
        report = Fdykc3;
        word = QStringLiteral("商品价格表");
        break;
    default:
        return;
    }
    // A report global that is still null is skipped without any message.
    if (!report) {
        return;
    }
    ShopReportHeader(*report, {report->QRLabel1, report->xi1, report->xi2, report->xi3}, word,
                     footer);
}

// Only closes the dialog; nothing chosen here is kept beyond the radio index.
void TFkcdy1::BitBtn2Click()
{
    close();
}
