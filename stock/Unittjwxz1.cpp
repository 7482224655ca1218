#include "stock/Unittjwxz1.h"

#include "stock/AdjustmentSteps.h"
#include "stock/Unitdywxz1.h"
#include "stock/Unitwxmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitghsxx1.h"
#include "basic/Unitygsz1.h"
#include "core/DocumentKinds.h"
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

TFtjwxz* Ftjwxz = nullptr;

namespace
{

const QString NoLinesText = QStringLiteral("存货调价明细不可为空，请输入！");

QString shortDate(QDate date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

TFtjwxz::TFtjwxz(QWidget* parent) : TDocumentEditor(Kind(DocKind::PriceAdjustment), parent)
{
    setObjectName(QStringLiteral("Ftjwxz"));
    setWindowTitle(QStringLiteral("新增存货调价单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(800, 560);

    StaticText1 = Named(new QLabel(QStringLiteral("新增存货调价单"), this), "StaticText1");
    QFont titleFont = StaticText1->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    StaticText1->setFont(titleFont);
    StaticText1->setAlignment(Qt::AlignCenter);

    Edit1 = Named(new Edit(this), "Edit1");
    Edit11 = Named(new Edit(this), "Edit11");
    Edit11->setGreyReadOnly(true);
    DateTimePicker1 = Named(new DateTimePicker(this), "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    DateTimePicker2 = Named(new DateTimePicker(this), "DateTimePicker2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(this), "DBLookupComboBox1");
    Edit10 = Named(new Edit(this), "Edit10");
    BitBtn7 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn7");
    BitBtn7->setToolTip(QStringLiteral("新增客户资料"));
    DBLookupComboBox2 = Named(new DBLookupComboBox(this), "DBLookupComboBox2");
    Edit9 = Named(new Edit(this), "Edit9");
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), this), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增员工资料"));
    for (Edit* stored : {Edit10, Edit9}) {
        stored->setReadOnly(true);
    }

    ComboBox1 = Named(new ComboBox(this), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("返讫"), QStringLiteral("欠款")});
    Edit7 = Named(new Edit(QStringLiteral("0.00"), this), "Edit7");
    Edit5 = Named(new Edit(QStringLiteral("0.00"), this), "Edit5");
    Edit6 = Named(new Edit(QStringLiteral("0.00"), this), "Edit6");
    Edit6->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit3 = Named(new Edit(QStringLiteral("0.00"), this), "Edit3");
    Edit2 = Named(new Edit(QStringLiteral("0.00"), this), "Edit2");
    for (Edit* shown : {Edit7, Edit5, Edit3, Edit2, Edit6}) {
        shown->setGreyReadOnly(true);
    }
    Edit8 = Named(new Edit(this), "Edit8");
    Edit8->setGreyReadOnly(true);
    Edit4 = Named(new Edit(this), "Edit4");
    Edit4->hide();

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
                         {QStringLiteral("gg"), QStringLiteral("型号"), 90},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("dj"), QStringLiteral("调前单价"), 60},
                         {QStringLiteral("zk"), QStringLiteral("调前折扣"), 50},
                         {QStringLiteral("je"), QStringLiteral("调前金额"), 70},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 60},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("bz"), QStringLiteral("调前摘要"), 80},
                         {QStringLiteral("dj2"), QStringLiteral("调后单价"), 60},
                         {QStringLiteral("zk2"), QStringLiteral("调后折扣"), 50},
                         {QStringLiteral("je2"), QStringLiteral("调后金额"), 70},
                         {QStringLiteral("bz2"), QStringLiteral("调后摘要"), 80},
                         {QStringLiteral("cje"), QStringLiteral("差价额"), 70},
                         {QStringLiteral("ck"), QStringLiteral("仓库"), 60}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);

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
        DBLookupComboBox2->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        DBGrid1->setDataSource(DM1->DSwxzc);
        DBNavigator1->setDataSource(DM1->DSwxzc);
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
    header->addWidget(label(u"单号"), 0, 0);
    header->addLayout(pair(Edit1, Edit11), 0, 1);
    header->addWidget(label(u"开单日期"), 0, 2);
    header->addWidget(DateTimePicker1, 0, 3);
    header->addWidget(label(u"返利日期"), 0, 4);
    header->addWidget(DateTimePicker2, 0, 5);
    header->addWidget(label(u"供应商"), 1, 0);
    header->addLayout(pair(DBLookupComboBox1, Edit10, BitBtn7), 1, 1);
    header->addWidget(label(u"返利标志"), 1, 2);
    header->addWidget(ComboBox1, 1, 3);
    header->addWidget(label(u"合计差价额"), 1, 4);
    header->addWidget(Edit7, 1, 5);
    header->addWidget(label(u"应返利=合计差价额"), 2, 0);
    header->addWidget(Edit5, 2, 1);
    header->addWidget(label(u"本次返利（预返利）"), 2, 2);
    header->addWidget(Edit6, 2, 3);
    header->addWidget(label(u"已返利"), 2, 4);
    header->addWidget(Edit3, 2, 5);
    header->addWidget(label(u"欠款=应返利--已返利"), 3, 0);
    header->addWidget(Edit2, 3, 1);

    auto* linesBox = new QGroupBox(QStringLiteral("存货调价明细"), this);
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->addWidget(DBGrid1, 1);
    auto* under = new QHBoxLayout;
    under->addWidget(DBNavigator1);
    under->addWidget(label(u"金额单位为：元"));
    under->addStretch();
    linesLayout->addLayout(under);
    auto* notes = new QVBoxLayout;
    for (const char16_t* text : {u"说明：1、差价=调前金额-调后金额", u"2、差价=0 表示双方互不欠款",
                                 u"3、差价>0(正数) 表示供应商欠本司款(返利时输入正数结算)",
                                 u"4、差价<0(负数) 表示本司欠供应商款(返利时输入负数结算)"}) {
        notes->addWidget(label(text));
    }

    auto* people = new QHBoxLayout;
    people->addWidget(label(u"操作员"));
    people->addWidget(Edit8);
    people->addWidget(label(u"经手人"));
    people->addLayout(pair(DBLookupComboBox2, Edit9, SpeedButton1));
    people->addWidget(Edit4);
    people->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn6);
    buttons->addStretch();
    for (BitBtn* b : {BitBtn3, BitBtn2, BitBtn4, BitBtn1}) {
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addLayout(header);
    layout->addWidget(linesBox, 1);
    layout->addLayout(notes);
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
                 {DBLookupComboBox2, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit4;
    r.money = {.total = Edit7,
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
    t.amountColumn = QStringLiteral("cje");
    t.deleteEmpty = QStringLiteral("没有存货调价明细可删除！");
    t.paidNowLabel = QStringLiteral("本次返利");
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjwxz::BitBtn7Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjwxz::SpeedButton1Click);
}

int TFtjwxz::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    return ShowModal(*this);
}

int TFtjwxz::OpenForModify(std::function<void()> writtenHook)
{
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

void TFtjwxz::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit11->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    DateTimePicker2->setDateText(text("flrq"));
    Edit10->setText(text("ghs"));
    ComboBox1->setText(text("flfs"));
    Edit3->setText(text("yjfl"));
    Edit5->setText(text("ygfl"));
    // Settled so far follows: the stored advance plus the rebates booked since.
    Edit6->setText(text("ybfl"));
    Edit2->setText(text("qk"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
}

QString TFtjwxz::SupplierInForce() const
{
    return valueInForce(roles().lookups[0]);
}

QString TFtjwxz::HandlerInForce() const
{
    return valueInForce(roles().lookups[1]);
}

bool TFtjwxz::headerChosen(const QString& supplierEmpty, const QString& caption)
{
    if (!DBLookupComboBox1->isHidden() && DBLookupComboBox1->text().isEmpty()) {
        Refuse(DBLookupComboBox1, supplierEmpty, caption, MsgIcon::Information);
        return false;
    }
    if (!DBLookupComboBox2->isHidden() && DBLookupComboBox2->text().isEmpty()) {
        Refuse(DBLookupComboBox2, QStringLiteral("经手人不可为空，请选择！"), caption,
               MsgIcon::Information);
        return false;
    }
    return true;
}

void TFtjwxz::BitBtn1Click()
{
    close();
}

void TFtjwxz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption) ||
        !headerChosen(QStringLiteral("供应商不可为空，请输入！"), caption)) {
        return;
    }
    AdjustmentSteps steps(caption);
    commitEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

void TFtjwxz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!headerChosen(QStringLiteral("供应商不可为空，请输入！"), caption)) {
        return;
    }
    AdjustmentSteps steps(caption);
    saveEdited(steps, caption, NoLinesText, [this] { BitBtn5Click(); });
}

void TFtjwxz::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption) ||
        !headerChosen(QStringLiteral("供应商不可为空，请选择！"), caption)) {
        return;
    }
    Dataset& stock = *DM1->AQkcfx1;
    try {
        stock.reopenWith(QStringLiteral("SELECT * FROM kcfx WHERE ghs = ? order by pp,gg,id"),
                         {SupplierInForce()});
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    if (stock.isEmpty()) {
        Inform(QStringLiteral("该供应商没有商品可调价，请重新选择！"), caption);
        return;
    }
    Fwxmx1->OpenForAdd(this);
}

void TFtjwxz::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjwxz::BitBtn7Click()
{
    ShowModal(*Fghsxx1);
}

void TFtjwxz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

void TFtjwxz::BitBtn3Click()
{
    Dataset& lines = lineDataset();
    if (RefuseEmptyReport(lines, QStringLiteral("调价明细不可为空，请输入！"))) {
        return;
    }
    const std::optional<QString> capitals = PrintCapitals(money().total());
    if (!capitals) {
        return;
    }
    FillAdjustmentReport(*Fdywxz1,
                         {.number = numberInForce(),
                          .date = shortDate(DateTimePicker1->date()),
                          .supplier = SupplierInForce(),
                          .rebateDate = shortDate(DateTimePicker2->date()),
                          .flag = ComboBox1->text(),
                          .due = Edit5->text(),
                          .paidNow = Edit6->text(),
                          .paid = Edit3->text(),
                          .owed = Edit2->text(),
                          .total = Edit7->text(),
                          .capitals = *capitals,
                          .operatorName = Edit8->text(),
                          .handler = HandlerInForce()},
                         FooterKind::Standard);
}
