#include "stock/Unitkcfltj1.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFkcfltj1* Fkcfltj1 = nullptr;

namespace
{

StatisticsSetup StockStatisticsSetup()
{
    return StatisticsSetup{
        .history = &TDM1::AQkcfx1,
        .historyTable = QStringLiteral("kcfx"),
        .work = &TDM1::AQkchz1,
        .noun = QStringLiteral("库存"),
    };
}

} // namespace

TFkcfltj1::TFkcfltj1(QWidget* parent) : TCategoryStatisticsForm(StockStatisticsSetup(), parent)
{
    setObjectName(QStringLiteral("Fkcfltj1"));
    setWindowTitle(QStringLiteral("库存分类统计"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(330, 253);
    setFixedSize(330, 253);
    setAutoFillBackground(true);
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(cream);

    ST5 = Named(new QLabel(QStringLiteral("库存记录统计"), this), "ST5");
    BitBtn1 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("统计所有库存记录"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("统计当前库存记录"), this), "BitBtn3");
    const auto cell = [this](const char* name, const QString& text) {
        auto* label = Named(new QLabel(text, this), name);
        label->setFrameShape(QFrame::Box);
        return label;
    };
    tj1 = cell("tj1", QStringLiteral("0"));
    tj2 = cell("tj2", QStringLiteral("0"));
    tj3 = cell("tj3", QStringLiteral("0"));
    tj4 = cell("tj4", QStringLiteral("0"));
    tj5 = cell("tj5", QStringLiteral("0"));
    tj6 = cell("tj6", QStringLiteral("0"));
    tj11 = cell("tj11", QStringLiteral("0.00"));
    tj12 = cell("tj12", QStringLiteral("0.00"));
    tj13 = cell("tj13", QStringLiteral("0.00"));
    tj14 = cell("tj14", QStringLiteral("0.00"));
    tj15 = cell("tj15", QStringLiteral("0.00"));
    tj16 = cell("tj16", QStringLiteral("0.00"));

    auto* heading = new QHBoxLayout;
    heading->addWidget(ST5, 1);
    heading->addWidget(BitBtn1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* table = new QGridLayout;
    table->setSpacing(0);
    table->addWidget(new QLabel(QStringLiteral("类别"), this), 0, 0);
    table->addWidget(new QLabel(QStringLiteral("数量"), this), 0, 1);
    table->addWidget(new QLabel(QStringLiteral("金额"), this), 0, 2);
    QLabel* const quantities[] = {tj1, tj2, tj3, tj4, tj5, tj6};
    QLabel* const amounts[] = {tj11, tj12, tj13, tj14, tj15, tj16};
    for (int i = 0; i < 6; ++i) {
        table->addWidget(new QLabel(GoodsCategories().at(i), this), i + 1, 0);
        table->addWidget(quantities[i], i + 1, 1);
        table->addWidget(amounts[i], i + 1, 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(buttons);
    layout->addLayout(table);

    setCancelButton(BitBtn1);
    bindRoles({
        .heading = ST5,
        .quantities = {tj1, tj2, tj3, tj4, tj5, tj6},
        .amounts = {tj11, tj12, tj13, tj14, tj15, tj16},
        .allButton = BitBtn2,
        .currentButton = BitBtn3,
        .closeButton = BitBtn1,
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFkcfltj1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFkcfltj1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFkcfltj1::BitBtn3Click);
}
