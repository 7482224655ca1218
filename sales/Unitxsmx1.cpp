#include "sales/Unitxsmx1.h"

#include "sales/SalesPrices.h"
#include "sales/SalesSteps.h"
#include "sales/Unittjxsz1.h"

#include "documents/DocumentLines.h"
#include "documents/DocumentProtocol.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"

#include "basic/BasicUi.h"
#include "core/Rights.h"
#include "core/Unitdm1.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QSet>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFxsmx1* Fxsmx1 = nullptr;

namespace
{

const QString AddTitle = QStringLiteral("新增销售出库明细");
const QString EditTitle = QStringLiteral("修改销售出库明细");
const QString NoCodeText = QStringLiteral("串号/条码/编码不可为空，请选择或输入！");
const QString NotListedText = QStringLiteral("库存中没有该串号/条码/编码，请重新选择或输入！");

Dataset& stock()
{
    return *DM1->AQkcfx1;
}

Dataset& lines()
{
    return *DM1->AQxszc;
}

QString likePattern(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// lr of a line: its amount less the goods at their stock-in price and discount.
Money lineProfit(Money amount, Money originPrice, double quantity, double originDiscount)
{
    return amount - originPrice.times(quantity * originDiscount / 100.0);
}

} // namespace

TFxsmx1::TFxsmx1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fxsmx1"));
    setWindowTitle(AddTitle);
    setClientSize(760, 600);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("录入销售明细"), this), "GroupBox1");
    QWidget* entry = GroupBox1;
    Edit1 = Named(new Edit(entry), "Edit1");
    Edit2 = Named(new Edit(entry), "Edit2");
    Edit3 = Named(new Edit(QStringLiteral("0"), entry), "Edit3");
    Edit3->setNumeric(QStringLiteral("0"));
    ComboBox1 = Named(new ComboBox(entry), "ComboBox1");
    ComboBox1->addItems(SalesPriceKinds());
    ComboBox1->setText(SalesPrice1Text());
    Edit4 = Named(new Edit(QStringLiteral("0.00"), entry), "Edit4");
    Edit4->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit7 = Named(new Edit(QStringLiteral("100"), entry), "Edit7");
    Edit7->setNumeric(QStringLiteral("100"));
    Edit5 = Named(new Edit(QStringLiteral("0.00"), entry), "Edit5");
    Edit6 = Named(new Edit(entry), "Edit6");
    Edit8 = Named(new Edit(entry), "Edit8");
    Edit9 = Named(new Edit(entry), "Edit9");
    Edit10 = Named(new Edit(entry), "Edit10");
    Edit12 = Named(new Edit(entry), "Edit12");
    Edit23 = Named(new Edit(entry), "Edit23");
    for (Edit* e : {Edit2, Edit5, Edit8, Edit9, Edit10, Edit12, Edit23}) {
        e->setGreyReadOnly(true);
    }
    Edit18 = Named(new Edit(entry), "Edit18");
    Edit14 = Named(new Edit(entry), "Edit14");
    Edit16 = Named(new Edit(entry), "Edit16");
    Edit13 = Named(new Edit(QStringLiteral("0.00"), entry), "Edit13");
    Edit13->setRefill(QStringLiteral("0.00"));
    Edit15 = Named(new Edit(QStringLiteral("100"), entry), "Edit15");
    Edit15->setRefill(QStringLiteral("100"));
    Edit17 = Named(new Edit(entry), "Edit17");
    Edit22 = Named(new Edit(entry), "Edit22");
    for (Edit* hidden : {Edit18, Edit14, Edit16, Edit13, Edit15, Edit17, Edit22}) {
        hidden->hide();
    }

    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), this), "BitBtn1");
    BitBtn5 = Named(new BitBtn(QStringLiteral("保存"), this), "BitBtn5");
    BitBtn2 = Named(new BitBtn(QStringLiteral("取消"), this), "BitBtn2");
    DBN2 = Named(new DBNavigator(this), "DBN2");
    ShowMovingButtons(*DBN2);
    ST1 = Named(new QLabel(QStringLiteral("销售明细导航"), this), "ST1");

    auto* search = new QGroupBox(QStringLiteral("搜索商品"), this);
    Edit11 = Named(new Edit(search), "Edit11");
    CheckBox1 = Named(new CheckBox(QStringLiteral("按类别搜索"), search), "CheckBox1");
    ComboBox2 = Named(new ComboBox(search), "ComboBox2");
    ComboBox2->addItems(GoodsCategories());
    CheckBox2 = Named(new CheckBox(QStringLiteral("按品牌搜索"), search), "CheckBox2");
    DBLookupComboBox2 = Named(new DBLookupComboBox(search), "DBLookupComboBox2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("搜索"), search), "BitBtn3");

    RadioGroup1 = Named(new RadioGroup(QStringLiteral("明细录入方式"), this), "RadioGroup1");
    RadioGroup1->setItems({QStringLiteral("单个录入"), QStringLiteral("批量录入")});
    RadioGroup1->setItemIndex(0);

    GroupBox3 = Named(new QGroupBox(QStringLiteral("批量录入销售明细"), this), "GroupBox3");
    Edit19 = Named(new Edit(QStringLiteral("0.00"), GroupBox3), "Edit19");
    Edit19->setNumeric(QStringLiteral("0.00"), MinusSign::Leading);
    Edit20 = Named(new Edit(QStringLiteral("100"), GroupBox3), "Edit20");
    Edit20->setNumeric(QStringLiteral("100"));
    Edit21 = Named(new Edit(GroupBox3), "Edit21");
    BitBtn6 = Named(new BitBtn(QStringLiteral("提交"), GroupBox3), "BitBtn6");
    BitBtn7 = Named(new BitBtn(QStringLiteral("取消"), GroupBox3), "BitBtn7");

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("ch"), QStringLiteral("串号/条码/编码"), 110},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 70},
                         {QStringLiteral("gg"), QStringLiteral("型号"), 90},
                         {QStringLiteral("lb"), QStringLiteral("类别"), 60},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 50},
                         {QStringLiteral("dw"), QStringLiteral("单位"), 40},
                         {QStringLiteral("ys"), QStringLiteral("颜色"), 50},
                         {QStringLiteral("pz"), QStringLiteral("配置"), 50},
                         {QStringLiteral("ck"), QStringLiteral("仓库"), 60},
                         {QStringLiteral("ghs"), QStringLiteral("供应商"), 70},
                         {QStringLiteral("kdrq"), QStringLiteral("入库日期"), 80}});
    DBGrid1->setToolTip(QStringLiteral("双击表中数据，可录入基本信息！"));
    setCancelButton(BitBtn2);

    if (DM1) {
        DBLookupComboBox2->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        DBGrid1->setDataSource(DM1->DSkcfx1);
        DBN2->setDataSource(DM1->DSxszc);
    }

    auto label = [](const char16_t* text, QWidget* parentWidget) {
        return new QLabel(QString::fromUtf16(text), parentWidget);
    };
    // Four label-and-field pairs a row, in the reading order of the fields, so that the
    // stock grid below keeps the form's free height.
    auto* fields = new QGridLayout(entry);
    fields->setVerticalSpacing(4);
    fields->addWidget(label(u"串号/条码/编码", entry), 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 3);
    fields->addWidget(label(u"类别", entry), 0, 4);
    fields->addWidget(Edit8, 0, 5);
    fields->addWidget(label(u"品牌", entry), 0, 6);
    fields->addWidget(Edit9, 0, 7);
    fields->addWidget(label(u"型号", entry), 1, 0);
    fields->addWidget(Edit10, 1, 1);
    fields->addWidget(label(u"单位", entry), 1, 2);
    fields->addWidget(Edit2, 1, 3);
    fields->addWidget(label(u"颜色", entry), 1, 4);
    fields->addWidget(Edit12, 1, 5);
    fields->addWidget(label(u"配置", entry), 1, 6);
    fields->addWidget(Edit23, 1, 7);
    fields->addWidget(label(u"销售数量", entry), 2, 0);
    fields->addWidget(Edit3, 2, 1);
    fields->addWidget(ComboBox1, 2, 2);
    fields->addWidget(Edit4, 2, 3);
    fields->addWidget(label(u"折扣(%)", entry), 2, 4);
    fields->addWidget(Edit7, 2, 5);
    fields->addWidget(label(u"合计金额", entry), 2, 6);
    fields->addWidget(Edit5, 2, 7);
    fields->addWidget(label(u"销售摘要", entry), 3, 0);
    fields->addWidget(Edit6, 3, 1, 1, 7);
    auto* hiddenRow = new QHBoxLayout;
    for (Edit* hidden : {Edit18, Edit14, Edit16, Edit13, Edit15, Edit17, Edit22}) {
        hiddenRow->addWidget(hidden);
    }
    fields->addLayout(hiddenRow, 4, 0, 1, 8);

    // The batch fields in one row; the steps and the notes side by side below.
    auto* batch = new QGridLayout(GroupBox3);
    batch->setVerticalSpacing(2);
    batch->addWidget(label(u"销售单价", GroupBox3), 0, 0);
    batch->addWidget(Edit19, 0, 1);
    batch->addWidget(label(u"折扣（%）", GroupBox3), 0, 2);
    batch->addWidget(Edit20, 0, 3);
    batch->addWidget(label(u"销售摘要", GroupBox3), 0, 4);
    batch->addWidget(Edit21, 0, 5);
    batch->addWidget(BitBtn6, 0, 6);
    batch->addWidget(BitBtn7, 0, 7);
    int row = 1;
    for (const char16_t* note :
         {u"操作步骤：", u"1、搜索满足条件的商品", u"2、输入商品的单价、折扣、摘要",
          u"3、点击“提交”，即可批量录入"}) {
        batch->addWidget(label(note, GroupBox3), row++, 0, 1, 4);
    }
    row = 1;
    for (const char16_t* note : {u"操作说明：", u"1、本方式适用于录入一批同类的商品信息",
                                 u"2、本方式的销售数量不可修改，建议使用于非配件",
                                 u"商品信息的录入", u"3、已存在（重复）的明细会自动不录入"}) {
        batch->addWidget(label(note, GroupBox3), row++, 4, 1, 4);
    }
    GroupBox3->hide();

    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->addWidget(new QLabel(QStringLiteral("按型号搜索"), search));
    searchLayout->addWidget(Edit11);
    searchLayout->addWidget(CheckBox1);
    searchLayout->addWidget(ComboBox2);
    searchLayout->addWidget(CheckBox2);
    searchLayout->addWidget(DBLookupComboBox2);
    searchLayout->addWidget(BitBtn3);

    // The entry way and the form's buttons in one row above the entry group.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RadioGroup1);
    buttons->addWidget(ST1);
    buttons->addWidget(DBN2);
    buttons->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn5, BitBtn2}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox3);
    layout->addWidget(search);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(new QLabel(QStringLiteral("双击表中数据，可录入基本信息！"), this));

    Edit1->setEnterAction([this] { BitBtn1Click(); });
    Edit3->setEnterAction([this] {
        ComboBox1->setFocus(Qt::OtherFocusReason);
        ComboBox1->showPopup();
    });
    Edit6->setEnterRule({EnterKey::MoveNext, {}});
    connect(Edit1, &Edit::changed, this, &TFxsmx1::Edit1Change);
    connect(Edit8, &Edit::changed, this, &TFxsmx1::Edit8Change);
    for (Edit* e : {Edit3, Edit4, Edit7}) {
        connect(e, &Edit::changed, this, &TFxsmx1::AmountChange);
    }
    connect(ComboBox1, &ComboBox::changed, this, &TFxsmx1::ComboBox1Change);
    connect(ComboBox2, &ComboBox::changed, this, &TFxsmx1::ComboBox2Change);
    connect(CheckBox2, &CheckBox::changed, this, &TFxsmx1::CheckBox2Click);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn3Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFxsmx1::BitBtn2Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFxsmx1::DBGrid1DblClick);
    connect(DBN2, &DBNavigator::clicked, this, &TFxsmx1::DBN2Click);
    connect(RadioGroup1, &RadioGroup::changed, this, &TFxsmx1::RadioGroup1Click);
}

bool TFxsmx1::editing() const
{
    return windowTitle() == EditTitle;
}

int TFxsmx1::OpenForAdd(TFtjxsz* editor)
{
    m_editor = editor;
    setWindowTitle(AddTitle);
    BitBtn1->show();
    BitBtn5->hide();
    DBN2->hide();
    ST1->hide();
    m_loading = true;
    clearGoods();
    m_loading = false;
    Edit3->setText(QStringLiteral("0"));
    Edit3->setGreyReadOnly(false);
    // The form opens on 销价1; after an entry the kind is reset to the empty item.
    ComboBox1->setText(SalesPrice1Text());
    Edit4->setText(QStringLiteral("0.00"));
    Edit7->setText(QStringLiteral("100"));
    Edit5->setText(QStringLiteral("0.00"));
    return ShowModal(*this);
}

int TFxsmx1::OpenForEdit(TFtjxsz* editor)
{
    m_editor = editor;
    setWindowTitle(EditTitle);
    BitBtn1->hide();
    BitBtn5->show();
    DBN2->show();
    ST1->show();
    loadLine();
    return ShowModal(*this);
}

void TFxsmx1::FormShow()
{
    RadioGroup1->setItemIndex(0);
    GroupBox1->show();
    GroupBox3->hide();
    Edit11->clear();
    ComboBox2->setText(QStringLiteral("手机"));
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
}

void TFxsmx1::clearGoods()
{
    for (Edit* e : {Edit1, Edit2, Edit10, Edit8, Edit9, Edit12, Edit23, Edit6, Edit14, Edit16,
                    Edit17, Edit18, Edit22}) {
        e->clear();
    }
    Edit13->setText(QStringLiteral("0.00"));
    Edit15->setText(QStringLiteral("100"));
    m_filledCode.clear();
}

void TFxsmx1::resetEntry()
{
    m_loading = true;
    clearGoods();
    m_loading = false;
    Edit3->setText(QStringLiteral("0"));
    Edit3->setGreyReadOnly(false);
    ComboBox1->setItemIndex(0);
    Edit4->setText(QStringLiteral("0.00"));
    Edit7->setText(QStringLiteral("100"));
    Edit5->setText(QStringLiteral("0.00"));
}

void TFxsmx1::Edit8Change()
{
    QuantityByCategory(Edit3, Edit8->text());
}

void TFxsmx1::setAmount()
{
    LineAmountChange(nullptr, Edit3, Edit4, Edit7, Edit5);
}

void TFxsmx1::AmountChange()
{
    LineAmountChange(qobject_cast<Edit*>(sender()), Edit3, Edit4, Edit7, Edit5);
}

void TFxsmx1::fillFromStock(int row)
{
    Dataset& s = stock();
    auto text = [&s, row](const char* column) {
        return s.text(row, s.fieldIndex(QLatin1String(column)));
    };
    s.setRecNo(row);
    Edit2->setText(text("dw"));
    Edit8->setText(text("lb"));
    Edit9->setText(text("pp"));
    Edit10->setText(text("gg"));
    Edit12->setText(text("ys"));
    Edit23->setText(text("pz"));
    Edit7->setText(QStringLiteral("100"));
    Edit6->clear();
    Edit8Change();
    ComboBox1->setText(SalesPrice1Text());
    if (const auto price =
            ProductPriceText(QStringLiteral("xj1"), Edit8->text(), Edit10->text(), Edit9->text())) {
        Edit4->setText(*price);
    }
    setAmount();
    Edit16->setText(text("kdrq"));
    Edit14->setText(text("dh"));
    Edit13->setText(text("dj"));
    Edit15->setText(text("zk"));
    Edit17->setText(text("jsr"));
    Edit18->setText(text("ghs"));
    Edit22->setText(text("bz"));
    m_filledCode = text("ch");
}

void TFxsmx1::Edit1Change()
{
    if (m_loading || !m_editor) {
        return;
    }
    Dataset& s = stock();
    SelectStockByCode(s, m_editor->WarehouseInForce(), Edit1->text());
    const QString code = Edit1->text().trimmed();
    if (code.isEmpty()) {
        resetEntry();
        return;
    }
    if (s.isEmpty()) {
        m_loading = true;
        for (Edit* e : {Edit2, Edit10, Edit8, Edit9, Edit12, Edit23, Edit6, Edit14, Edit16, Edit17,
                        Edit18, Edit22}) {
            e->clear();
        }
        m_filledCode.clear();
        m_loading = false;
        return;
    }
    // The row whose code is the one typed, when there is one.
    int row = 0;
    const int ch = s.fieldIndex(QStringLiteral("ch"));
    for (int i = 0; i < s.recordCount(); ++i) {
        if (s.text(i, ch) == code) {
            row = i;
            break;
        }
    }
    fillFromStock(row);
}

void TFxsmx1::BitBtn3Click()
{
    if (CheckBox1->isChecked() && ComboBox2->text().isEmpty()) {
        Refuse(ComboBox2, QStringLiteral("类别不可为空，请选择！"), QStringLiteral("提示"),
               MsgIcon::Information);
        return;
    }
    if (CheckBox2->isChecked() && DBLookupComboBox2->text().isEmpty()) {
        Refuse(DBLookupComboBox2, QStringLiteral("品牌不可为空，请选择！"), QStringLiteral("提示"),
               MsgIcon::Information);
        return;
    }
    QString sql = QStringLiteral("SELECT * FROM kcfx WHERE gg LIKE ? ESCAPE '\\' AND ck = ?");
    QVariantList params{likePattern(Edit11->text()),
                        m_editor ? m_editor->WarehouseInForce() : QString()};
    if (CheckBox1->isChecked()) {
        sql += QStringLiteral(" AND lb = ?");
        params << ComboBox2->text();
    }
    if (CheckBox2->isChecked()) {
        sql += QStringLiteral(" AND pp = ?");
        params << DBLookupComboBox2->text();
    }
    stock().reopenWith(sql + QStringLiteral(" order by pp,gg"), params);
    Inform(QStringLiteral("搜索完毕！"), QStringLiteral("提示"));
}

void TFxsmx1::ComboBox2Change()
{
    Dataset& brands = *DM1->ATppsz1;
    brands.setFilter(QStringLiteral("lb"), ComboBox2->text());
    brands.setFiltered(true);
}

void TFxsmx1::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        CheckBox1->setChecked(true);
        ComboBox2Change();
    } else {
        DM1->ATppsz1->setFiltered(false);
    }
}

void TFxsmx1::DBGrid1DblClick()
{
    if (RadioGroup1->itemIndex() == 1) {
        ShowMessage(QStringLiteral("批量录入时不需要双点记录，直接按批量操作步骤进行即可！"));
        return;
    }
    Dataset& s = stock();
    if (!s.active() || s.isEmpty()) {
        Inform(QStringLiteral("没有满足条件的商品，请重新搜索！"), QStringLiteral("提示"));
        return;
    }
    // The row picked is the one copied, whatever else the code search lists.
    const qint64 picked = s.rowId(s.recNo());
    Edit1->setText(s.field(QStringLiteral("ch")).asString());
    for (int row = 0; row < s.recordCount(); ++row) {
        if (s.rowId(row) == picked) {
            fillFromStock(row);
            return;
        }
    }
}

void TFxsmx1::ComboBox1Change()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Refuse(Edit1, NoCodeText, QStringLiteral("提示"), MsgIcon::Information);
        return;
    }
    if (const auto price =
            PriceOfKind(ComboBox1->text(), Edit8->text(), Edit10->text(), Edit9->text(),
                        m_editor ? m_editor->Edit16->text() : QString())) {
        Edit4->setText(*price);
    }
}

bool TFxsmx1::lineAcceptable(const QString& caption, const QString& codeCaption)
{
    const QString code = Edit1->text().trimmed();
    if (Edit8->text().trimmed().isEmpty() || Edit10->text().trimmed().isEmpty() ||
        Edit9->text().trimmed().isEmpty()) {
        Refuse(Edit1, QStringLiteral("销售明细不可为空,请补充！"), caption, MsgIcon::Information);
        return false;
    }
    if (code.isEmpty()) {
        Refuse(Edit1, NoCodeText, codeCaption, MsgIcon::Information);
        return false;
    }
    // Only goods that a stock row (or the line being changed) holds.
    if (code != m_filledCode.trimmed()) {
        Refuse(Edit1, NotListedText, caption, MsgIcon::Information);
        return false;
    }
    Dataset& l = lines();
    const qint64 own = editing() && !l.isEmpty() ? l.rowId(l.recNo()) : 0;
    const int ch = l.fieldIndex(QStringLiteral("ch"));
    for (int row = 0; row < l.recordCount(); ++row) {
        if (l.rowId(row) != own && l.text(row, ch).trimmed() == code) {
            Refuse(Edit1, QStringLiteral("本单明细已存在该串号/条码/编码，请重新选择或输入！"),
                   caption, MsgIcon::Information);
            return false;
        }
    }
    if (!NumberTextOk(Edit3, Edit3->text(), QStringLiteral("销售数量"), caption, FieldType::Real) ||
        !NumberTextOk(Edit4, Edit4->text(), QStringLiteral("单价"), caption, FieldType::Money) ||
        !NumberTextOk(Edit7, Edit7->text(), QStringLiteral("折扣"), caption, FieldType::Real) ||
        !DiscountNotNegative(Edit7, QStringLiteral("折扣"), caption)) {
        return false;
    }
    const double quantity = NumberFromText(Edit3->text());
    if (quantity == 0) {
        Refuse(Edit3, QStringLiteral("销售数量不可为0，请补充！"), caption, MsgIcon::Information);
        return false;
    }
    // The line's own stock row under the warehouse in force. What a committed line of
    // this code took from that row (the line being changed, or one marked for removal)
    // comes back at the save, so it counts as there.
    DocumentLine goods;
    for (const auto& [column, edit] : {std::pair{"ch", Edit1},
                                       {"ys", Edit12},
                                       {"lb", Edit8},
                                       {"pp", Edit9},
                                       {"gg", Edit10},
                                       {"pz", Edit23},
                                       {"ghs", Edit18}}) {
        goods.set(QLatin1String(column), column == std::string_view("ch") ? code : edit->text());
    }
    const QString warehouse = m_editor->WarehouseInForce();
    const StockKey key = SalesStockKey(goods, warehouse);
    const std::optional<StockRow> row = FindStockRow(DM1->ADOC1, key);
    double available = row ? row->sl : 0;
    const QString number = m_editor->numberInForce();
    if (m_editor->mode() == EditorMode::Modify && warehouse == m_editor->Edit15->text()) {
        const auto committed = DM1->ADOC1.rows(
            QStringLiteral("SELECT 1 FROM xszwc WHERE dh = ? AND ch = ? AND ys = ? AND lb = ? AND "
                           "pp = ? AND gg = ? AND pz = ? AND ghs = ? AND (bj = ? OR (bj = ? AND "
                           "id = ?)) LIMIT 1"),
            {number, key.ch, key.ys, key.lb, key.pp, key.gg, key.pz, key.ghs,
             LineStatusText(LineStatus::Removed), LineStatusText(LineStatus::Committed), own});
        if (!committed.empty()) {
            const std::optional<SoldShare> share = SoldShareOf(DM1->ADOC1, number, key.ch);
            available += share ? share->sl : 0;
        }
    }
    if (available < quantity) {
        Refuse(Edit3, SalesShortStockText(), QStringLiteral("提交警告"), MsgIcon::Warning);
        return false;
    }
    // The line's amount and profit, and the sale's total it joins, must fit first.
    const Money replaced =
        editing() && !l.isEmpty() ? l.field(QStringLiteral("je")).asMoney() : Money();
    const std::optional<Money> amount = LineAmountOrRefuse(Edit3, Edit4, Edit7, caption);
    return amount &&
           WithinRange(Edit4, QStringLiteral("金额"), caption,
                       [&] {
                           (void)lineProfit(*amount, Money::fromText(Edit13->text()), quantity,
                                            NumberFromText(Edit15->text()));
                       }) &&
           m_editor->LineAmountFits(replaced, *amount, Edit4, caption);
}

void TFxsmx1::writeLine(Dataset& l, const QString& number)
{
    const double quantity = NumberFromText(Edit3->text());
    const Money price = Money::fromText(Edit4->text());
    const double discount = NumberFromText(Edit7->text());
    const Money amount = price.times(quantity * discount / 100.0);
    const Money originPrice = Money::fromText(Edit13->text());
    const double originDiscount = NumberFromText(Edit15->text());
    l.field(QStringLiteral("dh")).setAsString(number);
    l.field(QStringLiteral("ch")).setAsString(Edit1->text().trimmed());
    l.field(QStringLiteral("dw")).setAsString(Edit2->text());
    l.field(QStringLiteral("sl")).setAsFloat(quantity);
    l.field(QStringLiteral("dj")).setAsMoney(price);
    l.field(QStringLiteral("zk")).setAsFloat(discount);
    l.field(QStringLiteral("je")).setAsMoney(amount);
    l.field(QStringLiteral("lb")).setAsString(Edit8->text());
    l.field(QStringLiteral("pp")).setAsString(Edit9->text());
    l.field(QStringLiteral("gg")).setAsString(Edit10->text());
    l.field(QStringLiteral("ys")).setAsString(Edit12->text());
    l.field(QStringLiteral("pz")).setAsString(Edit23->text());
    l.field(QStringLiteral("ghs")).setAsString(Edit18->text());
    l.field(QStringLiteral("ydh")).setAsString(Edit14->text());
    l.field(QStringLiteral("ykdrq")).setAsString(Edit16->text());
    l.field(QStringLiteral("ydj")).setAsMoney(originPrice);
    l.field(QStringLiteral("yzk")).setAsFloat(originDiscount);
    l.field(QStringLiteral("ysh")).setAsString(Edit17->text());
    l.field(QStringLiteral("ybz")).setAsString(Edit22->text());
    l.field(QStringLiteral("bz")).setAsString(Edit6->text());
    l.field(QStringLiteral("lr"))
        .setAsMoney(lineProfit(amount, originPrice, quantity, originDiscount));
}

void TFxsmx1::BitBtn1Click()
{
    const QString caption = QStringLiteral("提交提示");
    if (!lineAcceptable(caption, caption)) {
        return;
    }
    Dataset& l = lines();
    try {
        l.append();
        writeLine(l, m_editor->numberInForce());
        l.field(QStringLiteral("bj")).setAsString(LineStatusText(LineStatus::Entered));
        l.post();
    } catch (const DataError& error) {
        l.cancel();
        ShowDataError(error);
        return;
    }
    m_editor->RecomputeMoney();
    ShowMessage(QStringLiteral("明细单个录入成功！"));
    Edit1->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TFxsmx1::BitBtn5Click()
{
    const QString caption = QStringLiteral("提交提示");
    Dataset& l = lines();
    if (l.isEmpty() || !lineAcceptable(caption, QStringLiteral("保存提示"))) {
        return;
    }
    const QString status = l.field(QStringLiteral("bj")).asString();
    const QString number = l.field(QStringLiteral("dh")).asString();
    if (status == LineStatusText(LineStatus::Committed)) {
        // Goods a return has taken back keep their quantity and price: otherwise they
        // would become returnable again.
        const std::optional<SoldShare> share =
            SoldShareOf(DM1->ADOC1, number, l.field(QStringLiteral("ch")).asString());
        const bool returned = !share || share->sl < l.field(QStringLiteral("sl")).asFloat();
        const bool changed =
            l.field(QStringLiteral("ch")).asString() != Edit1->text().trimmed() ||
            l.field(QStringLiteral("sl")).asFloat() != NumberFromText(Edit3->text()) ||
            l.field(QStringLiteral("dj")).asMoney() != Money::fromText(Edit4->text()) ||
            l.field(QStringLiteral("zk")).asFloat() != NumberFromText(Edit7->text());
        if (returned && changed) {
            Refuse(Edit3, QStringLiteral("本明细已有退货，不可修改其商品、数量、单价或折扣！"),
                   caption, MsgIcon::Information);
            return;
        }
    }
    qint64 editedId = 0;
    try {
        editedId = EditLineInPlace(DM1->ADOC1, l, [&](Dataset& line) { writeLine(line, number); });
    } catch (const DataError& error) {
        ShowDataError(error);
        m_editor->selectLinesInForce();
        return;
    }
    m_editor->selectLinesInForce();
    l.locate(QStringLiteral("id"), editedId);
    m_editor->RecomputeMoney();
    ShowMessage(QStringLiteral("本明细修改成功！"));
    loadLine();
}

void TFxsmx1::BitBtn6Click()
{
    Dataset& l = lines();
    QSet<QString> present;
    const int lineCh = l.fieldIndex(QStringLiteral("ch"));
    for (int row = 0; row < l.recordCount(); ++row) {
        present.insert(l.text(row, lineCh).trimmed());
    }
    if (!NumberTextOk(Edit19, Edit19->text(), QStringLiteral("单价"), QStringLiteral("提示"),
                      FieldType::Money) ||
        !DiscountNotNegative(Edit20, QStringLiteral("折扣"), QStringLiteral("提示"))) {
        return;
    }
    int appended = 0;
    try {
        appended = AppendBatchLines(
            DM1->ADOC1, stock(), m_editor->numberInForce(),
            {Money::fromText(Edit19->text()), NumberFromText(Edit20->text()), Edit21->text()},
            present);
    } catch (const NumberRangeError&) {
        m_editor->selectLinesInForce();
        RefuseOutOfRange(Edit19, QStringLiteral("金额"), QStringLiteral("提示"));
        return;
    } catch (const DataError& error) {
        m_editor->selectLinesInForce();
        ShowDataError(error);
        return;
    }
    if (appended == 0) {
        Inform(QStringLiteral("没有满足条件的商品，请重新搜索！"), QStringLiteral("提示"));
        return;
    }
    m_editor->selectLinesInForce();
    // A total beyond the range is refused here and again at the commit.
    if (!WithinRange(Edit19, m_editor->TotalLabel(), QStringLiteral("提示"),
                     [this] { m_editor->RecomputeMoney(); })) {
        return;
    }
    ShowMessage(QStringLiteral("明细批量录入成功！"));
    Edit19->setText(QStringLiteral("0.000"));
    Edit20->setText(QStringLiteral("100"));
    Edit21->clear();
}

void TFxsmx1::loadLine()
{
    Dataset& l = lines();
    if (!l.active() || l.isEmpty()) {
        return;
    }
    auto text = [&l](const char* column) { return l.field(QLatin1String(column)).asString(); };
    // Loaded as stored: no code search, and the stored quantity stays.
    m_loading = true;
    Edit1->setText(text("ch"));
    Edit2->setText(text("dw"));
    Edit8->setText(text("lb"));
    Edit3->setGreyReadOnly(IsSerialCategory(text("lb")));
    Edit3->setText(text("sl"));
    ComboBox1->setText(SalesPrice1Text());
    Edit4->setText(text("dj"));
    Edit7->setText(text("zk"));
    Edit5->setText(text("je"));
    Edit10->setText(text("gg"));
    Edit9->setText(text("pp"));
    Edit6->setText(text("bz"));
    Edit12->setText(text("ys"));
    Edit23->setText(text("pz"));
    Edit22->setText(text("ybz"));
    Edit18->setText(text("ghs"));
    Edit16->setText(text("ykdrq"));
    Edit14->setText(text("ydh"));
    Edit13->setText(text("ydj"));
    Edit15->setText(text("yzk"));
    Edit17->setText(text("ysh"));
    m_filledCode = text("ch");
    m_loading = false;
}

void TFxsmx1::DBN2Click()
{
    loadLine();
}

void TFxsmx1::RadioGroup1Click()
{
    if (RadioGroup1->itemIndex() == 1) {
        if (editing()) {
            Inform(QStringLiteral("修改状态下，不可批量录入明细！"), QStringLiteral("提示"));
            RadioGroup1->setItemIndex(0);
            return;
        }
        GroupBox1->hide();
        GroupBox3->show();
        Edit21->clear();
        Edit19->setText(QStringLiteral("0.00"));
        Edit20->setText(QStringLiteral("100"));
        return;
    }
    GroupBox3->hide();
    GroupBox1->show();
}

void TFxsmx1::BitBtn2Click()
{
    close();
}
