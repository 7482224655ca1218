/*
 * Builds and runs the purchase receipt line dialog. The constructor lays out the entry, product
 * search and button areas, then binds each control to its role in the shared line base. OpenForAdd
 * and OpenForEdit store the calling editor, which both 提交 and 保存 need, prepare the fields and show
 * the dialog modally. lineAcceptable checks the entry before writeFields copies it into an AQcgzc
 * row, through AddEnteredLine for 提交 or SaveEditedLine for 保存.
 */
#include "purchase/Unitcgmx1.h"

#include "documents/DocumentProtocol.h"
#include "documents/EditorLayout.h"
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
#include "forms/FormHelpers.h"

#include <QtWidgets/QGroupBox>

TFcgmx1* Fcgmx1 = nullptr;

TFcgmx1::TFcgmx1(QWidget* parent) : TDocumentLines(parent)
{
    using A = EditorArea;
    using T = EditorTrait;
    const EditorTrait grey = T::GreyReadOnly;
    // Every colour control is given this same place, and every configuration control the next one,
    // so each attribute's four controls share one cell.
    const EditorPlace colour{A::Entry, 5, 0, 2};
    const EditorPlace config{A::Entry, 5, 2, 2};
    QGroupBox* entry = nullptr;
    QGroupBox* search = nullptr;
    // clang-format off
    BuildLineFormLook(
        *this,
        {.name = "Fcgmx1",
         .caption = u"新增采购入库明细",
         .width = 720,
         .height = 560,
         .controls = {
            {.member = &entry, .text = u"录入采购明细", .place = {A::Entry, 0}},
            {.member = &Edit1, .name = "Edit1", .label = u"串号/条码/编码", .place = {A::Entry, 0, 1, 3}},
            {.member = &Edit7, .name = "Edit7", .label = u"类别", .place = {A::Entry, 1, 1}, .traits = grey},
            {.member = &Edit8, .name = "Edit8", .label = u"品牌", .place = {A::Entry, 1, 3}, .traits = grey},
            {.member = &Edit9, .name = "Edit9", .label = u"型号", .place = {A::Entry, 2, 1}, .traits = grey},
            {.member = &Edit2, .name = "Edit2", .label = u"单位", .place = {A::Entry, 2, 3}, .traits = grey},
            {.member = &Edit3, .name = "Edit3", .text = u"0", .label = u"采购数量",
             .place = {A::Entry, 3, 1}, .traits = T::Numeric},
            {.member = &Edit4, .name = "Edit4", .text = u"0.00", .label = u"采购单价",
             .place = {A::Entry, 3, 3}, .traits = T::Numeric},
            {.member = &Edit6, .name = "Edit6", .text = u"100", .label = u"折扣（%）",
             .place = {A::Entry, 4, 1}, .traits = T::Refill},
            {.member = &Edit5, .name = "Edit5", .text = u"0.00", .label = u"合计金额",
             .place = {A::Entry, 4, 3}, .traits = grey},
            {.member = &CheckBox2, .name = "CheckBox2", .text = u"颜色", .place = colour},
            {.member = &DBLookupComboBox1, .name = "DBLookupComboBox1", .place = colour,
             .list = &TDM1::DSyssz1, .listField = u"mc"},
            {.member = &Edit12, .name = "Edit12", .place = colour, .traits = T::ReadOnly},
            {.member = &SpeedButton2, .name = "SpeedButton2", .text = u"...", .place = colour,
             .tip = u"新增颜色资料"},
            {.member = &CheckBox5, .name = "CheckBox5", .text = u"配置", .place = config},
            {.member = &DBLookupComboBox3, .name = "DBLookupComboBox3", .place = config,
             .list = &TDM1::DSpzsz1, .listField = u"mc"},
            {.member = &Edit13, .name = "Edit13", .place = config, .traits = T::ReadOnly},
            {.member = &SpeedButton1, .name = "SpeedButton1", .text = u"...", .place = config,
             .tip = u"新增配置资料"},
            {.member = &Edit10, .name = "Edit10", .label = u"摘要", .place = {A::Entry, 6, 1, 3}},
            {.member = &CheckBox1, .name = "CheckBox1", .text = u"复制本条信息", .place = {A::Entry, 7, 0, 2}},
            {.member = &DBGrid1, .name = "DBGrid1", .tip = u"双击表中数据，可录入基本信息！",
             .list = &TDM1::DSspsz1},
            {.member = &search, .text = u"搜索商品", .place = {A::Search, 1}},
            {.member = &ComboBox2, .name = "ComboBox2", .place = {A::Search, 0, 1}, .items = GoodsCategories()},
            {.member = &CheckBox3, .name = "CheckBox3", .text = u"按类别搜索", .place = {A::Search, 0, 0}},
            {.member = &CheckBox4, .name = "CheckBox4", .text = u"按品牌搜索", .place = {A::Search, 0, 2}},
            {.member = &DBLookupComboBox2, .name = "DBLookupComboBox2", .place = {A::Search, 0, 3},
             .list = &TDM1::DSppsz1, .listField = u"pp"},
            {.member = &Edit11, .name = "Edit11", .label = u"按型号搜索", .place = {A::Search, 0, 4}},
            {.member = &BitBtn4, .name = "BitBtn4", .text = u"搜索", .place = {A::Search, 0, 5}},
            EditorText(u"<<双击表中数据，可录入基本信息！", {A::Under, 0, 0}),
            {.member = &DBN1, .name = "DBN1", .place = {A::Buttons, 0, 1}, .list = &TDM1::DScgzc},
            {.member = &ST7, .name = "ST7", .text = u"采购明细导航", .place = {A::Buttons, 0, 0}},
            EditorRowStretch(A::Buttons, 2),
            {.member = &BitBtn1, .name = "BitBtn1", .text = u"提交", .place = {A::Buttons, 0, 4}},
            {.member = &BitBtn5, .name = "BitBtn5", .text = u"保存", .place = {A::Buttons, 0, 5}},
            {.member = &BitBtn2, .name = "BitBtn2", .text = u"取消", .place = {A::Buttons, 0, 6},
             .traits = T::Cancel},
            {.member = &BitBtn6, .name = "BitBtn6", .text = u"新增商品资料", .place = {A::Buttons, 0, 3}},
            {.member = &BitBtn3, .name = "BitBtn3", .text = u"取数据", .place = {A::Buttons, 0, 7},
             .traits = T::Hidden},
         },
         .gridColumns = {{QStringLiteral("xh"), QStringLiteral("型号"), 140},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 80},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 70},
                         {QStringLiteral("jj"), QStringLiteral("进价(元)"), 70},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 50}},
         .buttonsUnder = true});
    // clang-format on

    DocumentLinesRoles r;
    // Each role names the control the shared base uses for that part of a line. r is moved into
    // bindRoles and must not be used after that call.
    r.code = Edit1;
    r.category = Edit7;
    r.brand = Edit8;
    r.model = Edit9;
    r.unit = Edit2;
    r.quantity = Edit3;
    r.price = Edit4;
    r.discount = Edit6;
    r.amount = Edit5;
    // An attribute role bundles its check box, lookup list, stored-value field and the refusal
    // shown when that attribute is left empty.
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

    // Enter in the code or note field submits just as 提交 does.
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
    // Moving along the navigator loads the newly current AQcgzc line into the fields.
    connect(DBN1, &DBNavigator::clicked, this, &TFcgmx1::DBN1Click);
}

// Stores the editor, switches to add mode and resets the entry. It unticks the copy box, clears
// the code, picks the first product when AQspsz1 has rows, reruns the category handling, sets the
// discount back to 100, recomputes the amount and clears the note. Returns the modal result.
int TFcgmx1::OpenForAdd(TFtjcgz* editor)
{
    m_editor = editor;
    setWindowTitle(QStringLiteral("新增采购入库明细"));
    ShowMode(true);
    CheckBox1->setChecked(false);
    Edit1->clear();
    Dataset& products = *DM1->AQspsz1;
    // An empty product list skips the pick, and the product fields keep what they held.
    if (!products.isEmpty()) {
        products.first();
        PickProduct();
    }
    CategoryChange();
    // The discount is reset before AmountChange, so the amount starts from 100 and not from the
    // last line's discount.
    Edit6->setText(QStringLiteral("100"));
    AmountChange();
    Edit10->clear();
    return ShowModal(*this);
}

// The caller must have moved AQcgzc to the line to change, because that line is loaded into the
// fields before the dialog shows.
int TFcgmx1::OpenForEdit(TFtjcgz* editor)
{
    m_editor = editor;
    setWindowTitle(QStringLiteral("修改采购入库明细"));
    ShowMode(false);
    LoadLine(*DM1->AQcgzc);
    return ShowModal(*this);
}

// Each showing resets the product search, whichever mode opened the form.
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

// The checks run in order and stop at the first refusal. The code must be present, not already in
// this receipt and not in stock; the numbers must parse; the discount must not be negative; the
// quantity must not be zero; the attributes must be chosen; and the amount must fit. When editing,
// the current line is left out.
bool TFcgmx1::lineAcceptable(const QString& caption, bool editing)
{
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty()) {
        Refuse(Edit1, QStringLiteral("串号/条码/编码不可为空，请输入！"), caption,
               MsgIcon::Information);
        return false;
    }
    Dataset& lines = *DM1->AQcgzc;
    // When editing, own is the current line's row id, so the line is not matched against itself;
    // when adding, or with no lines, it is 0.
    const qint64 own = editing && !lines.isEmpty() ? lines.rowId(lines.recNo()) : 0;
    if (!CodeNotInLines(lines, Edit1, own,
                        QStringLiteral("本次明细中，已存在该串号/条码/编码，请重输入！"), caption,
                        MsgIcon::Information)) {
        return false;
    }
    {
        // An edited committed line keeps the stock row it brought in.
        const std::optional<qlonglong> ownRow =
            editing && lines.field(QStringLiteral("bj")).asString() ==
                           LineStatusText(LineStatus::Committed)
                ? StockRowBroughtIn(DM1->ADOC1, lines.field(QStringLiteral("dh")).asString(),
                                    lines.field(QStringLiteral("ch")).asString())
                : std::nullopt;
        const QString category = Edit7->text().trimmed();
        // For a new line, or an edited line whose bj is not the committed status, ownRow is empty
        // and no stock row is set aside as the line's own.
        if (CodeTaken(DM1->ADOC1, code, category, ownRow)) {
            // Serial categories get the fixed message; other categories get the text that
            // SerialCodeInStockText builds from the code.
            Refuse(Edit1,
                   IsSerialCategory(category)
                       ? QStringLiteral("库存里已存在该串号/条码/编码，请重输入！")
                       : SerialCodeInStockText(code),
                   caption, MsgIcon::Information);
            return false;
        }
    }
    // The || chain stops at the first failing test, so at most one message shows. The
    // zero-quantity test runs only after the quantity has parsed.
    if (!NumberTextOk(Edit3, Edit3->text(), QStringLiteral("采购数量"), caption, FieldType::Real) ||
        !NumberTextOk(Edit4, Edit4->text(), QStringLiteral("采购单价"), caption,
                      FieldType::Money) ||
        !NumberTextOk(Edit6, Edit6->text(), QStringLiteral("折扣"), caption, FieldType::Real) ||
        !DiscountNotNegative(Edit6, QStringLiteral("折扣"), caption) ||
        !QuantityNotZero(Edit3, QStringLiteral("采购数量不可为0，请重填写！"), caption) ||
        !attributesChosen(caption)) {
        return false;
    }
    // The line amount and the receipt's total it joins must fit before the line is written.
    const Money replaced =
        editing && !lines.isEmpty() ? lines.field(QStringLiteral("je")).asMoney() : Money();
    const std::optional<Money> amount = LineAmountOrRefuse(Edit3, Edit4, Edit6, caption);
    // An empty amount means LineAmountOrRefuse has already refused, so the editor is not asked.
    return amount && m_editor->LineAmountFits(replaced, *amount, Edit4, caption);
}

// je is computed here rather than read from 合计金额, as price × quantity × discount / 100. For
// example, price 150.00, quantity 2 and discount 90 give 150.00 × 1.8 = 270.00.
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

// On any refusal it returns at once and leaves the entry as typed for correction.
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
    // With 复制本条信息 ticked the fields stay filled, so a similar line needs only a new code, which
    // the duplicate test demands anyway.
    if (!CheckBox1->isChecked()) {
        ClearEntry();
    }
    // The next code, typed or scanned, goes to the code field however 提交 was pressed.
    FocusSelected(Edit1);
}

void TFcgmx1::BitBtn5Click()
{
    const QString caption = QStringLiteral("保存提示");
    Dataset& lines = *DM1->AQcgzc;
    // With no lines there is nothing to save.
    if (lines.isEmpty() || !lineAcceptable(caption, true)) {
        return;
    }
    // dh is read before the save, so the line is written back under its own number and not the
    // editor's number in force.
    const QString number = lines.field(QStringLiteral("dh")).asString();
    if (!SaveEditedLine(
            *m_editor, [&](Dataset& l) { writeFields(l, number, Edit1->text().trimmed()); },
            QStringLiteral("本明细修改成功！"))) {
        return;
    }
    // Reloading after the save makes the fields show what was stored.
    LoadLine(lines);
}

// The hidden 取数据 button picks the product on the list's current row into the entry again.
void TFcgmx1::BitBtn3Click()
{
    PickProduct();
}

void TFcgmx1::BitBtn4Click()
{
    SearchProducts();
}

void TFcgmx1::BitBtn2Click()
{
    close();
}

// Fspsz1, Fsjpzsz1 and Fyssz1 are dereferenced without a check, so each form must exist when its
// button is clicked.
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
