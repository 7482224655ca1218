#include "documents/EditorLayout.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/Form.h"
#include "forms/FormHelpers.h"

#include <QtCore/QLocale>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>

namespace
{

QString Text(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The rows a grid or a navigator stands over when its control names none.
struct Lines {
    DataSource* TDM1::*source = nullptr;
    const std::vector<GridColumn>& columns;
};

// The display format of a form's date pickers: one for all of them, so that a payment
// date reads like the document date beside it. The long format when any picker is
// given it, else the pickers' own.
QString DateFormatOf(const std::vector<EditorControl>& controls)
{
    const bool anyLong = std::any_of(controls.begin(), controls.end(), [](const EditorControl& c) {
        return std::holds_alternative<DateTimePicker**>(c.member) &&
               HasTrait(c.traits, EditorTrait::LongDate);
    });
    return anyLong ? QLocale().dateFormat(QLocale::LongFormat) : QString();
}

// A field under the code's caption shows or takes a goods code.
bool LabelledAsCode(const EditorControl& c)
{
    return c.label && Text(c.label).contains(QStringLiteral("串号/条码/编码"));
}

// Makes one control into its member; nullptr for a plain text or a stretch, which the
// layout makes in its place. A date picker takes the form's date format when it has one.
QWidget* Make(Form& form, const Lines& lines, const EditorControl& c, QWidget* parent,
              const QString& dateFormat)
{
    const QString text = Text(c.text);
    const auto named = [&c](auto* control) { return Named(control, c.name); };
    QWidget* made = nullptr;
    if (QLabel** const* label = std::get_if<QLabel**>(&c.member)) {
        made = ** label = named(new QLabel(text, parent));
    } else if (Edit** const* edit = std::get_if<Edit**>(&c.member)) {
        Edit* e = ** edit = named(c.text ? new Edit(text, parent) : new Edit(parent));
        if (HasTrait(c.traits, EditorTrait::ReadOnly)) {
            e->setReadOnly(true);
        }
        if (HasTrait(c.traits, EditorTrait::Numeric | EditorTrait::MinusLeading)) {
            e->setNumeric(text, HasTrait(c.traits, EditorTrait::MinusLeading) ? MinusSign::Leading
                                                                              : MinusSign::Refused);
        }
        if (HasTrait(c.traits, EditorTrait::Refill)) {
            e->setRefill(text);
        }
        if (HasTrait(c.traits, EditorTrait::GreyReadOnly)) {
            e->setGreyReadOnly(true);
        }
        if (c.placeholder) {
            e->setPlaceholderText(Text(c.placeholder));
        }
        if (LabelledAsCode(c)) {
            e->setHoldsCode();
        }
        made = e;
    } else if (DateTimePicker** const* date = std::get_if<DateTimePicker**>(&c.member)) {
        DateTimePicker* d = ** date = named(new DateTimePicker(parent));
        if (!dateFormat.isEmpty()) {
            d->setDisplayFormat(dateFormat);
        }
        made = d;
    } else if (DBLookupComboBox** const* lookup = std::get_if<DBLookupComboBox**>(&c.member)) {
        DBLookupComboBox* l = ** lookup = named(new DBLookupComboBox(parent));
        if (DM1 && c.list) {
            l->setListSource(DM1->*c.list, Text(c.listField), Text(c.listField));
        }
        made = l;
    } else if (ComboBox** const* combo = std::get_if<ComboBox**>(&c.member)) {
        ComboBox* b = ** combo = named(new ComboBox(parent));
        b->addItems(c.items);
        made = b;
    } else if (CheckBox** const* check = std::get_if<CheckBox**>(&c.member)) {
        made = ** check = named(new CheckBox(text, parent));
    } else if (BitBtn** const* button = std::get_if<BitBtn**>(&c.member)) {
        BitBtn* b = ** button = named(new BitBtn(text, parent));
        if (text == QStringLiteral("...")) {
            // The button beside a field that adds to its list takes the room of its dots
            // only, not a button's least width: the header fits a small screen.
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = text;
            option.rect = QRect(0, 0, 100, 30);
            const int chrome =
                100 - b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width();
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + chrome + 8);
        }
        if (HasTrait(c.traits, EditorTrait::EnterMovesNext)) {
            b->setEnterMovesNext();
        }
        if (HasTrait(c.traits, EditorTrait::Cancel)) {
            form.setCancelButton(b);
        }
        made = b;
    } else if (SpeedButton** const* speed = std::get_if<SpeedButton**>(&c.member)) {
        made = ** speed = named(new SpeedButton(text, parent));
    } else if (DBGrid** const* grid = std::get_if<DBGrid**>(&c.member)) {
        DBGrid* g = ** grid = named(new DBGrid(parent));
        g->setColumns(lines.columns);
        if (DM1) {
            g->setDataSource(DM1->*(c.list ? c.list : lines.source));
        }
        made = g;
    } else if (DBNavigator** const* navigator = std::get_if<DBNavigator**>(&c.member)) {
        DBNavigator* n = ** navigator = named(new DBNavigator(parent));
        ShowMovingButtons(*n);
        if (HasTrait(c.traits, EditorTrait::NavigatorTips)) {
            const std::pair<NavButton, const char16_t*> tips[] = {
                {NavButton::First, u"第一条记录"},
                {NavButton::Prior, u"上一条记录"},
                {NavButton::Next, u"下一条记录"},
                {NavButton::Last, u"最后一条记录"}};
            for (const auto& [which, tip] : tips) {
                n->button(which)->setToolTip(QString::fromUtf16(tip));
            }
        }
        if (DM1) {
            n->setDataSource(DM1->*(c.list ? c.list : lines.source));
        }
        made = n;
    } else if (QGroupBox** const* group = std::get_if<QGroupBox**>(&c.member)) {
        made = ** group = named(new QGroupBox(text, parent));
    } else if (RadioGroup** const* radio = std::get_if<RadioGroup**>(&c.member)) {
        RadioGroup* r = ** radio = named(new RadioGroup(text, parent));
        if (!c.items.isEmpty()) {
            r->setItems(c.items);
            r->setItemIndex(0);
        }
        made = r;
    }
    if (made && c.tip) {
        made->setToolTip(Text(c.tip));
    }
    if (made && HasTrait(c.traits, EditorTrait::Hidden)) {
        made->hide();
    }
    if (made && HasTrait(c.traits, EditorTrait::KeepsWidth | EditorTrait::GivesWay)) {
        const bool givesWay = HasTrait(c.traits, EditorTrait::GivesWay);
        made->setSizePolicy(givesWay ? QSizePolicy::Ignored : QSizePolicy::Minimum,
                            made->sizePolicy().verticalPolicy());
    }
    return made;
}

bool IsButton(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

// One cell's pieces in table order, each with the widget made for it.
using Piece = std::pair<const EditorControl*, QWidget*>;
using Cells = std::map<std::pair<int, int>, std::vector<Piece>>;

// What stands in a cell: a widget of its own, or a nested row (or column) of them.
// `single` is set when it is one widget; otherwise the layout is returned.
QLayout* CellContent(const std::vector<Piece>& pieces, QWidget* parent, QWidget*& single)
{
    single = nullptr;
    const auto widgetOf = [parent](const Piece& p) -> QWidget* {
        return p.second ? p.second : new QLabel(Text(p.first->text), parent);
    };
    if (pieces.size() == 1) {
        single = widgetOf(pieces.front());
        return nullptr;
    }
    if (HasTrait(pieces.front().first->traits, EditorTrait::Stacked)) {
        auto* column = new QVBoxLayout;
        for (const Piece& p : pieces) {
            column->addWidget(widgetOf(p));
        }
        return column;
    }
    // A cell with free space in it gives each piece its own stretch.
    const bool spaced = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) {
        return std::holds_alternative<EditorStretch>(p.first->member);
    });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (const Piece& p : pieces) {
        if (std::holds_alternative<EditorStretch>(p.first->member)) {
            row->addStretch();
            continue;
        }
        QWidget* w = widgetOf(p);
        row->addWidget(w, spaced ? p.first->stretch : IsButton(w) ? 0 : 1);
    }
    return row;
}

QLabel* LabelOf(const std::vector<Piece>& pieces, QWidget* parent)
{
    const char16_t* label = pieces.front().first->label;
    return label ? new QLabel(QString::fromUtf16(label), parent) : nullptr;
}

void FillGrid(QGridLayout& grid, const Cells& cells, QWidget* parent)
{
    for (const auto& [at, pieces] : cells) {
        const auto [row, column] = at;
        if (QLabel* label = LabelOf(pieces, parent)) {
            grid.addWidget(label, row, column - 1);
        }
        const int span = pieces.front().first->place.columnSpan;
        QWidget* single = nullptr;
        QLayout* nested = CellContent(pieces, parent, single);
        if (single) {
            grid.addWidget(single, row, column, 1, span);
        } else {
            grid.addLayout(nested, row, column, 1, span);
        }
    }
}

void FillRow(QBoxLayout& box, const Cells& cells, QWidget* parent)
{
    for (const auto& [at, pieces] : cells) {
        if (std::holds_alternative<EditorStretch>(pieces.front().first->member)) {
            box.addStretch();
            continue;
        }
        if (QLabel* label = LabelOf(pieces, parent)) {
            box.addWidget(label);
        }
        QWidget* single = nullptr;
        QLayout* nested = CellContent(pieces, parent, single);
        if (single) {
            box.addWidget(single, pieces.front().first->stretch);
        } else {
            box.addLayout(nested);
        }
    }
}

// A line form's controls made in table order, which is the order of tabbing; a group
// box holds the area of its place, and the groups stand in the order of their places'
// rows.
struct LineFormParts {
    std::map<int, std::pair<const EditorControl*, QGroupBox*>> groups;
    std::map<EditorArea, Cells> areas;
    QWidget* grid = nullptr;
};

LineFormParts MakeLineFormParts(Form& form, const std::vector<EditorControl>& controls,
                                const std::vector<GridColumn>& gridColumns)
{
    LineFormParts parts;
    std::map<EditorArea, QGroupBox*> holders;
    const QString dateFormat = DateFormatOf(controls);
    for (const EditorControl& c : controls) {
        const auto holder = holders.find(c.place.area);
        QWidget* parent = holder != holders.end() ? static_cast<QWidget*>(holder->second) : &form;
        QWidget* made = Make(form, {nullptr, gridColumns}, c, parent, dateFormat);
        if (QGroupBox** const* group = std::get_if<QGroupBox**>(&c.member)) {
            holders[c.place.area] = **group;
            parts.groups[c.place.row] = {&c, **group};
        } else if (qobject_cast<DBGrid*>(made)) {
            parts.grid = made;
        } else {
            parts.areas[c.place.area][{c.place.row, c.place.column}].emplace_back(&c, made);
        }
    }
    return parts;
}

// Each group's area: Search as a row, the others as a grid.
void FillGroups(LineFormParts& parts, QBoxLayout* layout)
{
    for (const auto& [at, group] : parts.groups) {
        const auto [c, box] = group;
        if (c->place.area == EditorArea::Search) {
            FillRow(*new QHBoxLayout(box), parts.areas[c->place.area], box);
        } else {
            auto* cells = new QGridLayout(box);
            if (c->spacing >= 0) {
                cells->setVerticalSpacing(c->spacing);
            }
            FillGrid(*cells, parts.areas[c->place.area], box);
        }
        if (layout) {
            layout->addWidget(box);
        }
    }
}

// A partner's, warehouse's or staff member's name as long as a shop gives one in practice.
const QString LongestUsualName = QStringLiteral("深圳市华强北东通讯器材有限公司");

void InvalidateAll(QLayout& layout)
{
    layout.invalidate();
    for (int i = 0; i < layout.count(); ++i) {
        if (QLayout* nested = layout.itemAt(i)->layout()) {
            InvalidateAll(*nested);
        }
    }
}

// Each lookup of an editor's header and people row, in table order, widens to show the
// usual longest name whole where the form keeps its width with it. Where the form has no
// room, the lookup stays as it is and shows a cut name as its tooltip. The read-only field
// that stands in its place on a stored document keeps its own least width: a form shown
// outside the document protocol shows both side by side.
void WidenLookups(QLayout& layout, std::map<EditorArea, Cells>& areas, int formWidth)
{
    struct Widened {
        DBLookupComboBox* lookup;
        std::vector<QWidget*> stored; // those not hidden by the table
    };
    std::vector<Widened> lookups;
    for (const EditorArea area : {EditorArea::Header, EditorArea::People}) {
        for (const auto& [at, pieces] : areas[area]) {
            for (const Piece& p : pieces) {
                auto* lookup = qobject_cast<DBLookupComboBox*>(p.second);
                if (!lookup) {
                    continue;
                }
                Widened w{lookup, {}};
                for (const Piece& other : pieces) {
                    if (qobject_cast<Edit*>(other.second) &&
                        HasTrait(other.first->traits, EditorTrait::ReadOnly) &&
                        !other.second->isHidden()) {
                        w.stored.push_back(other.second);
                    }
                }
                lookups.push_back(std::move(w));
            }
        }
    }
    // The stored fields stand in the lookups' places, never beside them: out of the
    // reckoning while it runs.
    for (const Widened& w : lookups) {
        for (QWidget* stored : w.stored) {
            stored->setHidden(true);
        }
    }
    // The form never grows for it: the room is what its width (its own, or the least
    // its fields take in this font, when that is more) leaves.
    InvalidateAll(layout);
    const int room = std::max(formWidth, layout.totalMinimumSize().width());
    for (const Widened& w : lookups) {
        const int before = w.lookup->minimumWidth();
        const int wanted = ComboWidthShowing(*w.lookup, LongestUsualName);
        w.lookup->setMinimumWidth(std::max(before, wanted));
        InvalidateAll(layout);
        if (layout.totalMinimumSize().width() > room) {
            w.lookup->setMinimumWidth(before);
        }
    }
    for (const Widened& w : lookups) {
        for (QWidget* stored : w.stored) {
            stored->setHidden(false);
        }
    }
    InvalidateAll(layout);
}

} // namespace

void BuildEditorLook(Form& form, const EditorLook& look)
{
    form.setObjectName(QLatin1String(look.name));
    form.setWindowTitle(Text(look.caption));
    form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    form.setClientSize(look.width, look.height);

    QLabel* title = *look.title = Named(new QLabel(Text(look.caption), &form), "StaticText1");
    QFont titleFont = title->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    if (look.titleStyle) {
        title->setStyleSheet(QLatin1String(look.titleStyle));
    }
    title->setAlignment(Qt::AlignCenter);

    // The controls in table order, which is the order of tabbing; a group box holds
    // the Tax row.
    std::map<EditorArea, Cells> areas;
    QWidget* taxGroup = nullptr;
    DBGrid* grid = nullptr;
    const QString dateFormat = DateFormatOf(look.controls);
    for (const EditorControl& c : look.controls) {
        QWidget* parent = c.place.area == EditorArea::Tax ? taxGroup : &form;
        QWidget* made = Make(form, {look.lineSource, look.lineColumns}, c, parent, dateFormat);
        if (std::holds_alternative<QGroupBox**>(c.member)) {
            taxGroup = made;
        }
        if (auto* g = qobject_cast<DBGrid*>(made)) {
            grid = g;
            continue;
        }
        areas[c.place.area][{c.place.row, c.place.column}].emplace_back(&c, made);
    }
    const auto has = [&areas](EditorArea area) { return areas.count(area) != 0; };
    const auto row = [&](EditorArea area, QWidget* parent, QBoxLayout* box) {
        FillRow(*box, areas[area], parent);
        return box;
    };

    auto* header = new QGridLayout;
    FillGrid(*header, areas[EditorArea::Header], &form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(title);
    layout->addLayout(header);
    if (has(EditorArea::Tax)) {
        row(EditorArea::Tax, taxGroup, new QHBoxLayout(taxGroup));
    }
    if (has(EditorArea::Invoice)) {
        layout->addLayout(row(EditorArea::Invoice, &form, new QHBoxLayout));
    }
    if (has(EditorArea::LinesHead)) {
        layout->addLayout(row(EditorArea::LinesHead, &form, new QHBoxLayout));
    }
    if (look.linesTitle) {
        auto* box = new QGroupBox(Text(look.linesTitle), &form);
        auto* lines = new QVBoxLayout(box);
        lines->addWidget(grid, 1);
        if (has(EditorArea::Under)) {
            lines->addLayout(row(EditorArea::Under, &form, new QHBoxLayout));
        }
        layout->addWidget(box, 1);
    } else {
        layout->addWidget(grid, 1);
        if (has(EditorArea::Under)) {
            layout->addLayout(row(EditorArea::Under, &form, new QHBoxLayout));
        }
    }
    if (has(EditorArea::Notes)) {
        layout->addLayout(row(EditorArea::Notes, &form, new QVBoxLayout));
    }
    if (has(EditorArea::People)) {
        layout->addLayout(row(EditorArea::People, &form, new QHBoxLayout));
    }
    if (has(EditorArea::Steps)) {
        auto* steps = new QGroupBox(Text(look.stepsTitle), &form);
        row(EditorArea::Steps, steps, new QHBoxLayout(steps));
        layout->addWidget(steps);
    }
    layout->addLayout(row(EditorArea::Buttons, &form, new QHBoxLayout));
    WidenLookups(*layout, areas, look.width);
}

void BuildLineFormLook(Form& form, const LineFormLook& look)
{
    form.setObjectName(QLatin1String(look.name));
    if (look.caption) {
        form.setWindowTitle(Text(look.caption));
    }
    form.setClientSize(look.width, look.height);

    LineFormParts parts = MakeLineFormParts(form, look.controls, look.gridColumns);
    std::map<EditorArea, Cells>& areas = parts.areas;
    auto* layout = new QVBoxLayout(&form);
    if (look.spacing >= 0) {
        layout->setSpacing(look.spacing);
    }
    auto* buttons = new QHBoxLayout;
    FillRow(*buttons, areas[EditorArea::Buttons], &form);
    if (!look.buttonsUnder) {
        layout->addLayout(buttons);
    }
    FillGroups(parts, layout);
    layout->addWidget(parts.grid, 1);
    for (const auto& [at, pieces] : areas[EditorArea::Under]) {
        layout->addWidget(new QLabel(Text(pieces.front().first->text), &form));
    }
    if (look.buttonsUnder) {
        layout->addLayout(buttons);
    }
}

void BuildLineFormGroups(Form& form, const std::vector<EditorControl>& controls)
{
    LineFormParts parts = MakeLineFormParts(form, controls, {});
    FillGroups(parts, nullptr);
}

std::vector<EditorControl> HiddenEdits(EditorPlace place, std::initializer_list<HiddenEdit> edits)
{
    std::vector<EditorControl> controls;
    for (const HiddenEdit& e : edits) {
        const EditorTrait refill = e.text ? EditorTrait::Refill : EditorTrait::None;
        controls.push_back({.member = e.member,
                            .name = e.name,
                            .text = e.text,
                            .place = place,
                            .traits = refill | EditorTrait::Hidden});
    }
    return controls;
}

std::vector<EditorControl> EditorTexts(EditorPlace first,
                                       std::initializer_list<const char16_t*> texts)
{
    std::vector<EditorControl> controls;
    for (const char16_t* text : texts) {
        controls.push_back(EditorText(text, first));
        ++first.row;
    }
    return controls;
}

std::vector<EditorControl> EditorTable(std::initializer_list<std::vector<EditorControl>> parts)
{
    std::vector<EditorControl> table;
    for (const std::vector<EditorControl>& part : parts) {
        table.insert(table.end(), part.begin(), part.end());
    }
    return table;
}
