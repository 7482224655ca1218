#include "accounts/Unitygzw.h"

#include "accounts/Unitdyygz2.h"
#include "accounts/Unittjygz.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFygzw* Fygzw = nullptr;

namespace
{

DocumentListSetup PayrollListSetup()
{
    return DocumentListSetup{
        .document = DocKind::Payroll,
        .headerSource = &TDM1::DSygzz,
        .payClass = {}, // no money: no pay-now button
        .emptyDelete = QStringLiteral("没有单据可删除！"),
        .emptyPrint = QStringLiteral("没有单据可打印！"),
        .emptyBrowse = QStringLiteral("没有单据可浏览！"),
        .emptyPay = {},
        .emptyPayCaption = {},
        .settledPay = {},
        .settledPayCaption = {},
    };
}

} // namespace

TFygzw::TFygzw(QWidget* parent) : TDocumentList(PayrollListSetup(), parent)
{
    setObjectName(QStringLiteral("Fygzw"));
    setWindowTitle(QStringLiteral("职员工资支付单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(760, 480);

    auto* top = new QGroupBox(this);
    DBNavigator1 = Named(new DBNavigator(top), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    BitBtn1 = Named(new BitBtn(QStringLiteral("新增"), top), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("修改"), top), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("删除"), top), "BitBtn3");
    BitBtn5 = Named(new BitBtn(QStringLiteral("查询"), top), "BitBtn5");
    BitBtn4 = Named(new BitBtn(QStringLiteral("打印"), top), "BitBtn4");
    BitBtn7 = Named(new BitBtn(QStringLiteral("浏览"), top), "BitBtn7");
    BitBtn8 = Named(new BitBtn(QStringLiteral("导出"), top), "BitBtn8");
    BitBtn6 = Named(new BitBtn(QStringLiteral("退出"), top), "BitBtn6");
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(DBNavigator1);
    topRow->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn5, BitBtn4, BitBtn7, BitBtn8, BitBtn6}) {
        topRow->addWidget(b);
    }

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("双点数据表记录，可浏览该单据"));
    DBGrid1->setColumns({
        {QStringLiteral("dh"), QStringLiteral("单号"), 140},
        {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
        {QStringLiteral("zcrq"), QStringLiteral("支付日期"), 80},
        {QStringLiteral("hjje"), QStringLiteral("支付金额"), 90},
        {QStringLiteral("zd"), QStringLiteral("操作员"), 80},
        {QStringLiteral("sh"), QStringLiteral("经手人"), 80},
        {QStringLiteral("bz"), QStringLiteral("支付说明"), 160},
    });

    Edit1 = Named(new Edit(QStringLiteral("0"), this), "Edit1");
    Edit1->setReadOnly(true);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("总计:支付金额"), this));
    totals->addWidget(Edit1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);

    bindRoles({
        .navigator = DBNavigator1,
        .grid = DBGrid1,
        .newButton = BitBtn1,
        .modifyButton = BitBtn2,
        .deleteButton = BitBtn3,
        .queryButton = BitBtn5,
        .printButton = BitBtn4,
        .browseButton = BitBtn7,
        .exportButton = BitBtn8,
        .closeButton = BitBtn6,
        .totals = {{Edit1, QStringLiteral("hjje")}},
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFygzw::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFygzw::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFygzw::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFygzw::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFygzw::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFygzw::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFygzw::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFygzw::BitBtn8Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFygzw::DBGrid1DblClick);
}

void TFygzw::OpenEditorForNew()
{
    Ftjygz->OpenForNew([this] { RefreshListTotals(); });
}

void TFygzw::OpenEditorForModify()
{
    Ftjygz->OpenForModify([this] { RefreshListTotals(); });
}

void TFygzw::PrintList()
{
    TFdyygz2& print = *Fdyygz2;
    print.je->setText(Edit1->text());
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("职员工资帐单"), FooterKind::Standard);
}
