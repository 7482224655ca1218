#include "sales/Unitllxsz1.h"

#include "sales/Unitdyxsz1.h"

#include "basic/BasicUi.h"
#include "core/AmountInCapitals.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

TFllxsz1* Fllxsz1 = nullptr;

namespace
{

DocumentBrowseSetup SalesBrowseSetup()
{
    return DocumentBrowseSetup{
        .document = DocKind::Sales,
        .lineSource = &TDM1::DSxszc,
        .emptyPrint = QStringLiteral("销售明细为空，不可打印！"),
    };
}

} // namespace

TFllxsz1::TFllxsz1(QWidget* parent) : TDocumentBrowse(SalesBrowseSetup(), parent)
{
    setObjectName(QStringLiteral("Fllxsz1"));
    setWindowTitle(QStringLiteral("浏览销售出库单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(800, 580);

    struct Bound {
        DBEdit** edit;
        const char* name;
        const char* field;
    };
    const Bound bound[] = {
        {&DBEdit1, "DBEdit1", "dh"},      {&DBEdit2, "DBEdit2", "kdrq"},
        {&DBEdit3, "DBEdit3", "ck"},      {&DBEdit4, "DBEdit4", "kh"},
        {&DBEdit5, "DBEdit5", "skrq"},    {&DBEdit6, "DBEdit6", "skfs"},
        {&DBEdit7, "DBEdit7", "hjje"},    {&DBEdit8, "DBEdit8", "ygsk"},
        {&DBEdit9, "DBEdit9", "ybsk"},    {&DBEdit10, "DBEdit10", "yjsk"},
        {&DBEdit11, "DBEdit11", "qk"},    {&DBEdit12, "DBEdit12", "zd"},
        {&DBEdit13, "DBEdit13", "sh"},    {&DBEdit14, "DBEdit14", "sfkp"},
        {&DBEdit15, "DBEdit15", "zk"},    {&DBEdit16, "DBEdit16", "tcbj"},
        {&DBEdit17, "DBEdit17", "shje"},  {&DBEdit18, "DBEdit18", "hjje"},
        {&DBEdit19, "DBEdit19", "shuil"},
    };
    for (const Bound& b : bound) {
        *b.edit = Named(new DBEdit(this), b.name);
        if (DM1) {
            (*b.edit)->setDataSource(DM1->DSxszz, QLatin1String(b.field));
        }
    }

    auto* head = new QGridLayout;
    const auto put = [&](int row, int column, const QString& label, QWidget* field,
                         const QString& tail = {}) {
        head->addWidget(new QLabel(label, this), row, column * 3);
        head->addWidget(field, row, column * 3 + 1);
        if (!tail.isEmpty()) {
            head->addWidget(new QLabel(tail, this), row, column * 3 + 2);
        }
    };
    put(0, 0, QStringLiteral("单号"), DBEdit1);
    put(0, 1, QStringLiteral("开单日期"), DBEdit2);
    put(0, 2, QStringLiteral("发货仓库"), DBEdit3);
    put(1, 0, QStringLiteral("客户"), DBEdit4);
    put(1, 1, QStringLiteral("收款日期"), DBEdit5);
    put(1, 2, QStringLiteral("收款标志"), DBEdit6);
    put(2, 0, QStringLiteral("合计金额"), DBEdit7);
    put(2, 1, QStringLiteral("应收款=合计金额*整单折扣+税额"), DBEdit8);
    put(2, 2, QStringLiteral("本次收款（预收款）"), DBEdit9);
    put(3, 0, QStringLiteral("已收款"), DBEdit10);
    put(3, 1, QStringLiteral("欠款=应收款--已收款"), DBEdit11);
    put(3, 2, QStringLiteral("开正式发票"), DBEdit14);
    put(4, 0, QStringLiteral("整单折扣"), DBEdit15, QStringLiteral("%"));
    put(4, 1, QStringLiteral("营业员提成"), DBEdit16);

    auto* taxBox = new QGroupBox(this);
    auto* tax = new QHBoxLayout(taxBox);
    tax->addWidget(new QLabel(QStringLiteral("税额=合计金额 X 税率"), taxBox));
    tax->addWidget(DBEdit17);
    tax->addWidget(new QLabel(QStringLiteral("="), taxBox));
    tax->addWidget(DBEdit18);
    tax->addWidget(new QLabel(QStringLiteral("X"), taxBox));
    tax->addWidget(DBEdit19);
    tax->addWidget(new QLabel(QStringLiteral("%"), taxBox));

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({
        {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 120},
        {QStringLiteral("gg"), QStringLiteral("型号"), 90},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40},
        {QStringLiteral("sl"), QStringLiteral("数量"), 50},
        {QStringLiteral("dj"), QStringLiteral("单价"), 60},
        {QStringLiteral("zk"), QStringLiteral("折扣（%）"), 60},
        {QStringLiteral("je"), QStringLiteral("金额"), 70},
        {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
        {QStringLiteral("pz"), QStringLiteral("配置"), 50},
        {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
        {QStringLiteral("lb"), QStringLiteral("类别"), 60},
        {QStringLiteral("bz"), QStringLiteral("摘要"), 80},
    });
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);

    auto* foot = new QHBoxLayout;
    const std::pair<const char16_t*, DBEdit*> bottom[] = {{u"操作员", DBEdit12},
                                                          {u"经手人", DBEdit13}};
    for (const auto& [label, edit] : bottom) {
        foot->addWidget(new QLabel(QString::fromUtf16(label), this));
        foot->addWidget(edit);
    }
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("金额单位为：元"), this));

    BitBtn1 = Named(new BitBtn(QStringLiteral("第一单"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("上一单"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("下一单"), this), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("最后一单"), this), "BitBtn4");
    BitBtn5 = Named(new BitBtn(QStringLiteral("打印本单"), this), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("退出"), this), "BitBtn6");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) {
        buttons->addWidget(b);
    }

    auto* linesHead = new QHBoxLayout;
    linesHead->addWidget(new QLabel(QStringLiteral("销售出库明细"), this));
    linesHead->addStretch();
    linesHead->addWidget(DBNavigator1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(QStringLiteral("浏览销售出库单"), this));
    layout->addLayout(head);
    layout->addWidget(taxBox);
    layout->addLayout(linesHead);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(foot);
    layout->addLayout(buttons);

    bindRoles({
        .moves = {BitBtn1, BitBtn2, BitBtn3, BitBtn4},
        .printButton = BitBtn5,
        .closeButton = BitBtn6,
        .lineGrid = DBGrid1,
        .lineNavigator = DBNavigator1,
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFllxsz1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFllxsz1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFllxsz1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFllxsz1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFllxsz1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFllxsz1::BitBtn6Click);
}

void TFllxsz1::PrintDocument()
{
    // The sales report filled from the stored header the browse edits show.
    QString capitals;
    try {
        capitals = SignedAmountInCapitals(Money::fromText(DBEdit7->text()));
    } catch (const AmountInCapitalsError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
        return;
    }
    TFdyxsz1& r = *Fdyxsz1;
    r.QRLabel29->setText(DBEdit1->text());
    r.QRLabel30->setText(DBEdit2->text());
    r.QRLabel22->setText(DBEdit5->text());
    r.QRLabel25->setText(DBEdit4->text());
    r.QRLabel21->setText(DBEdit3->text());
    r.QRLabel26->setText(DBEdit6->text());
    r.QRLabel39->setText(DBEdit15->text());
    r.QRLabel23->setText(DBEdit8->text());
    r.QRLabel24->setText(DBEdit9->text());
    r.QRLabel27->setText(DBEdit10->text());
    r.QRLabel28->setText(DBEdit11->text());
    r.QRLabel35->setText(DBEdit12->text());
    r.QRLabel36->setText(DBEdit13->text());
    r.xje->setText(DBEdit7->text());
    r.dje->setText(capitals);
    Dataset& committed = lines();
    const int sl = committed.fieldIndex(QStringLiteral("sl"));
    double quantity = 0;
    for (int row = 0; row < committed.recordCount(); ++row) {
        quantity = std::nearbyint(quantity + committed.number(row, sl));
    }
    r.sl->setText(NumberText(quantity));
    r.SetTaxLine(DBEdit14->text() == u"是", DBEdit17->text(), DBEdit7->text(), DBEdit19->text());
    ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3},
                     QStringLiteral("销售出库单"), FooterKind::Standard);
}
