#pragma once

#include "forms/DataControls.h"

#include <QtCore/QStringList>

#include <initializer_list>
#include <variant>
#include <vector>

class BitBtn;
class CheckBox;
class ComboBox;
class DataSource;
class DateTimePicker;
class DBLookupComboBox;
class Edit;
class Form;
class QGroupBox;
class QLabel;
class RadioGroup;
class SpeedButton;
class TDM1;

// An editor's window described by a table, as the analysis forms are: every control
// under its member and name, in the order the operator tabs through them, with its
// text, its label and where it stands. The editor then binds the built members to its
// roles and connects its own handlers.

// Where a control stands. From the top: the title, the header grid, the invoice row
// (its tax group holding the Tax row), the row over the lines, the lines (in their
// group box when the look titles one, with the row under them), the notes, the people
// row, the steps group and the buttons.
// A line form (LineFormLook) has the buttons row on top, then its group boxes (each
// holding the area of its place: Entry and Batch as grids, Search as a row), the stock
// grid, and under it the Under texts, one a line (and the buttons row, when the look puts
// it under them).
enum class EditorArea {
    Header,
    Invoice,
    Tax,
    LinesHead,
    Under,
    Notes,
    People,
    Steps,
    Buttons,
    Entry,
    Batch,
    Search
};

enum class EditorTrait : unsigned {
    None = 0,
    ReadOnly = 1 << 0,
    GreyReadOnly = 1 << 1,
    Hidden = 1 << 2,
    Numeric = 1 << 3,      // refilled with its text when emptied
    MinusLeading = 1 << 4, // numeric, with a leading minus sign
    LongDate = 1 << 5,     // the long date format, for every date picker of the form
    EnterMovesNext = 1 << 6,
    Cancel = 1 << 7,        // the form's Esc button
    NavigatorTips = 1 << 8, // "第一条记录" ... on the moving buttons
    Stacked = 1 << 9,       // texts of one cell stand one under the other
    Refill = 1 << 10,       // refilled with its text when emptied, any key taken
    KeepsWidth = 1 << 11,   // never narrower than its text; the cell's others give way
    GivesWay = 1 << 12,     // takes the width the cell's others leave
};

constexpr EditorTrait operator|(EditorTrait a, EditorTrait b)
{
    return EditorTrait(unsigned(a) | unsigned(b));
}

constexpr bool HasTrait(EditorTrait traits, EditorTrait one)
{
    return (unsigned(traits) & unsigned(one)) != 0;
}

// A cell of an area: row and column in the header grid, the column alone (the place
// from the left) in a row. Controls of one cell share it side by side (edits and
// lookups stretching, buttons not), or one under the other when Stacked.
struct EditorPlace {
    EditorArea area = EditorArea::Header;
    int row = 0;
    int column = 0;
    int columnSpan = 1;
};

// No member: a plain text (EditorText) or, with EditorStretch, the free space of a row.
struct EditorStretch {
};
using EditorMember =
    std::variant<std::monostate, EditorStretch, QLabel**, Edit**, DateTimePicker**,
                 DBLookupComboBox**, ComboBox**, CheckBox**, BitBtn**, SpeedButton**, DBGrid**,
                 DBNavigator**, QGroupBox**, RadioGroup**>;

// One control. The line grid takes no place: it stands in the lines.
struct EditorControl {
    EditorMember member{};
    const char* name = nullptr;
    const char16_t* text = nullptr;  // an edit's first text, a caption, a title
    const char16_t* label = nullptr; // the label before it (the grid's cell to its left)
    EditorPlace place{};
    EditorTrait traits = EditorTrait::None;
    const char16_t* tip = nullptr;
    QStringList items{};                 // a combo's, a radio group's (the first chosen)
    DataSource* TDM1::*list = nullptr;   // a lookup's list, keyed and shown by listField;
    const char16_t* listField = nullptr; // a grid's or navigator's rows (none: the lines)
    int stretch = 0;                     // in a row
    int spacing = -1;                    // a line form's group: between its grid's rows
    // An edit's grey text while it is empty.
    const char16_t* placeholder = nullptr;
};

// A text standing on its own.
inline EditorControl EditorText(const char16_t* text, EditorPlace place,
                                EditorTrait traits = EditorTrait::None)
{
    return {.text = text, .place = place, .traits = traits};
}

// The free space of a row.
inline EditorControl EditorRowStretch(EditorArea area, int column)
{
    return {.member = EditorStretch{}, .place = {area, 0, column}};
}

// Edits kept out of sight in one cell (what a line carries from its stock row), each under
// its member and name; one with a first text is refilled with it when emptied.
struct HiddenEdit {
    Edit** member;
    const char* name;
    const char16_t* text = nullptr;
};
std::vector<EditorControl> HiddenEdits(EditorPlace place, std::initializer_list<HiddenEdit> edits);

// Texts one a row, from `first` down its column.
std::vector<EditorControl> EditorTexts(EditorPlace first,
                                       std::initializer_list<const char16_t*> texts);

// A table written in parts, the parts in order.
std::vector<EditorControl> EditorTable(std::initializer_list<std::vector<EditorControl>> parts);

struct EditorLook {
    const char* name = nullptr;
    const char16_t* caption = nullptr; // also the title StaticText1 shows
    int width = 800;
    int height = 560;
    QLabel** title = nullptr;
    const char* titleStyle = nullptr; // "color: maroon"
    std::vector<EditorControl> controls{};
    // The line grid (with these columns) and the navigator, among the controls, stand
    // over the kind's lines.
    DataSource* TDM1::*lineSource = nullptr;
    std::vector<GridColumn> lineColumns{};
    const char16_t* linesTitle = nullptr; // the group box round the lines; nullptr: none
    const char16_t* stepsTitle = nullptr; // the group box of the Steps area
};

// Sets up the form (name, caption, frame, size), makes the controls into their members
// and lays them out.
void BuildEditorLook(Form& form, const EditorLook& look);

// A line form's window: the form's name, caption (none: set by the form) and size, the
// space between its parts, the controls (with the areas above) and the stock grid's
// columns.
struct LineFormLook {
    const char* name = nullptr;
    const char16_t* caption = nullptr;
    int width = 760;
    int height = 600;
    int spacing = -1;
    std::vector<EditorControl> controls{};
    std::vector<GridColumn> gridColumns{};
    bool buttonsUnder = false; // the buttons row at the bottom, under the Under texts
};

void BuildLineFormLook(Form& form, const LineFormLook& look);

// Only the group boxes of a line form whose other parts another builder lays out.
void BuildLineFormGroups(Form& form, const std::vector<EditorControl>& controls);
