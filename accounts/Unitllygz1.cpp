/*
 * Browse form for saved payroll documents. The head and footer edits are bound to the document
 * dataset. The line grid shows the lines named by lineSource in the base options, together with
 * the empty-print message. bindRoles hands the move, print and close buttons, the grid and the
 * navigator to the TDocumentBrowse base. PrintDocument copies the shown head values into Fdyygz1
 * and adds the shop header and a full footer, while BitBtn7Click fills the Fdyygz3 pay sheet. Both
 * reports are reached through their global pointers, so they must already exist when printing.
 */
#include "accounts/Unitllygz1.h"

#include "accounts/Unitdyygz1.h"
#include "accounts/Unitdyygz3.h"

#include "basic/BasicUi.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFllygz1* Fllygz1 = nullptr;

TFllygz1::TFllygz1(QWidget* parent)
    : TDocumentBrowse({.document = DocKind::Payroll,
                       .lineSource = &TDM1::DSygzc,
                       .emptyPrint = QStringLiteral("员工帐明细为空，不可打印！")},
                      parent)
{
    setObjectName(QStringLiteral("Fllygz1"));
    setWindowTitle(QStringLiteral("浏览职员工资支付单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(780, 480);

    // Bound pairs each DBEdit member with its object name and field, so that one loop can create
    // and bind all seven edits.
    struct Bound {
        DBEdit** edit;
        const char* name;
        const char* field;
    };
    const Bound bound[] = {
        {&DBEdit1, "DBEdit1", "dh"}, {&DBEdit2, "DBEdit2", "kdrq"}, {&DBEdit3, "DBEdit3", "zcrq"},
        {&DBEdit4, "DBEdit4", "bz"}, {&DBEdit5, "DBEdit5", "hjje"}, {&DBEdit6, "DBEdit6", "zd"},
        {&DBEdit7, "DBEdit7", "sh"},
    };
    for (const Bound& b : bound) {
        *b.edit = Named(new DBEdit(this), b.name);
        // Without the data module the edits are created unbound, so the layout and the member
        // pointers still exist.
        if (DM1) {
            (*b.edit)->setDataSource(DM1->DSygzz, QLatin1String(b.field));
        }
    }

    auto* head = new QGridLayout;
    // put places a label in grid column 2c and its field in column 2c + 1, so three pairs fill
    // columns 0–5. The payment note sits alone on row 1.
    const auto put = [&](int row, int column, const QString& label, QWidget* field) {
        head->addWidget(new QLabel(label, this), row, column * 2);
        head->addWidget(field, row, column * 2 + 1);
    };
    put(0, 0, QStringLiteral("开单日期"), DBEdit2);
    put(0, 1, QStringLiteral("单号"), DBEdit1);
    put(0, 2, QStringLiteral("支付日期"), DBEdit3);
    put(1, 0, QStringLiteral("支付说明"), DBEdit4);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    // Each column gives the field, the heading and the width. The deduction note kjbz appears here
    // but in neither print.
    DBGrid1->setColumns({{QStringLiteral("ygxm"), QStringLiteral("姓名"), 70},
                         {QStringLiteral("ygxb"), QStringLiteral("性别"), 40},
                         {QStringLiteral("jbgz"), QStringLiteral("基本工资"), 65},
                         {QStringLiteral("fjgz"), QStringLiteral("附加工资"), 65},
                         {QStringLiteral("gdbt"), QStringLiteral("固定补贴"), 65},
                         {QStringLiteral("ywtc"), QStringLiteral("业绩提成"), 65},
                         {QStringLiteral("kjje"), QStringLiteral("扣减款项"), 65},
                         {QStringLiteral("kjbz"), QStringLiteral("扣减说明"), 80},
                         {QStringLiteral("yjje"), QStringLiteral("应结薪资"), 65},
                         {QStringLiteral("sjje"), QStringLiteral("实结薪资"), 65},
                         {QStringLiteral("gsqk"), QStringLiteral("公司欠款"), 65},
                         {QStringLiteral("ygqz"), QStringLiteral("员工签字"), 60}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);

    auto* foot = new QHBoxLayout;
    // The paid amount, operator and handler edits go in the footer row, not in the head grid. The
    // label states that the paid amount is the sum of the settled pay.
    const std::pair<const char16_t*, DBEdit*> bottom[] = {
        {u"支付金额=合计实结金额", DBEdit5}, {u"操作员", DBEdit6}, {u"经手人", DBEdit7}};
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
    // BitBtn7 is created before BitBtn6 and added ahead of it, so the exit button stays last in
    // the row.
    BitBtn7 = Named(new BitBtn(QStringLiteral("打印工资单"), this), "BitBtn7");
    BitBtn6 = Named(new BitBtn(QStringLiteral("退出"), this), "BitBtn6");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn7, BitBtn6}) {
        buttons->addWidget(b);
    }

    auto* linesHead = new QHBoxLayout;
    linesHead->addWidget(new QLabel(QStringLiteral("工资支付明细"), this));
    linesHead->addStretch();
    linesHead->addWidget(DBNavigator1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(QStringLiteral("浏览职员工资支付单"), this));
    layout->addLayout(head);
    layout->addLayout(linesHead);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(foot);
    layout->addLayout(buttons);

    // BitBtn7 has no role here; its click goes straight to BitBtn7Click.
    bindRoles({
        .moves = {BitBtn1, BitBtn2, BitBtn3, BitBtn4},
        .printButton = BitBtn5,
        .closeButton = BitBtn6,
        .lineGrid = DBGrid1,
        .lineNavigator = DBNavigator1,
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFllygz1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFllygz1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFllygz1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFllygz1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFllygz1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFllygz1::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFllygz1::BitBtn7Click);
}

void TFllygz1::PrintDocument()
{
    // The stored values, the dates as stored.
    TFdyygz1& r = *Fdyygz1;
    // Each value is taken from the edit's text, so the print repeats exactly what the form shows
    // for the current document.
    r.dh->setText(DBEdit1->text());
    r.kdrq->setText(DBEdit2->text());
    r.zcrq->setText(DBEdit3->text());
    r.bz->setText(DBEdit4->text());
    r.je->setText(DBEdit5->text());
    r.zd->setText(DBEdit6->text());
    r.sh->setText(DBEdit7->text());
    // The title becomes the shop heading followed by 职员工资支付单, and FooterKind::Full fills the three
    // footer labels.
    ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi1 = r.xi1, .xi2 = r.xi2, .xi3 = r.xi3},
                     QStringLiteral("职员工资支付单"), FooterKind::Full);
}

void TFllygz1::BitBtn7Click()
{
    // A true result means the print is refused, here with a message asking for lines to be
    // entered.
    if (RefuseEmptyReport(lines(), QStringLiteral("员工帐明细不可为空，请输入！"))) {
        return;
    }
    TFdyygz3& r = *Fdyygz3;
    // Only the total is copied, because the pay sheet has no head fields.
    r.je->setText(DBEdit5->text());
    // A DataError from the header fill is shown as a warning with no parent widget, so the
    // exception does not leave the slot.
    try {
        // Only QRLabel1 is passed, with FooterKind::None, since this report has no free footer
        // labels.
        ShopReportHeader(r, {.QRLabel1 = r.QRLabel1}, QStringLiteral("职员工资单"),
                         FooterKind::None);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}
