#pragma once

#include "documents/AnalysisKit.h"

#include "forms/DataControls.h"

#include <QtCore/QString>
#include <QtWidgets/QAbstractButton>

#include <utility>
#include <vector>

class BitBtn;
class CheckBox;
class ComboBox;
class DataSource;
class DateTimePicker;
class DBGrid;
class DBLookupComboBox;
class DBNavigator;
class Edit;
class Form;
class QLabel;
class TDM1;

// What the analysis and summary form bases share. Each named form declares its controls
// under their own names and hands its base a description of them (AnalysisLayout): the
// builder here creates, names and lays them out into the form's members and connects
// what every such form does alike; the base binds their roles and connects the role
// buttons to its steps; the form connects only the buttons that are its own.

// The shared lists a tick box chooses from.
enum class LookupList {
    Suppliers,  // jc of ghs
    Customers,  // jc of kh
    Warehouses, // mc of cksz
    Brands,     // pp of ppsz
    Staff,      // xm of ygsz
};

// ---- a form described by a table

// The member of the named form a built control goes into, and its object name.
template <class T> struct Member {
    T** into = nullptr;
    const char* name = nullptr;

    explicit operator bool() const { return into != nullptr; }
};

// Where a piece sits in the grid of the filter group.
struct GridCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// A typed filter beside its label ("按型号分析" and the model edit).
struct EditSpec {
    Member<Edit> edit{};
    const char16_t* label = nullptr;
    GridCell cell{};
};

// A tick box and its choice: the category combo when `category` is given, otherwise a
// lookup over `list`. The brand list's box is the one the category follows.
struct BoxSpec {
    Member<CheckBox> box{};
    const char16_t* text = nullptr;
    Member<DBLookupComboBox> lookup{};
    LookupList list = LookupList::Brands;
    Member<ComboBox> category{};
    const char16_t* column = nullptr;    // the history column it filters or groups
    const char16_t* dimension = nullptr; // the name in its refusal; nullptr: never refused
    GridCell cell{};
};

// The date box with its two pickers joined by "至".
struct DateSpec {
    Member<CheckBox> box{};
    const char16_t* text = nullptr;
    Member<DateTimePicker> from{};
    Member<DateTimePicker> to{};
    GridCell cell{};
};

// What a button does in its base; Own buttons are connected by the named form.
enum class ButtonRole { Own, Action, Print, Export, Close, Summary, Ranking, Statistics };

struct ButtonSpec {
    Member<BitBtn> button{};
    const char16_t* text = nullptr;
    ButtonRole role = ButtonRole::Own;
};

// A row (or column) of buttons in the filter group, after the navigator when asked.
struct ButtonGroup {
    std::vector<ButtonSpec> buttons{};
    bool vertical = false;
    bool navigator = false; // the form's navigator first
    bool stretch = false;   // pushed to the far end
    GridCell cell{};
};

// A total edit after its label; `label` names the label when the form needs it.
struct TotalSpec {
    Member<Edit> edit{};
    const char16_t* text = nullptr; // "总计  数量"
    const char16_t* column = nullptr;
    TotalRule rule = TotalRule::Amount;
    Member<QLabel> label{};
};

// Everything an analysis or summary form shows: the filter group (GroupBox1) with its
// edits, boxes, dates and buttons, the grid (DBGrid1) over `source`, and the group of
// totals under the grid (GroupBox2, titled with the table's name).
struct AnalysisLayout {
    const char* name = nullptr;        // Fcgfx1
    const char16_t* caption = nullptr; // 采购入库分析
    int width = 0;
    int height = 0;
    bool dialog = true; // a dialog's frame (title, system menu, close)
    bool fixedSize = true;
    const char16_t* filterTitle = nullptr;
    EditSpec serial{};
    EditSpec model{};
    // Every tick box in the form's order of refusals (a box never refused anywhere).
    std::vector<BoxSpec> boxes{};
    DateSpec date{};
    Member<DBNavigator> navigator{};
    std::vector<ButtonGroup> buttons{};
    DataSource* TDM1::*source = nullptr;
    Member<DBGrid> grid{};
    std::vector<GridColumn> columns{};
    // GroupBox2; without a title, a note and totals the form has none.
    const char16_t* tableTitle = nullptr;
    const char16_t* note = nullptr; // before the totals ("汇总时，需要几分钟…")
    std::vector<TotalSpec> totals{};
    // The table's title stands above the grid (the stock analysis) instead of on GroupBox2.
    bool tableTitleAboveGrid = false;
};

// A grid column from plain literals.
GridColumn AnalysisColumn(const char* field, const char16_t* title, int width, bool visible = true);

// A tick box and what it chooses: a lookup, or the category combo.
struct AnalysisBox {
    CheckBox* box = nullptr;
    DBLookupComboBox* lookup = nullptr;
    ComboBox* combo = nullptr;
    QString column{};    // the history column it filters (and, in summaries, groups)
    QString dimension{}; // the name in its refusal ("品牌"); empty: never refused

    bool ticked() const;
    QString text() const; // the shown text of its choice
    QWidget* choice() const;
};

// ---- the builder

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

// Creates, names and lays out every control of the description into the form's members,
// and connects the close button, the dates and the brand list's followers.
BuiltAnalysisForm BuildAnalysisForm(Form& form, const AnalysisLayout& layout);

// A role button runs its base's step.
template <class Base> void ConnectSteps(Base* form, BitBtn* button, void (Base::*step)())
{
    if (button) {
        QObject::connect(button, &QAbstractButton::clicked, form, step);
    }
}

// The first ticked box with an empty choice; nullptr when there is none.
const AnalysisBox* FirstEmptyBox(const std::vector<AnalysisBox>& boxes);
