#include "purchase/Unittjcgz1.h"

#include "purchase/ReceiptSteps.h"
#include "purchase/Unitcgmx1.h"
#include "purchase/Unitdycgz1.h"

#include "basic/BasicUi.h"
#include "basic/Unitcksz.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitspsz1.h"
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

#include <cmath>

TFtjcgz* Ftjcgz = nullptr;

namespace
{

const QString NoLinesText = QStringLiteral("采购入库明细不可为空，请输入！");

} // namespace

TFtjcgz::TFtjcgz(QWidget* parent) : TDocumentEditor(Kind(DocKind::PurchaseReceipt), parent)
{
    setObjectName(QStringLiteral("Ftjcgz"));
    setWindowTitle(QStringLiteral("新增采购入库单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(790, 560);

    StaticText1 = Named(new QLabel(QStringLiteral("新增采购入库单"), this), "StaticText1");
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

    DBLookupComboBox1 = Named(new DBLookupComboBox(this), "DBLookupComboBox1");
    Edit10 = Named(new Edit(this), "Edit10");
    BitBtn7 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn7");
    BitBtn7->setToolTip(QStringLiteral("新增供应商资料"));
    DBLookupComboBox2 = Named(new DBLookupComboBox(this), "DBLookupComboBox2");
    Edit4 = Named(new Edit(this), "Edit4");
    BitBtn8 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn8");
    BitBtn8->setToolTip(QStringLiteral("新增仓库资料"));
    DBLookupComboBox3 = Named(new DBLookupComboBox(this), "DBLookupComboBox3");
    Edit9 = Named(new Edit(this), "Edit9");
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), this), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增员工资料"));
    for (Edit* stored : {Edit10, Edit4, Edit9}) {
        stored->setReadOnly(true);
    }

    ComboBox1 = Named(new ComboBox(this), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("付讫"), QStringLiteral("欠款")});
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

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
                         {QStringLiteral("gg"), QStringLiteral("型号"), 90},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("折扣（%）"), 60},
                         {QStringLiteral("je"), QStringLiteral("金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("bz"), QStringLiteral("摘要"), 90}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    Edit8 = Named(new Edit(this), "Edit8");
    Edit8->setGreyReadOnly(true);
    Edit13 = Named(new Edit(this), "Edit13");
    Edit13->hide();

    BitBtn5 = Named(new BitBtn(QStringLiteral("增加明细"), this), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("删除明细"), this), "BitBtn6");
    BitBtn9 = Named(new BitBtn(QStringLiteral("修改明细"), this), "BitBtn9");
    BitBtn10 = Named(new BitBtn(QStringLiteral("新增商品资料"), this), "BitBtn10");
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
        DBGrid1->setDataSource(DM1->DScgzc);
        DBNavigator1->setDataSource(DM1->DScgzc);
    }

    // Layout: title, header fields, money, lines, operator and buttons.
    auto* header = new QGridLayout;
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
    header->addWidget(label(u"开单日期"), 0, 0);
    header->addWidget(DateTimePicker1, 0, 1);
    header->addWidget(label(u"单号"), 0, 2);
    header->addLayout(pair(Edit1, Edit11), 0, 3);
    header->addWidget(label(u"付款日期"), 0, 4);
    header->addWidget(DateTimePicker2, 0, 5);
    header->addWidget(label(u"供应商"), 1, 0);
    header->addLayout(pair(DBLookupComboBox1, Edit10, BitBtn7), 1, 1);
    header->addWidget(label(u"收货仓库"), 1, 2);
    header->addLayout(pair(DBLookupComboBox2, Edit4, BitBtn8), 1, 3);
    header->addWidget(label(u"付款标志"), 1, 4);
    header->addWidget(ComboBox1, 1, 5);
    header->addWidget(label(u"整单折扣"), 2, 0);
    header->addWidget(Edit12, 2, 1);
    header->addWidget(label(u"%  请输入(1-100)之间的数 "), 2, 2);
    header->addWidget(label(u"应付款=合计金额*整单折扣"), 2, 3);
    header->addWidget(Edit5, 2, 4);
    header->addWidget(label(u"本次付款（预付款）"), 3, 0);
    header->addWidget(Edit6, 3, 1);
    header->addWidget(label(u"已付款"), 3, 2);
    header->addWidget(Edit3, 3, 3);
    header->addWidget(label(u"欠款=应付款--已付款"), 3, 4);
    header->addWidget(Edit2, 3, 5);

    auto* linesBox = new QGroupBox(QStringLiteral("采购入库明细"), this);
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->addWidget(DBGrid1, 1);
    auto* under = new QHBoxLayout;
    under->addWidget(DBNavigator1);
    under->addWidget(label(u"金额单位为：元"));
    under->addStretch();
    under->addWidget(label(u"合计金额"));
    under->addWidget(Edit7);
    linesLayout->addLayout(under);

    auto* people = new QHBoxLayout;
    people->addWidget(label(u"操作员"));
    people->addWidget(Edit8);
    people->addWidget(label(u"经手人"));
    people->addLayout(pair(DBLookupComboBox3, Edit9, SpeedButton1));
    people->addWidget(Edit13);
    people->addStretch();

    auto* buttons = new QHBoxLayout;
    for (BitBtn* b : {BitBtn5, BitBtn6, BitBtn9, BitBtn10}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    for (BitBtn* b : {BitBtn3, BitBtn2, BitBtn4, BitBtn1}) {
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addLayout(header);
    layout->addWidget(linesBox, 1);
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
                  QStringLiteral("收货仓库不可为空，请选择！")},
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
    t.deleteEmpty = QStringLiteral("没有采购明细可删除！");
    t.paidNowLabel = QStringLiteral("本次付款");
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn9Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFtjcgz::BitBtn10Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjcgz::SpeedButton1Click);
}

int TFtjcgz::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjcgz::OpenForModify(std::function<void()> writtenHook)
{
    if (!PrepareModify(std::move(writtenHook), QStringLiteral("没有单据可修改,请进行查询操作!"))) {
        return mrNone;
    }
    return ShowModal(*this);
}

void TFtjcgz::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit11->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    DateTimePicker2->setDateText(text("fkrq"));
    Edit10->setText(text("ghs"));
    Edit4->setText(text("ck"));
    Edit3->setText(text("yjfk"));
    Edit5->setText(text("ygfk"));
    Edit6->setText(text("ybfk"));
    Edit2->setText(text("qk"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
    ComboBox1->setText(text("fkfs"));
    Edit12->setText(text("zk"));
}

void TFtjcgz::BitBtn1Click()
{
    close();
}

void TFtjcgz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption)) {
        return;
    }
    const std::vector<std::pair<DBLookupComboBox*, const char16_t*>> lookups = {
        {DBLookupComboBox1, u"供货商不可为空，请选择！"},
        {DBLookupComboBox2, u"收货仓库不可为空，请选择！"},
        {DBLookupComboBox3, u"经手人不可为空，请选择！"}};
    for (const auto& [lookup, text] : lookups) {
        if (lookup->text().isEmpty()) {
            Refuse(lookup, QString::fromUtf16(text), caption, MsgIcon::Information);
            return;
        }
    }
    ReceiptSteps steps;
    commitEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

void TFtjcgz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!lookupsChosen(caption)) {
        return;
    }
    ReceiptSteps steps;
    saveEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

void TFtjcgz::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption) || !lookupsChosen(caption)) {
        return;
    }
    DM1->AQspsz1->reopenWith(QStringLiteral("SELECT * FROM spsz order by lb,pp"));
    if (DM1->AQspsz1->isEmpty()) {
        Inform(QStringLiteral("没有商品资料，请先新增商品资料！"), caption);
        return;
    }
    Fcgmx1->OpenForAdd(this);
}

void TFtjcgz::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjcgz::BitBtn9Click()
{
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("没有明细可修改！"), QStringLiteral("修改提示"));
        return;
    }
    Fcgmx1->OpenForEdit(this);
}

void TFtjcgz::BitBtn7Click()
{
    ShowModal(*Fghsxx1);
}

void TFtjcgz::BitBtn8Click()
{
    ShowModal(*Fcksz);
}

void TFtjcgz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

void TFtjcgz::BitBtn10Click()
{
    ShowModal(*Fspsz1);
}

void TFtjcgz::BitBtn3Click()
{
    Dataset& lines = lineDataset();
    if (RefuseEmptyReport(lines, QStringLiteral("采购明细不可为空，请输入！"))) {
        return;
    }
    FillReceiptReport(*Fdycgz1, PrintValues(), lines);
}
