/*
 * Builds an analysis or summary form from its AnalysisLayout description. BuildAnalysisForm
 * creates each control, names it, stores it into the named form's member through its Member
 * pointer and places it in the filter group's grid, collecting the controls by role in a
 * BuiltAnalysisForm. It then connects the shared behaviour: the date pair, the close button, and
 * the category combo and brand box narrowing the shared brand dataset DM1->ATppsz1. A fixed-size
 * form finally stacks captions over their fields when they would widen it, and then grows to its
 * layout's minimum size. AnalysisBox reads its tick and its choice from whichever of lookup or
 * combo it holds.
 */
#include "documents/AnalysisLayout.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Form.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// ---- building blocks

namespace
{

// The same column is passed for both column arguments of the list source, so the shown text and
// the chosen value are one column of the shared dataset. A list value outside the switch leaves
// the lookup unbound.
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

ComboBox* MakeCategoryCombo(QWidget* parent, const char* name)
{
    // The combo opens on item 0, the first of GoodsCategories().
    auto* combo = Named(new ComboBox(parent), name);
    combo->addItems(GoodsCategories());
    combo->setItemIndex(0);
    return combo;
}

Edit* MakeTotalEdit(QWidget* parent, const char* name, TotalRule rule)
{
    // These starting texts match the design texts ResetAnalysisTotals writes back. The edit is
    // read-only because only code fills totals.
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
    // A Minimum horizontal policy keeps the caption at least its size hint wide. Its vertical
    // policy is left as it was.
    caption->setSizePolicy(QSizePolicy::Minimum, caption->sizePolicy().verticalPolicy());
    return caption;
}

// A caption and its field, side by side; stackCaptions stands the caption over it.
QBoxLayout* BoxBeside(QWidget* box, QWidget* choice)
{
    WholeCaption(box);
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    // Stretch 1 gives every spare pixel of the row to the field, not the caption.
    row->addWidget(choice, 1);
    return row;
}

QBoxLayout* DateRangeBeside(QWidget* box, DateTimePicker* from, DateTimePicker* to)
{
    WholeCaption(box);
    auto* dates = new QHBoxLayout;
    dates->addWidget(from, 1);
    // The "至" label is parented to the caption's parent, which is the filter group.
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

const AnalysisBox* FirstEmptyBox(const std::vector<AnalysisBox>& boxes)
{
    // A box with an empty dimension is skipped even when ticked and empty. The returned pointer
    // points into the caller's vector and stays valid only while that vector is unchanged.
    for (const AnalysisBox& box : boxes) {
        if (!box.dimension.isEmpty() && box.ticked() && box.text().isEmpty()) {
            return &box;
        }
    }
    return nullptr;
}

namespace
{

// BrandByCategory on the shared brand list, as the brand box and the category combo ask.
void FollowBrandBox(CheckBox* brandBox, CheckBox* categoryBox, ComboBox* category)
{
    if (!brandBox) {
        return;
    }
    // Ticking the brand box also ticks the category box, then narrows the brands to the shown
    // category. Without a combo, an empty category text is passed.
    if (brandBox->isChecked()) {
        if (categoryBox) {
            categoryBox->setChecked(true);
        }
        BrandByCategory(*DM1->ATppsz1, category ? category->text() : QString());
    } else {
        // Unticking the brand box lifts the narrowing and shows every brand again.
        AllBrands(*DM1->ATppsz1);
    }
}

void FollowCategory(ComboBox* category)
{
    // This runs on every category change, whether or not the brand box is ticked.
    if (DM1 && category) {
        BrandByCategory(*DM1->ATppsz1, category->text());
    }
}

// Precondition: member.into is set. Callers check the Member first where the control is optional.
template <class T> T* Into(const Member<T>& member, T* control)
{
    *member.into = control;
    return control;
}

QString TextOf(const char16_t* text)
{
    // A missing text becomes an empty QString, so an unset caption or title shows nothing.
    return text ? QString::fromUtf16(text) : QString();
}

void AddAt(QGridLayout* grid, QLayout* inner, const GridCell& cell)
{
    grid->addLayout(inner, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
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
        // Registering it as the cancel button lets Esc reach the same close.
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
    // Nothing changes unless the form is fixed-size and its minimum width overflows. For example,
    // a minimum of 820 against a layout width of 800 stacks the captions, while 780 leaves them
    // beside their fields.
    if (!layout.fixedSize || !form.layout() ||
        form.layout()->totalMinimumSize().width() <= layout.width) {
        return;
    }
    for (QBoxLayout* pair : pairs) {
        // itemAt(1) is the field of a LabelBeside or BoxBeside row. In a DateRangeBeside row it is
        // the dates layout, whose widget() is null, so the pickers keep their policy.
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
        // expandedTo takes the larger of each dimension. A 600x400 layout with a 640x380 minimum
        // becomes 640x400.
        form.setFixedSize(
            QSize(layout.width, layout.height).expandedTo(form.layout()->totalMinimumSize()));
    }
}

// Creates, names and lays out every control of the description into the form's members.

} // namespace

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
        // This is only the starting size; keepWhole may enlarge it once every control exists.
        form.setFixedSize(layout.width, layout.height);
    }

    auto* top = Named(new QGroupBox(TextOf(layout.filterTitle), &form), "GroupBox1");
    auto* filters = new QGridLayout(top);
    std::vector<QBoxLayout*> pairs;
    // Each caption/field row is recorded so stackCaptions can turn them all later.
    const auto pair = [&pairs](QBoxLayout* made) {
        pairs.push_back(made);
        return made;
    };
    // Serial, then model; a spec without a member is skipped.
    for (const EditSpec* control : {&layout.serial, &layout.model}) {
        if (!control->edit) {
            continue;
        }
        Edit* edit = Into(control->edit, Named(new Edit(top), control->edit.name));
        AddAt(filters, pair(LabelBeside(TextOf(control->label), edit)), control->cell);
        (control == &layout.serial ? built.serial : built.model) = edit;
        if (control == &layout.serial) {
            edit->setHoldsCode();
        }
    }
    for (const BoxSpec& control : layout.boxes) {
        AnalysisBox box{.column = TextOf(control.column), .dimension = TextOf(control.dimension)};
        box.box =
            Into(control.box, Named(new CheckBox(TextOf(control.text), top), control.box.name));
        // A category spec gives the box the combo and makes it the category box. Any box over the
        // brand list becomes the brand box. If several qualify, the last one wins.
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
        AddAt(filters, pair(BoxBeside(box.box, box.choice())), control.cell);
        built.boxes.push_back(box);
    }
    // The date row is built only when its box member is given; its from and to members are then
    // required.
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
        // The navigator is bound to the same DM1 data source as the grid, when both exist.
        if (DM1 && layout.source) {
            navigator->setDataSource(DM1->*layout.source);
        }
    }
    for (const ButtonGroup& group : layout.buttons) {
        QBoxLayout* row = group.vertical ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                         : static_cast<QBoxLayout*>(new QHBoxLayout);
        if (group.navigator && navigator) {
            row->addWidget(navigator);
        }
        // A stretch ahead of the buttons pushes them to the far end of the row.
        if (group.stretch) {
            row->addStretch();
        }
        for (const ButtonSpec& control : group.buttons) {
            BitBtn* button = Into(
                control.button, Named(new BitBtn(TextOf(control.text), top), control.button.name));
            row->addWidget(button);
            // Each button is kept with its role; button(role) returns the first match.
            built.buttons.emplace_back(control.role, button);
        }
        AddAt(filters, row, group.cell);
    }

    // The grid belongs to the form, outside the filter group, and gets the layout's stretch below.
    built.grid = Into(layout.grid, Named(new DBGrid(&form), layout.grid.name));
    if (DM1 && layout.source) {
        built.grid->setDataSource(DM1->*layout.source);
    }
    built.grid->setColumns(layout.columns);

    auto* whole = new QVBoxLayout(&form);
    whole->addWidget(top);
    // The title goes above the grid only when the flag is set and a title is given.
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
    // Without a title, a note or totals there is no GroupBox2. Stacking and sizing still run
    // before the early return.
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
    // With a note, the stretch after it pushes the totals to the right. Without one, the stretch
    // added after the totals keeps them on the left.
    if (layout.note) {
        totals->addWidget(new QLabel(TextOf(layout.note), bottom));
        totals->addStretch();
    }
    for (const TotalSpec& control : layout.totals) {
        auto* label = new QLabel(TextOf(control.text), bottom);
        // The label is named and stored only when the form asks for it.
        if (control.label) {
            Into(control.label, Named(label, control.label.name));
        }
        Edit* edit = Into(control.edit, MakeTotalEdit(bottom, control.edit.name, control.rule));
        totals->addWidget(label);
        totals->addWidget(edit);
        // The column and rule are recorded for ShowAnalysisTotals and ResetAnalysisTotals.
        built.totals.push_back({edit, TextOf(control.column), control.rule});
    }
    if (!layout.note) {
        totals->addStretch();
    }
    // Stacking comes first, so keepWhole grows the form only for what still does not fit.
    stackCaptions(form, layout, *top, pairs);
    keepWhole(form, layout);
    return built;
}

bool AnalysisBox::ticked() const
{
    // A box that was never built counts as unticked.
    return box && box->isChecked();
}

QString AnalysisBox::text() const
{
    // A lookup takes precedence; with neither a lookup nor a combo, the text is empty.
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
