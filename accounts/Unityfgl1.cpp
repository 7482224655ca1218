/*
 * Shows the supplier account overview. A grid lists each supplier's due and settled amounts for
 * purchases, returns and rebates, plus a balance, with seven totals beneath and three button
 * groups. SupplierOverviewSetup tells TPartnerOverview, for each group, which statement, operation
 * and detail form classes to open and what to say when a supplier has nothing. bindRoles hands the
 * base the grid, the groups, the totals and the close button. The bottom buttons forward to the
 * base's query, print, delete and export, and printing comes back through PrintOverview.
 */
#include "accounts/Unityfgl1.h"

#include "accounts/OverviewLayout.h"
#include "accounts/Unitdyghsyfz.h"
#include "core/ShopReportHeader.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFyfgl1* Fyfgl1 = nullptr;

namespace
{

// Three groups: purchase receipts (pay), purchase returns (refund) and price adjustments (rebate).
// This is the same order as the button groups bound in the constructor, and within each group the
// buttons' captions follow the statement, operation, detail order of the classes.
PartnerOverviewSetup SupplierOverviewSetup()
{
    return PartnerOverviewSetup{
        .partner = PartnerKind::Supplier,
        .groups =
            {
                {.document = DocKind::PurchaseReceipt,
                 .statementClass = QStringLiteral("TFyfzd1"),
                 .operationClass = QStringLiteral("TFcgfk1"),
                 .detailClass = QStringLiteral("TFfkmx1"),
                 .noStatement = QStringLiteral("该供应商没“采购应付帐单”！"),
                 .settled = QStringLiteral("该供应商帐单已付讫，不可再付款！"),
                 .noDocuments = QStringLiteral("该供应商没“采购应付帐单”,不可付款！"),
                 .noDetail = QStringLiteral("该供应商没“付款明细”！")},
                {.document = DocKind::PurchaseReturn,
                 .statementClass = QStringLiteral("TFytzd1"),
                 .operationClass = QStringLiteral("TFctfk1"),
                 .detailClass = QStringLiteral("TFtkmx1"),
                 .noStatement = QStringLiteral("该供应商没“采购应退帐单”！"),
                 .settled = QStringLiteral("该供应商帐单已退讫，不可再退款！"),
                 .noDocuments = QStringLiteral("该供应商没“采购应退帐单”，不可退款！"),
                 .noDetail = QStringLiteral("该供应商没“退款明细”！")},
                {.document = DocKind::PriceAdjustment,
                 .statementClass = QStringLiteral("TFyflzd1"),
                 .operationClass = QStringLiteral("TFwxsk1"),
                 .detailClass = QStringLiteral("TFflmx"),
                 .noStatement = QStringLiteral("该供应商没“调价应返帐单”！"),
                 .settled = QStringLiteral("该供应商帐单已返讫，不可再返利！"),
                 .noDocuments = QStringLiteral("该供应商没“调价应返帐单”，不可返利！"),
                 .noDetail = QStringLiteral("该供应商没“返利明细”！")},
            },
        .queryClass = QStringLiteral("TFcxghsyfz"),
        .deleteQuestion = QStringLiteral("确实要删除该供应商应付/应退/应返利帐单吗？"),
        .totalColumns = QStringLiteral("yfk jfk ytk jtk yfl jfl hje1").split(QLatin1Char(' ')),
    };
}

} // namespace

// Builds the grid, buttons, total edits and layout itself. The overview's behaviour comes from the
// setup and the roles bound at the end.
TFyfgl1::TFyfgl1(QWidget* parent) : TPartnerOverview(SupplierOverviewSetup(), parent)
{
    setObjectName(QStringLiteral("Fyfgl1"));
    setWindowTitle(QStringLiteral("供应商应付/应退/应返帐单管理"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(860, 560);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({
        {QStringLiteral("jc"), QStringLiteral("供应商"), 100},
        {QStringLiteral("yfk"), QStringLiteral("应付款"), 70},
        {QStringLiteral("jfk"), QStringLiteral("已付款"), 70},
        {QStringLiteral("ytk"), QStringLiteral("应退款"), 70},
        {QStringLiteral("jtk"), QStringLiteral("已退款"), 70},
        {QStringLiteral("yfl"), QStringLiteral("应返利"), 70},
        {QStringLiteral("jfl"), QStringLiteral("已返利"), 70},
        {QStringLiteral("hje1"), QStringLiteral("余额"), 70},
        {QStringLiteral("khh"), QStringLiteral("开户银行"), 90},
        {QStringLiteral("yhzh"), QStringLiteral("银行帐号"), 100},
        {QStringLiteral("lxr"), QStringLiteral("联系人"), 70},
    });

    // Makes a button with the given caption, owned by the form and given the object name passed
    // in.
    const auto button = [this](const char16_t* caption, const char* name) {
        return Named(new BitBtn(QString::fromUtf16(caption), this), name);
    };
    BitBtn1 = button(u"应付帐单", "BitBtn1");
    BitBtn6 = button(u"现在付款", "BitBtn6");
    BitBtn9 = button(u"付款明细", "BitBtn9");
    BitBtn2 = button(u"应退帐单", "BitBtn2");
    BitBtn5 = button(u"现在退款", "BitBtn5");
    BitBtn8 = button(u"退款明细", "BitBtn8");
    BitBtn3 = button(u"应返帐单", "BitBtn3");
    BitBtn4 = button(u"现在返利", "BitBtn4");
    BitBtn7 = button(u"返利明细", "BitBtn7");
    BitBtn11 = button(u"查询", "BitBtn11");
    BitBtn12 = button(u"打印", "BitBtn12");
    BitBtn13 = button(u"删除", "BitBtn13");
    BitBtn14 = button(u"导出", "BitBtn14");
    BitBtn10 = button(u"关闭", "BitBtn10");

    // The seven total edits follow the order of the setup's totalColumns, so Edit1 stands for yfk
    // and Edit7 for hje1, as the header notes.
    Edit1 = OverviewTotalEdit("Edit1", this);
    Edit2 = OverviewTotalEdit("Edit2", this);
    Edit3 = OverviewTotalEdit("Edit3", this);
    Edit4 = OverviewTotalEdit("Edit4", this);
    Edit5 = OverviewTotalEdit("Edit5", this);
    Edit6 = OverviewTotalEdit("Edit6", this);
    Edit7 = OverviewTotalEdit("Edit7", this);

    // The three groups sit side by side with the balance legend to their right: a positive balance
    // means the shop owes the supplier, a negative one means the supplier owes the shop.
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        OverviewButtonGroup(QStringLiteral("付款操作选项"), {BitBtn1, BitBtn6, BitBtn9}, this));
    groups->addWidget(
        OverviewButtonGroup(QStringLiteral("退款操作选项"), {BitBtn2, BitBtn5, BitBtn8}, this));
    groups->addWidget(
        OverviewButtonGroup(QStringLiteral("返利操作选项"), {BitBtn3, BitBtn4, BitBtn7}, this));
    auto* legend = new QVBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("1、余额=0 双方互不欠款"), this));
    legend->addWidget(new QLabel(QStringLiteral("2、余额>0 本司欠供应商款"), this));
    legend->addWidget(new QLabel(QStringLiteral("3、余额<0 供应商欠本司款"), this));
    groups->addLayout(legend);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    // The leading stretch pushes query, print, delete, export and close to the right edge.
    for (BitBtn* b : {BitBtn11, BitBtn12, BitBtn13, BitBtn14, BitBtn10}) {
        bottom->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the grid all spare height; the totals, groups and bottom row keep
    // their natural size.
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(OverviewTotalLine({{QStringLiteral("总计： 应付款"), Edit1},
                                         {QStringLiteral("已付款"), Edit2},
                                         {QStringLiteral("应退款"), Edit3},
                                         {QStringLiteral("已退款"), Edit4},
                                         {QStringLiteral("应返利"), Edit5},
                                         {QStringLiteral("已返利"), Edit6},
                                         {QStringLiteral("余额"), Edit7}},
                                        this));
    layout->addLayout(groups);
    layout->addLayout(bottom);

    // Groups and totals are listed in the same order as the setup's groups and totalColumns.
    bindRoles({
        .grid = DBGrid1,
        .groups = {{BitBtn1, BitBtn6, BitBtn9},
                   {BitBtn2, BitBtn5, BitBtn8},
                   {BitBtn3, BitBtn4, BitBtn7}},
        .totals = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7},
        .closeButton = BitBtn10,
    });

    // Only the bottom row is connected here; the group buttons are handed to the base through
    // bindRoles instead.
    connect(BitBtn11, &QAbstractButton::clicked, this, &TFyfgl1::BitBtn11Click);
    connect(BitBtn12, &QAbstractButton::clicked, this, &TFyfgl1::BitBtn12Click);
    connect(BitBtn13, &QAbstractButton::clicked, this, &TFyfgl1::BitBtn13Click);
    connect(BitBtn14, &QAbstractButton::clicked, this, &TFyfgl1::BitBtn14Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFyfgl1::BitBtn10Click);
}

// Copies the on-screen totals into the print form's total labels by position, Edit1 into totals[0]
// and so on up to Edit7. It then builds the report header with the standard footer.
void TFyfgl1::PrintOverview()
{
    TFdyghsyfz& print = *Fdyghsyfz;
    Edit* edits[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
    for (std::size_t i = 0; i < print.totals.size(); ++i) {
        print.totals[i]->setText(edits[i]->text());
    }
    ShopReportHeader(print, {print.QRLabel1, print.xi1, print.xi2, print.xi3},
                     QStringLiteral("供应商应付/应退/应返利帐单"), FooterKind::Standard);
}
