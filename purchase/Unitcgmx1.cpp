#include "purchase/Unitcgmx1.h"

#include "documents/DocumentProtocol.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"
#include "purchase/Unittjcgz1.h"

#include "basic/BasicUi.h"
#include "basic/Unitsjpzsz1.h"
#include "basic/Unitspsz1.h"
#include "basic/Unityssz1.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFcgmx1* Fcgmx1 = nullptr;

TFcgmx1::TFcgmx1(QWidget* parent) : TDocumentLines(parent)
{
    setObjectName(QStringLiteral("Fcgmx1"));
    setWindowTitle(QStringLiteral("新增采购入库明细"));
    setClientSize(720, 560);

    auto* entry = new QGroupBox(QStringLiteral("录入采购明细"), this);
    Edit1 = Named(new Edit(entry), "Edit1");
    Edit7 = Named(new Edit(entry), "Edit7");
    Edit8 = Named(new Edit(entry), "Edit8");
    Edit9 = Named(new Edit(entry), "Edit9");
    Edit2 = Named(new Edit(entry), "Edit2");
    for (Edit* e : {Edit7, Edit8, Edit9, Edit2}) {
        e->setGreyReadOnly(true);
    }
    Edit3 = Named(new Edit(QStringLiteral("0"), entry), "Edit3");
    Edit3->setNumeric(QStringLiteral("0"));
    Edit4 = Named(new Edit(QStringLiteral("0.00"), entry), "Edit4");
    Edit4->setNumeric(QStringLiteral("0.00"));
    Edit6 = Named(new Edit(QStringLiteral("100"), entry), "Edit6");
    Edit6->setRefill(QStringLiteral("100"));
    Edit5 = Named(new Edit(QStringLiteral("0.00"), entry), "Edit5");
    Edit5->setGreyReadOnly(true);
    CheckBox2 = Named(new CheckBox(QStringLiteral("颜色"), entry), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(entry), "DBLookupComboBox1");
    Edit12 = Named(new Edit(entry), "Edit12");
    SpeedButton2 = Named(new SpeedButton(QStringLiteral("..."), entry), "SpeedButton2");
    SpeedButton2->setToolTip(QStringLiteral("新增颜色资料"));
    CheckBox5 = Named(new CheckBox(QStringLiteral("配置"), entry), "CheckBox5");
    DBLookupComboBox3 = Named(new DBLookupComboBox(entry), "DBLookupComboBox3");
    Edit13 = Named(new Edit(entry), "Edit13");
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), entry), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增配置资料"));
    for (Edit* e : {Edit12, Edit13}) {
        e->setReadOnly(true);
    }
    Edit10 = Named(new Edit(entry), "Edit10");
    CheckBox1 = Named(new CheckBox(QStringLiteral("复制本条信息"), entry), "CheckBox1");

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("xh"), QStringLiteral("型号"), 140},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 80},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 70},
                         {QStringLiteral("jj"), QStringLiteral("进价(元)"), 70},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 50}});
    DBGrid1->setToolTip(QStringLiteral("双击表中数据，可录入基本信息！"));

    auto* search = new QGroupBox(QStringLiteral("搜索商品"), this);
    ComboBox2 = Named(new ComboBox(search), "ComboBox2");
    ComboBox2->addItems(GoodsCategories());
    CheckBox3 = Named(new CheckBox(QStringLiteral("按类别搜索"), search), "CheckBox3");
    CheckBox4 = Named(new CheckBox(QStringLiteral("按品牌搜索"), search), "CheckBox4");
    DBLookupComboBox2 = Named(new DBLookupComboBox(search), "DBLookupComboBox2");
    Edit11 = Named(new Edit(search), "Edit11");
    BitBtn4 = Named(new BitBtn(QStringLiteral("搜索"), search), "BitBtn4");

    DBN1 = Named(new DBNavigator(this), "DBN1");
    ShowMovingButtons(*DBN1);
    ST7 = Named(new QLabel(QStringLiteral("采购明细导航"), this), "ST7");
    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), this), "BitBtn1");
    BitBtn5 = Named(new BitBtn(QStringLiteral("保存"), this), "BitBtn5");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    BitBtn6 = Named(new BitBtn(QStringLiteral("新增商品资料"), this), "BitBtn6");
    BitBtn3 = Named(new BitBtn(QStringLiteral("取数据"), this), "BitBtn3");
    BitBtn3->hide();
    setCancelButton(BitBtn2);

    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSyssz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox3->setListSource(DM1->DSpzsz1, QStringLiteral("mc"), QStringLiteral("mc"));
        DBLookupComboBox2->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBGrid1->setDataSource(DM1->DSspsz1);
        DBN1->setDataSource(DM1->DScgzc);
    }

    auto label = [entry](const char16_t* text) {
        return new QLabel(QString::fromUtf16(text), entry);
    };
    auto* fields = new QGridLayout(entry);
    fields->addWidget(label(u"串号/条码/编码"), 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 3);
    fields->addWidget(label(u"类别"), 1, 0);
    fields->addWidget(Edit7, 1, 1);
    fields->addWidget(label(u"品牌"), 1, 2);
    fields->addWidget(Edit8, 1, 3);
    fields->addWidget(label(u"型号"), 2, 0);
    fields->addWidget(Edit9, 2, 1);
    fields->addWidget(label(u"单位"), 2, 2);
    fields->addWidget(Edit2, 2, 3);
    fields->addWidget(label(u"采购数量"), 3, 0);
    fields->addWidget(Edit3, 3, 1);
    fields->addWidget(label(u"采购单价"), 3, 2);
    fields->addWidget(Edit4, 3, 3);
    fields->addWidget(label(u"折扣（%）"), 4, 0);
    fields->addWidget(Edit6, 4, 1);
    fields->addWidget(label(u"合计金额"), 4, 2);
    fields->addWidget(Edit5, 4, 3);
    auto attribute = [](CheckBox* box, QWidget* lookup, QWidget* stored, QWidget* more) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(lookup, 1);
        row->addWidget(stored, 1);
        row->addWidget(more);
        return row;
    };
    fields->addLayout(attribute(CheckBox2, DBLookupComboBox1, Edit12, SpeedButton2), 5, 0, 1, 2);
    fields->addLayout(attribute(CheckBox5, DBLookupComboBox3, Edit13, SpeedButton1), 5, 2, 1, 2);
    fields->addWidget(label(u"摘要"), 6, 0);
    fields->addWidget(Edit10, 6, 1, 1, 3);
    fields->addWidget(CheckBox1, 7, 0, 1, 2);

    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->addWidget(CheckBox3);
    searchLayout->addWidget(ComboBox2);
    searchLayout->addWidget(CheckBox4);
    searchLayout->addWidget(DBLookupComboBox2);
    searchLayout->addWidget(new QLabel(QStringLiteral("按型号搜索"), search));
    searchLayout->addWidget(Edit11);
    searchLayout->addWidget(BitBtn4);

    auto* gridNote = new QHBoxLayout;
    gridNote->addWidget(new QLabel(QStringLiteral("<<双击表中数据，可录入基本信息！"), this));
    gridNote->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ST7);
    buttons->addWidget(DBN1);
    buttons->addStretch();
    for (BitBtn* b : {BitBtn6, BitBtn1, BitBtn5, BitBtn2, BitBtn3}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entry);
    layout->addWidget(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(gridNote);
    layout->addLayout(buttons);

    DocumentLinesRoles r;
    r.code = Edit1;
    r.category = Edit7;
    r.brand = Edit8;
    r.model = Edit9;
    r.unit = Edit2;
    r.quantity = Edit3;
    r.price = Edit4;
    r.discount = Edit6;
    r.amount = Edit5;
    r.colour = {CheckBox2, DBLookupComboBox1, Edit12, QStringLiteral("颜色不可为空，请补充！")};
    r.config = {CheckBox5, DBLookupComboBox3, Edit13, QStringLiteral("配置不可为空，请补充！")};
    r.note = Edit10;
    r.copy = CheckBox1;
    r.products = DBGrid1;
    r.searchCategory = ComboBox2;
    r.byCategory = CheckBox3;
    r.byBrand = CheckBox4;
    r.searchBrand = DBLookupComboBox2;
    r.searchModel = Edit11;
    r.navigator = DBN1;
    r.navigatorLabel = ST7;
    r.add = BitBtn1;
    r.save = BitBtn5;
    bindRoles(std::move(r));

    Edit1->setEnterAction([this] { BitBtn1Click(); });
    Edit10->setEnterAction([this] { BitBtn1Click(); });
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFcgmx1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFcgmx1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFcgmx1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFcgmx1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFcgmx1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFcgmx1::BitBtn6Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFcgmx1::SpeedButton1Click);
    connect(SpeedButton2, &QAbstractButton::clicked, this, &TFcgmx1::SpeedButton2Click);
    connect(DBN1, &DBNavigator::clicked, this, &TFcgmx1::DBN1Click);
}

int TFcgmx1::OpenForAdd(TFtjcgz* editor)
{
    m_editor = editor;
    setWindowTitle(QStringLiteral("新增采购入库明细"));
    ShowMode(true);
    CheckBox1->setChecked(false);
    Edit1->clear();
    Dataset& products = *DM1->AQspsz1;
    if (!products.isEmpty()) {
        products.first();
        PickProduct();
    }
    CategoryChange();
    Edit6->setText(QStringLiteral("100"));
    AmountChange();
    Edit10->clear();
    return ShowModal(*this);
}

int TFcgmx1::OpenForEdit(TFtjcgz* editor)
{
    m_editor = editor;
    setWindowTitle(QStringLiteral("修改采购入库明细"));
    ShowMode(false);
    LoadLine(*DM1->AQcgzc);
    return ShowModal(*this);
}

void TFcgmx1::FormShow()
{
    ComboBox2->setText(QStringLiteral("手机"));
    CheckBox3->setChecked(false);
    CheckBox4->setChecked(false);
    Edit11->clear();
}

void TFcgmx1::DBN1Click()
{
    LoadLine(*DM1->AQcgzc);
}

bool TFcgmx1::lineAcceptable(const QString& caption, bool editing)
{
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty()) {
        Refuse(Edit1, QStringLiteral("串号/条码/编码不可为空，请输入！"), caption,
               MsgIcon::Information);
        return false;
    }
    Dataset& lines = *DM1->AQcgzc;
    const qint64 own = editing && !lines.isEmpty() ? lines.rowId(lines.recNo()) : 0;
    const int ch = lines.fieldIndex(QStringLiteral("ch"));
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (lines.rowId(row) != own && lines.text(row, ch) == code) {
            Refuse(Edit1, QStringLiteral("本次明细中，已存在该串号/条码/编码，请重输入！"), caption,
                   MsgIcon::Information);
            return false;
        }
    }
    if (IsSerialCategory(Edit7->text().trimmed())) {
        // An edited committed line keeps the stock row it brought in.
        const std::optional<qlonglong> ownRow =
            editing && lines.field(QStringLiteral("bj")).asString() ==
                           LineStatusText(LineStatus::Committed)
                ? StockRowBroughtIn(DM1->ADOC1, lines.field(QStringLiteral("dh")).asString(),
                                    lines.field(QStringLiteral("ch")).asString())
                : std::nullopt;
        if (CodeInStock(DM1->ADOC1, code, ownRow)) {
            Refuse(Edit1, QStringLiteral("库存里已存在该串号/条码/编码，请重输入！"), caption,
                   MsgIcon::Information);
            return false;
        }
    }
    if (!NumberTextOk(Edit3, Edit3->text(), QStringLiteral("采购数量"), caption, FieldType::Real) ||
        !NumberTextOk(Edit4, Edit4->text(), QStringLiteral("采购单价"), caption,
                      FieldType::Money) ||
        !NumberTextOk(Edit6, Edit6->text(), QStringLiteral("折扣"), caption, FieldType::Real) ||
        !DiscountNotNegative(Edit6, QStringLiteral("折扣"), caption)) {
        return false;
    }
    if (NumberFromText(Edit3->text()) == 0) {
        Refuse(Edit3, QStringLiteral("采购数量不可为0，请重填写！"), caption, MsgIcon::Information);
        return false;
    }
    if (!attributesChosen(caption)) {
        return false;
    }
    // The line amount and the receipt's total it joins must fit before the line is written.
    const Money replaced =
        editing && !lines.isEmpty() ? lines.field(QStringLiteral("je")).asMoney() : Money();
    const std::optional<Money> amount = LineAmountOrRefuse(Edit3, Edit4, Edit6, caption);
    return amount && m_editor->LineAmountFits(replaced, *amount, Edit4, caption);
}

void TFcgmx1::writeFields(Dataset& lines, const QString& number, const QString& code)
{
    const Money price = Money::fromText(Edit4->text());
    const double quantity = NumberFromText(Edit3->text());
    const double discount = NumberFromText(Edit6->text());
    lines.field(QStringLiteral("dh")).setAsString(number);
    lines.field(QStringLiteral("ch")).setAsString(code);
    lines.field(QStringLiteral("sl")).setAsFloat(quantity);
    lines.field(QStringLiteral("dj")).setAsMoney(price);
    lines.field(QStringLiteral("zk")).setAsFloat(discount);
    lines.field(QStringLiteral("je")).setAsMoney(price.times(quantity * discount / 100.0));
    PutEditTexts(lines,
                 {{"dw", Edit2}, {"lb", Edit7}, {"pp", Edit8}, {"gg", Edit9}, {"bz", Edit10}});
    lines.field(QStringLiteral("ys")).setAsString(ValueInForce(roles().colour));
    lines.field(QStringLiteral("pz")).setAsString(ValueInForce(roles().config));
}

void TFcgmx1::BitBtn1Click()
{
    if (!lineAcceptable(QStringLiteral("提交提示"), false) ||
        !AddEnteredLine(
            *m_editor,
            [this](Dataset& l) {
                writeFields(l, m_editor->numberInForce(), Edit1->text().trimmed());
            },
            QStringLiteral("本次明细增加成功！"))) {
        return;
    }
    if (CheckBox1->isChecked()) {
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    ClearEntry();
}

void TFcgmx1::BitBtn5Click()
{
    const QString caption = QStringLiteral("保存提示");
    Dataset& lines = *DM1->AQcgzc;
    if (lines.isEmpty() || !lineAcceptable(caption, true)) {
        return;
    }
    const QString number = lines.field(QStringLiteral("dh")).asString();
    qint64 editedId = 0;
    try {
        editedId = EditLineInPlace(DM1->ADOC1, lines, [&](Dataset& l) {
            writeFields(l, number, Edit1->text().trimmed());
        });
    } catch (const DataError& error) {
        ShowDataError(error);
        m_editor->selectLinesInForce();
        return;
    }
    m_editor->selectLinesInForce();
    lines.locate(QStringLiteral("id"), editedId);
    m_editor->RecomputeMoney();
    ShowMessage(QStringLiteral("本明细修改成功！"));
    LoadLine(lines);
}

void TFcgmx1::BitBtn2Click()
{
    close();
}

void TFcgmx1::BitBtn3Click()
{
    PickProduct();
}

void TFcgmx1::BitBtn4Click()
{
    SearchProducts();
}

void TFcgmx1::BitBtn6Click()
{
    ShowModal(*Fspsz1);
}

void TFcgmx1::SpeedButton1Click()
{
    ShowModal(*Fsjpzsz1);
}

void TFcgmx1::SpeedButton2Click()
{
    ShowModal(*Fyssz1);
}
