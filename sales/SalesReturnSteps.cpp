#include "sales/SalesReturnSteps.h"
#include "sales/LineText.h"

#include "sales/SalesSteps.h"

#include "documents/LineRows.h"
#include "documents/SerialStory.h"
#include "core/DocumentKinds.h"

#include "data/Connection.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace
{

const QString ReturnHistory = QStringLiteral("xtfx");

double number(const DocumentLine& line, const char* column)
{
    return line.number(QLatin1String(column));
}

Money money(const DocumentLine& line, const char* column)
{
    return line.money(QLatin1String(column));
}

QString number(const DocumentHeader& header)
{
    return header.text(QStringLiteral("dh"));
}

QString notBackInStockText(const QString& ch)
{
    return QStringLiteral("串号/条码/编码“%1”的退回货品已不在库存中，不可修改本单据！").arg(ch);
}

// What quantity pieces are worth at the stock-in pair of the sale (tcdj, tczk), never
// at the price they were sold or returned at.
Money costAtPair(const DocumentLine& line, double quantity)
{
    return money(line, "tcdj").times(quantity * number(line, "tczk") / 100.0);
}

// What returned goods put back into stock, taken from a sale row that holds `held`
// pieces before they leave it: the cost at the pair of what it holds less the cost of
// what it keeps, so that returns in any parts add up to what a sale taken at the pair
// cost, to the unit, and each undo (the row holding `held` again) takes off the same.
Money returnedValue(const DocumentLine& line, double held)
{
    const double sl = number(line, "sl");
    return costAtPair(line, held) - costAtPair(line, std::max(held - sl, 0.0));
}

// The exchange item as the sales steps take it out: a sales line of the return's
// number, the item's supplier and stock origin, its profit over the stock origin.
DocumentLine exchangeAsSale(const DocumentLine& line)
{
    const Money je2 = money(line, "je2");
    const double sl2 = number(line, "sl2");
    const Money cost = money(line, "ykcdj").times(sl2 * number(line, "ykczk") / 100.0);
    DocumentLine sale;
    sale.values = {
        {QStringLiteral("dh"), text(line, "dh")},
        {QStringLiteral("ch"), text(line, "ch2")},
        {QStringLiteral("gg"), text(line, "gg2")},
        {QStringLiteral("dw"), text(line, "dw2")},
        {QStringLiteral("sl"), sl2},
        {QStringLiteral("dj"), line.value(QStringLiteral("dj2"))},
        {QStringLiteral("zk"), number(line, "zk2")},
        {QStringLiteral("je"), MoneyValue(je2)},
        {QStringLiteral("ys"), text(line, "ys2")},
        {QStringLiteral("pz"), text(line, "pz2")},
        {QStringLiteral("pp"), text(line, "pp2")},
        {QStringLiteral("lb"), text(line, "lb2")},
        {QStringLiteral("bz"), text(line, "bz2")},
        {QStringLiteral("ghs"), text(line, "ykcghs")},
        {QStringLiteral("ydh"), text(line, "ykcdh")},
        {QStringLiteral("ykdrq"), text(line, "ykcrq")},
        {QStringLiteral("ydj"), line.value(QStringLiteral("ykcdj"))},
        {QStringLiteral("yzk"), number(line, "ykczk")},
        {QStringLiteral("ybz"), text(line, "ykcbz")},
        {QStringLiteral("ysh"), text(line, "ykcsh")},
        {QStringLiteral("lr"), MoneyValue(je2 - cost)},
    };
    return sale;
}

// The return's header as the sales steps read it: the exchange carries no commission.
DocumentHeader asSalesHeader(const DocumentHeader& header)
{
    DocumentHeader sales = header;
    sales.set(QStringLiteral("tcbj"), QStringLiteral("否"));
    return sales;
}

// Whether the goods a line takes back are an event of their code's handset story.
bool returnsHandset(const DocumentLine& line)
{
    return IsHandsetEventCategory(text(line, "lb"));
}

// The event a sales return line tells on the returned handset's serial row and in its
// story.
SerialEventData backEvent(const DocumentHeader& header, const QString& dh)
{
    return {.word = SerialSalesBack,
            .warehouse = header.text(QStringLiteral("ck")),
            .kdrq = header.text(QStringLiteral("kdrq")),
            .jsr = header.text(QStringLiteral("sh")),
            .dh = dh,
            .ghs = std::nullopt};
}

// The sales steps label a given-out item "销售出库"; an exchange reads "销售换出".
void labelExchangeSerial(Connection& db, const DocumentLine& line, const QString& dh,
                         const QString& warehouse)
{
    if (!IsHandsetEventCategory(text(line, "lb2"))) {
        return;
    }
    if (const auto serial = SerialRowOfDocument(db, text(line, "ch2"), dh)) {
        UpdateSerialRow(db, *serial,
                        {.xzzt = SerialState(SerialSalesExchangeOut, warehouse),
                         .whileState = SerialState(SerialSalesOut, warehouse)});
    }
}

// Where the returned goods came into stock, as the line keeps it.
const StockOriginColumns ReturnedOrigin{.dh = QStringLiteral("tcdh"),
                                        .kdrq = QStringLiteral("tcrq"),
                                        .jsr = QStringLiteral("tcsh"),
                                        .dj = QStringLiteral("tcdj"),
                                        .zk = QStringLiteral("tczk"),
                                        .bz = QStringLiteral("tcbz"),
                                        .ghs = QStringLiteral("tcghs")};

// A handset a later document took on (sold, given out or moved since) no longer stands
// where this return put it: its undo or move would leave its story broken.
void refuseUnderLaterEvent(Connection& db, const DocumentLine& line, const QString& dh)
{
    if (returnsHandset(line)) {
        RefuseUnderLaterSerialEvent(db, text(line, "ch"), {dh});
    }
}

void returnedIntoStock(Connection& db, const DocumentLine& line, const QString& warehouse,
                       Money value)
{
    StockLine goods = StockLineOf(line);
    goods.je = value;
    PutBackFromOrigin(db, goods, StockOriginOf(line, ReturnedOrigin), warehouse,
                      PutBackMerge::AsArrival);
}

// The sale's number, warehouse and commission flag of a row made again: the sale's own
// header, or the return whose exchange it was.
struct SaleOfLine {
    QString ck;
    QString tcbj;
};
SaleOfLine saleOfLine(Connection& db, const DocumentLine& line, const QString& fallbackWarehouse)
{
    const QString yxsdh = text(line, "yxsdh");
    const auto sale = db.rows(
        QStringLiteral("SELECT ck, tcbj FROM xszwz WHERE dh = ? ORDER BY id LIMIT 1"), {yxsdh});
    if (!sale.empty()) {
        return {sale.front().at(0).toString(), sale.front().at(1).toString()};
    }
    const QVariant ck =
        db.scalar(QStringLiteral("SELECT ck FROM xstkz WHERE dh = ? ORDER BY id LIMIT 1"), {yxsdh});
    return {ck.isValid() ? ck.toString() : fallbackWarehouse, QStringLiteral("否")};
}

// The sale line a return line was picked from as the sales steps read it: the sale's
// number, the goods, the item's supplier and stock origin.
DocumentLine soldLineOf(const DocumentLine& line)
{
    DocumentLine sale;
    sale.values = {
        {QStringLiteral("dh"), text(line, "yxsdh")}, {QStringLiteral("ch"), text(line, "ch")},
        {QStringLiteral("gg"), text(line, "gg")},    {QStringLiteral("dw"), text(line, "dw")},
        {QStringLiteral("ys"), text(line, "ys")},    {QStringLiteral("pz"), text(line, "pz")},
        {QStringLiteral("pp"), text(line, "pp")},    {QStringLiteral("lb"), text(line, "lb")},
        {QStringLiteral("bz"), text(line, "yxsbz")}, {QStringLiteral("ghs"), text(line, "tcghs")},
        {QStringLiteral("ydh"), text(line, "tcdh")}, {QStringLiteral("ykdrq"), text(line, "tcrq")},
        {QStringLiteral("ybz"), text(line, "tcbz")}, {QStringLiteral("ysh"), text(line, "tcsh")},
    };
    return sale;
}

// What the other standing lines of returns took from the sale line this one was picked
// from (its number, goods and stock origin).
Money otherReturnsAmount(Connection& db, const DocumentLine& line)
{
    return Money::fromUnits(
        db.scalar(QStringLiteral("SELECT coalesce(sum(je), 0) FROM xstkc WHERE yxsdh = ? AND "
                                 "ch = ? AND tcghs = ? AND tcdh = ? AND tcdj = ? AND tczk = ? "
                                 "AND bj <> 'dz' AND id <> ?"),
                  {text(line, "yxsdh"), text(line, "ch"), text(line, "tcghs"), text(line, "tcdh"),
                   line.value(QStringLiteral("tcdj")), number(line, "tczk"), line.id})
            .toLongLong());
}

// What a return that took its sale row whole put back: the row's cost then, which is the
// sale line's cost less what the returns before it took at the pair; without a sale line
// (an exchange item), the cost at the pair.
Money wholeReturnValue(Connection& db, const DocumentLine& line)
{
    const double sl = number(line, "sl");
    const auto sold =
        db.rows(QStringLiteral("SELECT sl, je - lr FROM xszwc WHERE dh = ? AND ch = ? AND bj <> ? "
                               "ORDER BY id LIMIT 1"),
                {text(line, "yxsdh"), text(line, "ch"), LineStatusText(LineStatus::Entered)});
    if (sold.empty() || sold.front().at(0).toDouble() < sl) {
        return returnedValue(line, sl);
    }
    const Money cost = Money::fromUnits(sold.front().at(1).toLongLong());
    return cost - (costAtPair(line, sold.front().at(0).toDouble()) - costAtPair(line, sl));
}

// Whether the picked sale row of a line is gone while the sale still holds its line
// (StandingSaleOf) and nothing tells that the standing returns took it whole: data
// clearing emptied it, or a return of it deleted since took part of it.
bool saleHoldingUnknown(Connection& db, const DocumentLine& line, const StandingSale& standing)
{
    DocumentLine sold = soldLineOf(line);
    sold.set(QStringLiteral("sl"), standing.sl);
    sold.set(QStringLiteral("je"), MoneyValue(standing.je));
    const SaleHolding holding = SaleHoldingOf(db, text(line, "yxsdh"), sold);
    return !holding.known || holding.share.has_value();
}

void appendReturnHistory(Connection& db, const DocumentHeader& header, const DocumentLine& line)
{
    HistoryValues values;
    for (const char* column :
         {"dh",  "thbz", "ch",  "dw",  "sl",   "dj",  "zk",  "je",  "lb",  "pp",
          "gg",  "ys",   "pz",  "bz",  "thyy", "ch2", "dw2", "sl2", "dj2", "zk2",
          "je2", "lb2",  "pp2", "gg2", "ys2",  "pz2", "bz2", "thcj"}) {
        values.emplace_back(QLatin1String(column), line.value(QLatin1String(column)));
    }
    values.emplace_back(QStringLiteral("ck"), header.text(QStringLiteral("ck")));
    values.emplace_back(QStringLiteral("kdrq"), header.text(QStringLiteral("kdrq")));
    values.emplace_back(QStringLiteral("jsr"), header.text(QStringLiteral("sh")));
    values.emplace_back(QStringLiteral("kh"), header.text(QStringLiteral("kh")));
    AppendHistoryRow(db, ReturnHistory, values);
}

} // namespace

QString ReturnExceedsSaleText()
{
    return QStringLiteral("“退回数量”不可大于“销售量”，请重新输入！");
}

QString ReturnExceedsSaleText(const QString& ch)
{
    return QStringLiteral("串号/条码/编码“%1”：").arg(ch) + ReturnExceedsSaleText();
}

QString ExchangeShortStockText()
{
    return QStringLiteral("“换出数量”不可大于“库存量”，请重新输入！");
}

QString ExchangeShortStockText(const QString& ch)
{
    return QStringLiteral("串号/条码/编码“%1”：").arg(ch) + ExchangeShortStockText();
}

StockKey ReturnStockKey(const DocumentLine& line, const QString& warehouse)
{
    return {text(line, "ch"), text(line, "ys"), text(line, "lb"),    text(line, "pp"),
            text(line, "gg"), text(line, "pz"), text(line, "tcghs"), warehouse};
}

StockKey ExchangeStockKey(const DocumentLine& line, const QString& warehouse)
{
    return {text(line, "ch2"), text(line, "ys2"), text(line, "lb2"),    text(line, "pp2"),
            text(line, "gg2"), text(line, "pz2"), text(line, "ykcghs"), warehouse};
}

bool IsExchangeLine(const DocumentLine& line)
{
    return text(line, "thbz") == QStringLiteral("退换货");
}

std::optional<PickedSale> PickedSaleOf(Connection& db, const DocumentLine& line,
                                       const QString& customer)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT id, sl, je, lr FROM xsfx WHERE ch = ? AND ys = ? AND lb = ? AND "
                       "pp = ? AND gg = ? AND pz = ? AND ghs = ? AND dh = ? AND yghs = ? AND "
                       "ydh = ? AND ydj = ? AND yzk = ? ORDER BY id LIMIT 1"),
        {text(line, "ch"), text(line, "ys"), text(line, "lb"), text(line, "pp"), text(line, "gg"),
         text(line, "pz"), customer, text(line, "yxsdh"), text(line, "tcghs"), text(line, "tcdh"),
         line.value(QStringLiteral("tcdj")), number(line, "tczk")});
    if (rows.empty()) {
        return std::nullopt;
    }
    const QVariantList& r = rows.front();
    return PickedSale{r.at(0).toLongLong(), r.at(1).toDouble(),
                      Money::fromUnits(r.at(2).toLongLong()),
                      Money::fromUnits(r.at(3).toLongLong())};
}

std::optional<StandingSale> StandingSaleOf(Connection& db, const DocumentLine& line)
{
    // One code per sale: a row of the code the sale holds beside it would be a second.
    if (db.scalar(QStringLiteral("SELECT 1 FROM xsfx WHERE dh = ? AND ch = ? LIMIT 1"),
                  {text(line, "yxsdh"), text(line, "ch")})
            .isValid()) {
        return std::nullopt;
    }
    const QVariantList params{text(line, "yxsdh"),
                              text(line, "ch"),
                              text(line, "tcghs"),
                              text(line, "tcdh"),
                              line.value(QStringLiteral("tcdj")),
                              number(line, "tczk")};
    auto sold = db.rows(QStringLiteral("SELECT sl, je FROM xszwc WHERE dh = ? AND ch = ? AND "
                                       "ghs = ? AND ydh = ? AND ydj = ? AND yzk = ? AND "
                                       "bj <> 'dz' ORDER BY id LIMIT 1"),
                        params);
    if (sold.empty()) {
        sold = db.rows(QStringLiteral("SELECT sl2, je2 FROM xstkc WHERE dh = ? AND ch2 = ? AND "
                                      "ykcghs = ? AND ykcdh = ? AND ykcdj = ? AND ykczk = ? "
                                      "AND thbz = '退换货' AND bj <> 'dz' ORDER BY id LIMIT 1"),
                       params);
    }
    if (sold.empty()) {
        return std::nullopt;
    }
    return StandingSale{sold.front().at(0).toDouble(),
                        Money::fromUnits(sold.front().at(1).toLongLong())};
}

QString SaleLineGoneText(const QString& ch)
{
    return QStringLiteral(
               "串号/条码/编码“%1”退回的销售明细已不在原销售单据中，不可撤回本退货明细！")
        .arg(ch);
}

void SalesReturnSteps::checkLines(Connection& connection, const DocumentHeader& header,
                                  const std::vector<DocumentLine>& lines)
{
    const QString kh = header.text(QStringLiteral("kh"));
    const QString ck = header.text(QStringLiteral("ck"));
    // Lines picked from one sale row are summed against it.
    std::map<qlonglong, double> taken;
    std::vector<StockDemand> exchanges;
    for (const DocumentLine& line : lines) {
        const std::optional<PickedSale> sale = PickedSaleOf(connection, line, kh);
        if (!sale) {
            const std::optional<StandingSale> standing = StandingSaleOf(connection, line);
            if (standing && saleHoldingUnknown(connection, line, *standing)) {
                throw DocumentRefusal(SaleHistoryGoneText(text(line, "ch"), text(line, "yxsdh"),
                                                          HistoryGoneAt::ReturnCommit),
                                      QStringLiteral("提交警告"));
            }
        }
        if (!sale || sale->sl < (taken[sale->id] += number(line, "sl"))) {
            throw DocumentRefusal(ReturnExceedsSaleText(text(line, "ch")),
                                  QStringLiteral("提交警告"));
        }
        // A piece the sale still holds but come back into stock since its sale (entered again
        // directly) would stand in stock twice.
        if (IsSerialCategory(text(line, "lb")) && CodeInStock(connection, text(line, "ch"))) {
            throw DocumentRefusal(PieceInStockText(text(line, "ch")), QStringLiteral("提交警告"));
        }
        // Only the sale that took the piece out last can take it back; goods counted by
        // quantity come back under no code a piece took since.
        if (returnsHandset(line)) {
            RefuseReturnUnderLaterEvent(connection, text(line, "ch"), text(line, "yxsdh"));
        } else if (CodeTaken(connection, text(line, "ch"), text(line, "lb"))) {
            throw DocumentRefusal(SerialCodeInStockText(text(line, "ch")),
                                  QStringLiteral("提交警告"));
        }
        if (IsExchangeLine(line)) {
            exchanges.push_back({ExchangeStockKey(line, ck), number(line, "sl2")});
        }
    }
    if (const std::optional<StockKey> short_ = FirstShortStock(connection, exchanges)) {
        throw DocumentRefusal(ExchangeShortStockText(short_->ch), QStringLiteral("提交警告"));
    }
}

void SalesReturnSteps::applyLine(Connection& connection, const DocumentHeader& header,
                                 const DocumentLine& line)
{
    const QString dh = text(line, "dh");
    const QString ck = header.text(QStringLiteral("ck"));
    const QString ch = text(line, "ch");
    if (returnsHandset(line)) {
        const SerialEventData back = backEvent(header, dh);
        SerialEvent(connection, ch, back);
        RecordHandsetEvent(connection, text(line, "lb"), ch, back, line.id);
    }
    // The sale row the goods were picked from (tested by checkLines): it gives up the
    // line's quantity and amount and the cost that goes back into stock.
    const std::optional<PickedSale> sale =
        PickedSaleOf(connection, line, header.text(QStringLiteral("kh")));
    // Taken whole, the row's own cost goes back: a sale of a merged row's last goods, or
    // one moved since, may have cost a unit off the pair.
    const Money value = sale && sale->sl <= number(line, "sl")
                            ? sale->cost()
                            : returnedValue(line, sale ? sale->sl : number(line, "sl"));
    returnedIntoStock(connection, line, ck, value);

    if (sale) {
        const double sl = sale->sl - number(line, "sl");
        if (sl <= 0) {
            connection.execute(QStringLiteral("DELETE FROM xsfx WHERE id = ?"), {sale->id});
        } else {
            const Money je = sale->je - money(line, "je");
            const Money cost = sale->cost() - value;
            connection.execute(
                QStringLiteral("UPDATE xsfx SET sl = ?, je = ?, dj = ?, lr = ? WHERE id = ?"),
                {sl, MoneyValue(je), MoneyValue(je.dividedBy(sl)), MoneyValue(je - cost),
                 sale->id});
        }
    }

    if (IsExchangeLine(line)) {
        ApplySalesLine(connection, SalesHeaderOf(asSalesHeader(header)), exchangeAsSale(line),
                       SerialSalesExchangeOut);
    }
    appendReturnHistory(connection, header, line);
}

void SalesReturnSteps::undoLine(Connection& connection, const DocumentHeader& stored,
                                const DocumentLine& line)
{
    const QString dh = number(stored);
    const QString ck = stored.text(QStringLiteral("ck"));
    const QString kh = stored.text(QStringLiteral("kh"));
    const QString ch = text(line, "ch");
    const double sl = number(line, "sl");
    const StockKey key = ReturnStockKey(line, ck);
    // The row the return was picked from; when returns used it up, the sale's own line
    // must still stand for it to be made again.
    const std::optional<PickedSale> sale = PickedSaleOf(connection, line, kh);
    const std::optional<StandingSale> standing =
        sale ? std::nullopt : StandingSaleOf(connection, line);
    if (!sale && !standing) {
        throw DocumentRefusal(SaleLineGoneText(ch));
    }
    // Made again only as the returns standing on it left it: a row emptied by data
    // clearing held what no line tells.
    if (!sale && saleHoldingUnknown(connection, line, *standing)) {
        throw DocumentRefusal(
            SaleHistoryGoneText(ch, text(line, "yxsdh"), HistoryGoneAt::ReturnUndo));
    }
    const Money value =
        sale ? returnedValue(line, sale->sl + sl) : wholeReturnValue(connection, line);
    const bool handset = returnsHandset(line);
    const HandsetStory story = handset ? ReadHandsetStory(connection, ch) : HandsetStory{};
    if (handset) {
        story.refuseUnderLaterEvent(connection, {dh});
    }
    switch (ArrivalTakeBack(connection, key, sl, value)) {
    case TakeBack::Held:
        break;
    case TakeBack::GoodsGone:
        throw DocumentRefusal(notBackInStockText(ch));
    case TakeBack::ValueShort:
        throw DocumentRefusal(ValueNoLongerCoversText(ch, u"退回货品"));
    }

    // The exchange first: its sale row of this number goes back to stock for what it
    // still holds.
    if (IsExchangeLine(line)) {
        SalesSteps().undoLine(connection, asSalesHeader(stored), exchangeAsSale(line));
    }

    // Back to the event before: the sale's own, in the sale's warehouse, as the line
    // keeps it where the story cannot tell (its sale deleted).
    if (handset) {
        TellEventBefore(connection, story, dh,
                        {.word = SerialSalesOut,
                         .warehouse = saleOfLine(connection, line, ck).ck,
                         .kdrq = text(line, "yxsrq"),
                         .jsr = text(line, "yxssh"),
                         .dh = text(line, "yxsdh"),
                         .ghs = std::nullopt});
        UnrecordHandsetEvent(connection, ch, dh);
    }
    // What left stock goes back into the sale's cost: the sale row gets back exactly the
    // quantity, amount and cost the return took, never re-costed at a pair.
    const Money taken = removeLineFromStock(connection, key, sl, value).value;
    const Money je = money(line, "je");
    if (sale) {
        const double total = sale->sl + sl;
        const Money amount = sale->je + je;
        const Money cost = sale->cost() + taken;
        connection.execute(
            QStringLiteral("UPDATE xsfx SET sl = ?, je = ?, dj = ?, lr = ? WHERE id = ?"),
            {total, MoneyValue(amount), MoneyValue(amount.dividedBy(total)),
             MoneyValue(amount - cost), sale->id});
    } else {
        // Made again as the row stood before this return used it up: the sale line's own
        // amount less what the other returns standing on it took, and its cost.
        const Money amount = standing->je - otherReturnsAmount(connection, line);
        const SaleOfLine of = saleOfLine(connection, line, ck);
        AppendSalesHistory(connection,
                           {.dh = text(line, "yxsdh"),
                            .kdrq = text(line, "yxsrq"),
                            .kh = kh,
                            .ck = of.ck,
                            .sh = text(line, "yxssh"),
                            .tcbj = of.tcbj},
                           soldLineOf(line),
                           {.sl = sl,
                            .dj = MoneyValue(amount.dividedBy(sl)),
                            .zk = number(line, "yxszk"),
                            .je = amount,
                            .lr = amount - taken,
                            .ydj = line.value(QStringLiteral("tcdj")),
                            .yzk = number(line, "tczk")});
    }
    // Whole again, the sale line's profit is its row's: what left stock now may differ
    // from what the return put back by a unit of a merged row's rounding.
    connection.execute(
        QStringLiteral("UPDATE xszwc SET lr = (SELECT x.lr FROM xsfx x WHERE x.dh = xszwc.dh AND "
                       "x.ch = xszwc.ch ORDER BY x.id LIMIT 1) WHERE dh = ? AND ch = ? AND bj = ? "
                       "AND sl = (SELECT x.sl FROM xsfx x WHERE x.dh = xszwc.dh AND x.ch = "
                       "xszwc.ch ORDER BY x.id LIMIT 1) AND NOT EXISTS (SELECT 1 FROM xstkc t "
                       "WHERE t.yxsdh = xszwc.dh AND t.ch = xszwc.ch AND t.bj = ?)"),
        {text(line, "yxsdh"), ch, LineStatusText(LineStatus::Committed),
         LineStatusText(LineStatus::Committed)});
    DeleteHistoryRowOfLine(connection, ReturnHistory, dh, ch);
}

void SalesReturnSteps::keepLine(Connection& connection, const DocumentHeader& stored,
                                const DocumentHeader& edited, const DocumentLine& line)
{
    const QString dh = number(stored);
    const QString oldCk = stored.text(QStringLiteral("ck"));
    const QString ck = edited.text(QStringLiteral("ck"));
    const QString sh = edited.text(QStringLiteral("sh"));
    if (edited.text(QStringLiteral("kh")) != stored.text(QStringLiteral("kh"))) {
        // The picked sale rows belong to the stored customer.
        throw DocumentRefusal(QStringLiteral("本单据已有提交的退换明细，不可更改客户！"),
                              QStringLiteral("保存提示"));
    }
    const QString ch = text(line, "ch");
    const double sl = number(line, "sl");
    // This return as the story tells it under the header in force.
    const SerialEventData back = backEvent(edited, dh);
    if (ck != oldCk) {
        refuseUnderLaterEvent(connection, line, dh);
        // Only the line's own goods move, at what they left the sale for.
        const std::optional<PickedSale> sale =
            PickedSaleOf(connection, line, stored.text(QStringLiteral("kh")));
        const Money value = returnedValue(line, (sale ? sale->sl : 0) + sl);
        const Money moved = TakeBackArrival(connection, ReturnStockKey(line, oldCk), sl, value,
                                            notBackInStockText(ch), u"退回货品")
                                .value;
        returnedIntoStock(connection, line, ck, moved);
        // No later event stands: the handset's row tells this return in its new warehouse,
        // even where a deleted document's event had rewritten it since.
        if (returnsHandset(line)) {
            TellMovedEvent(connection, ch, dh, back);
        }
    } else if (const auto serial =
                   returnsHandset(line) ? SerialRowOfDocument(connection, ch, dh) : std::nullopt) {
        // A relabel: the handset's state follows only while this return is its last event.
        UpdateSerialRow(connection, *serial,
                        {.xzzt = SerialState(back.word, back.warehouse), .jsr = back.jsr});
    }
    // The return keeps its place in the story under the header in force.
    if (returnsHandset(line) &&
        (ck != oldCk || sh != stored.text(QStringLiteral("sh")) ||
         edited.text(QStringLiteral("kdrq")) != stored.text(QStringLiteral("kdrq")))) {
        MoveHandsetEvent(connection, ch, back);
    }
    if (IsExchangeLine(line)) {
        const DocumentLine sale = exchangeAsSale(line);
        // Moved, the item given out leaves the new warehouse's stock instead: the words
        // name the exchange, while a return of the item refuses in its own.
        if (ck != oldCk && !ReturnHoldingSale(connection, dh, text(line, "ch2")) &&
            !StockHolds(connection, ExchangeStockKey(line, ck), number(line, "sl2"))) {
            throw DocumentRefusal(ExchangeShortStockText(text(line, "ch2")),
                                  QStringLiteral("保存提示"));
        }
        SalesSteps().keepLine(connection, asSalesHeader(stored), asSalesHeader(edited), sale);
        labelExchangeSerial(connection, line, dh, ck);
        if (ck != oldCk) {
            // The line keeps the stock-in data of the row its exchange item now comes from.
            const auto from = connection.rows(
                QStringLiteral("SELECT ydh, ykdrq, ysh, ydj, yzk, ybz FROM xsfx WHERE dh = ? AND "
                               "ch = ? ORDER BY id LIMIT 1"),
                {dh, text(line, "ch2")});
            if (!from.empty()) {
                QVariantList params = from.front();
                params << line.id;
                connection.execute(
                    QStringLiteral("UPDATE xstkc SET ykcdh = ?, ykcrq = ?, ykcsh = ?, ykcdj = ?, "
                                   "ykczk = ?, ykcbz = ? WHERE id = ?"),
                    params);
            }
        }
    }
    connection.execute(
        QStringLiteral("UPDATE xtfx SET ck = ?, jsr = ?, kh = ? WHERE id = (SELECT id FROM xtfx "
                       "WHERE dh = ? AND ch = ? ORDER BY id LIMIT 1)"),
        {ck, sh, edited.text(QStringLiteral("kh")), dh, ch});
}

QString FractionalExchangeText()
{
    return FractionalExchangeText(QStringLiteral("换出"));
}

qlonglong AppendReturnLine(Connection& db, const ReturnLineEntry& entry)
{
    const auto sales = db.rows(
        QStringLiteral("SELECT ch, gg, dw, lb, pp, ys, pz, bz, dh, kdrq, jsr, dj, zk, sl, yghs, "
                       "ydj, yzk, ydh, ykdrq, ybz, ysh FROM xsfx WHERE id = ? AND ghs = ? AND "
                       "ck = ?"),
        {entry.saleRow, entry.customer, entry.warehouse});
    if (sales.empty()) {
        if (!entry.ch.isEmpty()) {
            throw DocumentRefusal(ReturnExceedsSaleText(), QStringLiteral("提交警告"));
        }
        throw DocumentRefusal(QStringLiteral("该仓库没有该客户的销售商品，请重新选择客户或仓库！"),
                              QStringLiteral("提示"));
    }
    const QVariantList& s = sales.front();
    const QString ch = s.at(0).toString().trimmed();
    // What the document's other lines already take from the same sale row (its number,
    // goods and stock origin).
    const double taken =
        db.scalar(QStringLiteral("SELECT coalesce(sum(sl), 0) FROM xstkc WHERE dh = ? AND "
                                 "bj <> 'ds' AND ch = ? AND ys = ? AND lb = ? AND pp = ? AND "
                                 "gg = ? AND pz = ? AND yxsdh = ? AND tcghs = ? AND tcdh = ? AND "
                                 "tcdj = ? AND tczk = ?"),
                  {entry.number, ch, s.at(5), s.at(3), s.at(4), s.at(1), s.at(6), s.at(8), s.at(14),
                   s.at(17), s.at(15), s.at(16)})
            .toDouble();
    if (entry.sl <= 0) {
        throw DocumentRefusal(QStringLiteral("退回数量不可为0，请输入！"),
                              QStringLiteral("提交提示"));
    }
    if (s.at(13).toDouble() < entry.sl + taken) {
        throw DocumentRefusal(ReturnExceedsSaleText(), QStringLiteral("提交警告"));
    }
    const Money je = entry.dj.times(entry.sl * entry.zk / 100.0);
    const bool exchange = entry.thbz == QStringLiteral("退换货");

    // "仅退货" leaves the exchange columns empty.
    QVariantList exchangeValues;
    for (int column = 0; column < 19; ++column) {
        const bool numeric = (column >= 3 && column <= 6) || column == 15 || column == 16;
        exchangeValues << (numeric ? QVariant(0) : QVariant(QString()));
    }
    Money je2;
    if (exchange) {
        if (entry.sl2 <= 0) {
            throw DocumentRefusal(QStringLiteral("换出商品“数量”不可为0，请输入！"),
                                  QStringLiteral("提交提示"));
        }
        if (!WholeExchangeQuantity(entry.sl2)) {
            throw DocumentRefusal(FractionalExchangeText(), QStringLiteral("提交提示"));
        }
        const auto stock = db.rows(
            QStringLiteral("SELECT ch, gg, dw, lb, pp, ys, pz, dh, kdrq, jsr, dj, zk, bz, ghs, sl "
                           "FROM kcfx WHERE id = ? AND ck = ?"),
            {entry.stockRow, entry.warehouse});
        if (stock.empty()) {
            if (!entry.ch2.isEmpty()) {
                throw DocumentRefusal(ExchangeShortStockText(), QStringLiteral("提交警告"));
            }
            throw DocumentRefusal(QStringLiteral("该仓库没有货品，请重新选择仓库！"),
                                  QStringLiteral("提示"));
        }
        const QVariantList& k = stock.front();
        // The item's own stock row holds sl2 with the document's other exchange lines of
        // its key; in a modify the removed lines give theirs back first.
        const StockKey key{k.at(0).toString(),  k.at(5).toString(), k.at(3).toString(),
                           k.at(4).toString(),  k.at(1).toString(), k.at(6).toString(),
                           k.at(13).toString(), entry.warehouse};
        if (LineStockTest(db, Kind(DocKind::SalesReturn), entry.number, key, entry.sl2,
                          {.lineColumn = QStringLiteral("ykcghs")}, entry.storedWarehouse,
                          LineGoods::Exchange)) {
            throw DocumentRefusal(ExchangeShortStockText(), QStringLiteral("提交警告"));
        }
        je2 = entry.dj2.times(entry.sl2 * entry.zk2 / 100.0);
        exchangeValues = {k.at(0).toString().trimmed(),
                          k.at(1),
                          k.at(2),
                          qlonglong(entry.sl2),
                          MoneyValue(entry.dj2),
                          entry.zk2,
                          MoneyValue(je2),
                          k.at(3),
                          k.at(4),
                          k.at(5),
                          k.at(6),
                          entry.bz2,
                          k.at(7),
                          k.at(8),
                          k.at(9),
                          k.at(10),
                          k.at(11),
                          k.at(12),
                          k.at(13)};
    }
    QVariantList values{entry.number, entry.thbz, entry.thyy, ch, s.at(1), s.at(2), entry.sl,
                        MoneyValue(entry.dj), entry.zk, MoneyValue(je), s.at(3), s.at(4), s.at(5),
                        s.at(6), s.at(7),
                        // the sale the goods came from
                        s.at(8), s.at(9), s.at(10), s.at(11), s.at(12), s.at(7),
                        // their stock origin
                        s.at(17), s.at(18), s.at(20), s.at(15), s.at(16), s.at(19), s.at(14),
                        LineStatusText(LineStatus::Entered), MoneyValue(exchange ? je - je2 : je)};
    values.append(exchangeValues);
    db.execute(QStringLiteral("INSERT INTO xstkc (dh, thbz, thyy, ch, gg, dw, sl, dj, zk, je, lb, "
                              "pp, ys, pz, bz, yxsdh, yxsrq, yxssh, yxsdj, yxszk, yxsbz, tcdh, "
                              "tcrq, tcsh, tcdj, tczk, tcbz, tcghs, bj, thcj, ch2, gg2, dw2, sl2, "
                              "dj2, zk2, je2, lb2, pp2, ys2, pz2, bz2, ykcdh, ykcrq, ykcsh, ykcdj, "
                              "ykczk, ykcbz, ykcghs) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                              "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               values);
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}
