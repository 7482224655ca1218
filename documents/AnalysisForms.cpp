/*
 * Builds the analysis, summary and category statistics forms from layout descriptions and runs
 * their queries. BuildAnalysisForm creates each described control and stores it through the
 * layout's member pointers into the concrete form. It lays the controls into a filter group, the
 * grid and a totals row, and returns them by role; the analysis and summary bases copy those roles
 * and connect their buttons. The brand and category controls narrow the shared brand list on DM1.
 * The summary form folds a history query into a work table inside one transaction and empties that
 * table when it closes. The statistics form counts six goods categories from the history or from
 * the work table.
 */
#include "documents/AnalysisForms.h"

#include "basic/BasicUi.h"
#include "core/Rights.h"
#include "core/Unitdm1.h"
#include "core/Unitsjdc1.h"
#include "documents/DocumentList.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace
{

QString UnfinishedText()
{
    return QStringLiteral("汇总未结束，请耐心等待！");
}

// Selects every column of the dataset's table unfiltered. Callers append BrandModelOrder after a
// space.
QString SelectAllOf(const Dataset& dataset)
{
    return QStringLiteral("SELECT * FROM ") + dataset.tableName();
}

} // namespace

// ---- building blocks

namespace
{

// Each list binds the lookup to a DM1 data source, with the same field given for both arguments.
// The lookup's text is therefore the name itself, and the criteria filter compares that name with
// the history column. DM1 must exist here.
DBLookupComboBox* MakeLookup(QWidget* parent, const char* name, LookupList list)
{
    auto* lookup = Named(new DBLookupComboBox(parent), name);
    switch (list) {
    case LookupList::Suppliers:
        lookup->setListSource(DM1->DSghs1, QStringLiteral("jc"), QStringLiteral("jc"));
        break;
    case LookupList::Customers:
        lookup->setListSource(DM1->DSkh1, QStringLiteral("jc"), QStringLiteral("jc"));
        break;
    case LookupList::Warehouses:
        lookup->setListSource(DM1->DScksz1, QStringLiteral("mc"), QStringLiteral("mc"));
        break;
    case LookupList::Brands:
        lookup->setListSource(DM1->DSppsz1, QStringLiteral("pp"), QStringLiteral("pp"));
        break;
    case LookupList::Staff:
        lookup->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
        break;
    }
    return lookup;
}

// Starts on the first category, so a category box that is ticked without touching the combo
// filters by that first category rather than by an empty text.
ComboBox* MakeCategoryCombo(QWidget* parent, const char* name)
{
    auto* combo = Named(new ComboBox(parent), name);
    combo->addItems(GoodsCategories());
    combo->setItemIndex(0);
    return combo;
}

// Quantity totals start as a whole "0" and amounts as "0.00". The edit is read-only because it
// only displays a computed total.
Edit* MakeTotalEdit(QWidget* parent, const char* name, TotalRule rule)
{
    auto* edit = Named(
        new Edit(rule == TotalRule::WholeQuantity ? QStringLiteral("0") : QStringLiteral("0.00"),
                 parent),
        name);
    edit->setReadOnly(true);
    return edit;
}

// A caption beside its field keeps the room its text needs; the field gives way.
QWidget* WholeCaption(QWidget* caption)
{
    // Only the horizontal policy changes: the caption may grow but is not squeezed below its text,
    // while its vertical policy stays as it was.
    caption->setSizePolicy(QSizePolicy::Minimum, caption->sizePolicy().verticalPolicy());
    return caption;
}

// A caption and its field, side by side; stackCaptions stands the caption over it.
QBoxLayout* BoxBeside(QWidget* box, QWidget* choice)
{
    WholeCaption(box);
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(choice, 1);
    return row;
}

// The pickers share the row's stretch equally. The "至" label is parented to the caption's parent,
// the same filter group.
QBoxLayout* DateRangeBeside(QWidget* box, DateTimePicker* from, DateTimePicker* to)
{
    WholeCaption(box);
    auto* dates = new QHBoxLayout;
    dates->addWidget(from, 1);
    dates->addWidget(new QLabel(QStringLiteral("至"), box->parentWidget()));
    dates->addWidget(to, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addLayout(dates, 1);
    return row;
}

QBoxLayout* LabelBeside(const QString& label, QWidget* edit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(WholeCaption(new QLabel(label, edit->parentWidget())));
    row->addWidget(edit, 1);
    return row;
}

DateTimePicker* MakeDatePicker(QWidget* parent, const char* name)
{
    auto* picker = Named(new DateTimePicker(parent), name);
    picker->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    return picker;
}

} // namespace

GridColumn AnalysisColumn(const char* field, const char16_t* title, int width, bool visible)
{
    return GridColumn{QLatin1String(field), QString::fromUtf16(title), width, visible};
}

namespace
{

const AnalysisBox* FirstEmpty(const std::vector<AnalysisBox>& boxes)
{
    for (const AnalysisBox& box : boxes) {
        // Boxes with no dimension, such as the category box, are never refused. Neither is an
        // unticked box, whatever its choice holds.
        if (!box.dimension.isEmpty() && box.ticked() && box.text().isEmpty()) {
            return &box;
        }
    }
    return nullptr;
}

// BrandByCategory on the shared brand list, as the brand box and the category combo ask.
void FollowBrandBox(CheckBox* brandBox, CheckBox* categoryBox, ComboBox* category)
{
    if (!brandBox) {
        return;
    }
    // Ticking the brand box also ticks the category box, because the narrowed brand list depends
    // on the category. Unticking widens ATppsz1 back to all brands.
    if (brandBox->isChecked()) {
        if (categoryBox) {
            categoryBox->setChecked(true);
        }
        // Without a category combo, an empty category text is passed.
        BrandByCategory(*DM1->ATppsz1, category ? category->text() : QString());
    } else {
        AllBrands(*DM1->ATppsz1);
    }
}

void FollowCategory(ComboBox* category)
{
    // Runs on any category change, so the brand list is narrowed whether or not the brand box is
    // ticked. Nothing happens when DM1 or the combo is absent.
    if (DM1 && category) {
        BrandByCategory(*DM1->ATppsz1, category->text());
    }
}

} // namespace

// Gives the 32 return-and-exchange columns. Each of the twelve item fields appears twice: once
// titled with gone in front, once named with a trailing 2 and titled with given behind. Between
// the two blocks sits the reason, and the six shared columns come last.
std::vector<GridColumn> ReturnExchangeColumns(const char16_t* gone, const char16_t* given,
                                              const char16_t* partnerColumn,
                                              const char16_t* partnerTitle)
{
    struct ItemColumn {
        const char* field;
        const char16_t* title;
        int width;
    };
    static constexpr ItemColumn item[] = {
        {"gg", u"型号", 90}, {"pp", u"品牌", 70}, {"ch", u"串号/条码/编码", 130},
        {"dw", u"单位", 60}, {"sl", u"数量", 60}, {"dj", u"单价", 70},
        {"zk", u"折扣", 60}, {"je", u"金额", 80}, {"lb", u"类别", 60},
        {"ys", u"颜色", 60}, {"pz", u"配置", 60}, {"bz", u"摘要", 80},
    };
    std::vector<GridColumn> columns{AnalysisColumn("thbz", u"退换类型", 60)};
    for (const ItemColumn& c : item) {
        columns.push_back({QLatin1String(c.field),
                           QString::fromUtf16(gone) + QString::fromUtf16(c.title), c.width});
    }
    columns.push_back(AnalysisColumn("thyy", u"退货原因", 80));
    for (const ItemColumn& c : item) {
        columns.push_back({QLatin1String(c.field) + QLatin1Char('2'),
                           QString::fromUtf16(c.title) + QString::fromUtf16(given), c.width});
    }
    for (const GridColumn& c :
         {AnalysisColumn("thcj", u"退换差价", 70),
          GridColumn{QString::fromUtf16(partnerColumn), QString::fromUtf16(partnerTitle), 80},
          AnalysisColumn("ck", u"退换仓库", 70), AnalysisColumn("kdrq", u"退换日期", 80),
          AnalysisColumn("jsr", u"经手人", 60), AnalysisColumn("dh", u"单号", 130)}) {
        columns.push_back(c);
    }
    return columns;
}

namespace
{

template <class T> T* Into(const Member<T>& member, T* control)
{
    *member.into = control;
    return control;
}

QString TextOf(const char16_t* text)
{
    // A null word gives an empty string, so optional texts in a layout may be left unset.
    return text ? QString::fromUtf16(text) : QString();
}

void AddAt(QGridLayout* grid, QLayout* inner, const GridCell& cell)
{
    // Spans come from the cell; a layout that gives no span uses the GridCell defaults.
    grid->addLayout(inner, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
}

// The controls of a described form by the role they play in its base.
struct BuiltAnalysisForm {
    Edit* model = nullptr;
    Edit* serial = nullptr;
    std::vector<AnalysisBox> boxes{};
    CheckBox* categoryBox = nullptr;
    ComboBox* category = nullptr;
    CheckBox* brandBox = nullptr;
    DBLookupComboBox* brand = nullptr;
    CheckBox* dateBox = nullptr;
    DateTimePicker* from = nullptr;
    DateTimePicker* to = nullptr;
    // Buttons in creation order, paired with their roles. button() returns the first one of a
    // role, or nullptr when no button has it.
    std::vector<std::pair<ButtonRole, BitBtn*>> buttons{};
    DBGrid* grid = nullptr;
    std::vector<TotalEdit> totals{};

    BitBtn* button(ButtonRole role) const
    {
        for (const auto& [buttonRole, button] : buttons) {
            if (buttonRole == role) {
                return button;
            }
        }
        return nullptr;
    }
};

// A role button runs its base's step.
template <class Base> void ConnectSteps(Base* form, BitBtn* button, void (Base::*step)())
{
    // A role missing from the layout gives nullptr, and no connection is made.
    if (button) {
        QObject::connect(button, &QAbstractButton::clicked, form, step);
    }
}

// What every described form's shared controls do: the close button (also Esc) closes,
// the category and the brand box narrow the shared brand list, the pickers stay in order.
void ConnectSharedRoles(Form& form, const BuiltAnalysisForm& built)
{
    // The pickers are linked only when both exist.
    if (built.from && built.to) {
        LinkDatePair(built.from, built.to);
    }
    if (BitBtn* close = built.button(ButtonRole::Close)) {
        // Registered as the cancel button, and also connected directly to close, so a click and
        // the cancel key both end the form.
        form.setCancelButton(close);
        QObject::connect(close, &QAbstractButton::clicked, &form, &QWidget::close);
    }
    if (ComboBox* category = built.category) {
        QObject::connect(category, &ComboBox::changed, &form,
                         [category] { FollowCategory(category); });
    }
    if (CheckBox* brandBox = built.brandBox) {
        QObject::connect(brandBox, &CheckBox::changed, &form,
                         [brandBox, categoryBox = built.categoryBox, category = built.category] {
                             FollowBrandBox(brandBox, categoryBox, category);
                         });
    }
}

// A form of a fixed size keeps it where its captions beside their fields would widen it:
// they stand over their fields instead, which then take the width of the column.
void stackCaptions(Form& form, const AnalysisLayout& layout, QWidget& filterGroup,
                   const std::vector<QBoxLayout*>& pairs)
{
    // Only a fixed-size form whose laid-out minimum width exceeds its described width is
    // restacked; the height is not checked. For example, width 815 against a minimum of 860
    // restacks every pair.
    if (!layout.fixedSize || !form.layout() ||
        form.layout()->totalMinimumSize().width() <= layout.width) {
        return;
    }
    for (QBoxLayout* pair : pairs) {
        // Index 0 is the caption and index 1 the field. In a date pair, item 1 is a layout, so
        // widget() is null and the pickers keep their policy.
        pair->setDirection(QBoxLayout::TopToBottom);
        // A choice or a typed filter takes the width of its caption's column (a code edit
        // keeps its own least width); the dates keep the room their texts need.
        if (QWidget* field = pair->itemAt(1)->widget()) {
            field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
        }
    }
    // The sizes the layouts above them hold are those of the captions beside.
    filterGroup.layout()->invalidate();
    filterGroup.updateGeometry();
    form.layout()->invalidate();
}

// A form of a fixed size grows to what its texts need on the display in use.
void keepWhole(Form& form, const AnalysisLayout& layout)
{
    if (layout.fixedSize && form.layout()) {
        // The described size acts as a floor. For example, 815×566 with a minimum of 840×540
        // becomes 840×566.
        form.setFixedSize(
            QSize(layout.width, layout.height).expandedTo(form.layout()->totalMinimumSize()));
    }
}

// Creates, names and lays out every control of the description into the form's members.
BuiltAnalysisForm BuildAnalysisForm(Form& form, const AnalysisLayout& layout)
{
    BuiltAnalysisForm built;
    form.setObjectName(QLatin1String(layout.name));
    form.setWindowTitle(TextOf(layout.caption));
    form.setClientSize(layout.width, layout.height);
    if (layout.dialog) {
        form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint);
    }
    if (layout.fixedSize) {
        // Sets the described size first. keepWhole may enlarge it at the end, once every control
        // exists.
        form.setFixedSize(layout.width, layout.height);
    }

    // Every filter, the navigator and the button rows sit in this group's grid, each placed by the
    // cell of its spec.
    auto* top = Named(new QGroupBox(TextOf(layout.filterTitle), &form), "GroupBox1");
    auto* filters = new QGridLayout(top);
    std::vector<QBoxLayout*> pairs;
    // Records each caption-and-field row so stackCaptions can turn them upright later.
    const auto pair = [&pairs](QBoxLayout* made) {
        pairs.push_back(made);
        return made;
    };
    // The serial and model edits are optional; a spec without an edit member is skipped.
    for (const EditSpec* control : {&layout.serial, &layout.model}) {
        if (!control->edit) {
            continue;
        }
        Edit* edit = Into(control->edit, Named(new Edit(top), control->edit.name));
        AddAt(filters, pair(LabelBeside(TextOf(control->label), edit)), control->cell);
        (control == &layout.serial ? built.serial : built.model) = edit;
        if (control == &layout.serial) {
            // Only the serial edit is marked as holding codes.
            edit->setHoldsCode();
        }
    }
    for (const BoxSpec& control : layout.boxes) {
        // A box with a category spec gets a combo and becomes the category box. Any other box gets
        // a lookup, and a lookup on the brand list becomes the brand box that ConnectSharedRoles
        // watches. If several boxes use the brand list, the last one keeps the role.
        AnalysisBox box{.column = TextOf(control.column), .dimension = TextOf(control.dimension)};
        box.box =
            Into(control.box, Named(new CheckBox(TextOf(control.text), top), control.box.name));
        if (control.category) {
            box.combo = Into(control.category, MakeCategoryCombo(top, control.category.name));
            built.categoryBox = box.box;
            built.category = box.combo;
        } else {
            box.lookup = Into(control.lookup, MakeLookup(top, control.lookup.name, control.list));
            if (control.list == LookupList::Brands) {
                built.brandBox = box.box;
                built.brand = box.lookup;
            }
        }
        // The box's choice is its lookup, or its combo when it has no lookup.
        AddAt(filters, pair(BoxBeside(box.box, box.choice())), control.cell);
        built.boxes.push_back(box);
    }
    if (layout.date.box) {
        built.dateBox = Into(layout.date.box, Named(new CheckBox(TextOf(layout.date.text), top),
                                                    layout.date.box.name));
        built.from = Into(layout.date.from, MakeDatePicker(top, layout.date.from.name));
        built.to = Into(layout.date.to, MakeDatePicker(top, layout.date.to.name));
        AddAt(filters, pair(DateRangeBeside(built.dateBox, built.from, built.to)),
              layout.date.cell);
    }
    DBNavigator* navigator = nullptr;
    if (layout.navigator) {
        navigator = Into(layout.navigator, Named(new DBNavigator(top), layout.navigator.name));
        ShowMovingButtons(*navigator);
        // The navigator and the grid are bound to their source only when DM1 exists, so a layout
        // can be built without the data module.
        if (DM1 && layout.source) {
            navigator->setDataSource(DM1->*layout.source);
        }
    }
    for (const ButtonGroup& group : layout.buttons) {
        QBoxLayout* row = group.vertical ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                         : static_cast<QBoxLayout*>(new QHBoxLayout);
        // Only a group marked for it receives the navigator. Without a navigator spec, the group
        // holds just its buttons.
        if (group.navigator && navigator) {
            row->addWidget(navigator);
        }
        if (group.stretch) {
            row->addStretch();
        }
        for (const ButtonSpec& control : group.buttons) {
            BitBtn* button = Into(
                control.button, Named(new BitBtn(TextOf(control.text), top), control.button.name));
            row->addWidget(button);
            built.buttons.emplace_back(control.role, button);
        }
        AddAt(filters, row, group.cell);
    }

    // The grid is a direct child of the form, outside the filter group, and takes all spare height
    // from the stretch given below.
    built.grid = Into(layout.grid, Named(new DBGrid(&form), layout.grid.name));
    if (DM1 && layout.source) {
        built.grid->setDataSource(DM1->*layout.source);
    }
    built.grid->setColumns(layout.columns);

    auto* whole = new QVBoxLayout(&form);
    whole->addWidget(top);
    // With the title above the grid, it becomes a bold centred label at 1.3 times the font size,
    // and the bottom group stays untitled. Otherwise the bottom group carries the title.
    if (layout.tableTitleAboveGrid && layout.tableTitle) {
        auto* title = new QLabel(TextOf(layout.tableTitle), &form);
        QFont font = title->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        title->setFont(font);
        title->setAlignment(Qt::AlignCenter);
        whole->addWidget(title);
    }
    whole->addWidget(built.grid, 1);
    ConnectSharedRoles(form, built);
    // With no title, no note and no totals there is no bottom group at all, so stacking and sizing
    // run here instead of at the end.
    if (!layout.tableTitle && !layout.note && layout.totals.empty()) {
        stackCaptions(form, layout, *top, pairs);
        keepWhole(form, layout);
        return built;
    }
    auto* bottom = Named(
        new QGroupBox(layout.tableTitleAboveGrid ? QString() : TextOf(layout.tableTitle), &form),
        "GroupBox2");
    whole->addWidget(bottom);
    auto* totals = new QHBoxLayout(bottom);
    // A note pushes the totals to the right edge. Without a note, the stretch after them keeps the
    // totals on the left.
    if (layout.note) {
        totals->addWidget(new QLabel(TextOf(layout.note), bottom));
        totals->addStretch();
    }
    for (const TotalSpec& control : layout.totals) {
        auto* label = new QLabel(TextOf(control.text), bottom);
        // A total's label becomes a form member only when its spec names one. Otherwise it stays
        // an anonymous child of the group.
        if (control.label) {
            Into(control.label, Named(label, control.label.name));
        }
        Edit* edit = Into(control.edit, MakeTotalEdit(bottom, control.edit.name, control.rule));
        totals->addWidget(label);
        totals->addWidget(edit);
        // Each edit is recorded with its column and rule, which is what the total helpers use to
        // sum the column and format the result.
        built.totals.push_back({edit, TextOf(control.column), control.rule});
    }
    if (!layout.note) {
        totals->addStretch();
    }
    stackCaptions(form, layout, *top, pairs);
    keepWhole(form, layout);
    return built;
}

} // namespace

bool AnalysisBox::ticked() const
{
    // A box without a tick control counts as unticked.
    return box && box->isChecked();
}

QString AnalysisBox::text() const
{
    // The lookup's text comes first, then the combo's. A box with neither reads as empty, which
    // FirstEmpty treats as nothing chosen.
    if (lookup) {
        return lookup->text();
    }
    return combo ? combo->text() : QString();
}

QWidget* AnalysisBox::choice() const
{
    if (lookup) {
        return lookup;
    }
    return combo;
}

// ---- the analysis form

TAnalysisForm::TAnalysisForm(AnalysisSetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
}

Dataset& TAnalysisForm::dataset() const
{
    // Looked up through DM1 on every call; the setup's member pointer must be set.
    return *(DM1->*m_setup.dataset);
}

void TAnalysisForm::build(const AnalysisLayout& layout)
{
    const BuiltAnalysisForm built = BuildAnalysisForm(*this, layout);
    // Buttons missing from the layout stay nullptr here and are skipped by ConnectSteps.
    m_roles = {
        .model = built.model,
        .serial = built.serial,
        .boxes = built.boxes,
        .categoryBox = built.categoryBox,
        .category = built.category,
        .brandBox = built.brandBox,
        .brand = built.brand,
        .dateBox = built.dateBox,
        .from = built.from,
        .to = built.to,
        .actionButton = built.button(ButtonRole::Action),
        .printButton = built.button(ButtonRole::Print),
        .exportButton = built.button(ButtonRole::Export),
        .closeButton = built.button(ButtonRole::Close),
        .grid = built.grid,
        .totals = built.totals,
    };
    ConnectSteps(this, m_roles.actionButton, &TAnalysisForm::ActionClick);
    ConnectSteps(this, m_roles.printButton, &TAnalysisForm::PrintClick);
    ConnectSteps(this, m_roles.exportButton, &TAnalysisForm::ExportClick);
}

const AnalysisBox* TAnalysisForm::FirstEmptyBox() const
{
    return FirstEmpty(m_roles.boxes);
}

void TAnalysisForm::resetCriteria()
{
    if (m_roles.model) {
        m_roles.model->clear();
    }
    if (m_roles.serial) {
        m_roles.serial->clear();
    }
    if (m_roles.category && m_setup.resetCategory) {
        m_roles.category->setItemIndex(0);
    }
    // Unticking a ticked brand box runs its handler, which widens the brand list again.
    for (const AnalysisBox& box : m_roles.boxes) {
        if (box.box) {
            box.box->setChecked(false);
        }
    }
    const QDate today = QDate::currentDate();
    if (m_roles.from) {
        m_roles.from->setDate(today);
    }
    if (m_roles.to) {
        m_roles.to->setDate(today);
    }
    if (m_roles.dateBox) {
        // The date box is ticked only when the form opens with a dated query.
        m_roles.dateBox->setChecked(m_setup.opening != OpeningRange::None);
    }
}

void TAnalysisForm::FormShow()
{
    ApplyOperationRights(*this, m_setup.formClass);
    resetCriteria();
    // No opening query: the totals are zeroed and the dataset keeps its last rows.
    if (m_setup.opening == OpeningRange::None) {
        ResetAnalysisTotals(m_roles.totals);
        return;
    }
    AnalysisFilter opening(m_setup.table);
    if (m_setup.opening == OpeningRange::Today) {
        opening.dateRange(m_setup.dateColumn, QDate::currentDate(), QDate::currentDate());
    } else {
        opening.dateFrom(m_setup.dateColumn, QDate::currentDate());
    }
    opening.orderBy(m_setup.order);
    // On failure the error is shown, and the totals still reflect the dataset as it is.
    try {
        opening.applyTo(dataset());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
    ShowTotals();
}

AnalysisFilter TAnalysisForm::CriteriaFilter() const
{
    AnalysisFilter filter(m_setup.table);
    // An empty model text is passed when there is no model edit.
    filter.contains(m_setup.modelColumn, m_roles.model ? m_roles.model->text() : QString());
    if (m_roles.serial) {
        filter.contains(m_setup.serialColumn, m_roles.serial->text());
    }
    for (const AnalysisBox& box : m_roles.boxes) {
        if (box.ticked()) {
            filter.equals(box.column, box.text());
        }
    }
    if (m_roles.dateBox && m_roles.dateBox->isChecked()) {
        filter.dateRange(m_setup.dateColumn, m_roles.from->date(), m_roles.to->date());
    }
    filter.orderBy(m_setup.order);
    return filter;
}

void TAnalysisForm::ActionClick()
{
    if (const AnalysisBox* empty = FirstEmptyBox()) {
        Refuse(empty->choice(), EmptyBoxText(empty->dimension), m_setup.action.caption(),
               MsgIcon::Information);
        return;
    }
    // A failed RunAction has told the operator already; nothing more is shown.
    if (!RunAction()) {
        return;
    }
    ShowTotals();
    ShowMessage(m_setup.action.doneText());
}

void TAnalysisForm::ShowTotals()
{
    if (!m_roles.totals.empty()) {
        ShowAnalysisTotals(dataset(), m_roles.totals);
    }
}

bool TAnalysisForm::RunAction()
{
    try {
        CriteriaFilter().applyTo(dataset());
    } catch (const DataError& error) {
        ShowDataError(error);
        return false;
    }
    return true;
}

void TAnalysisForm::PrintClick()
{
    if (RefuseEmptyPrint(dataset(), m_setup.action)) {
        return;
    }
    // A report that cannot be laid out is told, never swallowed.
    try {
        PrintReport();
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TAnalysisForm::ExportClick()
{
    if (RefuseEmptyExport(dataset(), m_setup.action)) {
        return;
    }
    ExportGridToExcel(*m_roles.grid);
}

// ---- the summary form

TSummaryForm::TSummaryForm(SummarySetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
}

Dataset& TSummaryForm::history() const
{
    // Both datasets come through DM1, which must exist, as must the setup's member pointers.
    return *(DM1->*m_setup.history);
}

Dataset& TSummaryForm::work() const
{
    return *(DM1->*m_setup.work);
}

void TSummaryForm::build(const AnalysisLayout& layout)
{
    const BuiltAnalysisForm built = BuildAnalysisForm(*this, layout);
    m_roles = {
        .model = built.model,
        .boxes = built.boxes,
        .categoryBox = built.categoryBox,
        .category = built.category,
        .brandBox = built.brandBox,
        .brand = built.brand,
        .dateBox = built.dateBox,
        .from = built.from,
        .to = built.to,
        .summaryButton = built.button(ButtonRole::Summary),
        .rankingButton = built.button(ButtonRole::Ranking),
        .statisticsButton = built.button(ButtonRole::Statistics),
        .printButton = built.button(ButtonRole::Print),
        .exportButton = built.button(ButtonRole::Export),
        .closeButton = built.button(ButtonRole::Close),
        .grid = built.grid,
        .totals = built.totals,
    };
    // Summary, ranking, statistics, print and export each run one step; the close button was
    // connected while the form was built.
    ConnectSteps(this, m_roles.summaryButton, &TSummaryForm::SummaryClick);
    ConnectSteps(this, m_roles.rankingButton, &TSummaryForm::RankingClick);
    ConnectSteps(this, m_roles.statisticsButton, &TSummaryForm::StatisticsClick);
    ConnectSteps(this, m_roles.printButton, &TSummaryForm::PrintClick);
    ConnectSteps(this, m_roles.exportButton, &TSummaryForm::ExportClick);
}

SummaryRequest TSummaryForm::Request() const
{
    SummaryRequest request;
    request.modelText = m_roles.model ? m_roles.model->text() : QString();
    for (const AnalysisBox& box : m_roles.boxes) {
        // Every box is sent, ticked or not, in layout order with its column and current text. The
        // summary helpers decide which ticked ones count.
        request.dimensions.push_back({box.column, box.ticked(), box.text()});
    }
    request.dateTicked = m_roles.dateBox && m_roles.dateBox->isChecked();
    // The dates are sent whenever both pickers exist. dateTicked says whether they apply.
    if (m_roles.from && m_roles.to) {
        request.from = m_roles.from->date();
        request.to = m_roles.to->date();
    }
    return request;
}

void TSummaryForm::FormShow()
{
    ApplyOperationRights(*this, m_setup.formClass);
    if (m_roles.model) {
        m_roles.model->clear();
    }
    if (m_roles.category) {
        // Unlike the analysis form, the category goes back to the first item on every show, and
        // the date box starts unticked.
        m_roles.category->setItemIndex(0);
    }
    for (const AnalysisBox& box : m_roles.boxes) {
        if (box.box) {
            box.box->setChecked(false);
        }
    }
    if (m_roles.dateBox) {
        m_roles.dateBox->setChecked(false);
    }
    const QDate today = QDate::currentDate();
    if (m_roles.from) {
        m_roles.from->setDate(today);
    }
    if (m_roles.to) {
        m_roles.to->setDate(today);
    }
    ResetAnalysisTotals(m_roles.totals);
    // The ranking button's caption goes back to RankCaption on each show and before each summary
    // run.
    m_roles.rankingButton->setText(QString::fromUtf16(RankCaption));
    // A summary run disables the grid, so showing the form enables it again.
    m_roles.grid->setEnabled(true);
    // No history query: the grid shows the work table as it stands.
    try {
        work().reopenWith(SelectAllOf(work()) + QLatin1Char(' ') + BrandModelOrder());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TSummaryForm::FormClose()
{
    try {
        EmptyWorkTable(work());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TSummaryForm::SummaryClick()
{
    // A ticked box with nothing chosen is refused before any query. The unfinished text follows
    // the refusal.
    if (const AnalysisBox* empty = FirstEmpty(m_roles.boxes)) {
        Refuse(empty->choice(), EmptyBoxText(empty->dimension), QStringLiteral("汇总提示"),
               MsgIcon::Information);
        ShowMessage(UnfinishedText());
        return;
    }
    m_roles.rankingButton->setText(QString::fromUtf16(RankCaption));
    // The grid stays disabled for the run and is enabled again on every path out below.
    m_roles.grid->setEnabled(false);
    // The criteria are read once, so both steps inside the transaction use the same request.
    const SummaryRequest request = Request();
    // One transaction: a failure leaves the work table as it was before the run.
    try {
        Transaction transaction(work().connection());
        // The history query runs first and feeds the fold into the work table. commit is reached
        // only when both steps succeed.
        SelectSummarySource(history(), m_setup.workLayout, request);
        FoldIntoWorkTable(history(), work(), m_setup.workLayout, request);
        transaction.commit();
    } catch (const DataError& error) {
        m_roles.grid->setEnabled(true);
        // After a failure the work table is reopened so the grid shows it again. A second error
        // here is dropped.
        try {
            work().reopenWith(SelectAllOf(work()) + QLatin1Char(' ') + BrandModelOrder());
        } catch (const DataError&) {
            // The failure itself is what the operator is told.
        }
        ShowWriteFailure(error);
        ShowMessage(UnfinishedText());
        return;
    }
    m_roles.grid->setEnabled(true);
    try {
        // A failed reopen after a successful run skips the totals and the done text.
        work().reopenWith(SelectAllOf(work()) + QLatin1Char(' ') + BrandModelOrder());
    } catch (const DataError& error) {
        ShowDataError(error);
        ShowMessage(UnfinishedText());
        return;
    }
    // The totals are summed from the work table, not from the history.
    ShowAnalysisTotals(work(), m_roles.totals);
    ShowMessage(QStringLiteral("汇总完毕！"));
}

void TSummaryForm::RankingClick()
{
    try {
        RankingToggle(work(), *m_roles.rankingButton);
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TSummaryForm::StatisticsClick()
{
    // Opens the form named by statisticsClass through ShowFormOf.
    ShowFormOf(m_setup.statisticsClass);
}

void TSummaryForm::PrintClick()
{
    // Print and export check the work table and refuse with the word 汇总.
    if (RefuseEmptyPrint(work(), ActionWord{QStringLiteral("汇总")})) {
        return;
    }
    // A report that cannot be laid out is told, never swallowed.
    try {
        PrintReport();
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TSummaryForm::ExportClick()
{
    if (RefuseEmptyExport(work(), ActionWord{QStringLiteral("汇总")})) {
        return;
    }
    ExportGridToExcel(*m_roles.grid);
}

// ---- the category statistics form

TCategoryStatisticsForm::TCategoryStatisticsForm(StatisticsSetup setup, QWidget* parent)
    : Form(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.name);
    setWindowTitle(m_setup.caption);
    // A tool window with only a title and a close button, fixed at 330×253.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(330, 253);
    setFixedSize(330, 253);
    setAutoFillBackground(true);
    QPalette cream = palette();
    // Fills the window background with a fixed cream colour.
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    setPalette(cream);

    const QString& noun = m_setup.noun;
    ST5 = Named(new QLabel(noun + QStringLiteral("记录统计"), this), "ST5");
    BitBtn1 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("统计所有") + noun + QStringLiteral("记录"), this),
                    "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("统计当前") + noun + QStringLiteral("记录"), this),
                    "BitBtn3");
    // Each count cell is a boxed label, so the table with zero spacing reads as a ruled grid.
    const auto cell = [this](const char* name, const QString& text) {
        auto* label = Named(new QLabel(text, this), name);
        label->setFrameShape(QFrame::Box);
        return label;
    };
    // Quantities start at "0" and amounts at "0.00", the same texts showTotals restores when there
    // is nothing to count.
    tj1 = cell("tj1", QStringLiteral("0"));
    tj2 = cell("tj2", QStringLiteral("0"));
    tj3 = cell("tj3", QStringLiteral("0"));
    tj4 = cell("tj4", QStringLiteral("0"));
    tj5 = cell("tj5", QStringLiteral("0"));
    tj6 = cell("tj6", QStringLiteral("0"));
    tj11 = cell("tj11", QStringLiteral("0.00"));
    tj12 = cell("tj12", QStringLiteral("0.00"));
    tj13 = cell("tj13", QStringLiteral("0.00"));
    tj14 = cell("tj14", QStringLiteral("0.00"));
    tj15 = cell("tj15", QStringLiteral("0.00"));
    tj16 = cell("tj16", QStringLiteral("0.00"));

    auto* heading = new QHBoxLayout;
    heading->addWidget(ST5, 1);
    heading->addWidget(BitBtn1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* table = new QGridLayout;
    table->setSpacing(0);
    table->addWidget(new QLabel(QStringLiteral("类别"), this), 0, 0);
    table->addWidget(new QLabel(QStringLiteral("数量"), this), 0, 1);
    table->addWidget(new QLabel(QStringLiteral("金额"), this), 0, 2);
    // One row per category. GoodsCategories must hold at least six entries, since at(i) is used
    // for each row.
    for (int i = 0; i < 6; ++i) {
        table->addWidget(new QLabel(GoodsCategories().at(i), this), i + 1, 0);
        table->addWidget(quantities()[i], i + 1, 1);
        table->addWidget(amounts()[i], i + 1, 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addLayout(buttons);
    layout->addLayout(table);

    setCancelButton(BitBtn1);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TCategoryStatisticsForm::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TCategoryStatisticsForm::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TCategoryStatisticsForm::BitBtn3Click);
}

std::array<QLabel*, 6> TCategoryStatisticsForm::quantities() const
{
    // tj1 to tj6 hold the quantities in row order; tj11 to tj16 below hold the amounts.
    return {tj1, tj2, tj3, tj4, tj5, tj6};
}

std::array<QLabel*, 6> TCategoryStatisticsForm::amounts() const
{
    return {tj11, tj12, tj13, tj14, tj15, tj16};
}

void TCategoryStatisticsForm::FormShow()
{
    // Showing the form counts the current work table first, not the whole history.
    BitBtn3Click();
}

void TCategoryStatisticsForm::BitBtn2Click()
{
    Dataset& history = *(DM1->*m_setup.history);
    try {
        // With openHistory, the history dataset is reopened over the whole table and counted from
        // its rows. Otherwise the count runs against the connection and the table name, and the
        // dataset's rows are left as they are.
        if (m_setup.openHistory) {
            history.reopenWith(QStringLiteral("SELECT * FROM ") + m_setup.historyTable);
            showTotals(CountCategories(history), BitBtn2->text());
        } else {
            showTotals(CountCategories(history.connection(), m_setup.historyTable),
                       BitBtn2->text());
        }
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TCategoryStatisticsForm::BitBtn3Click()
{
    const Dataset& work = *(DM1->*m_setup.work);
    // An inactive work dataset gives an empty CategoryTotals{}, which showTotals reports as having
    // no records.
    showTotals(work.active() ? CountCategories(work) : CategoryTotals{}, BitBtn3->text());
}

void TCategoryStatisticsForm::showTotals(const CategoryTotals& totals, const QString& heading)
{
    // With no rows, the heading becomes the no-records text, every cell goes back to zero, and a
    // warning box is shown. The heading passed in is not used.
    if (totals.rows == 0) {
        const QString none = QStringLiteral("没有") + m_setup.noun + QStringLiteral("记录可统计");
        ST5->setText(none);
        for (QLabel* label : quantities()) {
            label->setText(QStringLiteral("0"));
        }
        for (QLabel* label : amounts()) {
            label->setText(QStringLiteral("0.00"));
        }
        MessageBox(none + QStringLiteral("！"), QStringLiteral("统计警告"), MsgIcon::Warning);
        return;
    }
    ST5->setText(heading);
    // Categories map by index: totals.category[i] fills row i, which the constructor labelled
    // GoodsCategories().at(i).
    for (std::size_t i = 0; i < 6; ++i) {
        quantities()[i]->setText(totals.category[i].quantityText());
        amounts()[i]->setText(totals.category[i].amountText());
    }
}
