#include "stock/Unitjtzw.h"

#include "stock/Unitdyjtz2.h"
#include "stock/Unittjjtz1.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFjtzw* Fjtzw = nullptr;

namespace
{

DocumentListSetup TransferListSetup()
{
    return DocumentListSetup{
        .document = DocKind::Transfer,
        .headerSource = &TDM1::DSjtzz,
        .payClass = {},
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

TFjtzw::TFjtzw(QWidget* parent) : TDocumentList(TransferListSetup(), parent)
{
    setObjectName(QStringLiteral("Fjtzw"));
    setWindowTitle(QStringLiteral("存货调库单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(760, 500);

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
        {QStringLiteral("dh"), QStringLiteral("单号"), 130},
        {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
        {QStringLiteral("dcck"), QStringLiteral("调出仓库"), 80},
        {QStringLiteral("drck"), QStringLiteral("调入仓库"), 80},
        {QStringLiteral("hjje"), QStringLiteral("合计金额"), 80},
        {QStringLiteral("zd"), QStringLiteral("操作员"), 70},
        {QStringLiteral("sh"), QStringLiteral("经手人"), 70},
        {QStringLiteral("bz"), QStringLiteral("调拨说明"), 120},
    });

    Edit1 = Named(new Edit(QStringLiteral("0.00"), this), "Edit1");
    Edit1->setReadOnly(true);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("总计:合计金额"), this));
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

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFjtzw::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFjtzw::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFjtzw::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFjtzw::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFjtzw::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFjtzw::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFjtzw::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFjtzw::BitBtn8Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFjtzw::DBGrid1DblClick);
}

void TFjtzw::OpenEditorForNew()
{
    Ftjjtz->OpenForNew([this] { RefreshListTotals(); });
}

void TFjtzw::OpenEditorForModify()
{
    Ftjjtz->OpenForModify([this] { RefreshListTotals(); });
}

void TFjtzw::PrintList()
{
    TFdyjtz2& print = *Fdyjtz2;
    print.je->setText(Edit1->text());
    ShopReportHeader(
        print, {.QRLabel1 = print.QRLabel1, .xi1 = print.xi1, .xi2 = print.xi2, .xi3 = print.xi3},
        QStringLiteral("存货调库帐单"), FooterKind::Standard);
}
