#include "purchase/Unitllcgt1.h"

#include "basic/BasicUi.h"
#include "core/AmountInCapitals.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycgt1.h"

#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFllcgt1* Fllcgt1 = nullptr;

namespace
{

DocumentBrowseSetup ReturnBrowseSetup()
{
    return DocumentBrowseSetup{
        .document = DocKind::PurchaseReturn,
        .lineSource = &TDM1::DScgtc,
        .emptyPrint = QStringLiteral("退货明细为空，不可打印！"),
    };
}

} // namespace

TFllcgt1::TFllcgt1(QWidget* parent) : TDocumentBrowse(ReturnBrowseSetup(), parent)
{
    setObjectName(QStringLiteral("Fllcgt1"));
    setWindowTitle(QStringLiteral("浏览采购退换单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(800, 560);

    struct Bound {
        DBEdit** edit;
        const char* name;
        const char* field;
    };
    const Bound bound[] = {
        {&DBEdit1, "DBEdit1", "kdrq"},   {&DBEdit2, "DBEdit2", "dh"},
        {&DBEdit3, "DBEdit3", "ck"},     {&DBEdit4, "DBEdit4", "ghs"},
        {&DBEdit5, "DBEdit5", "yjtk"},   {&DBEdit6, "DBEdit6", "tkrq"},
        {&DBEdit7, "DBEdit7", "tkfs"},   {&DBEdit8, "DBEdit8", "ygtk"},
        {&DBEdit9, "DBEdit9", "ybtk"},   {&DBEdit10, "DBEdit10", "qk"},
        {&DBEdit11, "DBEdit11", "hjje"}, {&DBEdit12, "DBEdit12", "zd"},
        {&DBEdit13, "DBEdit13", "sh"},   {&DBEdit14, "DBEdit14", "zk"},
    };
    for (const Bound& b : bound) {
        *b.edit = Named(new DBEdit(this), b.name);
        if (DM1) {
            (*b.edit)->setDataSource(DM1->DScgtz, QLatin1String(b.field));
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
    put(0, 0, QStringLiteral("开单日期"), DBEdit1);
    put(0, 1, QStringLiteral("单号"), DBEdit2);
    put(0, 2, QStringLiteral("供应商"), DBEdit4);
    put(1, 0, QStringLiteral("退货仓库"), DBEdit3);
    put(1, 1, QStringLiteral("退款日期"), DBEdit6);
    put(1, 2, QStringLiteral("退款标志"), DBEdit7);
    put(2, 0, QStringLiteral("整单折扣"), DBEdit14, QStringLiteral("%"));
    put(2, 1, QStringLiteral("应退款=合计金额*整单折扣"), DBEdit8);
    put(2, 2, QStringLiteral("本次退款（预退款）"), DBEdit9);
    put(3, 0, QStringLiteral("已退款"), DBEdit5);
    put(3, 1, QStringLiteral("欠款=应退款--已退款"), DBEdit10);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("thbz"), QStringLiteral("退换类型"), 60},
                         {QStringLiteral("ch"), QStringLiteral("(退出)串号/条码/编码"), 120},
                         {QStringLiteral("gg"), QStringLiteral("(退出)型号"), 80},
                         {QStringLiteral("dw"), QStringLiteral("(退出)单位"), 50},
                         {QStringLiteral("sl"), QStringLiteral("(退出)数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("(退出)单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("(退出)折扣"), 50},
                         {QStringLiteral("je"), QStringLiteral("(退出)金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("(退出)颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("(退出)配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("(退出)品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("(退出)类别"), 60},
                         {QStringLiteral("bz"), QStringLiteral("(退出)摘要"), 70},
                         {QStringLiteral("thyy"), QStringLiteral("退货原因"), 70},
                         {QStringLiteral("ch2"), QStringLiteral("串号/条码/编码<换回>"), 120},
                         {QStringLiteral("gg2"), QStringLiteral("型号<换回>"), 80},
                         {QStringLiteral("dw2"), QStringLiteral("单位<换回>"), 50},
                         {QStringLiteral("sl2"), QStringLiteral("数量<换回>"), 50},
                         {QStringLiteral("dj2"), QStringLiteral("单价<换回>"), 60},
                         {QStringLiteral("zk2"), QStringLiteral("折扣<换回>"), 50},
                         {QStringLiteral("je2"), QStringLiteral("金额<换回>"), 70},
                         {QStringLiteral("ys2"), QStringLiteral("颜色<换回>"), 50},
                         {QStringLiteral("pz2"), QStringLiteral("配置<换回>"), 50},
                         {QStringLiteral("pp2"), QStringLiteral("品牌<换回>"), 60},
                         {QStringLiteral("lb2"), QStringLiteral("类别<换回>"), 60},
                         {QStringLiteral("bz2"), QStringLiteral("摘要<换回>"), 70},
                         {QStringLiteral("thcj"), QStringLiteral("退换差价"), 70}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);

    auto* foot = new QHBoxLayout;
    const std::pair<const char16_t*, DBEdit*> bottom[] = {
        {u"合计差额", DBEdit11}, {u"操作员", DBEdit12}, {u"经手人", DBEdit13}};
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
    linesHead->addWidget(new QLabel(QStringLiteral("采购退换明细"), this));
    linesHead->addStretch();
    linesHead->addWidget(DBNavigator1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(QStringLiteral("浏览采购退换单"), this));
    layout->addLayout(head);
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

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFllcgt1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFllcgt1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFllcgt1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFllcgt1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFllcgt1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFllcgt1::BitBtn6Click);
}

void TFllcgt1::PrintDocument()
{
    // The return report filled from what the browse edits show; it has no quantity total.
    QString capitals;
    try {
        capitals = SignedAmountInCapitals(Money::fromText(DBEdit11->text()));
    } catch (const AmountInCapitalsError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
        return;
    }
    TFdycgt1& r = *Fdycgt1;
    r.QRLabel29->setText(DBEdit2->text());
    r.QRLabel30->setText(DBEdit1->text());
    r.QRLabel21->setText(DBEdit3->text());
    r.QRLabel26->setText(DBEdit6->text());
    r.QRLabel25->setText(DBEdit4->text());
    r.QRLabel22->setText(DBEdit14->text());
    r.QRLabel23->setText(DBEdit7->text());
    r.QRLabel27->setText(DBEdit8->text());
    r.QRLabel24->setText(DBEdit9->text());
    r.QRLabel37->setText(DBEdit5->text());
    r.QRLabel28->setText(DBEdit10->text());
    r.QRLabel35->setText(DBEdit12->text());
    r.QRLabel36->setText(DBEdit13->text());
    r.xje->setText(DBEdit11->text());
    r.dje->setText(capitals);
    ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3},
                     QStringLiteral("采购退换单"), FooterKind::Standard);
}
