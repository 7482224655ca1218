/*
 * Maintains the product table through DM1's product query, with a grid and navigator, an entry box
 * and a button row. setMode keeps the two modes in button states, and newMode and modifyMode read
 * them back. New mode appends after a duplicate check on category, brand and model, and modify
 * mode writes the entry into the current row. Category and brand come from the brand chooser, and
 * the unit is defaulted from a fixed category table. Showing loads the query sorted, and closing
 * reloads it unsorted.
 */
#include "basic/Unitspsz1.h"

#include "basic/BasicUi.h"
#include "core/Rights.h"
#include "core/Unitsjdc1.h"
#include "core/Unitdm1.h"
#include "basic/Unitkcdy1.h"
#include "basic/Unitppsz1.h"
#include "basic/Unitxzpp1.h"

#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFspsz1* Fspsz1 = nullptr;

namespace
{

// Restored on close and after each append or failed append.
const QString AllProducts = QStringLiteral("SELECT * FROM spsz");
// Loaded on show, sorted by category, then brand, then model.
const QString OrderedProducts = QStringLiteral("SELECT * FROM spsz order by lb,pp,xh");

// One row of the unit-default table, keyed by exact category text.
struct UnitDefault {
    const char16_t* category;
    const char16_t* onCategory; // set when the category changes in new mode
    const char16_t* onEmpty;    // set when the unit field is emptied
};

// Six fixed entries, and the two units differ only for SIM卡: choosing it in new mode gives 张, and
// emptying the unit gives 个. Categories outside the table get no default.
constexpr UnitDefault UnitDefaults[] = {
    {u"手机", u"台", u"台"},   {u"CDMA机", u"台", u"台"}, {u"小灵通", u"台", u"台"},
    {u"电话机", u"台", u"台"}, {u"配件", u"只", u"只"},   {u"SIM卡", u"张", u"个"},
};

// Linear scan where the first exact match wins. It returns nullptr for unknown text, including the
// category prompt, so callers then leave the unit alone.
const UnitDefault* unitDefault(const QString& category)
{
    for (const UnitDefault& d : UnitDefaults) {
        if (category == QString::fromUtf16(d.category)) {
            return &d;
        }
    }
    return nullptr;
}

} // namespace

// Shown when no category is chosen. entryComplete treats this text as a missing category, and the
// brand chooser's cancel writes it back.
QString TFspsz1::CategoryPrompt()
{
    return QStringLiteral("点击此处，选择类别");
}

TFspsz1::TFspsz1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fspsz1"));
    setWindowTitle(QStringLiteral("商品资料"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(760, 560);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("lb"), QStringLiteral("类别"), 70},
                         {QStringLiteral("pp"), QStringLiteral("品牌"), 80},
                         {QStringLiteral("xh"), QStringLiteral("名称+型号"), 140},
                         {QStringLiteral("dw"), QStringLiteral("计量单位"), 60},
                         {QStringLiteral("jj"), QStringLiteral("进价"), 70},
                         {QStringLiteral("xj1"), QStringLiteral("销价1"), 70},
                         {QStringLiteral("xj2"), QStringLiteral("销价2"), 70},
                         {QStringLiteral("sx"), QStringLiteral("库存上限"), 60},
                         {QStringLiteral("xx"), QStringLiteral("库存下限"), 60}});
    DBGrid1->setToolTip(QStringLiteral("双击数据表，可录入修改信息"));
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    // The grid and navigator are bound only if the data module already exists when the form is
    // built.
    if (DM1) {
        DBGrid1->setDataSource(DM1->DSspsz1);
        DBNavigator1->setDataSource(DM1->DSspsz1);
    }

    GroupBox1 = Named(new QGroupBox(QStringLiteral("新增商品"), this), "GroupBox1");
    Edit1 = Named(new Edit(GroupBox1), "Edit1");
    Edit1->setReadOnly(true);
    Edit2 = Named(new Edit(GroupBox1), "Edit2");
    Edit2->setReadOnly(true);
    Edit3 = Named(new Edit(GroupBox1), "Edit3");
    Edit4 = Named(new Edit(GroupBox1), "Edit4");
    Edit5 = Named(new Edit(GroupBox1), "Edit5");
    Edit6 = Named(new Edit(GroupBox1), "Edit6");
    Edit7 = Named(new Edit(GroupBox1), "Edit7");
    Edit8 = Named(new Edit(GroupBox1), "Edit8");
    Edit9 = Named(new Edit(GroupBox1), "Edit9");
    // Price fields get the two-decimal format, and BitBtn2Click resets them to 0.00.
    for (Edit* price : {Edit5, Edit6, Edit7}) {
        price->setNumeric(QStringLiteral("0.00"));
    }
    for (Edit* limit : {Edit8, Edit9}) {
        // The limits are whole numbers.
        limit->setNumeric(QStringLiteral("0"));
        // The dot is refused while typing, and numbersOk still checks the limits as integers
        // before writing.
        limit->setRefusedChars(QStringLiteral("."));
    }
    SpeedButton1 = Named(new SpeedButton(QStringLiteral("..."), GroupBox1), "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("新增品牌"));
    CheckBox1 = Named(new CheckBox(QStringLiteral("复制本条信息"), GroupBox1), "CheckBox1");
    BitBtn1 = Named(new BitBtn(QStringLiteral("提交"), GroupBox1), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("重填"), GroupBox1), "BitBtn2");
    BitBtn7 = Named(new BitBtn(QStringLiteral("保存"), GroupBox1), "BitBtn7");
    BitBtn8 = Named(new BitBtn(QStringLiteral("取消"), GroupBox1), "BitBtn8");

    auto* fields = new QGridLayout;
    auto* category = new QHBoxLayout;
    category->addWidget(Edit1, 1);
    category->addWidget(SpeedButton1);
    fields->addWidget(new QLabel(QStringLiteral("类别*"), GroupBox1), 0, 0);
    fields->addLayout(category, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("品牌*"), GroupBox1), 0, 2);
    fields->addWidget(Edit2, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("名称+型号*"), GroupBox1), 1, 0);
    fields->addWidget(Edit3, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("计量单位*"), GroupBox1), 1, 2);
    fields->addWidget(Edit4, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("配件必须要填写名称，以便区别"), GroupBox1), 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("进价"), GroupBox1), 3, 0);
    fields->addWidget(Edit5, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("销价1"), GroupBox1), 3, 2);
    fields->addWidget(Edit6, 3, 3);
    fields->addWidget(new QLabel(QStringLiteral("销价2"), GroupBox1), 4, 0);
    fields->addWidget(Edit7, 4, 1);
    fields->addWidget(new QLabel(QStringLiteral("库存上限"), GroupBox1), 4, 2);
    fields->addWidget(Edit8, 4, 3);
    fields->addWidget(new QLabel(QStringLiteral("库存下限"), GroupBox1), 5, 0);
    fields->addWidget(Edit9, 5, 1);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(CheckBox1);
    entryButtons->addWidget(new QLabel(QStringLiteral("带“*”为必填项"), GroupBox1));
    entryButtons->addStretch();
    entryButtons->addWidget(BitBtn1);
    entryButtons->addWidget(BitBtn2);
    entryButtons->addWidget(BitBtn7);
    entryButtons->addWidget(BitBtn8);
    auto* box = new QVBoxLayout(GroupBox1);
    box->addLayout(fields);
    box->addLayout(entryButtons);

    BitBtn6 = Named(new BitBtn(QStringLiteral("新增"), this), "BitBtn6");
    BitBtn5 = Named(new BitBtn(QStringLiteral("修改"), this), "BitBtn5");
    BitBtn4 = Named(new BitBtn(QStringLiteral("删除"), this), "BitBtn4");
    BitBtn9 = Named(new BitBtn(QStringLiteral("打印"), this), "BitBtn9");
    BitBtn10 = Named(new BitBtn(QStringLiteral("导出"), this), "BitBtn10");
    BitBtn3 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn3");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(QStringLiteral("商品资料设置"), this));
    auto* gridNote = new QHBoxLayout;
    gridNote->addWidget(DBNavigator1);
    gridNote->addStretch();
    gridNote->addWidget(new QLabel(QStringLiteral("修改时，双击数据表，可录入修改信息"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(gridNote);
    layout->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (BitBtn* b : {BitBtn6, BitBtn5, BitBtn4, BitBtn9, BitBtn10, BitBtn3}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Enter in the category field opens the chooser directly, without the empty-brand test that a
    // click goes through.
    Edit1->setEnterAction([this] { ShowModal(*Fxzpp1); });
    connect(Edit1, &Edit::clicked, this, &TFspsz1::Edit1Click);
    // Category changes drive the unit default in new mode; unit changes refill an emptied unit in
    // any mode.
    connect(Edit1, &Edit::changed, this, &TFspsz1::Edit1Change);
    connect(Edit4, &Edit::changed, this, &TFspsz1::Edit4Change);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TFspsz1::SpeedButton1Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TFspsz1::DBGrid1DblClick);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TFspsz1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFspsz1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFspsz1::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TFspsz1::BitBtn4Click);
    connect(BitBtn5, &QAbstractButton::clicked, this, &TFspsz1::BitBtn5Click);
    connect(BitBtn6, &QAbstractButton::clicked, this, &TFspsz1::BitBtn6Click);
    connect(BitBtn7, &QAbstractButton::clicked, this, &TFspsz1::BitBtn7Click);
    connect(BitBtn8, &QAbstractButton::clicked, this, &TFspsz1::BitBtn8Click);
    connect(BitBtn9, &QAbstractButton::clicked, this, &TFspsz1::BitBtn9Click);
    connect(BitBtn10, &QAbstractButton::clicked, this, &TFspsz1::BitBtn10Click);
    if (DM1) {
        // In modify mode the entry always shows the selected row, however it was selected.
        connect(DM1->DSspsz1, &DataSource::currentChanged, this, &TFspsz1::followCurrentRow);
        // Both signals go to one handler, which itself decides from mode and dataset state whether
        // to reload the entry.
        connect(DM1->DSspsz1, &DataSource::rowsChanged, this, &TFspsz1::followCurrentRow);
    }
    // Starts in new mode: 提交, 重填 and the copy box shown, 新增 disabled, 修改 enabled.
    setMode(true);
}

// New mode as setMode(true) leaves it: 提交 shown and 新增 disabled.
bool TFspsz1::newMode() const
{
    return !BitBtn1->isHidden() && !BitBtn6->isEnabled();
}

// Modify mode as setMode(false) leaves it: 修改 disabled and 新增 enabled.
bool TFspsz1::modifyMode() const
{
    return !BitBtn5->isEnabled() && BitBtn6->isEnabled();
}

// The enabled states of 新增 and 修改 double as the mode flag that newMode and modifyMode read, so
// they must change together with the visibility of the entry buttons. For example, adding=false
// hides 提交, 重填 and the copy box, shows 保存 and 取消, enables 新增 and disables 修改.
void TFspsz1::setMode(bool adding)
{
    GroupBox1->setTitle(adding ? QStringLiteral("新增商品") : QStringLiteral("修改商品"));
    CheckBox1->setVisible(adding);
    BitBtn1->setVisible(adding);
    BitBtn2->setVisible(adding);
    BitBtn7->setVisible(!adding);
    BitBtn8->setVisible(!adding);
    BitBtn6->setEnabled(!adding);
    BitBtn5->setEnabled(adding);
}

// Needs DM1. Rights are applied first, then the query is reloaded sorted, then BitBtn6Click sets
// new mode with a blank entry.
void TFspsz1::FormShow()
{
    ApplyOperationRights(*this, QStringLiteral("TFspsz1"));
    DM1->AQspsz1->reopenWith(OrderedProducts);
    BitBtn6Click();
}

void TFspsz1::FormClose()
{
    // The line forms read the products in stored order again.
    DM1->AQspsz1->reopenWith(AllProducts);
}

// Copies the current row's nine columns into the edits as text, and an inactive or empty query
// leaves the entry untouched. Edit1 is set before Edit4 for a reason: BitBtn5Click calls this
// while still in new mode, so Edit1Change may write a default unit that the row's unit then
// overwrites. If the row's unit is empty, Edit4Change refills it from the category.
void TFspsz1::loadCurrentRow()
{
    Dataset& products = *DM1->AQspsz1;
    if (!products.active() || products.isEmpty()) {
        return;
    }
    Edit1->setText(products.field(QStringLiteral("lb")).asString());
    Edit2->setText(products.field(QStringLiteral("pp")).asString());
    Edit3->setText(products.field(QStringLiteral("xh")).asString());
    Edit4->setText(products.field(QStringLiteral("dw")).asString());
    Edit5->setText(products.field(QStringLiteral("jj")).asString());
    Edit6->setText(products.field(QStringLiteral("xj1")).asString());
    Edit7->setText(products.field(QStringLiteral("xj2")).asString());
    Edit8->setText(products.field(QStringLiteral("sx")).asString());
    Edit9->setText(products.field(QStringLiteral("xx")).asString());
}

// Reloads only while the form is showing, in modify mode, and while the query is browsing. During
// an append, edit or post the current row holds unposted values, so it is left alone.
void TFspsz1::followCurrentRow()
{
    if (showing() && modifyMode() && DM1->AQspsz1->state() == DatasetState::Browse) {
        loadCurrentRow();
    }
}

// With no brands at all, a warning shows and the brand list opens instead, so a brand can be added
// first.
void TFspsz1::Edit1Click()
{
    if (DM1->ATppsz1->isEmpty()) {
        MessageBox(QStringLiteral("没有品牌可选择，请先增加品牌！"), QStringLiteral("选择警告"),
                   MsgIcon::Warning);
        ShowModal(*Fppsz1);
        return;
    }
    ShowModal(*Fxzpp1);
}

// Only in new mode. A known category overwrites the unit with its default, so 配件 sets 只, and an
// unknown category leaves the unit as typed.
void TFspsz1::Edit1Change()
{
    if (!newMode()) {
        return;
    }
    if (const UnitDefault* d = unitDefault(Edit1->text())) {
        Edit4->setText(QString::fromUtf16(d->onCategory));
    }
}

// Works in both modes. Clearing the unit refills it from the current category, so SIM卡 gives 个,
// and the unit can stay empty only for an unlisted category or the prompt.
void TFspsz1::Edit4Change()
{
    if (!Edit4->text().isEmpty()) {
        return;
    }
    if (const UnitDefault* d = unitDefault(Edit1->text())) {
        Edit4->setText(QString::fromUtf16(d->onEmpty));
    }
}

void TFspsz1::SpeedButton1Click()
{
    ShowModal(*Fppsz1);
}

// Modify mode written out as 保存 visible and 修改 disabled. In new mode it only informs the user.
void TFspsz1::DBGrid1DblClick()
{
    if (!BitBtn7->isHidden() && !BitBtn5->isEnabled()) {
        loadCurrentRow();
        return;
    }
    Inform(QStringLiteral("只有修改状态下，才可双击数据表，录入修改信息！"),
           QStringLiteral("提交提示"));
}

// Brand, category and model are required, and the category counts as missing while it still shows
// the prompt. The unit is not tested. The refusal targets Edit1 whichever field is missing.
bool TFspsz1::entryComplete(const QString& caption)
{
    if (Edit2->text().trimmed().isEmpty() || Edit1->text() == CategoryPrompt() ||
        Edit3->text().trimmed().isEmpty()) {
        Refuse(Edit1, QStringLiteral("必填信息不完整，请补充！"), caption, MsgIcon::Information);
        return false;
    }
    return true;
}

// Short-circuits at the first bad field, so at most one message shows. Prices are checked as money
// and limits as integers.
bool TFspsz1::numbersOk(const QString& caption)
{
    return NumberTextOk(Edit5, Edit5->text(), QStringLiteral("进价"), caption, FieldType::Money) &&
           NumberTextOk(Edit6, Edit6->text(), QStringLiteral("销价1"), caption, FieldType::Money) &&
           NumberTextOk(Edit7, Edit7->text(), QStringLiteral("销价2"), caption, FieldType::Money) &&
           NumberTextOk(Edit8, Edit8->text(), QStringLiteral("库存上限"), caption,
                        FieldType::Integer) &&
           NumberTextOk(Edit9, Edit9->text(), QStringLiteral("库存下限"), caption,
                        FieldType::Integer);
}

// The query must already be in append or edit state. Callers open that state before calling and
// post afterward. Prices are parsed by Money::fromText rather than written as text.
void TFspsz1::writeEntry()
{
    Dataset& products = *DM1->AQspsz1;
    products.field(QStringLiteral("lb")).setAsString(Edit1->text());
    products.field(QStringLiteral("pp")).setAsString(Edit2->text());
    products.field(QStringLiteral("xh")).setAsString(Edit3->text());
    products.field(QStringLiteral("dw")).setAsString(Edit4->text());
    products.field(QStringLiteral("jj")).setAsMoney(Money::fromText(Edit5->text()));
    products.field(QStringLiteral("xj1")).setAsMoney(Money::fromText(Edit6->text()));
    products.field(QStringLiteral("xj2")).setAsMoney(Money::fromText(Edit7->text()));
    // The integer columns round the text to a whole number.
    products.field(QStringLiteral("sx")).setAsString(Edit8->text());
    products.field(QStringLiteral("xx")).setAsString(Edit9->text());
}

// Validation runs first, then the duplicate check, then append and post, each step stopping on
// failure.
void TFspsz1::BitBtn1Click()
{
    if (!entryComplete(QStringLiteral("提交提示")) || !numbersOk(QStringLiteral("提交提示"))) {
        return;
    }
    Dataset& products = *DM1->AQspsz1;
    // The shared query is reopened on the trimmed model, category and brand. Afterward it holds
    // only the matches or nothing, and the append below goes into that result.
    products.reopenWith(
        QStringLiteral("SELECT * FROM spsz WHERE xh = ? AND lb = ? AND pp = ?"),
        {Edit3->text().trimmed(), Edit1->text().trimmed(), Edit2->text().trimmed()});
    // Any row found means the triple exists. The warning targets the model field and the query
    // keeps the matching row.
    if (!products.isEmpty()) {
        Refuse(Edit3, QStringLiteral("该型号商品已存在,请重新输入！"), QStringLiteral("提交警告"),
               MsgIcon::Warning);
        return;
    }
    try {
        products.append();
        writeEntry();
        products.post();
    } catch (const DataError& error) {
        // Cancel drops the half-built row, and the reload brings back the full list before the
        // error shows.
        products.cancel();
        products.reopenWith(AllProducts);
        ShowDataError(error);
        return;
    }
    ShowMessage(QStringLiteral("该商品提交成功！"));
    // Reloads the full list in stored order, not the sorted order used on show.
    products.reopenWith(AllProducts);
    // With 复制本条信息 ticked, the entry keeps its values for a similar next product; otherwise it is
    // reset.
    if (!CheckBox1->isChecked()) {
        BitBtn2Click();
    }
}

void TFspsz1::BitBtn2Click()
{
    // The prompt first, so that emptying the unit finds no category to refill it from.
    Edit1->setText(CategoryPrompt());
    // Brand and model are cleared, and the unit is emptied after the prompt has replaced the
    // category.
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    for (Edit* price : {Edit5, Edit6, Edit7}) {
        price->setText(QStringLiteral("0.00"));
    }
    // Limits reset to 0 and prices to 0.00, matching the numeric formats set in the constructor.
    Edit8->setText(QStringLiteral("0"));
    Edit9->setText(QStringLiteral("0"));
    Edit1->setFocus();
}

void TFspsz1::BitBtn3Click()
{
    close();
}

// Deletes the current row of the shared query. The helper gets the empty-list message and the
// confirmation question.
void TFspsz1::BitBtn4Click()
{
    DeleteCurrentRow(*DM1->AQspsz1, QStringLiteral("没有商品可删除！"),
                     QStringLiteral("确实要删除该商品吗？"));
}

// Refuses on an empty list. Otherwise it loads the selected row before switching to modify mode;
// see loadCurrentRow for why that order matters.
void TFspsz1::BitBtn5Click()
{
    if (DM1->AQspsz1->isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有商品可修改！"), QStringLiteral("修改警告"),
               MsgIcon::Warning);
        return;
    }
    // setMode(false) below sets the same title and hides the same box.
    GroupBox1->setTitle(QStringLiteral("修改商品"));
    CheckBox1->hide();
    loadCurrentRow();
    setMode(false);
}

// New mode with a blank entry. Show and 取消 also come through here.
void TFspsz1::BitBtn6Click()
{
    setMode(true);
    BitBtn2Click();
}

// Same checks as 提交 but no duplicate test. The current row is edited in place and the query is not
// reloaded.
void TFspsz1::BitBtn7Click()
{
    if (!entryComplete(QStringLiteral("保存提示")) || !numbersOk(QStringLiteral("保存提示"))) {
        return;
    }
    Dataset& products = *DM1->AQspsz1;
    try {
        products.edit();
        writeEntry();
        products.post();
    } catch (const DataError& error) {
        // Cancel returns the row to its stored values before the error shows.
        products.cancel();
        ShowDataError(error);
        return;
    }
    ShowMessage(QStringLiteral("该商品修改成功！"));
}

// In modify mode, 取消 drops the entry and returns to new mode.
void TFspsz1::BitBtn8Click()
{
    BitBtn6Click();
}

// Opens the print dialog with no check on the list; the style is chosen there.
void TFspsz1::BitBtn9Click()
{
    ShowModal(*Fkcdy1);
}

void TFspsz1::BitBtn10Click()
{
    // Refuses an empty list, otherwise exports what the grid shows.
    if (DM1->AQspsz1->isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有数据可导出！"), QStringLiteral("导出警告"),
               MsgIcon::Warning);
        return;
    }
    ExportGridToExcel(*DBGrid1);
}
