#include "stock/Unittjjtz1.h"

#include "stock/TransferSteps.h"
#include "stock/Unitdyjtz1.h"
#include "stock/Unitjtmx1.h"

#include "basic/BasicUi.h"
#include "basic/Unitcksz.h"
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

TFtjjtz* Ftjjtz = nullptr;

namespace
{

const QString SameWarehouseText = QStringLiteral("调出仓库不可与调入仓库相同，请重新选择！");

} // namespace

TFtjjtz::TFtjjtz(QWidget* parent) : TDocumentEditor(Kind(DocKind::Transfer), parent)
{
    setObjectName(QStringLiteral("Ftjjtz"));
    setWindowTitle(QStringLiteral("新增存货调库单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(760, 520);

    StaticText1 = Named(new QLabel(QStringLiteral("新增存货调库单"), this), "StaticText1");
    QFont titleFont = StaticText1->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    StaticText1->setFont(titleFont);
    StaticText1->setAlignment(Qt::AlignCenter);

    Edit1 = Named(new Edit(this), "Edit1");
    Edit2 = Named(new Edit(this), "Edit2");
    Edit2->setGreyReadOnly(true);
    DateTimePicker1 = Named(new DateTimePicker(this), "DateTimePicker1");
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    DBLookupComboBox1 = Named(new DBLookupComboBox(this), "DBLookupComboBox1");
    Edit4 = Named(new Edit(this), "Edit4");
    BitBtn7 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn7");
    BitBtn7->setToolTip(QStringLiteral("新增仓库资料"));
    DBLookupComboBox2 = Named(new DBLookupComboBox(this), "DBLookupComboBox2");
    Edit10 = Named(new Edit(this), "Edit10");
    BitBtn8 = Named(new BitBtn(QStringLiteral("..."), this), "BitBtn8");
    BitBtn8->setToolTip(QStringLiteral("新增仓库资料"));
    DBLookupComboBox3 = Named(new DBLookupComboBox(this), "DBLookupComboBox3");
    Edit9 = Named(new Edit(this), "Edit9");
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), this), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增员工资料"));
    for (Edit* stored : {Edit4, Edit10, Edit9}) {
        stored->setReadOnly(true);
    }
    Edit3 = Named(new Edit(this), "Edit3");
    Edit7 = Named(new Edit(QStringLiteral("0.00"), this), "Edit7");
    Edit7->setGreyReadOnly(true);
    Edit8 = Named(new Edit(this), "Edit8");
    Edit8->setGreyReadOnly(true);
    Edit5 = Named(new Edit(this), "Edit5");
    Edit5->hide();

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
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
                         {QStringLiteral("bz"), QStringLiteral("摘要"), 90}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);

    BitBtn5 = Named(new BitBtn(QStringLiteral("增加明细"), this), "BitBtn5");
    BitBtn6 = Named(new BitBtn(QStringLiteral("删除明细"), this), "BitBtn6");
    BitBtn2 = Named(new BitBtn(QStringLiteral("提交单据"), this), "BitBtn2");
    BitBtn4 = Named(new BitBtn(QStringLiteral("保存单据"), this), "BitBtn4");
    BitBtn3 = Named(new BitBtn(QStringLiteral("打印单据"), this), "BitBtn3");
    BitBtn1 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn1");
    for (BitBtn* b : {BitBtn5, BitBtn3}) {
        b->setEnterMovesNext();
    }
    setCancelButton(BitBtn1);

    if (DM1) {
        for (DBLookupComboBox* warehouse : {DBLookupComboBox1, DBLookupComboBox2}) {
            warehouse->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        }
        DBLookupComboBox3->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        DBGrid1->setDataSource(DM1->DSjtzc);
        DBNavigator1->setDataSource(DM1->DSjtzc);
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
    header->addLayout(pair(Edit1, Edit2), 0, 1);
    header->addWidget(label(u"开单日期"), 0, 2);
    header->addWidget(DateTimePicker1, 0, 3);
    header->addWidget(label(u"调出仓库"), 1, 0);
    header->addLayout(pair(DBLookupComboBox1, Edit4, BitBtn7), 1, 1);
    header->addWidget(label(u"调入仓库"), 1, 2);
    header->addLayout(pair(DBLookupComboBox2, Edit10, BitBtn8), 1, 3);
    header->addWidget(label(u"调库说明"), 2, 0);
    header->addWidget(Edit3, 2, 1, 1, 3);

    auto* linesBox = new QGroupBox(QStringLiteral("调库明细"), this);
    auto* linesLayout = new QVBoxLayout(linesBox);
    linesLayout->addWidget(DBGrid1, 1);
    auto* under = new QHBoxLayout;
    under->addWidget(DBNavigator1);
    under->addStretch();
    under->addWidget(label(u"合计金额"));
    under->addWidget(Edit7);
    under->addWidget(label(u"金额单位为：元"));
    linesLayout->addLayout(under);

    auto* people = new QHBoxLayout;
    people->addWidget(label(u"操作员"));
    people->addWidget(Edit8);
    people->addWidget(label(u"经手人"));
    people->addLayout(pair(DBLookupComboBox3, Edit9, SpeedButton1));
    people->addWidget(Edit5);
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
    layout->addLayout(people);
    layout->addLayout(buttons);

    DocumentEditorRoles r;
    r.title = StaticText1;
    r.number = Edit1;
    r.storedNumber = Edit2;
    r.date = DateTimePicker1;
    r.lookups = {{DBLookupComboBox1, Edit4, QStringLiteral("dcck"),
                  QStringLiteral("调出仓库不可为空，请选择！")},
                 {DBLookupComboBox2, Edit10, QStringLiteral("drck"),
                  QStringLiteral("调入仓库不可为空，请选择！")},
                 {DBLookupComboBox3, Edit9, QStringLiteral("sh"),
                  QStringLiteral("经手人不可为空，请选择！")}};
    r.operatorEdit = Edit8;
    r.hiddenOperator = Edit5;
    r.money = {.total = Edit7};
    r.grid = DBGrid1;
    r.navigator = DBNavigator1;
    r.commit = BitBtn2;
    r.save = BitBtn4;
    DocumentEditorTexts t;
    t.deleteEmpty = QStringLiteral("没有调库明细可删除！");
    bindRoles(std::move(r), std::move(t));

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFtjjtz::BitBtn8Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFtjjtz::SpeedButton1Click);
}

int TFtjjtz::OpenForNew(std::function<void()> writtenHook)
{
    PrepareNew(std::move(writtenHook));
    Edit3->clear();
    return ShowModal(*this);
}

int TFtjjtz::OpenForModify(std::function<void()> writtenHook)
{
    if (!PrepareModify(std::move(writtenHook), kind().modifyEmptyListText.toString())) {
        return mrNone;
    }
    return ShowModal(*this);
}

void TFtjjtz::loadStored(Dataset& header)
{
    auto text = [&header](const char* column) {
        return header.field(QLatin1String(column)).asString();
    };
    Edit3->setText(text("bz"));
    Edit2->setText(text("dh"));
    DateTimePicker1->setDateText(text("kdrq"));
    Edit4->setText(text("dcck"));
    Edit10->setText(text("drck"));
    Edit7->setText(text("hjje"));
    Edit8->setText(text("zd"));
    Edit9->setText(text("sh"));
}

QString TFtjjtz::SourceInForce() const
{
    return valueInForce(roles().lookups[0]);
}

QString TFtjjtz::ReceivingInForce() const
{
    return valueInForce(roles().lookups[1]);
}

QString TFtjjtz::HandlerInForce() const
{
    return valueInForce(roles().lookups[2]);
}

DocumentHeader TFtjjtz::headerFromEdits() const
{
    DocumentHeader h;
    if (mode() == EditorMode::New) {
        h.set(QStringLiteral("dh"), Edit1->text());
        h.set(QStringLiteral("kdrq"), DateTimePicker1->dateText());
    }
    putLookups(h);
    h.set(QStringLiteral("hjje"), MoneyValue(Money::fromText(Edit7->text())));
    h.set(QStringLiteral("zd"), Edit8->text());
    h.set(QStringLiteral("bz"), Edit3->text());
    return h;
}

bool TFtjjtz::warehousesDiffer(const QString& caption)
{
    const bool sourceShown = !DBLookupComboBox1->isHidden();
    const bool receivingShown = !DBLookupComboBox2->isHidden();
    if (!sourceShown && !receivingShown) {
        return true; // the stored pair was checked when it was saved
    }
    if (SourceInForce() == ReceivingInForce()) {
        Refuse(nullptr, SameWarehouseText, caption, MsgIcon::Information);
        return false;
    }
    return true;
}

void TFtjjtz::BitBtn1Click()
{
    close();
}

void TFtjjtz::BitBtn2Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!numberComplete(caption) || !lookupsChosen(caption) || !warehousesDiffer(caption)) {
        return;
    }
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("调库明细不可为空，请输入！"), caption);
        BitBtn5Click();
        return;
    }
    TransferSteps steps(QStringLiteral("提交警告"));
    if (!runCommit(steps, headerFromEdits(), caption)) {
        return;
    }
    ShowMessage(kind().commitSuccessText.toString());
    resetAfterCommit();
}

void TFtjjtz::resetAfterCommit()
{
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    Edit3->clear();
    Edit1->setText(DocumentNumber::Prefill(kind().prefix.toString(), today));
    selectLinesInForce();
    money().reset();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFtjjtz::BitBtn4Click()
{
    const QString caption = QStringLiteral("保存提示");
    if (!lookupsChosen(caption)) {
        return;
    }
    if (lineDataset().isEmpty()) {
        Inform(QStringLiteral("存货调库明细不可为空，请输入！"), caption);
        BitBtn5Click();
        return;
    }
    // Also with both stored values shown: a pair saved equal is not saved again.
    if (SourceInForce() == ReceivingInForce()) {
        Refuse(nullptr, SameWarehouseText, caption, MsgIcon::Information);
        return;
    }
    TransferSteps steps(caption);
    if (!runModifySave(steps, headerFromEdits(), caption)) {
        return;
    }
    ShowMessage(kind().modifySuccessText.toString());
    close();
}

void TFtjjtz::BitBtn5Click()
{
    const QString caption = QStringLiteral("增加提示");
    if (!numberComplete(caption)) {
        return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const EditorLookup& lookup = roles().lookups[i];
        if (!lookup.lookup->isHidden() && lookup.lookup->text().isEmpty()) {
            Refuse(lookup.lookup, lookup.emptyText, caption, MsgIcon::Information);
            return;
        }
    }
    if (!warehousesDiffer(caption)) {
        return;
    }
    const EditorLookup& handler = roles().lookups[2];
    if (!handler.lookup->isHidden() && handler.lookup->text().isEmpty()) {
        Refuse(handler.lookup, handler.emptyText, caption, MsgIcon::Information);
        return;
    }
    Dataset& stock = *DM1->AQkcfx1;
    try {
        stock.reopenWith(QStringLiteral("SELECT * FROM kcfx WHERE ck = ? order by pp,gg,id"),
                         {SourceInForce()});
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    if (stock.isEmpty()) {
        Inform(QStringLiteral("该仓库没有商品可调出，请重新选择！"), caption);
        return;
    }
    Fjtmx1->OpenForAdd(this);
}

void TFtjjtz::BitBtn6Click()
{
    DeleteLine(QStringLiteral("删除提示"));
}

void TFtjjtz::BitBtn7Click()
{
    ShowModal(*Fcksz);
}

void TFtjjtz::BitBtn8Click()
{
    ShowModal(*Fcksz);
}

void TFtjjtz::SpeedButton1Click()
{
    ShowModal(*Fygsz1);
}

void TFtjjtz::BitBtn3Click()
{
    Dataset& lines = lineDataset();
    if (RefuseEmptyReport(lines, QStringLiteral("调库明细不可为空，请输入！"))) {
        return;
    }
    const Money total = Money::fromText(Edit7->text());
    const std::optional<QString> capitals = PrintCapitals(total);
    if (!capitals) {
        return;
    }
    FillTransferReport(*Fdyjtz1,
                       {.number = numberInForce(),
                        .date = QLocale().toString(DateTimePicker1->date(), QLocale::ShortFormat),
                        .source = SourceInForce(),
                        .receiving = ReceivingInForce(),
                        .note = Edit3->text(),
                        .operatorName = Edit8->text(),
                        .handler = HandlerInForce(),
                        .total = Edit7->text(),
                        .capitals = *capitals},
                       lines);
}
