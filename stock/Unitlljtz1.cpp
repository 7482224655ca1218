/*
 * Builds the read-only transfer browse form on TDocumentBrowse. The constructor creates header
 * edits bound to DSjtzz fields, a line grid, a navigator and six buttons. It hands them to
 * bindRoles, so the base moves between transfers, prints and closes; the click slots only forward
 * to it. PrintDocument is this form's part of printing. It gets the total's capitals text and
 * fills the Fdyjtz1 report from the header edits and the base's lines().
 */
#include "stock/Unitlljtz1.h"

#include "stock/Unitdyjtz1.h"

#include "basic/BasicUi.h"
#include "documents/DocumentPrint.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFlljtz1* Flljtz1 = nullptr;

TFlljtz1::TFlljtz1(QWidget* parent)
    : TDocumentBrowse(
          DocumentBrowseSetup{
              .document = DocKind::Transfer,
              .lineSource = &TDM1::DSjtzc,
              .emptyPrint = QStringLiteral("调库明细为空，不可打印！"),
          },
          parent)
{
    setObjectName(QStringLiteral("Flljtz1"));
    setWindowTitle(QStringLiteral("浏览存货调库单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(760, 500);

    // Each entry pairs the address of a member pointer with its object name and its DSjtzz field,
    // so writing through edit sets the member itself.
    struct Bound {
        DBEdit** edit;
        const char* name;
        const char* field;
    };
    const Bound bound[] = {
        {&DBEdit1, "DBEdit1", "kdrq"}, {&DBEdit2, "DBEdit2", "dh"},   {&DBEdit3, "DBEdit3", "dcck"},
        {&DBEdit4, "DBEdit4", "drck"}, {&DBEdit5, "DBEdit5", "hjje"}, {&DBEdit6, "DBEdit6", "zd"},
        {&DBEdit7, "DBEdit7", "sh"},   {&DBEdit8, "DBEdit8", "bz"},
    };
    for (const Bound& b : bound) {
        *b.edit = Named(new DBEdit(this), b.name);
        // Without a data module the edits are still created and laid out; they are just left
        // unbound.
        if (DM1) {
            (*b.edit)->setDataSource(DM1->DSjtzz, QLatin1String(b.field));
        }
    }

    auto* head = new QGridLayout;
    // Each label goes in an even grid column and its field in the column after it, so logical
    // column 1 takes grid columns 2 and 3.
    const auto put = [&](int row, int column, const char16_t* label, QWidget* field) {
        head->addWidget(new QLabel(QString::fromUtf16(label), this), row, column * 2);
        head->addWidget(field, row, column * 2 + 1);
    };
    put(0, 0, u"开单日期", DBEdit1);
    put(0, 1, u"单号", DBEdit2);
    put(1, 0, u"调出仓库", DBEdit3);
    put(1, 1, u"调入仓库", DBEdit4);
    // DBEdit5, DBEdit6 and DBEdit7 are not placed in the header grid; the footer row below the
    // lines holds them.
    put(2, 0, u"调拨说明", DBEdit8);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({
        {QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
        {QStringLiteral("gg"), QStringLiteral("型号"), 90},
        {QStringLiteral("dw"), QStringLiteral("单位"), 40},
        {QStringLiteral("sl"), QStringLiteral("数量"), 50},
        {QStringLiteral("dj"), QStringLiteral("单价"), 60},
        {QStringLiteral("zk"), QStringLiteral("折扣"), 50},
        {QStringLiteral("je"), QStringLiteral("金额"), 70},
        {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
        {QStringLiteral("pz"), QStringLiteral("配置"), 50},
        {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
        {QStringLiteral("lb"), QStringLiteral("类别"), 60},
        {QStringLiteral("ghs"), QStringLiteral("供应商"), 70},
        {QStringLiteral("bz"), QStringLiteral("摘要"), 90},
    });
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);

    auto* foot = new QHBoxLayout;
    const std::pair<const char16_t*, DBEdit*> bottom[] = {
        {u"合计金额", DBEdit5}, {u"操作员", DBEdit6}, {u"经手人", DBEdit7}};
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
    // This order is the on-screen order, left to right after the stretch.
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) {
        buttons->addWidget(b);
    }

    auto* linesHead = new QHBoxLayout;
    linesHead->addWidget(new QLabel(QStringLiteral("存货调库明细"), this));
    linesHead->addStretch();
    linesHead->addWidget(DBNavigator1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(QStringLiteral("浏览存货调库单"), this));
    layout->addLayout(head);
    layout->addLayout(linesHead);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(foot);
    layout->addLayout(buttons);

    // The base takes over these widgets' roles. The clicked connections below are still needed,
    // because each slot only calls a base action.
    bindRoles({
        .moves = {BitBtn1, BitBtn2, BitBtn3, BitBtn4},
        .printButton = BitBtn5,
        .closeButton = BitBtn6,
        .lineGrid = DBGrid1,
        .lineNavigator = DBNavigator1,
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFlljtz1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFlljtz1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFlljtz1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFlljtz1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFlljtz1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFlljtz1::BitBtn6Click);
}

void TFlljtz1::PrintDocument()
{
    // An empty result stops printing before anything is filled into the report.
    const std::optional<QString> capitals = PrintCapitals(Money::fromText(DBEdit5->text()));
    if (!capitals) {
        return;
    }
    // The header values are the edits' displayed texts, not values read again from the dataset.
    // The lines come from the base.
    FillTransferReport(*Fdyjtz1,
                       {.number = DBEdit2->text(),
                        .date = DBEdit1->text(),
                        .source = DBEdit3->text(),
                        .receiving = DBEdit4->text(),
                        .note = DBEdit8->text(),
                        .operatorName = DBEdit6->text(),
                        .handler = DBEdit7->text(),
                        .total = DBEdit5->text(),
                        .capitals = *capitals},
                       lines());
}
