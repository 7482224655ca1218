/*
 * Holds the rows of one table or query in memory and moves a cursor over them, with an edit buffer
 * that post() writes back to the table. Fetched records live in m_rows, and m_order maps each
 * visible position to a stored record; m_current, m_bof and m_eof refer to positions in m_order.
 * open() runs fetch() and then finishOpen(); fetchRows() fills rows on a given handle and needs
 * finishOpen() afterwards. Each write goes through the connection and is then reported with
 * noteWrite(). Notifications raised while controls are disabled are held and sent when the last
 * disable ends.
 */
#include "data/Dataset.h"

#include "data/CellValues.h"
#include "data/Connection.h"
#include "data/SqlStatement.h"

#include <algorithm>
#include <utility>

namespace
{

// Every dataset that exists, in the order made; datasets are made and destroyed on the
// user-interface thread only. Never destroyed itself: a dataset may go after the
// program's statics.
std::vector<Dataset*>& LiveDatasets()
{
    static auto* datasets = new std::vector<Dataset*>;
    return *datasets;
}

} // namespace

// Returns how many edits or inserts it cancelled. The live list is searched again before each
// dataset, so one destroyed during an earlier cancel is skipped.
int Dataset::CancelEveryEdit()
{
    int cancelled = 0;
    // A copy: a data source told of the cancel may make or destroy a dataset.
    const std::vector<Dataset*> datasets = LiveDatasets();
    for (Dataset* dataset : datasets) {
        const auto& live = LiveDatasets();
        if (std::find(live.begin(), live.end(), dataset) == live.end() ||
            (dataset->m_state != DatasetState::Edit && dataset->m_state != DatasetState::Insert)) {
            continue;
        }
        dataset->cancel();
        ++cancelled;
    }
    return cancelled;
}

Dataset::Dataset(Connection& connection, QString name, DatasetKind kind, QString tableName,
                 FieldDefs fields, QObject* parent)
    : QObject(parent), m_connection(connection), m_name(std::move(name)), m_kind(kind),
      m_tableName(std::move(tableName)), m_fields(std::move(fields)), m_rows(m_fields, m_name)
{
    setObjectName(m_name);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_index.insert(m_fields[i].name.toLower(), int(i));
    }
    // m_defaultSql is kept so restoreDefaults() can return to it and refreshRow() can tell an
    // unchanged query from a custom one.
    if (m_kind == DatasetKind::Query) {
        m_defaultSql = QStringLiteral("select*from ") + m_tableName;
        m_sql = m_defaultSql;
    }
    LiveDatasets().push_back(this);
}

// Leaves the dataset closed, with no filter and, for a query, the default text. It does not
// reopen.
void Dataset::restoreDefaults()
{
    close();
    m_filtered = false;
    m_filterColumn.clear();
    m_filterValue = QVariant();
    if (m_kind == DatasetKind::Query) {
        setSql(m_defaultSql);
    }
}

Dataset::~Dataset()
{
    std::erase(LiveDatasets(), this);
    m_connection.forgetDataset(this);
}

// Closing first keeps rows fetched under the old text from being shown under the new. The caller
// opens again, as reopenWith() does.
void Dataset::setSql(const QString& sql, const QVariantList& params)
{
    close();
    m_sql = sql;
    m_params = params;
}

void Dataset::reopenWith(const QString& sql, const QVariantList& params)
{
    setSql(sql, params);
    open();
}

// For a table, or a query with no text, the base selects the whole table. A filter wraps the base
// in a subquery with one trailing placeholder and the declared spelling of the column. For
// example, filter "NAME" on field "name" over "select*from t" gives SELECT * FROM (select*from t)
// WHERE "name" = ?.
QString Dataset::selectText() const
{
    const QString base = m_kind == DatasetKind::Table || m_sql.isEmpty()
                             ? QStringLiteral("SELECT * FROM ") + m_tableName
                             : m_sql;
    if (!m_filtered || m_filterColumn.isEmpty()) {
        return base;
    }
    if (fieldIndex(m_filterColumn) < 0) {
        throw DataError(QStringLiteral("过滤字段不存在：") + m_filterColumn);
    }
    return QStringLiteral("SELECT * FROM (") + base + QStringLiteral(") WHERE \"") +
           m_fields[std::size_t(fieldIndex(m_filterColumn))].name + QStringLiteral("\" = ?");
}

// Where each declared field is read from the result and kept in the record; every
// declared field must be there.
std::vector<RowStorage::ReadStep> Dataset::readSteps(sqlite3_stmt* stmt) const
{
    const int columnCount = sqlite3_column_count(stmt);
    // source[f] is the result column that feeds declared field f, or -1. Names match
    // case-insensitively, the first of two same-named columns wins, and columns that match no
    // field are ignored.
    std::vector<int> source(m_fields.size(), -1);
    for (int c = 0; c < columnCount; ++c) {
        const int f = fieldIndex(QString::fromUtf8(sqlite3_column_name(stmt, c)));
        if (f >= 0 && source[std::size_t(f)] < 0) {
            source[std::size_t(f)] = c;
        }
    }
    std::vector<RowStorage::ReadStep> steps;
    steps.reserve(m_fields.size());
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (source[f] < 0) {
            throw DataError(
                QStringLiteral("表“%1”缺少字段“%2”").arg(m_tableName, m_fields[f].name));
        }
        // Each step gives the result column, the field's place in the stored record and the type
        // it is read as.
        steps.push_back({source[f], m_rows.place(int(f)), m_fields[f].type});
    }
    return steps;
}

QVariantList Dataset::fetchParams() const
{
    // A table's text takes no caller parameters. The filter value goes last to bind the
    // placeholder that selectText() appends, so parameters [5] with a filter become [5, value].
    QVariantList params = m_kind == DatasetKind::Table ? QVariantList() : m_params;
    if (m_filtered && !m_filterColumn.isEmpty()) {
        params.append(m_filterValue);
    }
    return params;
}

void Dataset::fetch()
{
    SqlStatement statement(m_connection, selectText(), fetchParams());
    readResult(statement);
}

void Dataset::fetchRows(sqlite3* db)
{
    Q_ASSERT(!m_active);
    try {
        SqlStatement statement(db, selectText(), fetchParams());
        readResult(statement);
    } catch (...) {
        // A failed read leaves no partial rows before the error is rethrown.
        clearRows();
        throw;
    }
}

void Dataset::finishOpen()
{
    // Positions start in stored order. The cursor sits on the first row, and eof is set only when
    // there are no rows.
    orderAll();
    m_active = true;
    m_current = 0;
    m_bof = true;
    m_eof = m_order.empty();
    setState(DatasetState::Browse);
    notifyRows();
}

void Dataset::readResult(SqlStatement& statement)
{
    // The first step comes before the columns are read: a statement kept from before a
    // change of the table is prepared again there.
    bool more = statement.step();
    // readSteps() may throw for a missing field before clearRows() runs; on that failure the rows
    // already held are left as they were.
    const std::vector<RowStorage::ReadStep> steps = readSteps(statement.handle());
    clearRows();
    if (more) {
        m_rows.readRows(statement, steps);
    }
}

void Dataset::clearRows()
{
    m_rows.clear();
    m_order.clear();
    m_order.shrink_to_fit();
}

void Dataset::orderAll()
{
    m_order.resize(m_rows.rows());
    for (std::size_t r = 0; r < m_order.size(); ++r) {
        m_order[r] = std::uint32_t(r);
    }
}

void Dataset::open()
{
    if (m_active) {
        return;
    }
    fetch();
    finishOpen();
}

void Dataset::close()
{
    if (!m_active && m_state == DatasetState::Inactive) {
        // Rows fetched but never finished open go too.
        clearRows();
        return;
    }
    m_active = false;
    clearRows();
    m_buffer.clear();
    m_editRow = -1;
    m_current = 0;
    m_bof = m_eof = true;
    setState(DatasetState::Inactive);
    notifyRows();
}

void Dataset::reopen()
{
    // The flags are reset directly rather than through setState(), so no Inactive state is
    // announced, and finishOpen() then reports Browse. An unposted edit buffer is dropped without
    // cancel()'s notification.
    m_active = false;
    m_buffer.clear();
    m_editRow = -1;
    m_state = DatasetState::Inactive;
    open();
}

void Dataset::requireActive() const
{
    if (!m_active) {
        throw DataError(QStringLiteral("数据集“%1”未打开").arg(m_name));
    }
}

void Dataset::requireEditing() const
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) {
        throw DataError(QStringLiteral("数据集“%1”不在编辑状态").arg(m_name));
    }
}

void Dataset::requireBrowsing() const
{
    requireActive();
    if (m_state != DatasetState::Browse) {
        throw DataError(QStringLiteral("数据集“%1”正在编辑").arg(m_name));
    }
}

bool Dataset::refreshRow(std::int64_t id)
{
    requireBrowsing();
    const int idColumn = fieldIndex(QStringLiteral("id"));
    if (idColumn < 0) {
        throw DataError(QStringLiteral("数据集“%1”没有id字段").arg(m_name));
    }
    std::vector<int> rows;
    // A whole table comes in id order (rows appended later have higher ids): its row is
    // found by halves. Any other result, or a miss, is walked row by row.
    const bool wholeTable = !m_filtered && (m_kind == DatasetKind::Table ||
                                            (m_sql == m_defaultSql && m_params.isEmpty()));
    if (wholeTable) {
        // This is a lower-bound search over positions. For ids 1, 3, 4, 7 and id 4: middle 2 holds
        // 4, so high becomes 2; middle 1 holds 3, so low becomes 2; row 2 is then checked and
        // kept.
        int low = 0;
        int high = recordCount();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (integerAt(middle, idColumn) < id) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low < recordCount() && integerAt(low, idColumn) == id) {
            rows.push_back(low);
        }
    }
    // The walk runs only when the halves found nothing, and it stops at the first row with the id,
    // so at most one row is refreshed.
    for (int r = 0; rows.empty() && r < recordCount(); ++r) {
        if (integerAt(r, idColumn) == id) {
            rows.push_back(r);
        }
    }
    if (rows.empty()) {
        return false;
    }
    // The row is read again from the table itself, not through the query, so the table must have
    // every declared field.
    SqlStatement statement(m_connection,
                           QStringLiteral("SELECT * FROM ") + m_tableName +
                               QStringLiteral(" WHERE id = ?"),
                           {QVariant(qlonglong(id))});
    const bool found = statement.step();
    const std::vector<RowStorage::ReadStep> steps = readSteps(statement.handle());
    if (found) {
        for (const int r : rows) {
            // The stored record is overwritten in place; its position and the cursor stay.
            m_rows.readInto(stored(r), statement.handle(), steps);
        }
    } else {
        // Gone from the table: the row leaves the result as a delete would take it.
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
            // Positions go from last to first so earlier ones stay valid. The cursor steps back
            // when a row before it goes.
            m_order.erase(m_order.begin() + *r);
            if (*r < m_current) {
                --m_current;
            }
        }
        // A cursor past the new end comes back to the last row, or to 0 when no row is left.
        m_current = std::clamp(m_current, 0, std::max(0, recordCount() - 1));
        if (m_order.empty()) {
            m_bof = m_eof = true;
        }
    }
    m_connection.noteWrite(this);
    notifyRows();
    return true;
}

void Dataset::setState(DatasetState state)
{
    if (m_state != state) {
        m_state = state;
        notifyState();
    }
}

void Dataset::notifyRows()
{
    // While controls are disabled the change is only remembered. A rows change also counts as a
    // current-row change.
    if (m_disabled > 0) {
        m_pendingRows = true;
        return;
    }
    Q_EMIT rowsChanged();
    Q_EMIT currentChanged();
}

void Dataset::notifyCurrent()
{
    if (m_disabled > 0) {
        m_pendingCurrent = true;
        return;
    }
    Q_EMIT currentChanged();
}

void Dataset::notifyState()
{
    // A state change made while disabled is not remembered, because enableControls() always sends
    // stateChanged() when the last disable ends.
    if (m_disabled == 0) {
        Q_EMIT stateChanged();
    }
}

void Dataset::disableControls()
{
    ++m_disabled;
}

void Dataset::enableControls()
{
    // An enable without a matching disable is ignored, and only the call that brings the count to
    // zero sends anything. Two disables followed by one enable send nothing.
    if (m_disabled == 0 || --m_disabled > 0) {
        return;
    }
    const bool rows = m_pendingRows;
    const bool current = m_pendingCurrent;
    m_pendingRows = m_pendingCurrent = false;
    if (rows) {
        Q_EMIT rowsChanged();
    }
    // Held signals go out in the order rows, current, state, with a single currentChanged()
    // whether one or both were held.
    if (rows || current) {
        Q_EMIT currentChanged();
    }
    Q_EMIT stateChanged();
}

void Dataset::checkBrowseMode()
{
    // Moving away from a row posts its pending edit; if post() throws, the move does not happen.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        post();
    }
}

void Dataset::moveTo(int index)
{
    if (index != m_current) {
        m_current = index;
        notifyCurrent();
    }
}

void Dataset::setRecNo(int index)
{
    requireActive();
    checkBrowseMode();
    if (m_order.empty()) {
        return;
    }
    m_bof = m_eof = false;
    // Out-of-range positions are clamped, and both flags are cleared even then: index 15 over 10
    // rows lands on 9.
    moveTo(std::clamp(index, 0, recordCount() - 1));
}

void Dataset::first()
{
    requireActive();
    checkBrowseMode();
    m_bof = true;
    m_eof = m_order.empty();
    moveTo(0);
}

void Dataset::last()
{
    requireActive();
    checkBrowseMode();
    m_eof = true;
    m_bof = m_order.empty();
    moveTo(m_order.empty() ? 0 : recordCount() - 1);
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

int Dataset::moveBy(int count)
{
    requireActive();
    checkBrowseMode();
    if (m_order.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    if (count == 0) {
        return 0;
    }
    // Returns how far the cursor really moved. With 5 rows and the cursor at 3, count 4 stops at
    // 4, sets eof and returns 1. From 2, count -5 stops at 0, sets bof and returns -2.
    const int target = m_current + count;
    int moved = 0;
    if (count > 0) {
        m_bof = false;
        if (target > recordCount() - 1) {
            m_eof = true;
            moved = recordCount() - 1 - m_current;
            moveTo(recordCount() - 1);
            return moved;
        }
        m_eof = false;
    } else {
        m_eof = false;
        if (target < 0) {
            m_bof = true;
            moved = -m_current;
            moveTo(0);
            return moved;
        }
        m_bof = false;
    }
    moveTo(target);
    return count;
}

bool Dataset::locate(const QStringList& names, const QVariantList& values)
{
    requireActive();
    checkBrowseMode();
    // Unknown names throw before anything moves. A missing value is taken as an invalid QVariant,
    // which is an empty text for Text fields. With no names at all, every row matches, so a
    // non-empty dataset moves to row 0.
    std::vector<int> columns;
    for (const QString& n : names) {
        const int i = fieldIndex(n);
        if (i < 0) {
            throw DataError(QStringLiteral("字段不存在：") + n);
        }
        columns.push_back(i);
    }
    std::vector<std::string> wanted;
    for (qsizetype k = 0; k < qsizetype(columns.size()); ++k) {
        wanted.push_back(values.value(k).toString().toStdString());
    }
    for (int r = 0; r < recordCount(); ++r) {
        bool all = true;
        for (std::size_t k = 0; k < columns.size() && all; ++k) {
            const int c = columns[k];
            all = m_fields[std::size_t(c)].type == FieldType::Text
                      ? m_rows.textEquals(stored(r), c, wanted[k])
                      : CellEquals(storedCell(r, c), m_fields[std::size_t(c)].type,
                                   values.value(qsizetype(k)));
        }
        if (all) {
            m_bof = m_eof = false;
            moveTo(r);
            return true;
        }
    }
    return false;
}

int Dataset::fieldIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

Field Dataset::field(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0) {
        throw DataError(QStringLiteral("数据集“%1”没有字段“%2”").arg(m_name, name));
    }
    return Field(this, i);
}

QString Dataset::text(int row, int column) const
{
    if (m_fields[std::size_t(column)].type == FieldType::Text) {
        return m_rows.text(stored(row), column);
    }
    return CellText(storedCell(row, column), m_fields[std::size_t(column)].type);
}

double Dataset::number(int row, int column) const
{
    const FieldType type = m_fields[std::size_t(column)].type;
    switch (type) {
    case FieldType::Real:
        return realAt(row, column);
    // Money is stored as an integer scaled by Money::Scale and is divided back here.
    case FieldType::Money:
        return double(integerAt(row, column)) / double(Money::Scale);
    case FieldType::Integer:
    case FieldType::AutoNumber:
        return double(integerAt(row, column));
    case FieldType::Text:
        break;
    }
    return CellNumber(storedCell(row, column), type);
}

std::int64_t Dataset::integer(int row, int column) const
{
    const FieldType type = m_fields[std::size_t(column)].type;
    // Text and Real go through number() and RoundToInt(), which gets the field name through a
    // callback. Money returns its stored scaled integer, not number()'s value.
    if (type == FieldType::Text || type == FieldType::Real) {
        return RoundToInt(number(row, column), [&] { return m_fields[std::size_t(column)].name; });
    }
    return integerAt(row, column);
}

bool Dataset::isNull(int row, int column) const
{
    return m_rows.isNull(stored(row), column);
}

std::int64_t Dataset::rowId(int row) const
{
    const int idColumn = fieldIndex(QStringLiteral("id"));
    if (idColumn < 0) {
        return 0;
    }
    return integerAt(row, idColumn);
}

Cell Dataset::currentCell(int index) const
{
    // While editing or inserting, the buffer is the current record, even for an insert not yet
    // among the rows. A closed or empty dataset gives a null cell.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        return m_buffer[std::size_t(index)];
    }
    if (!m_active || m_order.empty()) {
        return std::monostate{};
    }
    return storedCell(m_current, index);
}

Cell& Dataset::editCell(int index)
{
    requireEditing();
    // The reference points into m_buffer, which post() and cancel() clear, so it must not be held
    // past them.
    return m_buffer[std::size_t(index)];
}

void Dataset::append()
{
    requireActive();
    checkBrowseMode();
    // An insert starts with every field null and adds no row until post(); the cursor does not
    // move.
    m_buffer.assign(m_fields.size(), std::monostate{});
    m_editRow = -1;
    setState(DatasetState::Insert);
}

void Dataset::edit()
{
    requireActive();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        return;
    }
    if (m_order.empty()) {
        throw DataError(QStringLiteral("数据集“%1”没有可修改的记录").arg(m_name));
    }
    // The buffer is a copy of the current row, and m_editRow keeps that position for post() to
    // store into.
    m_buffer.clear();
    for (int f = 0; f < int(m_fields.size()); ++f) {
        m_buffer.push_back(storedCell(m_current, f));
    }
    m_editRow = m_current;
    setState(DatasetState::Edit);
}

void Dataset::cancel()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) {
        return;
    }
    m_buffer.clear();
    m_editRow = -1;
    setState(DatasetState::Browse);
    // Controls bound to the current row are told to read it again from the stored values.
    notifyCurrent();
}

void Dataset::post()
{
    requireEditing();
    // Refuse before anything is written: a text column holds at most 50 characters.
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (const auto* s = std::get_if<std::string>(&m_buffer[f])) {
            if (QString::fromUtf8(s->data(), qsizetype(s->size())).size() > MaxTextLength) {
                throw DataError(
                    QStringLiteral("输入的内容超过%1个字符，请缩短后再保存！").arg(MaxTextLength));
            }
        }
    }
    // The id column is never written. The remaining names and their values are listed in the same
    // order, to pair with the placeholders.
    const int idColumn = fieldIndex(QStringLiteral("id"));
    QStringList columns;
    QVariantList values;
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (int(f) == idColumn) {
            continue;
        }
        columns.append(QLatin1Char('"') + m_fields[f].name + QLatin1Char('"'));
        values.append(StoredValue(m_buffer[f], m_fields[f].type));
        if (std::holds_alternative<std::monostate>(m_buffer[f])) {
            // After its value for the statement has been taken, a null buffer cell becomes the
            // type's NormalizedDefault(), and that is what the kept record holds.
            m_buffer[f] = NormalizedDefault(m_fields[f].type);
        }
    }
    if (m_state == DatasetState::Insert) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            marks.append(QStringLiteral("?"));
        }
        // If execute() throws here or in the update below, nothing after it runs, and the dataset
        // stays in Insert or Edit with its buffer.
        m_connection.execute(QStringLiteral("INSERT INTO ") + m_tableName + QStringLiteral(" (") +
                                 columns.join(u',') + QStringLiteral(") VALUES (") +
                                 marks.join(u',') + u')',
                             values);
        if (idColumn >= 0) {
            m_buffer[std::size_t(idColumn)] =
                std::int64_t(sqlite3_last_insert_rowid(m_connection.handle()));
        }
        m_connection.noteWrite(this);
        // The new record goes to the end of the positions, whatever the result's order or filter,
        // and becomes current.
        m_order.push_back(std::uint32_t(m_rows.append(m_buffer)));
        m_buffer.clear();
        m_current = recordCount() - 1;
        m_bof = false;
        m_eof = false;
    } else {
        if (idColumn < 0) {
            throw DataError(QStringLiteral("数据集“%1”没有id字段").arg(m_name));
        }
        QStringList sets;
        for (const QString& c : columns) {
            sets.append(c + QStringLiteral("=?"));
        }
        values.append(StoredValue(m_buffer[std::size_t(idColumn)], FieldType::Integer));
        m_connection.execute(QStringLiteral("UPDATE ") + m_tableName + QStringLiteral(" SET ") +
                                 sets.join(u',') + QStringLiteral(" WHERE id=?"),
                             values);
        m_connection.noteWrite(this);
        m_rows.store(stored(m_editRow), m_buffer);
        m_buffer.clear();
    }
    m_editRow = -1;
    setState(DatasetState::Browse);
    notifyRows();
}

void Dataset::deleteRecord()
{
    requireActive();
    // Deleting during an insert only drops the unposted row. During an edit, the edit is dropped
    // and the current row is deleted.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::Edit) {
        cancel();
    }
    if (m_order.empty()) {
        throw DataError(QStringLiteral("数据集“%1”没有可删除的记录").arg(m_name));
    }
    m_connection.execute(QStringLiteral("DELETE FROM ") + m_tableName +
                             QStringLiteral(" WHERE id=?"),
                         {QVariant(qlonglong(rowId(m_current)))});
    m_connection.noteWrite(this);
    // Only the position goes; the stored record stays until the rows are cleared. The cursor keeps
    // its position unless it was on the last row.
    m_order.erase(m_order.begin() + m_current);
    if (m_current >= recordCount()) {
        m_current = std::max(0, recordCount() - 1);
    }
    m_bof = m_order.empty();
    m_eof = m_order.empty();
    notifyRows();
}

void Dataset::setFilter(const QString& column, const QVariant& value)
{
    m_filterColumn = column;
    m_filterValue = value;
    // A new filter takes effect at once only on an open, filtered dataset; otherwise it waits for
    // the next open or for setFiltered(true).
    if (m_active && m_filtered) {
        reopen();
    }
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on) {
        return;
    }
    m_filtered = on;
    if (m_active) {
        reopen();
    }
}
