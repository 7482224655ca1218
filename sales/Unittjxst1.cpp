#include "sales/Unittjxst1.h"

#include "sales/SalesReturnSteps.h"
#include "sales/Unitdyxst1.h"
#include "sales/Unitdyxtxp1.h"
#include "sales/Unitxtmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitkhxx1.h"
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
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFtjxst* Ftjxst = nullptr;

namespace
{

const QString SalesReturnNoLines = QStringLiteral("退换明细不可为空，请输入！");
const QString SalesReturnYes = QStringLiteral("是");
const QString SalesReturnNo = QStringLiteral("否");

} // namespace

TFtjxst::TFtjxst(QWidget* parent) : TDocumentEditor(Kind(DocKind::SalesReturn), parent)
{
    setObjectName(QStringLiteral("Ftjxst"));
    setWindowTitle(QStringLiteral("新增销售退换单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(800, 600);

    StaticText1 = Named(new QLabel(QStringLiteral("新增销售退换单"), this), "StaticText1");
    QFont titleFont = StaticText1->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    StaticText1->setFont(titleFont);
    StaticText1->setAlignment(Qt::AlignCenter);

    DateTimePicker1 = Named(new DateTimePicker(this), "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    Edit1 = Named(new Edit(this), "Edit1");
    Edit11 = Named(new Edit(this), "Edit11");
    Edit11->setGreyReadOnly(true);
    DateTimePicker2 = Named(new DateTimePicker(this), "DateTimePicker2");
    DateTimePicker2->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));

    DBLookupComboBox1 = Named(new DBLookupComboBox(this), "DBLookupComboBox1");
    Edit10 = Named(new Edit(this), "Edit10");
    BitBtn7 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn7");
    BitBtn7->setToolTip(QStringLiteral("新增客户资料"));
    DBLookupComboBox2 = Named(new DBLookupComboBox(this), "DBLookupComboBox2");
    Edit15 = Named(new Edit(this), "Edit15");
    BitBtn8 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn8");
    BitBtn8->setToolTip(QStringLiteral("新增仓库资料"));
    DBLookupComboBox3 = Named(new DBLookupComboBox(this), "DBLookupComboBox3");
    Edit9 = Named(new Edit(this), "Edit9");
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), this), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增员工资料"));
    for (Edit* stored : {Edit10, Edit15, Edit9}) {
        stored->setReadOnly(true);
    }

    ComboBox1 = Named(new ComboBox(this), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("退讫"), QStringLiteral("欠款")});
    Edit4 = Named(new Edit(QStringLiteral("100"), this), "Edit4");
    Edit4->setNumeric(QStringLiteral("100"));
    Edit7 = Named(new Edit(QStringLiteral("0.00"), this), "Edit7");
    Edit5 = Named(new Edit(QStringLiteral("0.00"), this), "Edit5");
    // No key filter: any text, read strictly when the document is written.
    Edit6 = Named(new Edit(QStringLiteral("0.00"), this), "Edit6");
    Edit3 = Named(new Edit(QStringLiteral("0.00"), this), "Edit3");
    Edit2 = Named(new Edit(QStringLiteral("0.00"), this), "Edit2");
    for (Edit* shown : {Edit7, Edit5, Edit3, Edit2, Edit6}) {
        shown->setGreyReadOnly(true);
    }

    CheckBox1 = Named(new CheckBox(QStringLiteral("开正式发票"), this), "CheckBox1");
    GroupBox2 = Named(new QGroupBox(this), "GroupBox2");
    Edit12 = Named(new Edit(QStringLiteral("5"), GroupBox2), "Edit12");
    Edit12->setNumeric(QStringLiteral("5"));
    Edit13 = Named(new Edit(QStringLiteral("0.00"), GroupBox2), "Edit13");
    Edit14 = Named(new Edit(QStringLiteral("0.00"), GroupBox2), "Edit14");
    Edit13->setGreyReadOnly(true);
    Edit14->setGreyReadOnly(true);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("thbz"), QStringLiteral("退换类型"), 60},
                         {QStringLiteral("ch"), QStringLiteral("(退回)串号/条码/编码"), 120},
                         {QStringLiteral("gg"), QStringLiteral("(退回)型号"), 80},
                         {QStringLiteral("dw"), QStringLiteral("(退回)单位"), 50},
                         {QStringLiteral("sl"), QStringLiteral("(退回)数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("(退回)单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("(退回)折扣"), 50},
                         {QStringLiteral("je"), QStringLiteral("(退回)金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("(退回)颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("(退回)配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("(退回)品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("(退回)类别"), 60},
                         {QStringLiteral("bz"), QStringLiteral("(退回)摘要"), 70},
                         {QStringLiteral("thyy"), QStringLiteral("退货原因"), 70},
                         {QStringLiteral("ch2"), QStringLiteral("串号/条码/编码<换出>"), 120},
                         {QStringLiteral("gg2"), QStringLiteral("型号<换出>"), 80},
                         {QStringLiteral("dw2"), QStringLiteral("单位<换出>"), 50},
                         {QStringLiteral("sl2"), QStringLiteral("数量<换出>"), 50},
                         {QStringLiteral("dj2"), QStringLiteral("单价<换出>"), 60},
                         {QStringLiteral("zk2"), QStringLiteral("折扣<换出>"), 50},
                         {QStringLiteral("je2"), QStringLiteral("金额<换出>"), 70},
                         {QStringLiteral("ys2"), QStringLiteral("颜色<换出>"), 50},
                         {QStringLiteral("pz2"), QStringLiteral("配置<换出>"), 50},
                         {QStringLiteral("pp2"), QStringLiteral("品牌<换出>"), 60},
                         {QStringLiteral("lb2"), QStringLiteral("类别<换出>"), 60},
                         {QStringLiteral("bz2"), QStringLiteral("摘要<换出>"), 70},
                         {QStringLiteral("thcj"), QStringLiteral("退换差价"), 70}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    DBNavigator1->button(NavButton::First)->setToolTip(QStringLiteral("第一条记录"));
    DBNavigator1->button(NavButton::Prior)->setToolTip(QStringLiteral("上一条记录"));
    DBNavigator1->button(NavButton::Next)->setToolTip(QStringLiteral("下一条记录"));
    DBNavigator1->button(NavButton::Last)->setToolTip(QStringLiteral("最后一条记录"));
    Edit8 = Named(new Edit(this), "Edit8");
    Edit8->setGreyReadOnly(true);
    Edit16 = Named(new Edit(this), "Edit16");
    Edit16->hide();

    BitBtn5 = Named(new BitBtn(QStringLiteral("增加明细"), this), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("删除明细"), this), "BitBtn6");
    BitBtn3 = Named(new BitBtn(QStringLiteral("打印单据"), this), "BitBtn3");
    BitBtn10 = Named(new BitBtn(QStringLiteral("打印小票"), this), "BitBtn10");
    BitBtn2 = Named(new BitBtn(QStringLiteral("提交单据"), this), "BitBtn2");
    BitBtn4 = Named(new BitBtn(QStringLiteral("保存单据"), this), "BitBtn4");
    BitBtn1 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn1");
    for (BitBtn* b : {BitBtn5, BitBtn3, BitBtn4, BitBtn2}) {
        b->setEnterMovesNext();
    }
    setCancelButton(BitBtn1);

    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSkh1, QStringLiteral("jc"), QStringLiteral("jc"));
        DBLookupComboBox2->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox3->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        DBGrid1->setDataSource(DM1->DSxstc);
        DBNavigator1->setDataSource(DM1->DSxstc);
    }

    auto label = [this](const char16_t* text, QWidget* parentWidget = nullptr) {
        return new QLabel(QString::fromUtf16(text), parentWidget ? parentWidget : this);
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
    header->addWidget(label(u"客户"), 1, 0);
    header->addLayout(pair(DBLookupComboBox1, Edit10, BitBtn7), 1, 1);
    header->addWidget(label(u"退货仓库"), 1, 2);
    header->addLayout(pair(DBLookupComboBox2, Edit15, BitBtn8), 1, 3);
    header->addWidget(label(u"退款标志"), 1, 4);
    header->addWidget(ComboBox1, 1, 5);
    header->addWidget(label(u"整单折扣"), 2, 0);
    header->addWidget(Edit4, 2, 1);
    header->addWidget(label(u"%  请输入(1-100)之间的数 "), 2, 2);
    header->addWidget(label(u"应退款=合计金额*整单折扣"), 2, 3);
    header->addWidget(Edit5, 2, 4);
    header->addWidget(label(u"本次退款（预退款）"), 3, 0);
    header->addWidget(Edit6, 3, 1);
    header->addWidget(label(u"已退款"), 3, 2);
    header->addWidget(Edit3, 3, 3);
    header->addWidget(label(u"欠款=应退款--已退款"), 3, 4);
    header->addWidget(Edit2, 3, 5);

    auto* tax = new QHBoxLayout(GroupBox2);
    tax->addWidget(label(u"税额=合计金额X税率", GroupBox2));
    tax->addWidget(Edit14);
    tax->addWidget(label(u"=", GroupBox2));
    tax->addWidget(Edit13);
    tax->addWidget(label(u"X", GroupBox2));
    tax->addWidget(Edit12);
    tax->addWidget(label(u"%", GroupBox2));
    auto* invoice = new QHBoxLayout;
    invoice->addWidget(CheckBox1);
    invoice->addWidget(GroupBox2, 1);

    auto* linesBox = new QGroupBox(QStringLiteral("销售退换明细"), this);
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->addWidget(DBGrid1, 1);
    auto* under = new QHBoxLayout;
    under->addWidget(DBNavigator1);
    under->addWidget(label(u"金额单位为：元"));
    auto* notes = new QVBoxLayout;
    for (const char16_t* note :
         {u"说明：1、退换差价=退回金额-换出金额", u"2、退换差价=0 表示双方互不欠款",
          u"3、差价>0(正数) 表示本司欠顾客款(退款时输入正数结算)",
          u"4、退换差价<0(负数) 表示顾客欠本司款(退款时输入负数结算)"}) {
        notes->addWidget(label(note));
    }
    under->addLayout(notes);
    under->addStretch();
    under->addWidget(label(u"合计金额=退换差价合计"));
    under->addWidget(Edit7);
    linesLayout->addLayout(under);

    auto* people = new QHBoxLayout;
    people->addWidget(label(u"操作员"));
    people->addWidget(Edit8);
    people->addWidget(label(u"经手人"));
    people->addLayout(pair(DBLookupComboBox3, Edit9, SpeedButton1));
    people->addWidget(Edit16);
    people->addStretch();

    auto* buttons = new QHBoxLayout;
    for (BitBtn* b : {BitBtn5, BitBtn6}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    for (BitBtn* b : {BitBtn3, BitBtn10, BitBtn2, BitBtn4, BitBtn1}) {
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addLayout(header);
    layout->addLayout(invoice);
    layout->addWidget(linesBox, 1);
    layout->addLayout(people);
    layout->addLayout(buttons);

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit11;
    r.date = DateTimePicker1;
    r.settleDate = DateTimePicker2;
    r.lookups = {
        {DBLookupComboBox1, Edit10, QStringLiteral("kh"), QStringLiteral("客户不可为空，请选择！")},
        {DBLookupComboBox2, Edit15, QStringLiteral("ck"),
         QStringLiteral("退货仓库不可为空，请选择！")},
        {DBLookupComboBox3, Edit9, QStringLiteral("sh"),
         QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit16;
    r.money = {.total = Edit7,
               .discount = Edit4,
               .due = Edit5,
               .flag = ComboBox1,
               .paidNow = Edit6,
               .paid = Edit3,
               .owed = Edit2,
               .invoice = CheckBox1,
               .taxRate = Edit12,
               .tax = Edit14,
               .taxBase = Edit13};
    r.grid = DBGrid1;
    r.navigator = DBNavigator1;
    r.commit = BitBtn2;
    r.save = BitBtn4;
    DocumentEditorTexts t;
    // The total is the sum of the lines' price differences, not of their amounts.
    t.amountColumn = QStringLiteral("thcj");
    t.deleteEmpty = QStringLiteral("没有销售退换明细可删除！");
    t.paidNowLabel = QStringLiteral("本次退款");
    t.quietLoad = true;
    bindRoles(std::move(r), std::move(t));
    GroupBox2->hide();

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjxst::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjxst::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjxst::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjxst::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjxst::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjxst::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjxst::BitBtn7Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFtjxst::BitBtn10Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjxst::SpeedButton1Click);
    connect(CheckBox1, &CheckBox::changed, this, &TFtjxst::CheckBox1Click);
    connect(Edit12, &Edit::changed, this, &TFtjxst::Edit12Change);
}

int TFtjxst::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjxst::OpenForModify(std::function<void()> writtenHook)
{
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

QString TFtjxst::CustomerInForce() const
{
    return valueInForce(roles().lookups[0]);
}

QString TFtjxst::WarehouseInForce() const
{
    return valueInForce(roles().lookups[1]);
}

void TFtjxst::setInvoice(bool ticked)
{
    const bool loading = m_loading;
    m_loading = true;
    CheckBox1->setChecked(ticked);
    GroupBox2->setVisible(ticked);
    m_loading = loading;
}

void TFtjxst::prepareNewValues()
{
    m_loading = true;
    setInvoice(false);
    Edit13->setText(QStringLiteral("0.00"));
    Edit14->setText(QStringLiteral("0.00"));
    m_loading = false;
}

void TFtjxst::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    m_loading = true;
    loadStoredHeader(header);
    // The tax fields as stored; the rate otherwise keeps its last value.
    const bool invoice = text("sfkp") == SalesReturnYes;
    setInvoice(invoice);
    Edit13->setText(invoice ? text("hjje") : QStringLiteral("0.00"));
    if (invoice) {
        Edit12->setText(text("shuil"));
    }
    Edit14->setText(invoice ? text("shje") : QStringLiteral("0.00"));
    m_loading = false;
}

void TFtjxst::CheckBox1Click()
{
    if (m_loading) {
        return;
    }
    if (CheckBox1->isChecked() && lineDataset().isEmpty()) {
        Inform(SalesReturnNoLines, QStringLiteral("提示"));
        setInvoice(false);
        return;
    }
    GroupBox2->setVisible(CheckBox1->isChecked());
    WithinRange(Edit12, QStringLiteral("税率"), QStringLiteral("提示"),
                [this] { money().invoiceChanged(); });
}

void TFtjxst::Edit12Change()
{
    if (m_loading) {
        return;
    }
    WithinRange(Edit12, QStringLiteral("税率"), QStringLiteral("提示"),
                [this] { money().taxRateChanged(); });
}

void TFtjxst::BitBtn1Click()
{
    close();
}

void TFtjxst::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    SalesReturnSteps steps;
    commitEdited(steps, caption, QStringLiteral("销售退换明细不可为空，请输入！"),
                 [this] { BitBtn5Click(); });
}

void TFtjxst::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!lookupsChosen(caption)) {
        return;
    }
    // The save's own word: 退货, where the commit says 销售退换.
    SalesReturnSteps steps;
    saveEdited(steps, caption, QStringLiteral("退货明细不可为空，请输入！"),
               [this] { BitBtn5Click(); });
}

void TFtjxst::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    Fxtmx1->OpenForAdd(this);
}

void TFtjxst::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjxst::BitBtn7Click()
{
    ShowModal(*Fkhxx1);
}

void TFtjxst::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

void TFtjxst::BitBtn3Click()
{
    if (RefuseEmptyReport(lineDataset(), SalesReturnNoLines)) {
        return;
    }
    FillSalesReturnReport(*Fdyxst1, PrintValues(), PrintTaxLine(), lineDataset());
}

void TFtjxst::BitBtn10Click()
{
    if (RefuseEmptyReport(lineDataset(), QStringLiteral("销售退换明细不可为空，请输入！"))) {
        return;
    }
    const std::optional<QString> capitals = PrintCapitals(money().total());
    if (!capitals) {
        return;
    }
    const QString customer = CustomerInForce();
    TFdyxtxp1& r = *Fdyxtxp1;
    r.rq->setText(DateTimePicker1->date().toString(QStringLiteral("yyyy年 MM月 dd日  ")));
    r.dh->setText(numberInForce());
    r.kh->setText(customer);
    // The last customer row of the name; none: blank, never a previous ticket's values.
    const auto contact = DM1->ADOC1.rows(
        QStringLiteral("SELECT dh, dz FROM kh WHERE jc = ? ORDER BY id DESC LIMIT 1"), {customer});
    r.khdh->setText(contact.empty() ? QString() : contact.front().at(0).toString());
    r.khdz->setText(contact.empty() ? QString() : contact.front().at(1).toString());
    r.sh->setText(valueInForce(roles().lookups[2]));
    r.zd->setText(Edit8->text());
    r.xje->setText(Edit7->text());
    r.dje->setText(*capitals);
    ShopReportHeader(r, {.QRLabel1 = r.QRLabel1, .xi = r.xi, .xi4 = r.xi4},
                     QStringLiteral("销售退换单"), FooterKind::ReturnTicket);
}
