#include "purchase/Ucgtmx.h"

#include "documents/DocumentLines.h"
#include "documents/DocumentProtocol.h"
#include "documents/LineRows.h"
#include "purchase/ReturnSteps.h"
#include "documents/StockRows.h"
#include "purchase/Unithhmx1.h"
#include "purchase/Unitthmx1.h"
#include "purchase/Unittjcgtk1.h"

#include "basic/BasicUi.h"
#include "basic/Unitsjpzsz1.h"
#include "basic/Unitspsz1.h"
#include "basic/Unityssz1.h"
#include "core/DocumentKinds.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>

TFcgtmx* Fcgtmx = nullptr;

namespace
{

const QString ReturnOnly = QStringLiteral("仅退货");
const QString Exchange = QStringLiteral("退换货");
const QString ExchangeNoneText = QStringLiteral("无");

bool countedByQuantity(const QString& category)
{
    return category == u"配件" || category == u"电话机" || category == u"小灵通";
}

} // namespace

TFcgtmx::TFcgtmx(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fcgtmx"));
    setWindowTitle(QStringLiteral("增加采购退换明细"));
    setClientSize(720, 520);

    ComboBox1 = Named(new ComboBox(this), "ComboBox1");
    ComboBox1->addItems({ReturnOnly, Exchange});
    Edit7 = Named(new Edit(this), "Edit7");

    auto* out = new QGroupBox(QStringLiteral("退出货品"), this);
    Edit1 = Named(new Edit(out), "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("点击录入"));
    Edit2 = Named(new Edit(out), "Edit2");
    Edit8 = Named(new Edit(out), "Edit8");
    Edit9 = Named(new Edit(out), "Edit9");
    Edit10 = Named(new Edit(out), "Edit10");
    Edit11 = Named(new Edit(out), "Edit11");
    Edit26 = Named(new Edit(out), "Edit26");
    Edit12 = Named(new Edit(out), "Edit12");
    for (Edit* e : {Edit1, Edit2, Edit8, Edit9, Edit10, Edit11, Edit26, Edit12}) {
        e->setGreyReadOnly(true);
    }
    Edit4 = Named(new Edit(QStringLiteral("0.00"), out), "Edit4");
    Edit4->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit6 = Named(new Edit(QStringLiteral("100"), out), "Edit6");
    Edit6->setNumeric(QStringLiteral("100"));
    Edit3 = Named(new Edit(QStringLiteral("0"), out), "Edit3");
    Edit3->setNumeric(QStringLiteral("0"));
    Edit5 = Named(new Edit(QStringLiteral("0.00"), out), "Edit5");
    Edit5->setGreyReadOnly(true);
    Edit5->setRefill(QStringLiteral("0.00"));
    Edit20 = Named(new Edit(out), "Edit20");
    Edit24 = Named(new Edit(out), "Edit24");
    Edit25 = Named(new Edit(out), "Edit25");
    ydj = Named(new Edit(out), "ydj");
    yzk = Named(new Edit(out), "yzk");
    for (Edit* hidden : {Edit20, Edit24, Edit25, ydj, yzk}) {
        hidden->hide();
    }

    auto* in = new QGroupBox(QStringLiteral("换回货品"), this);
    Edit13 = Named(new Edit(in), "Edit13");
    Edit14 = Named(new Edit(in), "Edit14");
    Edit14->setPlaceholderText(QStringLiteral("点击录入"));
    Edit15 = Named(new Edit(in), "Edit15");
    Edit21 = Named(new Edit(in), "Edit21");
    Edit18 = Named(new Edit(in), "Edit18");
    Edit22 = Named(new Edit(in), "Edit22");
    for (Edit* e : {Edit14, Edit15, Edit21, Edit18, Edit22}) {
        e->setGreyReadOnly(true);
    }
    Edit23 = Named(new Edit(QStringLiteral("0.00"), in), "Edit23");
    Edit23->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit16 = Named(new Edit(QStringLiteral("100"), in), "Edit16");
    Edit16->setNumeric(QStringLiteral("100"));
    Edit17 = Named(new Edit(QStringLiteral("0"), in), "Edit17");
    Edit17->setNumeric(QStringLiteral("0"));
    Edit19 = Named(new Edit(QStringLiteral("0.00"), in), "Edit19");
    Edit19->setGreyReadOnly(true);
    Edit19->setRefill(QStringLiteral("0.00"));
    CheckBox2 = Named(new CheckBox(QStringLiteral("颜色"), in), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(in), "DBLookupComboBox1");
    SpeedButton2 = Named(new SpeedButton(QStringLiteral("..."), in), "SpeedButton2");
    SpeedButton2->setToolTip(QStringLiteral("新增颜色资料"));
    CheckBox3 = Named(new CheckBox(QStringLiteral("配置"), in), "CheckBox3");
    DBLookupComboBox2 = Named(new DBLookupComboBox(in), "DBLookupComboBox2");
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), in), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增配置资料"));
    CheckBox1 = Named(new CheckBox(QStringLiteral("复制本条信息"), this), "CheckBox1");
    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSyssz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox2->setListSource(DM1->DSpzsz1, QStringLiteral("mc"), QStringLiteral("mc"));
    }

    BitBtn3 = Named(new BitBtn(QStringLiteral("新增商品资料"), this), "BitBtn3");
    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    setCancelButton(BitBtn2);

    LabelledFieldGrid(out, {{u"串号/条码/编码", Edit1},
                            {u"类别", Edit2},
                            {u"单位", Edit8},
                            {u"颜色", Edit9},
                            {u"品牌", Edit10},
                            {u"型号", Edit11},
                            {u"配置", Edit26},
                            {u"摘要", Edit12},
                            {u"单价", Edit4},
                            {u"折扣(%)", Edit6},
                            {u"数量", Edit3},
                            {u"合计金额", Edit5}});
    QGridLayout* inGrid = LabelledFieldGrid(in, {{u"串号/条码/编码", Edit13},
                                                 {u"类别", Edit14},
                                                 {u"单位", Edit15},
                                                 {u"品牌", Edit21},
                                                 {u"型号", Edit18},
                                                 {u"单价", Edit23},
                                                 {u"折扣(%)", Edit16},
                                                 {u"数量", Edit17},
                                                 {u"合计金额", Edit19},
                                                 {u"摘要", Edit22}});
    auto attribute = [](CheckBox* box, QWidget* lookup, QWidget* more) {
        auto* row = new QHBoxLayout;
        // The tick box keeps its text; the lookup gives way.
        box->setSizePolicy(QSizePolicy::Minimum, box->sizePolicy().verticalPolicy());
        lookup->setSizePolicy(QSizePolicy::Ignored, lookup->sizePolicy().verticalPolicy());
        row->addWidget(box);
        row->addWidget(lookup, 1);
        row->addWidget(more);
        return row;
    };
    inGrid->addLayout(attribute(CheckBox2, DBLookupComboBox1, SpeedButton2), 5, 0, 1, 2);
    inGrid->addLayout(attribute(CheckBox3, DBLookupComboBox2, SpeedButton1), 5, 2, 1, 2);

    LayOutReturnLine(this, QStringLiteral("增加采购退换明细"), ComboBox1, Edit7, out, in, true,
                     {CheckBox1}, {BitBtn3, BitBtn1, BitBtn2});

    connect(ComboBox1, &ComboBox::changed, this, &TFcgtmx::ComboBox1Change);
    connect(Edit1, &Edit::clicked, this, &TFcgtmx::Edit1Click);
    connect(Edit14, &Edit::clicked, this, &TFcgtmx::Edit14Click);
    connect(Edit2, &Edit::changed, this, &TFcgtmx::Edit2Change);
    connect(Edit14, &Edit::changed, this, &TFcgtmx::Edit14Change);
    FollowLineAmount(this, Edit3, Edit4, Edit6, Edit5);
    FollowLineAmount(this, Edit17, Edit23, Edit16, Edit19);
    // Enter in the returned quantity submits a return only; an exchange goes on to
    // the code received back.
    Edit3->setEnterAction([this] {
        if (exchanging()) {
            Edit13->setFocus(Qt::OtherFocusReason);
        } else {
            BitBtn1Click();
        }
    });
    Edit22->setEnterAction([this] { BitBtn1Click(); });
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcgtmx::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcgtmx::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcgtmx::BitBtn3Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFcgtmx::SpeedButton1Click);
    connect(SpeedButton2, &QAbstractButton::clicked, this, &TFcgtmx::SpeedButton2Click);
}

int TFcgtmx::OpenForAdd(TFtjcgtk1* editor)
{
    m_editor = editor;
    return ShowModal(*this);
}

QString TFcgtmx::SupplierInForce() const
{
    return m_editor ? m_editor->SupplierInForce() : QString();
}

QString TFcgtmx::WarehouseInForce() const
{
    return m_editor ? m_editor->WarehouseInForce() : QString();
}

bool TFcgtmx::exchanging() const
{
    return ComboBox1->text() == Exchange;
}

void TFcgtmx::exchangeEnabled(bool on)
{
    Edit13->setEnabled(on);
    Edit13->setColor(on ? EditColor::Window : EditColor::Light3D);
    Edit14->setEnabled(on);
}

void TFcgtmx::clearExchange()
{
    for (Edit* e : {Edit13, Edit15, Edit21, Edit18, Edit22}) {
        e->clear();
    }
    Edit23->setText(QStringLiteral("0.00"));
    Edit16->setText(QStringLiteral("100"));
    Edit17->setText(QStringLiteral("0"));
    Edit19->setText(QStringLiteral("0.00"));
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);
}

void TFcgtmx::clearReturned()
{
    for (Edit* e : {Edit1, Edit2, Edit8, Edit9, Edit10, Edit11, Edit26, Edit12, Edit20, Edit24,
                    Edit25, ydj, yzk}) {
        e->clear();
    }
    Edit4->setText(QStringLiteral("0.00"));
    Edit6->setText(QStringLiteral("100"));
    Edit3->setText(QStringLiteral("0"));
    Edit5->setText(QStringLiteral("0.00"));
}

void TFcgtmx::FormShow()
{
    Edit7->clear();
    ComboBox1->setText(ReturnOnly);
    ComboBox1->setFocus(Qt::OtherFocusReason);
    Edit14->clear();
    clearExchange();
    exchangeEnabled(false);
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(false);
    clearReturned();
}

void TFcgtmx::ComboBox1Change()
{
    clearExchange();
    if (exchanging()) {
        exchangeEnabled(true);
        Edit14->setText(QStringLiteral("点击录入货品"));
        CheckBox1->setEnabled(true);
        CheckBox1->setChecked(true);
    } else {
        exchangeEnabled(false);
        Edit14->clear();
        CheckBox1->setChecked(false);
        CheckBox1->setEnabled(false);
    }
}

void TFcgtmx::Edit2Change()
{
    if (countedByQuantity(Edit2->text())) {
        Edit3->setText(QStringLiteral("0"));
        Edit3->setGreyReadOnly(false);
    } else {
        Edit3->setText(QStringLiteral("1"));
        Edit3->setGreyReadOnly(true);
    }
}

void TFcgtmx::Edit14Change()
{
    const QString category = Edit14->text();
    QuantityByCategory(Edit17, category);
    CheckBox2->setChecked(category != u"SIM卡");
    CheckBox3->setChecked(IsTrackedCategory(category));
}

void TFcgtmx::Edit1Click()
{
    if (SelectForPicker(
            *DM1->AQkcfx1,
            QStringLiteral("SELECT * FROM kcfx WHERE ghs = ? AND ck = ? order by pp,gg"),
            {SupplierInForce(), WarehouseInForce()}, ReturnSteps::NoStockText())) {
        Fthmx1->OpenFor(this);
    }
}

void TFcgtmx::Edit14Click()
{
    if (SelectForPicker(*DM1->AQspsz1, QStringLiteral("SELECT * FROM spsz order by lb,pp"), {},
                        QStringLiteral("没有商品资料，请先新增商品资料！"))) {
        Fhhmx1->OpenFor(this);
    }
}

void TFcgtmx::TakeStockRow(Dataset& stock)
{
    FillEdits(stock, {{Edit1, "ch"},
                      {Edit2, "lb"},
                      {Edit8, "dw"},
                      {Edit4, "dj"},
                      {Edit6, "zk"},
                      {Edit3, "sl"},
                      {Edit5, "je"},
                      {Edit9, "ys"},
                      {Edit10, "pp"},
                      {Edit11, "gg"},
                      {Edit26, "pz"},
                      {Edit12, "bz"},
                      {Edit20, "dh"},
                      {Edit24, "kdrq"},
                      {Edit25, "jsr"},
                      {ydj, "dj"},
                      {yzk, "zk"}});
    Edit3->setFocus(Qt::OtherFocusReason);
}

void TFcgtmx::TakeProduct(Dataset& products)
{
    FillEdits(products,
              {{Edit14, "lb"}, {Edit15, "dw"}, {Edit23, "jj"}, {Edit21, "pp"}, {Edit18, "xh"}});
    Edit13->setFocus(Qt::OtherFocusReason);
}

bool TFcgtmx::lineAcceptable(const QString& caption)
{
    const ExchangeGoodsEdits exchange{.word = QStringLiteral("换回"),
                                      .picked = {Edit18, Edit15, Edit21},
                                      .pickPrompt = Edit14,
                                      .code = Edit13,
                                      .price = Edit23,
                                      .discount = Edit16,
                                      .quantity = Edit17,
                                      .colourWanted = CheckBox2,
                                      .colour = DBLookupComboBox1,
                                      .configWanted = CheckBox3,
                                      .config = DBLookupComboBox2};
    return ReturnLineAcceptable(*m_editor, {Edit1, Edit2, Edit10, Edit11, Edit4, Edit6, Edit3},
                                QStringLiteral("退出"), exchanging() ? &exchange : nullptr,
                                caption);
}

bool TFcgtmx::inStock()
{
    const StockKey key{Edit1->text().trimmed(), Edit9->text(),     Edit2->text(),
                       Edit10->text(),          Edit11->text(),    Edit26->text(),
                       SupplierInForce(),       WarehouseInForce()};
    const bool modify = m_editor->mode() == EditorMode::Modify;
    const EditorLookup* stored = modify ? m_editor->roles().lookups.data() : nullptr;
    const std::optional<ReturnLineRefusal> refusal = ReturnLineStockTest(
        DM1->ADOC1, m_editor->numberInForce(), key, NumberFromText(Edit3->text()),
        exchanging() && IsSerialCategory(Edit14->text().trimmed()) ? std::optional(Edit13->text())
                                                                   : std::nullopt,
        {.inForce = key.ghs, .stored = stored ? stored[0].stored->text() : QString()},
        stored ? std::optional(stored[1].stored->text()) : std::nullopt);
    if (refusal) {
        Refuse(refusal->aboutExchange ? Edit13 : Edit3, refusal->text, QStringLiteral("提交警告"),
               MsgIcon::Warning);
    }
    return !refusal;
}

void TFcgtmx::writeLine(Dataset& lines)
{
    const bool exchange = exchanging();
    const Money je = Money::fromText(Edit5->text());
    const Money je2 = exchange ? Money::fromText(Edit19->text()) : Money();
    lines.field(QStringLiteral("dh")).setAsString(m_editor->numberInForce());
    lines.field(QStringLiteral("ch")).setAsString(Edit1->text().trimmed());
    lines.field(QStringLiteral("thbz")).setAsString(ComboBox1->text());
    PutEditTexts(lines, {{"lb", Edit2},
                         {"pp", Edit10},
                         {"gg", Edit11},
                         {"ys", Edit9},
                         {"pz", Edit26},
                         {"dw", Edit8},
                         {"bz", Edit12},
                         {"thyy", Edit7},
                         {"dhy", Edit20},
                         {"kdrqy", Edit24},
                         {"shy", Edit25}});
    lines.field(QStringLiteral("sl")).setAsFloat(NumberFromText(Edit3->text()));
    lines.field(QStringLiteral("dj")).setAsMoney(Money::fromText(Edit4->text()));
    lines.field(QStringLiteral("zk")).setAsFloat(NumberFromText(Edit6->text()));
    lines.field(QStringLiteral("je")).setAsMoney(je);
    lines.field(QStringLiteral("ydj")).setAsMoney(Money::fromText(ydj->text()));
    lines.field(QStringLiteral("yzk")).setAsMoney(Money::fromText(yzk->text()));
    lines.field(QStringLiteral("thcj")).setAsMoney(je - je2);
    if (!exchange) {
        return;
    }
    lines.field(QStringLiteral("ch2")).setAsString(Edit13->text().trimmed());
    PutEditTexts(
        lines,
        {{"dw2", Edit15}, {"lb2", Edit14}, {"pp2", Edit21}, {"gg2", Edit18}, {"bz2", Edit22}});
    lines.field(QStringLiteral("sl2")).setAsInteger(std::int64_t(NumberFromText(Edit17->text())));
    lines.field(QStringLiteral("dj2")).setAsMoney(Money::fromText(Edit23->text()));
    lines.field(QStringLiteral("zk2")).setAsFloat(NumberFromText(Edit16->text()));
    lines.field(QStringLiteral("je2")).setAsMoney(je2);
    lines.field(QStringLiteral("ys2"))
        .setAsString(CheckBox2->isChecked() ? DBLookupComboBox1->text() : ExchangeNoneText);
    lines.field(QStringLiteral("pz2"))
        .setAsString(CheckBox3->isChecked() ? DBLookupComboBox2->text() : ExchangeNoneText);
}

void TFcgtmx::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!m_editor || !lineAcceptable(caption)) {
        return;
    }
    if (!ReturnCodesNotTwice(*DM1->AQcgtc, Edit1, QStringLiteral("退出"), Edit13,
                             QStringLiteral("换回")) ||
        !inStock() ||
        !AddEnteredLine(
            *m_editor, [this](Dataset& lines) { writeLine(lines); },
            QStringLiteral("本次明细增加成功！"))) {
        return;
    }

    if (!CheckBox1->isChecked()) {
        Edit14->clear();
        clearExchange();
        exchangeEnabled(false);
    }
    Edit7->clear();
    // Back to a return only, without the kind's own step: a kept exchange group stays.
    ComboBox1->setText(ReturnOnly);
    clearReturned();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFcgtmx::BitBtn2Click()
{
    close();
}

void TFcgtmx::BitBtn3Click()
{
    ShowModal(*Fspsz1);
}

void TFcgtmx::SpeedButton1Click()
{
    ShowModal(*Fsjpzsz1);
}

void TFcgtmx::SpeedButton2Click()
{
    ShowModal(*Fyssz1);
}
