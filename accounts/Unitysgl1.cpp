/*
 * The customer receivable and refund overview. It hands the shared partner overview base two
 * groups: sales with receipts, and sales returns with refunds. Each group names its statement,
 * operation and detail form classes and its messages. The constructor builds the balance grid, a
 * sign legend, five total edits and the button rows. bindRoles then hands the grid, the two button
 * triples and the totals to the base. Query, print, delete, export and close are connected to this
 * form's own slots. PrintOverview copies the totals into the Fdykhysz print form.
 */
#include "accounts/Unitysgl1.h"

#include "accounts/OverviewLayout.h"
#include "accounts/Unitdykhysz.h"
#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFysgl1* Fysgl1 = nullptr;

namespace
{

PartnerOverviewSetup CustomerOverviewSetup()
{
    // The order of the groups matches the order of the button triples given to bindRoles. The five
    // total column names follow the order of Edit1 to Edit5.
    return PartnerOverviewSetup{
        .partner = PartnerKind::Customer,
        .groups =
            {
                {.document = DocKind::Sales,
                 .statementClass = QStringLiteral("TFyszd1"),
                 .operationClass = QStringLiteral("TFxssk1"),
                 .detailClass = QStringLiteral("TFskmx1"),
                 .noStatement = QStringLiteral("该客户没“销售应收帐单”！"),
                 .settled = QStringLiteral("该客户帐单已收讫，不可再收款！"),
                 .noDocuments = QStringLiteral("该客户没“销售应收帐单”,不可收款！"),
                 .noDetail = QStringLiteral("该客户没“收款明细”！")},
                {.document = DocKind::SalesReturn,
                 .statementClass = QStringLiteral("TFxtzd1"),
                 .operationClass = QStringLiteral("TFxtsk1"),
                 .detailClass = QStringLiteral("TFxtkmx1"),
                 .noStatement = QStringLiteral("该客户没“销售应退帐单”！"),
                 .settled = QStringLiteral("该客户帐单已退讫，不可再退款！"),
                 .noDocuments = QStringLiteral("该客户没“销售应退帐单”，不可退款！"),
                 .noDetail = QStringLiteral("该客户没“退款明细”！")},
            },
        .queryClass = QStringLiteral("TFcxkhysz"),
        .deleteQuestion = QStringLiteral("确实要删除该客户应收/应退帐单吗？"),
        .totalColumns = QStringLiteral("ysk jsk ytk jtk hje1").split(QLatin1Char(' ')),
    };
}

} // namespace

TFysgl1::TFysgl1(QWidget* parent) : TPartnerOverview(CustomerOverviewSetup(), parent)
{
    setObjectName(QStringLiteral("Fysgl1"));
    setWindowTitle(QStringLiteral("客户应收/应退帐单管理"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(820, 560);

    // A positive hje1 means the customer owes the shop, as the legend beside the grid explains.
    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({
        {QStringLiteral("jc"), QStringLiteral("客户"), 100},
        {QStringLiteral("ysk"), QStringLiteral("应收款"), 70},
        {QStringLiteral("jsk"), QStringLiteral("已收款"), 70},
        {QStringLiteral("ytk"), QStringLiteral("应退款"), 70},
        {QStringLiteral("jtk"), QStringLiteral("已退款"), 70},
        {QStringLiteral("hje1"), QStringLiteral("余额"), 70},
        {QStringLiteral("khh"), QStringLiteral("开户银行"), 90},
        {QStringLiteral("yhzh"), QStringLiteral("银行帐号"), 100},
        {QStringLiteral("lxr"), QStringLiteral("联系人"), 70},
    });
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    // Only the navigator is bound here, and only when DM1 exists. This constructor sets no data
    // source for the grid.
    if (DM1) {
        DBNavigator1->setDataSource(DM1->DSkh1);
    }

    // A helper that creates a named button from a UTF-16 caption.
    const auto button = [this](const char16_t* caption, const char* name) {
        return Named(new BitBtn(QString::fromUtf16(caption), this), name);
    };
    BitBtn1 = button(u"应收帐单", "BitBtn1");
    BitBtn6 = button(u"现在收款", "BitBtn6");
    BitBtn9 = button(u"收款明细", "BitBtn9");
    BitBtn2 = button(u"应退帐单", "BitBtn2");
    BitBtn5 = button(u"现在退款", "BitBtn5");
    BitBtn8 = button(u"退款明细", "BitBtn8");
    BitBtn11 = button(u"查询", "BitBtn11");
    BitBtn12 = button(u"打印", "BitBtn12");
    BitBtn13 = button(u"删除", "BitBtn13");
    BitBtn14 = button(u"导出", "BitBtn14");
    BitBtn10 = button(u"关闭", "BitBtn10");
    // BitBtn10 is set as the form's cancel button.
    setCancelButton(BitBtn10);

    Edit1 = OverviewTotalEdit("Edit1", this);
    Edit2 = OverviewTotalEdit("Edit2", this);
    Edit3 = OverviewTotalEdit("Edit3", this);
    Edit4 = OverviewTotalEdit("Edit4", this);
    Edit5 = OverviewTotalEdit("Edit5", this);

    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(DBGrid1, 1);
    auto* legend = new QVBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("余额=0  双方互不欠款"), this));
    legend->addWidget(new QLabel(QStringLiteral("余额>0  客户欠本司款"), this));
    legend->addWidget(new QLabel(QStringLiteral("余额<0  本司欠客户款"), this));
    legend->addStretch();
    gridRow->addLayout(legend);

    auto* groups = new QHBoxLayout;
    // Each triple runs statement, act now, detail, matching the order of the fields in each setup
    // group.
    groups->addWidget(
        OverviewButtonGroup(QStringLiteral("收款操作选项"), {BitBtn1, BitBtn6, BitBtn9}, this));
    groups->addWidget(
        OverviewButtonGroup(QStringLiteral("退款操作选项"), {BitBtn2, BitBtn5, BitBtn8}, this));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DBNavigator1);
    bottom->addStretch();
    for (BitBtn* b : {BitBtn11, BitBtn12, BitBtn13, BitBtn14, BitBtn10}) {
        bottom->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gridRow, 1);
    layout->addLayout(OverviewTotalLine({{QStringLiteral("总计： 应收款"), Edit1},
                                         {QStringLiteral("已收款"), Edit2},
                                         {QStringLiteral("应退款"), Edit3},
                                         {QStringLiteral("已退款"), Edit4},
                                         {QStringLiteral("余额"), Edit5}},
                                        this));
    layout->addLayout(groups);
    layout->addLayout(bottom);

    // The totals are listed in the same order as totalColumns: ysk, jsk, ytk, jtk, hje1.
    bindRoles({
        .grid = DBGrid1,
        .groups = {{BitBtn1, BitBtn6, BitBtn9}, {BitBtn2, BitBtn5, BitBtn8}},
        .totals = {Edit1, Edit2, Edit3, Edit4, Edit5},
        .closeButton = BitBtn10,
    });

    // Only the five bottom buttons are connected here; the group buttons are handed to the base
    // through bindRoles.
    connect(BitBtn11, &QAbstractButton::clicked, this, &TFysgl1::BitBtn11Click);
    connect(BitBtn12, &QAbstractButton::clicked, this, &TFysgl1::BitBtn12Click);
    connect(BitBtn13, &QAbstractButton::clicked, this, &TFysgl1::BitBtn13Click);
    connect(BitBtn14, &QAbstractButton::clicked, this, &TFysgl1::BitBtn14Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFysgl1::BitBtn10Click);
}

void TFysgl1::PrintOverview()
{
    TFdykhysz& print = *Fdykhysz;
    Edit* edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    // Totals are copied by position; for example, Edit5, the balance, fills the fifth total of the
    // print form.
    for (std::size_t i = 0; i < print.totals.size(); ++i) {
        print.totals[i]->setText(edits[i]->text());
    }
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("客户应收/应退帐单"), FooterKind::Standard);
}
