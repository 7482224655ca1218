#include "purchase/Unitcgzw.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycgz2.h"
#include "purchase/Unittjcgz1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFcgzw* Fcgzw = nullptr;

namespace
{

DocumentListSetup ReceiptListSetup()
{
    return DocumentListSetup{
        .document = DocKind::PurchaseReceipt,
        .headerSource = &TDM1::DScgzz,
        .payClass = QStringLiteral("TFcgfk1"),
        .emptyDelete = QStringLiteral("没有单据可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = QStringLiteral("没有单据可付款！"),
        .emptyPayCaption = QStringLiteral("付款警告"),
        .settledPay = QStringLiteral("本单据已付讫！请重新选择单据！"),
        .settledPayCaption = QStringLiteral("付款提示"),
    };
}

Edit* cgzwTotalEdit(const char* name, QWidget* parent)
{
    auto* edit = Named(new Edit(QStringLiteral("0.00"), parent), name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFcgzw::TFcgzw(QWidget* parent) : TDocumentList(ReceiptListSetup(), parent)
{
    setObjectName(QStringLiteral("Fcgzw"));
    setWindowTitle(QStringLiteral("采购入库单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(800, 520);
    setFixedSize(800, 520);

    auto* top = new QGroupBox(this);
    DBNavigator1 = Named(new DBNavigator(top), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    BitBtn1 = Named(new BitBtn(QStringLiteral("新增"), top), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("修改"), top), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("删除"), top), "BitBtn3");
    BitBtn5 = Named(new BitBtn(QStringLiteral("查询"), top), "BitBtn5");
    BitBtn4 = Named(new BitBtn(QStringLiteral("打印"), top), "BitBtn4");
    BitBtn8 = Named(new BitBtn(QStringLiteral("浏览"), top), "BitBtn8");
    BitBtn9 = Named(new BitBtn(QStringLiteral("导出"), top), "BitBtn9");
    BitBtn7 = Named(new BitBtn(QStringLiteral("现在付款"), top), "BitBtn7");
    BitBtn6 = Named(new BitBtn(QStringLiteral("退出"), top), "BitBtn6");
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(DBNavigator1);
    topRow->addStretch();
    for (BitBtn* b :
         {BitBtn1, BitBtn2, BitBtn3, BitBtn5, BitBtn4, BitBtn8, BitBtn9, BitBtn7, BitBtn6}) {
        topRow->addWidget(b);
    }

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("双点数据表记录，可浏览该单据"));
    DBGrid1->setColumns({
        {QStringLiteral("dh"), QStringLiteral("单号"), 130},
        {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
        {QStringLiteral("ghs"), QStringLiteral("供应商"), 90},
        {QStringLiteral("ck"), QStringLiteral("收货仓库"), 80},
        {QStringLiteral("hjje"), QStringLiteral("商品合计款"), 80},
        {QStringLiteral("zk"), QStringLiteral("整单折扣"), 60},
        {QStringLiteral("ygfk"), QStringLiteral("应付款"), 80},
        {QStringLiteral("fkrq"), QStringLiteral("付款日期"), 80},
        {QStringLiteral("ybfk"), QStringLiteral("本次付款"), 80},
        {QStringLiteral("yjfk"), QStringLiteral("已付款"), 80},
        {QStringLiteral("qk"), QStringLiteral("欠款"), 80},
        {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
        {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
        {QStringLiteral("fkfs"), QStringLiteral("付款标志"), 60},
    });

    Edit2 = cgzwTotalEdit("Edit2", this);
    Edit3 = cgzwTotalEdit("Edit3", this);
    Edit4 = cgzwTotalEdit("Edit4", this);
    Edit5 = cgzwTotalEdit("Edit5", this);
    Edit6 = cgzwTotalEdit("Edit6", this);
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("总计:"), this));
    const std::pair<const char16_t*, Edit*> labelled[] = {
        {u"商品合计款", Edit2}, {u"应付款", Edit3}, {u"已付款", Edit4},
        {u"本次付款", Edit5},   {u"欠款", Edit6},
    };
    for (const auto& [label, edit] : labelled) {
        totals->addWidget(new QLabel(QString::fromUtf16(label), this));
        totals->addWidget(edit);
    }
    auto* legend = new QVBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("说明:1、欠款=0 双方互不欠款"), this));
    legend->addWidget(
        new QLabel(QStringLiteral("2、欠款>0(正数) 本司欠供应商款(付款时输入正数结算)"), this));
    legend->addWidget(
        new QLabel(QStringLiteral("3、欠款<0(负数) 供应商欠本司款(付款时输入负数结算)"), this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(legend);

    bindRoles({
        .navigator = DBNavigator1,
        .grid = DBGrid1,
        .newButton = BitBtn1,
        .modifyButton = BitBtn2,
        .deleteButton = BitBtn3,
        .queryButton = BitBtn5,
        .printButton = BitBtn4,
        .browseButton = BitBtn8,
        .exportButton = BitBtn9,
        .payButton = BitBtn7,
        .closeButton = BitBtn6,
        .totals = {{Edit2, QStringLiteral("hjje")},
                   {Edit3, QStringLiteral("ygfk")},
                   {Edit4, QStringLiteral("yjfk")},
                   {Edit5, QStringLiteral("ybfk")},
                   {Edit6, QStringLiteral("qk")}},
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcgzw::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcgzw::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcgzw::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFcgzw::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFcgzw::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFcgzw::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFcgzw::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFcgzw::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFcgzw::BitBtn9Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFcgzw::DBGrid1DblClick);
}

void TFcgzw::OpenEditorForNew()
{
    Ftjcgz->OpenForNew([this] { RefreshListTotals(); });
}

void TFcgzw::OpenEditorForModify()
{
    Ftjcgz->OpenForModify([this] { RefreshListTotals(); });
}

void TFcgzw::PrintList()
{
    TFdycgz2& print = *Fdycgz2;
    print.yfq->setText(QStringLiteral("应付款:") + Edit3->text());
    print.yjq->setText(QStringLiteral("已付款:") + Edit4->text());
    print.qk->setText(QStringLiteral("欠款:") + Edit6->text());
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("采购入库帐单"), FooterKind::Standard);
}
