#include "purchase/Unitcgtk1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "purchase/Unitdycgt2.h"
#include "purchase/Unittjcgtk1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFcgtk1* Fcgtk1 = nullptr;

namespace
{

DocumentListSetup ReturnListSetup()
{
    return DocumentListSetup{
        .document = DocKind::PurchaseReturn,
        .headerSource = &TDM1::DScgtz,
        .payClass = QStringLiteral("TFctfk1"),
        .emptyDelete = QStringLiteral("没有单据可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = QStringLiteral("没有单据可退款！"),
        .emptyPayCaption = QStringLiteral("退款警告"),
        .settledPay = QStringLiteral("本帐单已退讫！请重新选择单据！"),
        .settledPayCaption = QStringLiteral("退款提示"),
    };
}

Edit* cgtkTotalEdit(const char* name, QWidget* parent)
{
    auto* edit = Named(new Edit(QStringLiteral("0.00"), parent), name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TFcgtk1::TFcgtk1(QWidget* parent) : TDocumentList(ReturnListSetup(), parent)
{
    setObjectName(QStringLiteral("Fcgtk1"));
    setWindowTitle(QStringLiteral("采购退换单"));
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
    BitBtn7 = Named(new BitBtn(QStringLiteral("现在退款"), top), "BitBtn7");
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
        {QStringLiteral("ck"), QStringLiteral("退货仓库"), 80},
        {QStringLiteral("hjje"), QStringLiteral("商品合计款"), 80},
        {QStringLiteral("zk"), QStringLiteral("整单折扣"), 60},
        {QStringLiteral("ygtk"), QStringLiteral("应退款"), 80},
        {QStringLiteral("tkrq"), QStringLiteral("退款日期"), 80},
        {QStringLiteral("ybtk"), QStringLiteral("本次退款"), 80},
        {QStringLiteral("yjtk"), QStringLiteral("已退款"), 80},
        {QStringLiteral("qk"), QStringLiteral("欠款"), 80},
        {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
        {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
        {QStringLiteral("tkfs"), QStringLiteral("退款标志"), 60},
    });

    Edit2 = cgtkTotalEdit("Edit2", this);
    Edit3 = cgtkTotalEdit("Edit3", this);
    Edit4 = cgtkTotalEdit("Edit4", this);
    Edit5 = cgtkTotalEdit("Edit5", this);
    Edit6 = cgtkTotalEdit("Edit6", this);
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("总计:"), this));
    const std::pair<const char16_t*, Edit*> labelled[] = {
        {u"商品合计款", Edit2}, {u"应退款", Edit3}, {u"已退款", Edit4},
        {u"本次退款", Edit5},   {u"欠款", Edit6},
    };
    for (const auto& [label, edit] : labelled) {
        totals->addWidget(new QLabel(QString::fromUtf16(label), this));
        totals->addWidget(edit);
    }
    auto* legend = new QVBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("说明:1、欠款=0 双方互不欠款"), this));
    legend->addWidget(
        new QLabel(QStringLiteral("2、欠款>0(正数) 供应商欠本司款(退款时输入正数结算)"), this));
    legend->addWidget(
        new QLabel(QStringLiteral("3、欠款<0(负数) 本司欠供应商款(退款时输入负数结算)"), this));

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
                   {Edit3, QStringLiteral("ygtk")},
                   {Edit4, QStringLiteral("yjtk")},
                   {Edit5, QStringLiteral("ybtk")},
                   {Edit6, QStringLiteral("qk")}},
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFcgtk1::BitBtn9Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFcgtk1::DBGrid1DblClick);
}

void TFcgtk1::OpenEditorForNew()
{
    Ftjcgtk1->OpenForNew([this] { RefreshListTotals(); });
}

void TFcgtk1::OpenEditorForModify()
{
    Ftjcgtk1->OpenForModify([this] { RefreshListTotals(); });
}

void TFcgtk1::PrintList()
{
    TFdycgt2& print = *Fdycgt2;
    print.ytq->setText(QStringLiteral("应退款:") + Edit3->text());
    print.yjq->setText(QStringLiteral("已退款:") + Edit4->text());
    print.qk->setText(QStringLiteral("欠款:") + Edit6->text());
    // This print trims its footer values: a value of blanks only prints nothing.
    ShopReportTexts texts =
        ShopReportHeaderTexts(*DM1->ATdwsz1, QStringLiteral("采购退换帐单"), FooterKind::Standard);
    const std::pair<QString*, const char16_t*> footers[] = {
        {&texts.xi1, u"地址:"}, {&texts.xi2, u"联系人:"}, {&texts.xi3, u"联系方式:"}};
    for (const auto& [text, prefix] : footers) {
        if (*text == QString::fromUtf16(prefix)) {
            text->clear();
        }
    }
    FillShopReportHeader({print.QRLabel1, print.xi1, print.xi2, print.xi3}, texts,
                         FooterKind::Standard);
    print.Preview();
}
