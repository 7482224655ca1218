/*
 * Builds the read-only price adjustment browse form on TDocumentBrowse. The constructor creates
 * twelve header edits bound to DSwxzz fields, a line grid that shows each line before and after
 * adjustment, a navigator and six buttons. It passes them to bindRoles, so the base moves between
 * adjustments, prints and closes; the click slots only forward. PrintDocument gets the capitals
 * text of the hjje total and fills the Fdywxz1 report from the header edits, including the rebate
 * amounts, with the full footer.
 */
#include "stock/Unitllwxz1.h"

#include "stock/Unitdywxz1.h"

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

TFllwxz1* Fllwxz1 = nullptr;

TFllwxz1::TFllwxz1(QWidget* parent)
    : TDocumentBrowse(
          DocumentBrowseSetup{
              .document = DocKind::PriceAdjustment,
              .lineSource = &TDM1::DSwxzc,
              .emptyPrint = QStringLiteral("调价明细为空，不可打印！"),
          },
          parent)
{
    setObjectName(QStringLiteral("Fllwxz1"));
    setWindowTitle(QStringLiteral("浏览存货调价单"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(800, 520);

    // Each entry ties a member pointer to its object name, its DSwxzz field and the label placed
    // beside it, so one loop creates, binds and lays out every edit.
    struct Bound {
        DBEdit** edit;
        const char* name;
        const char* field;
        const char16_t* label;
    };
    const Bound bound[] = {
        {&DBEdit1, "DBEdit1", "dh", u"单号"},
        {&DBEdit2, "DBEdit2", "kdrq", u"开单日期"},
        {&DBEdit3, "DBEdit3", "ghs", u"供应商"},
        {&DBEdit4, "DBEdit4", "flrq", u"返利日期"},
        {&DBEdit5, "DBEdit5", "flfs", u"返利标志"},
        {&DBEdit6, "DBEdit6", "ygfl", u"应返利=合计差价额"},
        {&DBEdit7, "DBEdit7", "ybfl", u"本次返利（预返利）"},
        {&DBEdit8, "DBEdit8", "yjfl", u"已返利"},
        {&DBEdit9, "DBEdit9", "qk", u"欠款=应返利--已返利"},
        {&DBEdit10, "DBEdit10", "hjje", u"合计差价额"},
        {&DBEdit11, "DBEdit11", "zd", u"操作员"},
        {&DBEdit12, "DBEdit12", "sh", u"经手人"},
    };
    auto* head = new QGridLayout;
    int place = 0;
    // place counts the entries in order. Row is place/3, the label goes in column (place%3)*2 and
    // the edit in the next column. For example, the fifth entry (place 4, flfs) lands on row 1,
    // with its label in column 2 and its edit in column 3.
    for (const Bound& b : bound) {
        *b.edit = Named(new DBEdit(this), b.name);
        // Without a data module the edits are still created and placed; they are just left
        // unbound.
        if (DM1) {
            (*b.edit)->setDataSource(DM1->DSwxzz, QLatin1String(b.field));
        }
        head->addWidget(new QLabel(QString::fromUtf16(b.label), this), place / 3, (place % 3) * 2);
        head->addWidget(*b.edit, place / 3, (place % 3) * 2 + 1);
        ++place;
    }

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    // The first columns show each line before adjustment. dj2, zk2, je2 and bz2 show it after
    // adjustment, and cje holds the difference amount.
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
        {QStringLiteral("bz"), QStringLiteral("摘要"), 80},
        {QStringLiteral("dj2"), QStringLiteral("调后单价"), 60},
        {QStringLiteral("zk2"), QStringLiteral("调后折扣"), 50},
        {QStringLiteral("je2"), QStringLiteral("调后金额"), 70},
        {QStringLiteral("bz2"), QStringLiteral("调后摘要"), 80},
        {QStringLiteral("cje"), QStringLiteral("差价额"), 70},
        {QStringLiteral("ck"), QStringLiteral("仓库"), 60},
    });
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);

    BitBtn1 = Named(new BitBtn(QStringLiteral("第一单"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("上一单"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("下一单"), this), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("最后一单"), this), "BitBtn4");
    BitBtn5 = Named(new BitBtn(QStringLiteral("打印本单"), this), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("退出"), this), "BitBtn6");
    auto* buttons = new QHBoxLayout;
    // This form has no footer row, so the currency note sits to the left of the buttons.
    buttons->addWidget(new QLabel(QStringLiteral("金额单位为：元"), this));
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6}) {
        buttons->addWidget(b);
    }

    auto* linesHead = new QHBoxLayout;
    linesHead->addWidget(new QLabel(QStringLiteral("存货调价明细"), this));
    linesHead->addStretch();
    linesHead->addWidget(DBNavigator1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(QStringLiteral("浏览存货调价单"), this));
    layout->addLayout(head);
    layout->addLayout(linesHead);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    bindRoles({
        .moves = {BitBtn1, BitBtn2, BitBtn3, BitBtn4},
        .printButton = BitBtn5,
        .closeButton = BitBtn6,
        .lineGrid = DBGrid1,
        .lineNavigator = DBNavigator1,
    });

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFllwxz1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFllwxz1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFllwxz1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFllwxz1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFllwxz1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFllwxz1::BitBtn6Click);
}

void TFllwxz1::PrintDocument()
{
    // The capitals are taken from hjje, the total difference in DBEdit10. An empty result ends
    // printing before the report is touched.
    const std::optional<QString> capitals = PrintCapitals(Money::fromText(DBEdit10->text()));
    if (!capitals) {
        return;
    }
    // The stored texts as they are; the footer with full-width colons.
    FillAdjustmentReport(*Fdywxz1,
                         {.number = DBEdit1->text(),
                          .date = DBEdit2->text(),
                          .supplier = DBEdit3->text(),
                          .rebateDate = DBEdit4->text(),
                          .flag = DBEdit5->text(),
                          .due = DBEdit6->text(),
                          .paidNow = DBEdit7->text(),
                          .paid = DBEdit8->text(),
                          .owed = DBEdit9->text(),
                          .total = DBEdit10->text(),
                          .capitals = *capitals,
                          .operatorName = DBEdit11->text(),
                          .handler = DBEdit12->text()},
                         FooterKind::Full);
}
