/*
 * Data-bound widgets over a DataSource's dataset: a read-only grid, a lookup combo box, a
 * four-button navigator, an edit and a label. Each widget holds its source in a QPointer. Given a
 * new source, it cuts every connection from the old one, connects to the signals of the new one
 * that it needs, and refreshes at once. The grid and the combo box read rows through small Qt item
 * models that cache only the row count; cell text is fetched from the dataset when the view asks
 * for it, and the cached count changes only inside a model reset. A dataset counts only while it
 * is active, so every reader shows nothing for a closed one. The grid keeps its current row and
 * the dataset's current record in step both ways, and m_syncing stops the grid's own selection
 * changes from being written back to the dataset.
 */
#include "forms/DataControls.h"

#include "data/Dataset.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace
{

// Yields null when there is no source, the source has no dataset, or the dataset is not active, so
// every caller treats a closed dataset like a missing one.
Dataset* activeDataset(const DataSource* source)
{
    if (!source || !source->dataset() || !source->dataset()->active()) {
        return nullptr;
    }
    return source->dataset();
}

// This is the row count that both item models cache on reload: 0 without an active dataset.
int rowsOf(const DataSource* source)
{
    const Dataset* dataset = activeDataset(source);
    return dataset ? dataset->recordCount() : 0;
}

// Cells of these field types are right-aligned by the grid; every other type is left-aligned.
bool isNumeric(FieldType type)
{
    return type == FieldType::Money || type == FieldType::Real || type == FieldType::Integer ||
           type == FieldType::AutoNumber;
}

} // namespace

// Reads the dataset's current record (recNo). A recNo of -1, or one equal to recordCount, gives an
// empty text, as does an unknown field name.
QString CurrentFieldText(const DataSource* source, const QString& field)
{
    const Dataset* dataset = activeDataset(source);
    if (!dataset || dataset->recNo() < 0 || dataset->recNo() >= dataset->recordCount()) {
        return {};
    }
    const int index = dataset->fieldIndex(field);
    return index < 0 ? QString() : dataset->text(dataset->recNo(), index);
}

// ---------------------------------------------------------------- DBGrid

class DBGrid::Model final : public QAbstractTableModel
{
public:
    // Parented to the grid, so Qt deletes the model with it; the back-pointer gives the model
    // access to the grid's columns, field indexes and source.
    explicit Model(DBGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent means a child of a cell, which a flat table never has.
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // Columns come from the grid's column list, not from the dataset, so a column whose field
        // is unknown still shows, with empty cells.
        return parent.isValid() ? 0 : m_grid->columnCount();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::ToolTipRole) {
            // A cell too narrow for its text shows the whole text when hovered; one that
            // fits shows none of its own, and the grid's own tooltip stands.
            return m_grid->cellCut(index) ? data(index, Qt::DisplayRole) : QVariant();
        }
        // Every other role, the edit role included, gets no value.
        if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) {
            return {};
        }
        const Dataset* dataset = activeDataset(m_grid->m_source);
        const int field = m_grid->fieldIndex(index.column());
        // The row is checked against the live record count because the cached count can lag
        // between a shrink of the dataset and the next reload.
        if (!dataset || field < 0 || index.row() >= dataset->recordCount()) {
            return {};
        }
        if (role == Qt::TextAlignmentRole) {
            // The field index comes from resolveFields, so it is a valid position in fields()
            // whenever it is not negative.
            const bool right = isNumeric(dataset->fields()[std::size_t(field)].type);
            return QVariant::fromValue(
                Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        return dataset->text(index.row(), field);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
            return {}; // the row indicator carries no number
        }
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= m_grid->columnCount()) {
            // Other roles and out-of-range sections fall back to Qt's defaults.
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        return m_grid->m_columns[std::size_t(section)].title;
    }

    // The row count is taken when the dataset says its rows changed, so that the
    // view never asks for a row the dataset no longer has.
    void reload()
    {
        beginResetModel();
        m_rows = rowsOf(m_grid->m_source);
        endResetModel();
    }
    // followDataset calls this to notice a changed record count and reset the model before it
    // selects a row.
    bool stale() const { return m_rows != rowsOf(m_grid->m_source); }

private:
    DBGrid* m_grid;
    int m_rows = 0;
};

// The constructor sets up a single-row, non-editing view whose narrow, numberless row header
// serves only as a row indicator.
DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(new Model(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    setAlternatingRowColors(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height of the font's height plus 6 pixels; minimumSizeHint multiplies this
    // height by the minimum row count.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setHighlightSections(false);
    // Each change of the current row, whether by the operator or by code, goes to followView,
    // which moves the dataset unless m_syncing is set.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    followView(current.row());
                }
            });
}

DBGrid::~DBGrid() = default;

// Compares the width the delegate wants for the cell with the room in its column. For example, a
// 64-pixel column with grid lines shown leaves 63 pixels, so a text needing 70 counts as cut.
bool DBGrid::cellCut(const QModelIndex& index) const
{
    const QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    if (!delegate) {
        return false;
    }
    QStyleOptionViewItem option;
    // The option takes the view's font and style, so the size hint measures the text as it is
    // painted.
    initViewItemOption(&option);
    // The delegate's size holds the text with the margins it draws it within; the cell
    // is drawn in its column less the grid line.
    const int room = columnWidth(index.column()) - (showGrid() ? 1 : 0);
    return delegate->sizeHint(option, index).width() > room;
}

void DBGrid::setDataSource(DataSource* source)
{
    if (m_source) {
        // Disconnects every signal from the old source to this grid, so the old source no longer
        // reloads or moves it.
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (source) {
        connect(source, &DataSource::rowsChanged, this, &DBGrid::reload);
        connect(source, &DataSource::currentChanged, this, &DBGrid::followDataset);
    }
    // Default columns are rebuilt from the new dataset's fields. Given columns are kept, but their
    // field indexes are looked up again in the new dataset.
    if (m_defaultColumns) {
        setColumns({});
    } else {
        resolveFields();
        reload();
    }
}

Dataset* DBGrid::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

void DBGrid::setColumns(std::vector<GridColumn> columns)
{
    // An empty list makes one visible column for each field, in field order, with the field name
    // as its title and a width of 64. The flag stays set, so a later setDataSource rebuilds the
    // columns from its own fields; with no dataset yet, the grid has no columns.
    m_defaultColumns = columns.empty();
    if (m_defaultColumns && dataset()) {
        for (const FieldDef& def : dataset()->fields()) {
            columns.push_back(GridColumn{def.name, def.name, 64, true});
        }
    }
    m_columns = std::move(columns);
    resolveFields();
    reload();
}

// Builds m_fieldIndexes in step with m_columns. An entry is -1 when there is no dataset or the
// field is unknown, and only the second case logs a warning.
void DBGrid::resolveFields()
{
    m_fieldIndexes.clear();
    const Dataset* rows = dataset();
    for (const GridColumn& column : m_columns) {
        const int index = rows ? rows->fieldIndex(column.field) : -1;
        if (rows && index < 0) {
            qWarning("Grid %s: dataset %s has no field %s", qPrintable(objectName()),
                     qPrintable(rows->name()), qPrintable(column.field));
        }
        m_fieldIndexes.push_back(index);
    }
}

namespace
{

// A function-local static, built on first use and shared by every grid in the process, keyed by
// field name.
QHash<QString, QString>& fieldWidestTexts()
{
    static QHash<QString, QString> texts;
    return texts;
}

} // namespace

// Grids already shown keep their widths until their next reload runs applyColumns.
void DBGrid::setFieldWidestText(const QString& field, const QString& text)
{
    if (text.isEmpty()) {
        fieldWidestTexts().remove(field);
    } else {
        fieldWidestTexts().insert(field, text);
    }
}

int DBGrid::columnWidthNeeded(int column) const
{
    // The column must be in range; nothing checks it here.
    const GridColumn& c = m_columns[std::size_t(column)];
    // Room for the cell's and the header's own margins on both sides.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
    // Takes the largest of the set width, the title's width plus margins, and the widest text's
    // width plus margins. For example, a header margin of 4 gives 12; a 50-pixel title then needs
    // 62, which loses to a width of 64, but an 80-pixel widest text makes it 92.
    int width =
        std::max(c.width, horizontalHeader()->fontMetrics().horizontalAdvance(c.title) + margin);
    const auto widest = fieldWidestTexts().constFind(c.field);
    if (widest != fieldWidestTexts().cend()) {
        width = std::max(width, fontMetrics().horizontalAdvance(*widest) + margin);
    }
    return width;
}

// Runs after every model reset, applying each column's computed width and its hidden flag again.
void DBGrid::applyColumns()
{
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn& column = m_columns[std::size_t(i)];
        setColumnWidth(i, columnWidthNeeded(i));
        setColumnHidden(i, !column.visible);
    }
}

void DBGrid::setColumnVisible(int column, bool visible)
{
    // Positions out of range are ignored. Otherwise both the stored flag, which exports read
    // through columns(), and the view are changed.
    if (column < 0 || column >= columnCount()) {
        return;
    }
    m_columns[std::size_t(column)].visible = visible;
    setColumnHidden(column, !visible);
}

void DBGrid::setColumnVisible(const QString& field, bool visible)
{
    // Only the first column with the field is changed; when none matches, nothing happens.
    for (int i = 0; i < columnCount(); ++i) {
        if (m_columns[std::size_t(i)].field == field) {
            setColumnVisible(i, visible);
            return;
        }
    }
}

bool DBGrid::isColumnVisible(int column) const
{
    return column >= 0 && column < columnCount() && m_columns[std::size_t(column)].visible;
}

std::vector<int> DBGrid::visibleColumns() const
{
    std::vector<int> shown;
    for (int i = 0; i < columnCount(); ++i) {
        if (m_columns[std::size_t(i)].visible) {
            shown.push_back(i);
        }
    }
    return shown;
}

int DBGrid::fieldIndex(int column) const
{
    // Out-of-range positions give -1, the same as an unknown field.
    if (column < 0 || column >= int(m_fieldIndexes.size())) {
        return -1;
    }
    return m_fieldIndexes[std::size_t(column)];
}

int DBGrid::rowCount() const
{
    // This is the cached count, which can lag the dataset until the next reload.
    return m_model->rowCount();
}

QString DBGrid::cellText(int row, int column) const
{
    // Goes through the model's display role, so it returns exactly what the cell shows; it is
    // empty for an unknown field or a row beyond the dataset.
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

void DBGrid::setRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DBGrid::setMinimumRows(int rows)
{
    m_minimumRows = rows;
    // updateGeometry makes layouts ask for minimumSizeHint again.
    updateGeometry();
}

QSize DBGrid::minimumSizeHint() const
{
    // The height is the header, plus the rows, plus a scroll bar unless it is always off, plus the
    // frame on both sides. For example, a 24-pixel header, 5 rows of 20 pixels, a 16-pixel bar and
    // a 1-pixel frame give 142.
    QSize hint = QTableView::minimumSizeHint();
    if (m_minimumRows > 0) {
        const int titles =
            horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
        const int bar = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                            ? 0
                            : horizontalScrollBar()->sizeHint().height();
        const int rows = m_minimumRows * verticalHeader()->defaultSectionSize();
        hint.setHeight(std::max(hint.height(), titles + rows + bar + 2 * frameWidth()));
    }
    return hint;
}

void DBGrid::reload()
{
    // Selection changes fired during the reset must not reach the dataset through followView.
    m_syncing = true;
    m_model->reload();
    m_syncing = false;
    // Widths and hiding are applied after the reset, and only then is the dataset's current row
    // selected again.
    applyColumns();
    followDataset();
}

void DBGrid::followDataset()
{
    // reload calls this function again at its end, when the count is no longer stale, so there is
    // no loop.
    if (m_model->stale()) {
        reload();
        return;
    }
    const Dataset* rows = activeDataset(m_source);
    const int row = rows ? rows->recNo() : -1;
    m_syncing = true;
    // A recNo outside the rows, such as -1 on an empty dataset, leaves no row selected.
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else if (currentIndex().row() != row) {
        // Keeps the operator's column when it is still shown. Otherwise it takes the first shown
        // column, or column 0 when none is shown.
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        if (column < 0 || isColumnHidden(column)) {
            const std::vector<int> shown = visibleColumns();
            column = shown.empty() ? 0 : shown.front();
        }
        const QModelIndex index = m_model->index(row, column);
        // The whole row is selected while m_syncing is set, so the resulting currentRowChanged
        // does not call setRecNo again.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_syncing = false;
}

void DBGrid::followView(int row)
{
    Dataset* rows = activeDataset(m_source);
    // Ignores changes made while syncing, rows outside the dataset, and the row that is already
    // current, so the dataset moves only on a real change made from the view.
    if (m_syncing || !rows || row < 0 || row >= rows->recordCount() || row == rows->recNo()) {
        return;
    }
    rows->setRecNo(row);
}

// Uses the same column choice as followDataset. setCurrentIndex fires currentRowChanged, which
// moves the dataset through followView; rows outside the model are ignored.
void DBGrid::clickRowAsOperator(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column)) {
        const std::vector<int> shown = visibleColumns();
        column = shown.empty() ? 0 : shown.front();
    }
    setCurrentIndex(m_model->index(row, column));
}

void DBGrid::doubleClickRowAsOperator(int row)
{
    // The row becomes current before dblClick is emitted, as with a real double-click.
    clickRowAsOperator(row);
    Q_EMIT dblClick();
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    // The enter rule sees each key first; when it reports the key handled, the table's own
    // handling is skipped.
    if (ApplyEnterRule(this, event, m_enter)) {
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::mousePressEvent(QMouseEvent* event)
{
    // When TakeFocusRefusal(this) holds and the grid lacks focus, the press is accepted and
    // dropped, so it selects no row.
    if (TakeFocusRefusal(this) && !hasFocus()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class makes the row under the pointer current first; dblClick is emitted even when
    // no row is under the pointer.
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT dblClick();
}

// ---------------------------------------------------------------- DBLookupComboBox

class DBLookupComboBox::Model final : public QAbstractListModel
{
public:
    // The list model of the combo box holds only a row count; texts are read from the list dataset
    // on demand.
    explicit Model(DBLookupComboBox* box) : QAbstractListModel(box), m_box(box) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole) {
            return {};
        }
        // The display and edit roles both give the list field of the row.
        return textAt(index.row(), m_box->m_listField);
    }

    // Reads any field of a row, so it serves both the list texts and the key lookups. It returns
    // empty without an active dataset, for a row out of range, or for an unknown field.
    QString textAt(int row, const QString& field) const
    {
        const Dataset* dataset = activeDataset(m_box->m_source);
        if (!dataset || row < 0 || row >= dataset->recordCount()) {
            return {};
        }
        const int index = dataset->fieldIndex(field);
        return index < 0 ? QString() : dataset->text(row, index);
    }

    void reload()
    {
        beginResetModel();
        m_rows = rowsOf(m_box->m_source);
        endResetModel();
    }

private:
    DBLookupComboBox* m_box;
    int m_rows = 0;
};

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), m_model(new Model(this))
{
    setModel(m_model);
    // Sizing by the widest item would read every row of a long list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box is sized for 8 characters instead of its widest item.
    setMinimumContentsLength(8);
    // QComboBox emits activated only for the operator's choice; chooseAsOperator emits it by hand.
    // showKey then selects the first row that carries the stored key.
    connect(this, &QComboBox::activated, this, [this](int row) {
        // The operator's choice: keep its key and make its row the list's current one.
        m_key = m_model->textAt(row, m_keyField);
        if (Dataset* dataset = activeDataset(m_source)) {
            dataset->locate(m_keyField, m_key);
        }
        showKey();
        Q_EMIT clicked();
    });
}

DBLookupComboBox::~DBLookupComboBox() = default;

void DBLookupComboBox::setListSource(DataSource* source, const QString& keyField,
                                     const QString& listField)
{
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    m_keyField = keyField;
    m_listField = listField;
    // Missing fields are only logged; the box still binds and shows empty texts for them.
    if (const Dataset* dataset = source ? source->dataset() : nullptr) {
        for (const QString& field : {keyField, listField}) {
            if (dataset->fieldIndex(field) < 0) {
                qWarning("Lookup %s: dataset %s has no field %s", qPrintable(objectName()),
                         qPrintable(dataset->name()), qPrintable(field));
            }
        }
    }
    if (source) {
        connect(source, &DataSource::rowsChanged, this, &DBLookupComboBox::reload);
    }
    // Refills the list and shows the current key among the new rows.
    reload();
}

QString DBLookupComboBox::text() const
{
    // With no current item (index -1), the text is empty.
    return currentIndex() < 0 ? QString() : m_model->textAt(currentIndex(), m_listField);
}

void DBLookupComboBox::setKeyValue(const QString& key)
{
    // Changes only what the box shows: the list dataset's current row stays, and no signal is
    // emitted.
    m_key = key;
    showKey();
}

void DBLookupComboBox::chooseAsOperator(int row)
{
    if (row < 0 || row >= count()) {
        return;
    }
    // A programmatic setCurrentIndex does not emit activated, so it is emitted here to run the
    // same handler as a real choice.
    setCurrentIndex(row);
    Q_EMIT activated(row);
}

bool DBLookupComboBox::chooseTextAsOperator(const QString& text)
{
    // A linear scan over the list texts; the first match wins.
    for (int row = 0; row < count(); ++row) {
        if (m_model->textAt(row, m_listField) == text) {
            chooseAsOperator(row);
            return true;
        }
    }
    return false;
}

void DBLookupComboBox::reload()
{
    // Signals are blocked so that the reset and the reselection emit no index-change signals to
    // listeners.
    const QSignalBlocker block(this);
    m_model->reload();
    showKey();
}

void DBLookupComboBox::showKey()
{
    const QSignalBlocker block(this);
    int found = -1;
    // An empty key skips the scan; an empty key, or one that no row has, gives index -1 and an
    // empty box.
    if (!m_key.isEmpty()) {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->textAt(row, m_keyField) == m_key) {
                found = row;
                break;
            }
        }
    }
    setCurrentIndex(found);
}

bool DBLookupComboBox::event(QEvent* event)
{
    // A partner's long short name cut by the box shows whole when the pointer rests on it.
    return ShowCutText(*this, event) || QComboBox::event(event);
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (ApplyEnterRule(this, event, m_enter)) {
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBLookupComboBox::mousePressEvent(QMouseEvent* event)
{
    if (TakeFocusRefusal(this) && !hasFocus()) {
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

// ---------------------------------------------------------------- DBNavigator

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    // The four buttons sit in a row with no margins or spacing, stored in NavButton order so that
    // m_buttons[int(which)] is that button.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const Qt::ArrowType arrows[4] = {Qt::NoArrow, Qt::LeftArrow, Qt::RightArrow, Qt::NoArrow};
    const char16_t* texts[4] = {u"|◀", u"", u"", u"▶|"};
    const char16_t* hints[4] = {u"第一条", u"上一条", u"下一条", u"最后一条"};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(this);
        // Clicking a button leaves keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setArrowType(arrows[i]);
        // The middle two buttons draw arrows; the outer two show text instead.
        if (arrows[i] == Qt::NoArrow) {
            button->setText(QString::fromUtf16(texts[i]));
        }
        button->setToolTip(QString::fromUtf16(hints[i]));
        const auto which = NavButton(i);
        // Each button captures its own direction for move.
        connect(button, &QToolButton::clicked, this, [this, which] { move(which); });
        row->addWidget(button);
        m_buttons[i] = button;
    }
    // With no source yet, this disables all four buttons.
    updateButtons();
}

DBNavigator::~DBNavigator() = default;

void DBNavigator::setDataSource(DataSource* source)
{
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (source) {
        connect(source, &DataSource::rowsChanged, this, &DBNavigator::updateButtons);
        connect(source, &DataSource::currentChanged, this, &DBNavigator::updateButtons);
        connect(source, &DataSource::stateChanged, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(std::initializer_list<NavButton> buttons)
{
    // Hides every button, then shows the listed ones; enabled states are left as they are.
    for (QToolButton* button : m_buttons) {
        button->hide();
    }
    for (NavButton which : buttons) {
        m_buttons[int(which)]->show();
    }
}

QToolButton* DBNavigator::button(NavButton which) const
{
    return m_buttons[int(which)];
}

void DBNavigator::clickAsOperator(NavButton which)
{
    QToolButton* b = button(which);
    // isHidden tests only the button's own flag, while isEnabled covers the whole navigator.
    if (b->isEnabled() && !b->isHidden() && isEnabled()) {
        b->click();
    }
}

void DBNavigator::move(NavButton which)
{
    // Without an active dataset, nothing moves and clicked is not emitted.
    Dataset* dataset = activeDataset(m_source);
    if (!dataset) {
        return;
    }
    switch (which) {
    case NavButton::First:
        dataset->first();
        break;
    case NavButton::Prior:
        dataset->prior();
        break;
    case NavButton::Next:
        dataset->next();
        break;
    case NavButton::Last:
        dataset->last();
        break;
    }
    updateButtons();
    Q_EMIT clicked(which);
}

void DBNavigator::updateButtons()
{
    const Dataset* dataset = activeDataset(m_source);
    // Without a dataset, or with an empty one, all four buttons are disabled. A dataset whose
    // bof() is true and eof() false enables only Next and Last.
    const bool up = dataset && !dataset->isEmpty() && !dataset->bof();
    const bool down = dataset && !dataset->isEmpty() && !dataset->eof();
    m_buttons[int(NavButton::First)]->setEnabled(up);
    m_buttons[int(NavButton::Prior)]->setEnabled(up);
    m_buttons[int(NavButton::Next)]->setEnabled(down);
    m_buttons[int(NavButton::Last)]->setEnabled(down);
}

// ---------------------------------------------------------------- DBEdit, DBText

DBEdit::DBEdit(QWidget* parent) : Edit(parent)
{
    // The edit accepts up to 32767 characters and is only for display.
    setMaxLength(32767);
    setReadOnly(true);
}

void DBEdit::setDataSource(DataSource* source, const QString& field)
{
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    m_field = field;
    if (source) {
        // Any change to the rows, the current row or the state shows the field again.
        connect(source, &DataSource::rowsChanged, this, &DBEdit::refresh);
        connect(source, &DataSource::currentChanged, this, &DBEdit::refresh);
        connect(source, &DataSource::stateChanged, this, &DBEdit::refresh);
    }
    refresh();
}

void DBEdit::refresh()
{
    setText(CurrentFieldText(m_source, m_field));
    // QLineEdit::setText puts the cursor at the end, so it is moved back to show the start of a
    // long text.
    setCursorPosition(0);
}

DBText::DBText(QWidget* parent) : QLabel(parent) {}

void DBText::setDataSource(DataSource* source, const QString& field)
{
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    m_field = field;
    if (source) {
        // Any change to the rows, the current row or the state shows the field again.
        connect(source, &DataSource::rowsChanged, this, &DBText::refresh);
        connect(source, &DataSource::currentChanged, this, &DBText::refresh);
        connect(source, &DataSource::stateChanged, this, &DBText::refresh);
    }
    refresh();
}

void DBText::refresh()
{
    setText(CurrentFieldText(m_source, m_field));
}
