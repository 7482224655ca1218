#include "purchase/ReceiptSteps.h"

#include "data/Connection.h"

namespace
{

const QString Arrival = QStringLiteral("采购入库");

bool isTracked(const QString& category)
{
    return category == QStringLiteral("手机") || category == QLatin1String("CDMA机");
}

bool isSerial(const QString& category)
{
    return category == QLatin1String("SIM卡") || isTracked(category);
}

QString serialState(const QString& warehouse)
{
    return Arrival + QLatin1Char('(') + warehouse + QLatin1Char(')');
}

// The key of a line's stock row: its goods under a supplier and a warehouse.
QVariantList stockKey(const DocumentLine& line, const QString& supplier, const QString& warehouse)
{
    return {line.text(QStringLiteral("ch")),
            line.text(QStringLiteral("ys")),
            line.text(QStringLiteral("lb")),
            line.text(QStringLiteral("pp")),
            line.text(QStringLiteral("gg")),
            line.text(QStringLiteral("pz")),
            supplier,
            warehouse};
}

const QString StockKeyWhere = QStringLiteral(
    "ch = ? AND ys = ? AND lb = ? AND pp = ? AND gg = ? AND pz = ? AND ghs = ? AND ck = ?");

struct StockRow {
    qint64 id = 0;
    double quantity = 0;
    Money value;
    QString number;
};

StockRow findStock(Connection& connection, const QVariantList& key)
{
    const auto rows = connection.rows(QStringLiteral("SELECT id, sl, je, dh FROM kcfx WHERE ") +
                                          StockKeyWhere + QStringLiteral(" ORDER BY id LIMIT 1"),
                                      key);
    if (rows.empty()) {
        return {};
    }
    const QVariantList& r = rows.front();
    return {r[0].toLongLong(), r[1].toDouble(), Money::fromUnits(r[2].toLongLong()),
            r[3].toString()};
}

void postToStock(Connection& connection, const DocumentLine& line, const QString& supplier,
                 const QString& warehouse, const QString& date, const QString& handler)
{
    const StockRow row = findStock(connection, stockKey(line, supplier, warehouse));
    const double quantity = line.number(QStringLiteral("sl"));
    const Money amount = line.money(QStringLiteral("je"));
    if (row.id == 0) {
        connection.execute(
            QStringLiteral("INSERT INTO kcfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, "
                           "ck, kdrq, jsr, ghs) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {line.text(QStringLiteral("dh")), line.text(QStringLiteral("gg")), quantity,
             line.value(QStringLiteral("dj")), MoneyValue(amount), line.text(QStringLiteral("bz")),
             line.text(QStringLiteral("dw")), line.text(QStringLiteral("lb")),
             line.text(QStringLiteral("pp")), line.text(QStringLiteral("ys")),
             line.text(QStringLiteral("pz")), line.number(QStringLiteral("zk")),
             line.text(QStringLiteral("ch")), warehouse, date, handler, supplier});
        return;
    }
    const double newQuantity = row.quantity + quantity;
    const Money newValue = row.value + amount;
    connection.execute(QStringLiteral("UPDATE kcfx SET sl = ?, je = ?, dj = ?, zk = ?, dh = ?, "
                                      "kdrq = ?, jsr = ? WHERE id = ?"),
                       {newQuantity, MoneyValue(newValue),
                        MoneyValue(newValue.dividedBy(newQuantity)),
                        line.number(QStringLiteral("zk")), line.text(QStringLiteral("dh")), date,
                        handler, row.id});
}

QString notInStockText(const DocumentLine& line)
{
    return QStringLiteral("串号/条码/编码“%1”的商品已不在库存中，不可修改本单据！")
        .arg(line.text(QStringLiteral("ch")));
}

// Takes the line's own quantity and amount off its stock row; refuses when the row no
// longer holds them.
void takeFromStock(Connection& connection, const DocumentLine& line, const QString& supplier,
                   const QString& warehouse)
{
    const StockRow row = findStock(connection, stockKey(line, supplier, warehouse));
    const double quantity = line.number(QStringLiteral("sl"));
    if (row.id == 0 || row.quantity < quantity) {
        throw DocumentRefusal(notInStockText(line));
    }
    if (row.quantity == quantity) {
        connection.execute(QStringLiteral("DELETE FROM kcfx WHERE id = ?"), {row.id});
        return;
    }
    const double newQuantity = row.quantity - quantity;
    const Money newValue = row.value - line.money(QStringLiteral("je"));
    connection.execute(
        QStringLiteral("UPDATE kcfx SET sl = ?, je = ?, dj = ? WHERE id = ?"),
        {newQuantity, MoneyValue(newValue), MoneyValue(newValue.dividedBy(newQuantity)), row.id});
}

// The serial row this receipt wrote for the code (a handset bought back has others).
qint64 ownSerialRow(Connection& connection, const DocumentLine& line)
{
    return connection
        .scalar(QStringLiteral("SELECT MIN(id) FROM chgz WHERE ch = ? AND dh = ?"),
                {line.text(QStringLiteral("ch")), line.text(QStringLiteral("dh"))})
        .toLongLong();
}

qint64 ownHistoryRow(Connection& connection, const DocumentLine& line)
{
    return connection
        .scalar(QStringLiteral("SELECT MIN(id) FROM cgfx WHERE dh = ? AND ch = ?"),
                {line.text(QStringLiteral("dh")), line.text(QStringLiteral("ch"))})
        .toLongLong();
}

} // namespace

bool CodeInStock(Connection& connection, const QString& code, const QString& number,
                 const QString& ownCode)
{
    if (number.isEmpty()) {
        return connection.scalar(QStringLiteral("SELECT 1 FROM kcfx WHERE ch = ? LIMIT 1"), {code})
            .isValid();
    }
    return connection
        .scalar(QStringLiteral("SELECT 1 FROM kcfx WHERE ch = ? AND NOT (dh = ? AND ch = ?) "
                               "LIMIT 1"),
                {code, number, ownCode})
        .isValid();
}

void ReceiptSteps::checkLines(Connection& connection, const DocumentHeader&,
                              const std::vector<DocumentLine>& lines)
{
    for (const DocumentLine& line : lines) {
        const QString code = line.text(QStringLiteral("ch"));
        if (isSerial(line.text(QStringLiteral("lb")).trimmed()) && CodeInStock(connection, code)) {
            throw DocumentRefusal(
                QStringLiteral("库存里已存在串号/条码/编码“%1”，请删除该明细后重试！").arg(code));
        }
    }
}

void ReceiptSteps::applyLine(Connection& connection, const DocumentHeader& header,
                             const DocumentLine& line)
{
    const QString supplier = header.text(QStringLiteral("ghs"));
    const QString warehouse = header.text(QStringLiteral("ck"));
    const QString date = header.text(QStringLiteral("kdrq"));
    const QString handler = header.text(QStringLiteral("sh"));
    connection.execute(
        QStringLiteral("INSERT INTO cgfx (dh, gg, sl, dj, je, bz, dw, lb, pp, ys, pz, zk, ch, ck, "
                       "kdrq, jsr, ghs) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {line.text(QStringLiteral("dh")), line.text(QStringLiteral("gg")),
         line.number(QStringLiteral("sl")), line.value(QStringLiteral("dj")),
         line.value(QStringLiteral("je")), line.text(QStringLiteral("bz")),
         line.text(QStringLiteral("dw")), line.text(QStringLiteral("lb")),
         line.text(QStringLiteral("pp")), line.text(QStringLiteral("ys")),
         line.text(QStringLiteral("pz")), line.number(QStringLiteral("zk")),
         line.text(QStringLiteral("ch")), warehouse, date, handler, supplier});
    if (isTracked(line.text(QStringLiteral("lb")))) {
        connection.execute(
            QStringLiteral("INSERT INTO chgz (ch, xzzt, lb, pp, gg, ys, pz, ghs, kdrq, jsr, dh) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            {line.text(QStringLiteral("ch")), serialState(warehouse),
             line.text(QStringLiteral("lb")), line.text(QStringLiteral("pp")),
             line.text(QStringLiteral("gg")), line.text(QStringLiteral("ys")),
             line.text(QStringLiteral("pz")), supplier, date, handler,
             line.text(QStringLiteral("dh"))});
    }
    postToStock(connection, line, supplier, warehouse, date, handler);
}

void ReceiptSteps::undoLine(Connection& connection, const DocumentHeader& stored,
                            const DocumentLine& line)
{
    takeFromStock(connection, line, stored.text(QStringLiteral("ghs")),
                  stored.text(QStringLiteral("ck")));
    if (isTracked(line.text(QStringLiteral("lb")))) {
        connection.execute(QStringLiteral("DELETE FROM chgz WHERE id = ?"),
                           {ownSerialRow(connection, line)});
    }
    connection.execute(QStringLiteral("DELETE FROM cgfx WHERE id = ?"),
                       {ownHistoryRow(connection, line)});
}

void ReceiptSteps::keepLine(Connection& connection, const DocumentHeader& stored,
                            const DocumentHeader& edited, const DocumentLine& line)
{
    const QString supplier = edited.text(QStringLiteral("ghs"));
    const QString warehouse = edited.text(QStringLiteral("ck"));
    const QString handler = edited.text(QStringLiteral("sh"));
    const QString date = edited.text(QStringLiteral("kdrq"));
    const bool moved = supplier != stored.text(QStringLiteral("ghs")) ||
                       warehouse != stored.text(QStringLiteral("ck"));
    bool inStock = true;
    if (moved) {
        takeFromStock(connection, line, stored.text(QStringLiteral("ghs")),
                      stored.text(QStringLiteral("ck")));
        postToStock(connection, line, supplier, warehouse, date, handler);
    } else {
        const StockRow row = findStock(connection, stockKey(line, supplier, warehouse));
        inStock = row.id != 0 && row.quantity >= line.number(QStringLiteral("sl"));
        // The handler of a row whose latest arrival is this receipt follows it.
        if (row.id != 0 && row.number == line.text(QStringLiteral("dh"))) {
            connection.execute(QStringLiteral("UPDATE kcfx SET jsr = ? WHERE id = ?"),
                               {handler, row.id});
        }
    }
    if (inStock && isTracked(line.text(QStringLiteral("lb")))) {
        connection.execute(
            QStringLiteral("UPDATE chgz SET xzzt = ?, ghs = ?, jsr = ? WHERE id = ?"),
            {serialState(warehouse), supplier, handler, ownSerialRow(connection, line)});
    }
    connection.execute(
        QStringLiteral("UPDATE cgfx SET ck = ?, kdrq = ?, jsr = ?, ghs = ? WHERE id = ?"),
        {warehouse, date, handler, supplier, ownHistoryRow(connection, line)});
}

void ReceiptSteps::partnerTotals(Connection& connection, const DocumentHeader& header, int sign)
{
    const qlonglong due = sign * header.money(QStringLiteral("ygfk")).units();
    const qlonglong paid = sign * header.money(QStringLiteral("yjfk")).units();
    connection.execute(QStringLiteral("UPDATE ghs SET yfk = yfk + ?1, jfk = jfk + ?2, "
                                      "hje1 = (yfk + ?1 - (jfk + ?2)) - (ytk - jtk) - (yfl - jfl) "
                                      "WHERE id = (SELECT MIN(id) FROM ghs WHERE jc = ?3)"),
                       {due, paid, header.text(QStringLiteral("ghs"))});
}

void ReceiptSteps::appendJournal(Connection& connection, const DocumentHeader& header)
{
    connection.execute(
        QStringLiteral("INSERT INTO fkmxz (ghs, dh, jsr, fkrq, fkje) VALUES (?,?,?,?,?)"),
        {header.text(QStringLiteral("ghs")), header.text(QStringLiteral("dh")),
         header.text(QStringLiteral("sh")), header.text(QStringLiteral("fkrq")),
         header.value(QStringLiteral("ybfk"))});
}

void ReceiptSteps::removeJournal(Connection& connection, const DocumentHeader& stored)
{
    connection.execute(
        QStringLiteral("DELETE FROM fkmxz WHERE id = (SELECT MIN(id) FROM fkmxz WHERE dh = ? AND "
                       "ghs = ? AND jsr = ? AND fkje = ? AND fkrq = ?)"),
        {stored.text(QStringLiteral("dh")), stored.text(QStringLiteral("ghs")),
         stored.text(QStringLiteral("sh")), stored.value(QStringLiteral("ybfk")),
         stored.text(QStringLiteral("fkrq"))});
}
