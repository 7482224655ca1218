#include "purchase/Unittjcgtk1.h"

#include "purchase/ReturnSteps.h"
#include "purchase/Ucgtmx.h"
#include "purchase/Unitdycgt1.h"

#include "basic/BasicUi.h"
#include "basic/Unitcksz.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "report/Report.h"

#include <QtCore/QLocale>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFtjcgtk1* Ftjcgtk1 = nullptr;

namespace
{

} // namespace

TFtjcgtk1::TFtjcgtk1(QWidget* parent) : TDocumentEditor(Kind(DocKind::PurchaseReturn), parent)
{
    setObjectName(QStringLiteral("Ftjcgtk1"));
    setWindowTitle(QStringLiteral("新增采购退换单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(800, 580);

    StaticText1 = Named(new QLabel(QStringLiteral("新增采购退换单"), this), "StaticText1");
    QFont titleFont = StaticText1->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    StaticText1->setFont(titleFont);
    StaticText1->setStyleSheet(QStringLiteral("color: maroon"));
    StaticText1->setAlignment(Qt::AlignCenter);

    DateTimePicker1 = Named(new DateTimePicker(this), "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    Edit1 = Named(new Edit(this), "Edit1");
    Edit11 = Named(new Edit(this), "Edit11");
    Edit11->setGreyReadOnly(true);
    DBLookupComboBox1 = Named(new DBLookupComboBox(this), "DBLookupComboBox1");
    Edit10 = Named(new Edit(this), "Edit10");
    BitBtn7 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn7");
    BitBtn7->setToolTip(QStringLiteral("新增供应商资料"));
    DBLookupComboBox2 = Named(new DBLookupComboBox(this), "DBLookupComboBox2");
    Edit4 = Named(new Edit(this), "Edit4");
    BitBtn8 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn8");
    BitBtn8->setToolTip(QStringLiteral("新增仓库资料"));
    DateTimePicker2 = Named(new DateTimePicker(this), "DateTimePicker2");
    for (Edit* stored : {Edit10, Edit4}) {
        stored->setReadOnly(true);
    }

    ComboBox1 = Named(new ComboBox(this), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("退讫"), QStringLiteral("欠款")});
    Edit12 = Named(new Edit(QStringLiteral("100"), this), "Edit12");
    Edit12->setNumeric(QStringLiteral("100"));
    Edit5 = Named(new Edit(QStringLiteral("0.00"), this), "Edit5");
    Edit6 = Named(new Edit(QStringLiteral("0.00"), this), "Edit6");
    Edit6->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit3 = Named(new Edit(QStringLiteral("0.00"), this), "Edit3");
    Edit2 = Named(new Edit(QStringLiteral("0.00"), this), "Edit2");
    Edit7 = Named(new Edit(QStringLiteral("0.00"), this), "Edit7");
    for (Edit* shown : {Edit5, Edit3, Edit2, Edit7}) {
        shown->setGreyReadOnly(true);
    }
    Edit6->setGreyReadOnly(true);

    StaticText2 = Named(new QLabel(QStringLiteral("采购退换明细"), this), "StaticText2");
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
                         {QStringLiteral("pz2"), QStringLiteral("配置(换回)"), 50},
                         {QStringLiteral("pp2"), QStringLiteral("品牌<换回>"), 60},
                         {QStringLiteral("lb2"), QStringLiteral("类别<换回>"), 60},
                         {QStringLiteral("bz2"), QStringLiteral("摘要<换回>"), 70},
                         {QStringLiteral("thcj"), QStringLiteral("退换差价"), 70}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    DBNavigator1->button(NavButton::First)->setToolTip(QStringLiteral("第一条记录"));
    DBNavigator1->button(NavButton::Prior)->setToolTip(QStringLiteral("上一条记录"));
    DBNavigator1->button(NavButton::Next)->setToolTip(QStringLiteral("下一条记录"));
    DBNavigator1->button(NavButton::Last)->setToolTip(QStringLiteral("最后一条记录"));
    Edit8 = Named(new Edit(this), "Edit8");
    Edit8->setGreyReadOnly(true);
    DBLookupComboBox3 = Named(new DBLookupComboBox(this), "DBLookupComboBox3");
    Edit9 = Named(new Edit(this), "Edit9");
    Edit9->setReadOnly(true);
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), this), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增员工资料"));
    Edit13 = Named(new Edit(this), "Edit13");
    Edit13->hide();

    BitBtn5 = Named(new BitBtn(QStringLiteral("增加明细"), this), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("删除明细"), this), "BitBtn6");
    BitBtn3 = Named(new BitBtn(QStringLiteral("打印单据"), this), "BitBtn3");
    BitBtn2 = Named(new BitBtn(QStringLiteral("提交单据"), this), "BitBtn2");
    BitBtn4 = Named(new BitBtn(QStringLiteral("保存单据"), this), "BitBtn4");
    BitBtn1 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn1");
    for (BitBtn* b : {BitBtn5, BitBtn3}) {
        b->setEnterMovesNext();
    }
    setCancelButton(BitBtn1);

    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSghs1, QStringLiteral("jc"), QStringLiteral("jc"));
        DBLookupComboBox2->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox3->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        DBGrid1->setDataSource(DM1->DScgtc);
        DBNavigator1->setDataSource(DM1->DScgtc);
    }

    auto label = [this](const char16_t* text) {
        return new QLabel(QString::fromUtf16(text), this);
    };
    auto pair = [](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(a, 1);
        box->addWidget(b, 1);
        if (c) {
            box->addWidget(c);
        }
        return box;
    };
    auto* header = new QGridLayout;
    header->addWidget(label(u"开单日期"), 0, 0);
    header->addWidget(DateTimePicker1, 0, 1);
    header->addWidget(label(u"单号"), 0, 2);
    header->addLayout(pair(Edit1, Edit11), 0, 3);
    header->addWidget(label(u"退款日期"), 0, 4);
    header->addWidget(DateTimePicker2, 0, 5);
    header->addWidget(label(u"供应商"), 1, 0);
    header->addLayout(pair(DBLookupComboBox1, Edit10, BitBtn7), 1, 1);
    header->addWidget(label(u"退货仓库"), 1, 2);
    header->addLayout(pair(DBLookupComboBox2, Edit4, BitBtn8), 1, 3);
    header->addWidget(label(u"退款标志"), 1, 4);
    header->addWidget(ComboBox1, 1, 5);
    header->addWidget(label(u"整单折扣"), 2, 0);
    header->addWidget(Edit12, 2, 1);
    header->addWidget(label(u"%  请输入(1-100)之间的数 "), 2, 2);
    header->addWidget(label(u"应退款=合计金额*整单折扣"), 2, 3);
    header->addWidget(Edit5, 2, 4);
    header->addWidget(label(u"本次退款（预退款）"), 3, 0);
    header->addWidget(Edit6, 3, 1);
    header->addWidget(label(u"已退款"), 3, 2);
    header->addWidget(Edit3, 3, 3);
    header->addWidget(label(u"欠款=应退款--已退款"), 3, 4);
    header->addWidget(Edit2, 3, 5);

    auto* gridHead = new QHBoxLayout;
    gridHead->addWidget(StaticText2);
    gridHead->addWidget(label(u"金额单位为：元"));
    gridHead->addStretch();
    gridHead->addWidget(DBNavigator1);
    auto* under = new QHBoxLayout;
    auto* notes = new QVBoxLayout;
    for (const char16_t* note :
         {u"说明：1、退换差价=退出金额-换回金额", u"2、退换差价=0 表示双方互不欠款",
          u"3、差价>0(正数) 表示供应商欠本司款(退款时输入正数结算)",
          u"4、退换差价<0(负数) 表示本司欠供应商款(退款时输入负数结算)"}) {
        notes->addWidget(label(note));
    }
    under->addLayout(notes);
    under->addStretch();
    under->addWidget(label(u"合计金额=退换差价合计"));
    under->addWidget(Edit7);

    auto* people = new QHBoxLayout;
    people->addWidget(label(u"操作员"));
    people->addWidget(Edit8);
    people->addWidget(label(u"经手人"));
    people->addLayout(pair(DBLookupComboBox3, Edit9, SpeedButton1));
    people->addWidget(Edit13);
    people->addStretch();

    auto* buttons = new QHBoxLayout;
    for (BitBtn* b : {BitBtn5, BitBtn6}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    for (BitBtn* b : {BitBtn3, BitBtn2, BitBtn4, BitBtn1}) {
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addLayout(header);
    layout->addLayout(gridHead);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(under);
    layout->addLayout(people);
    layout->addLayout(buttons);

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit11;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    r.lookups = {{DBLookupComboBox1, Edit10, QStringLiteral("ghs"),
                  QStringLiteral("供应商不可为空，请选择！")},
                 {DBLookupComboBox2, Edit4, QStringLiteral("ck"),
                  QStringLiteral("退货仓库不可为空，请选择！")},
                 {DBLookupComboBox3, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit13;
    r.money = {.total = Edit7,
               .discount = Edit12,
               .due = Edit5,
               .flag = ComboBox1,
               .paidNow = Edit6,
               .paid = Edit3,
               .owed = Edit2};
    r.grid = DBGrid1;
    r.navigator = DBNavigator1;
    r.commit = BitBtn2;
    r.save = BitBtn4;
    DocumentEditorTexts t;
    // The total is the sum of the lines' price differences, not of their amounts.
    t.amountColumn = QStringLiteral("thcj");
    t.deleteEmpty = QStringLiteral("没有采购退货明细可删除！");
    t.paidNowLabel = QStringLiteral("本次退款");
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjcgtk1::BitBtn8Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjcgtk1::SpeedButton1Click);
}

int TFtjcgtk1::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjcgtk1::OpenForModify(std::function<void()> writtenHook)
{
    if (!PrepareModify(std::move(writtenHook), QStringLiteral("没有单据可修改,请进行查询操作!"))) {
        return mrNone;
    }
    return ShowModal(*this);
}

QString TFtjcgtk1::SupplierInForce() const
{
    return valueInForce(roles().lookups[0]);
}

QString TFtjcgtk1::WarehouseInForce() const
{
    return valueInForce(roles().lookups[1]);
}

void TFtjcgtk1::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit11->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    DateTimePicker2->setDateText(text("tkrq"));
    Edit10->setText(text("ghs"));
    Edit4->setText(text("ck"));
    // The flag and the discount before the money, so the stored amounts stand last.
    ComboBox1->setText(text("tkfs"));
    Edit12->setText(text("zk"));
    Edit3->setText(text("yjtk"));
    Edit5->setText(text("ygtk"));
    Edit6->setText(text("ybtk"));
    Edit2->setText(text("qk"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
}

void TFtjcgtk1::BitBtn1Click()
{
    close();
}

void TFtjcgtk1::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption)) {
        return;
    }
    const std::vector<std::pair<DBLookupComboBox*, const char16_t*>> lookups = {
        {DBLookupComboBox1, u"供货商不可为空，请选择！"},
        {DBLookupComboBox2, u"退货仓库不可为空，请选择！"},
        {DBLookupComboBox3, u"经手人不可为空，请选择！"}};
    for (const auto& [lookup, text] : lookups) {
        if (lookup->text().isEmpty()) {
            Refuse(lookup, QString::fromUtf16(text), caption, MsgIcon::Information);
            return;
        }
    }
    ReturnSteps steps;
    commitEdited(steps, caption, QStringLiteral("采购退换明细不可为空，请输入！"),
                 [this] { BitBtn5Click(); });
}

void TFtjcgtk1::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!lookupsChosen(caption)) {
        return;
    }
    // The save's own word: 退货, where the commit says 退换.
    ReturnSteps steps;
    saveEdited(steps, caption, QStringLiteral("采购退货明细不可为空，请输入！"),
               [this] { BitBtn5Click(); });
}

void TFtjcgtk1::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    Fcgtmx->OpenForAdd(this);
}

void TFtjcgtk1::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjcgtk1::BitBtn7Click()
{
    ShowModal(*Fghsxx1);
}

void TFtjcgtk1::BitBtn8Click()
{
    ShowModal(*Fcksz);
}

void TFtjcgtk1::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

void TFtjcgtk1::BitBtn3Click()
{
    if (RefuseEmptyReport(lineDataset(), QStringLiteral("退换明细不可为空，请输入！"))) {
        return;
    }
    FillReturnReport(*Fdycgt1, PrintValues(), lineDataset());
}
