#pragma once

#include "data/DataSource.h"
#include "forms/Controls.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <QtWidgets/QWidget>

#include <initializer_list>
#include <vector>

class Dataset;
class QToolButton;

// Data-aware controls: they show a data source's dataset and follow its rows and
// its current row.

// One column of a grid: the field it shows, its title, its width in pixels, and
// whether it is shown. A hidden column stays in columns(), so that an export can
// tell it from the shown ones and leave it out.
struct GridColumn {
    QString field;
    QString title;
    int width = 64;
    bool visible = true;
};

// A read-only grid over a data source. Rows are read from the dataset only when
// they are painted, so a result of any size shows at once. The grid's current row
// follows the dataset's, and a click on a row makes it the dataset's current row.
//   dblClick(): the operator double-clicked the grid (also on an empty grid), after
//               the row under the pointer became current.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    Dataset* dataset() const;

    // The columns in display order. Without any, the grid shows every field under its name.
    // A column is never narrower than its title needs, nor than its field's widest text.
    void setColumns(std::vector<GridColumn> columns);
    // The widest value of a field that every grid must show whole (a serial code's
    // fifteen digits); an empty text drops the rule.
    static void setFieldWidestText(const QString& field, const QString& text);
    // The width column i is given: its own, or more when its title or field needs it.
    int columnWidthNeeded(int column) const;
    const std::vector<GridColumn>& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    // Shows or hides a column by position or by field name (the first with that field).
    void setColumnVisible(int column, bool visible);
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(int column) const;
    // Positions of the shown columns, in display order.
    std::vector<int> visibleColumns() const;
    // The dataset's field index of a grid column; -1 for an unknown field.
    int fieldIndex(int column) const;

    // What the grid shows: rows of the dataset, and the text of one cell.
    int rowCount() const;
    QString cellText(int row, int column) const;

    // Whole-row selection (the default) or single cells.
    void setRowSelect(bool on);
    // The grid is never lower than its titles, this many rows and a scroll bar need.
    void setMinimumRows(int rows);
    QSize minimumSizeHint() const override;
    void setEnterRule(EnterRule rule) { m_enter = std::move(rule); }

    // What a click and a double-click of the operator on a row do.
    void clickRowAsOperator(int row);
    void doubleClickRowAsOperator(int row);

Q_SIGNALS:
    void dblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Model;
    // Whether a cell's column is too narrow for its text, which it then shows cut.
    bool cellCut(const QModelIndex& index) const;
    void resolveFields();
    void applyColumns();
    void reload();
    void followDataset();
    void followView(int row);

    Model* m_model;
    QPointer<DataSource> m_source;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_fieldIndexes;
    bool m_defaultColumns = true;
    bool m_syncing = false;
    int m_minimumRows = 0;
    EnterRule m_enter{EnterKey::Own, {}};
};

// A lookup combo box over a list data source: it lists the list field of every row
// and keeps the key of the chosen one.
//   clicked(): the operator chose an item (mouse or keyboard), after the list
//              dataset's current row became the first row with the chosen key.
// Code sets the key with setKeyValue, which neither moves the list dataset nor runs
// clicked(). When the list dataset's rows change the list refreshes and shows the key
// again, or nothing when no row has it.
class DBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    void setListSource(DataSource* source, const QString& keyField, const QString& listField);
    DataSource* listSource() const { return m_source; }
    const QString& keyField() const { return m_keyField; }
    const QString& listField() const { return m_listField; }

    // The shown text (the list field of the chosen row); empty when nothing is chosen.
    QString text() const;
    // The chosen key; empty when nothing is chosen.
    const QString& keyValue() const { return m_key; }
    void setKeyValue(const QString& key);
    // Chooses nothing: the box shows no text.
    void clearValue() { setKeyValue(QString()); }

    // What the operator's choice of a list row does.
    void chooseAsOperator(int row);
    // The same for the first row whose list text is the given one; false when none is.
    bool chooseTextAsOperator(const QString& text);
    void setEnterRule(EnterRule rule) { m_enter = std::move(rule); }

Q_SIGNALS:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    class Model;
    void reload();
    void showKey();

    Model* m_model;
    QPointer<DataSource> m_source;
    QString m_keyField;
    QString m_listField;
    QString m_key;
    EnterRule m_enter;
};

// A navigator over a data source: first, prior, next, last (the ones asked for are
// shown). A button is enabled as the old platform did: first and prior while the
// dataset is not at its beginning, next and last while it is not at its end.
//   clicked(button): after the move.
enum class NavButton { First, Prior, Next, Last };

class DBNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);
    ~DBNavigator() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    void setVisibleButtons(std::initializer_list<NavButton> buttons);
    QToolButton* button(NavButton which) const;

    // What the operator's click on a button does; nothing when it is disabled or hidden.
    void clickAsOperator(NavButton which);

Q_SIGNALS:
    void clicked(NavButton button);

private:
    void updateButtons();
    void move(NavButton which);

    QPointer<DataSource> m_source;
    QToolButton* m_buttons[4] = {};
};

// A data-bound edit, for showing: its text is the field of the current row (empty
// when the dataset is closed or has no row). Read-only.
class DBEdit : public Edit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    void setDataSource(DataSource* source, const QString& field);
    DataSource* dataSource() const { return m_source; }
    const QString& dataField() const { return m_field; }

private:
    void refresh();
    QPointer<DataSource> m_source;
    QString m_field;
};

// A data-bound label: the field of the current row.
class DBText : public QLabel
{
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    void setDataSource(DataSource* source, const QString& field);
    DataSource* dataSource() const { return m_source; }
    const QString& dataField() const { return m_field; }

private:
    void refresh();
    QPointer<DataSource> m_source;
    QString m_field;
};

// The field of a data source's current row as text ("" without a current row or an
// unknown field). What the data-bound edit and label show.
QString CurrentFieldText(const DataSource* source, const QString& field);
