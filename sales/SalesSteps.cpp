/*
 * Carries a sale's lines through stock, the xsfx history table and the handsets' serial rows, and
 * backs them out or moves them when a committed sales document is undone or edited. ApplySalesLine
 * takes the goods from the stock key of the line under the header's ck, writes the history row
 * with a profit reckoned against what actually left stock, and brings the xszwc line's lr, ydj and
 * yzk in line with it. SaleHoldingOf works out what a committed line still holds, from its history
 * row, from the returns in xstkc, or from the handset's serial row. PutBackSalesLine, undoLine and
 * keepLine all ask it before goods go back at cost. The remaining helpers serve line entry (money
 * fields, profit, batch appends) and the refusals shown while returns hold a line.
 */
#include "sales/SalesSteps.h"
#include "sales/LineText.h"

#include "basic/BasicRules.h"

#include "documents/DocumentDelete.h"
#include "documents/LineRows.h"
#include "documents/SerialStory.h"

#include "core/DocumentKinds.h"

#include "data/Connection.h"
#include "data/Dataset.h"

namespace
{

// The table each applied line gets a row in; SoldShareOf and undoLine address the same table by
// its literal name.
const QString History = QStringLiteral("xsfx");

// Money goes to the database through MoneyValue; SoldShareOf reads it back as units with
// Money::fromUnits.
QVariant money(Money value)
{
    return MoneyValue(value);
}

QString code(const DocumentLine& line)
{
    return text(line, "ch");
}

// Where a sales line keeps the stock-in data of the row its goods left.
const StockOriginColumns SoldOrigin{.dh = QStringLiteral("ydh"),
                                    .kdrq = QStringLiteral("ykdrq"),
                                    .jsr = QStringLiteral("ysh"),
                                    .dj = QStringLiteral("ydj"),
                                    .zk = QStringLiteral("yzk"),
                                    .bz = QStringLiteral("ybz"),
                                    .ghs = QStringLiteral("ghs")};

// The refusal raised when a serial item's code is already back in stock, so putting the sale's
// goods back would place it there twice.
QString notInStockText(const QString& ch)
{
    return QStringLiteral("串号/条码/编码“%1”的商品已在库存中，不可修改本单据！").arg(ch);
}

// Takes the held quantity out of the key's row; refuses (naming the code) when the row
// is missing or short. Returns what left stock.
StockTaken takeOrRefuse(Connection& db, const StockKey& key, double quantity)
{
    // StockHolds is asked before anything is removed, so a missing or short row refuses before any
    // stock is touched.
    if (!StockHolds(db, key, quantity)) {
        throw DocumentRefusal(SalesShortStockText(key.ch));
    }
    return removeLineFromStock(db, key, quantity);
}

// The event a sales line (or a sales return's exchange item) tells on the handset's
// serial row and in its story.
SerialEventData soldEvent(const SalesHeader& header, const QString& number,
                          QStringView word = SerialSalesOut)
{
    // A sale names no supplier on the serial row, so ghs stays empty; the warehouse, date and
    // handler come from the header in force.
    return {.word = word,
            .warehouse = header.ck,
            .kdrq = header.kdrq,
            .jsr = header.sh,
            .dh = number,
            .ghs = std::nullopt};
}

} // namespace

QString SalesShortStockText()
{
    return QStringLiteral("“销售数量”不可大于“库存量”，请重新输入销售数量！");
}

// The same text as the line form's, prefixed with the code, because a commit tests several lines
// at once.
QString SalesShortStockText(const QString& ch)
{
    return QStringLiteral("串号/条码/编码“%1”：").arg(ch) + SalesShortStockText();
}

// The warehouse comes from the header, not the line, so keepLine can key the same line under a new
// warehouse and reach a different row.
StockKey SalesStockKey(const DocumentLine& line, const QString& warehouse)
{
    return {code(line),       text(line, "ys"), text(line, "lb"),  text(line, "pp"),
            text(line, "gg"), text(line, "pz"), text(line, "ghs"), warehouse};
}

// Reads the header's dh, kdrq, kh, ck, sh and tcbj in the order SalesHeader declares them.
SalesHeader SalesHeaderOf(const DocumentHeader& h)
{
    return {h.text(QStringLiteral("dh")), h.text(QStringLiteral("kdrq")),
            h.text(QStringLiteral("kh")), h.text(QStringLiteral("ck")),
            h.text(QStringLiteral("sh")), h.text(QStringLiteral("tcbj"))};
}

// The header's kh is stored as the row's ghs, and the line's ghs as yghs. Quantity, price, amount,
// profit and origin price come from `sold` rather than the line, so ApplySalesLine can pass values
// recomputed against stock.
void AppendSalesHistory(Connection& db, const SalesHeader& header, const DocumentLine& line,
                        const SoldAmounts& sold)
{
    AppendHistoryRow(db, History,
                     {
                         {QStringLiteral("dh"), text(line, "dh")},
                         {QStringLiteral("ch"), code(line)},
                         {QStringLiteral("gg"), text(line, "gg")},
                         {QStringLiteral("dw"), text(line, "dw")},
                         {QStringLiteral("sl"), sold.sl},
                         {QStringLiteral("dj"), sold.dj},
                         {QStringLiteral("zk"), sold.zk},
                         {QStringLiteral("je"), money(sold.je)},
                         {QStringLiteral("ys"), text(line, "ys")},
                         {QStringLiteral("pz"), text(line, "pz")},
                         {QStringLiteral("pp"), text(line, "pp")},
                         {QStringLiteral("lb"), text(line, "lb")},
                         {QStringLiteral("bz"), text(line, "bz")},
                         {QStringLiteral("ck"), header.ck},
                         {QStringLiteral("kdrq"), header.kdrq},
                         {QStringLiteral("jsr"), header.sh},
                         {QStringLiteral("ghs"), header.kh},
                         {QStringLiteral("yghs"), text(line, "ghs")},
                         {QStringLiteral("ydj"), sold.ydj},
                         {QStringLiteral("yzk"), sold.yzk},
                         {QStringLiteral("ydh"), text(line, "ydh")},
                         {QStringLiteral("ykdrq"), text(line, "ykdrq")},
                         {QStringLiteral("ybz"), text(line, "ybz")},
                         {QStringLiteral("ysh"), text(line, "ysh")},
                         {QStringLiteral("lr"), money(sold.lr)},
                         {QStringLiteral("tcbj"), header.tcbj},
                     });
}

// Returns the value that left stock. The serialWord parameter lets an exchange item go out under
// its own event word while following the same steps.
Money ApplySalesLine(Connection& db, const SalesHeader& header, const DocumentLine& line,
                     QStringView serialWord)
{
    const QString ch = code(line);
    const QString number = text(line, "dh");
    // Serial first: the handset's newest row takes the sales event.
    if (IsHandsetEventCategory(text(line, "lb"))) {
        const SerialEventData sold = soldEvent(header, number, serialWord);
        SerialEvent(db, ch, sold);
        RecordHandsetEvent(db, text(line, "lb"), ch, sold, line.id);
    }
    const double sl = line.number(QStringLiteral("sl"));
    const Money je = line.money(QStringLiteral("je"));
    // What leaves stock is removed at the value the stock row holds; taken.found tells whether a
    // row was there at all.
    const StockTaken taken = removeLineFromStock(db, SalesStockKey(line, header.ck), sl);
    // The profit is the amount less the value that left stock; without a stock row it
    // stays as the line form computed it from the stock origin.
    const Money lr = taken.found ? je - taken.value : line.money(QStringLiteral("lr"));
    // The origin's price and discount as the row stood when the goods left it: what a
    // return puts back.
    const QVariant ydj = taken.found ? money(taken.origin.dj) : line.value(QStringLiteral("ydj"));
    const double yzk = taken.found ? taken.origin.zk : line.number(QStringLiteral("yzk"));
    AppendSalesHistory(db, header, line,
                       {.sl = sl,
                        .dj = line.value(QStringLiteral("dj")),
                        .zk = line.number(QStringLiteral("zk")),
                        .je = je,
                        .lr = lr,
                        .ydj = ydj,
                        .yzk = yzk});
    // Only a stored line (id not 0) is rewritten, and only when stock gave different numbers. This
    // keeps xszwc matching its history row, which keepLine relies on when it shifts the line's lr
    // by the history row's change.
    if (taken.found && line.id != 0 &&
        (lr != line.money(QStringLiteral("lr")) ||
         taken.origin.dj != line.money(QStringLiteral("ydj")) ||
         yzk != line.number(QStringLiteral("yzk")))) {
        db.execute(QStringLiteral("UPDATE xszwc SET lr = ?, ydj = ?, yzk = ? WHERE id = ?"),
                   {money(lr), ydj, yzk, line.id});
    }
    // The return value is the removed stock value, not the profit.
    return taken.value;
}

// Takes the oldest xsfx row of the sale and code by id. A second row of the same dh and ch is
// never reached through this function.
std::optional<SoldShare> SoldShareOf(Connection& db, const QString& number, const QString& ch)
{
    const auto rows =
        db.rows(QStringLiteral("SELECT id, sl, je, lr FROM xsfx WHERE dh = ? AND ch = ? "
                               "ORDER BY id LIMIT 1"),
                {number, ch});
    if (rows.empty()) {
        return std::nullopt;
    }
    const QVariantList& r = rows.front();
    return SoldShare{r.at(0).toLongLong(), r.at(1).toDouble(),
                     Money::fromUnits(r.at(2).toLongLong()),
                     Money::fromUnits(r.at(3).toLongLong())};
}

// known is false only when neither a history row, a full return, nor the handset's serial row
// settles what the line still holds. Callers refuse to move goods in that case.
SaleHolding SaleHoldingOf(Connection& db, const QString& number, const DocumentLine& line)
{
    const QString ch = code(line);
    if (std::optional<SoldShare> share = SoldShareOf(db, number, ch)) {
        return {.known = true, .share = share};
    }
    const double sold = line.number(QStringLiteral("sl"));
    // Counts every return line of this sale and code in xstkc that has left the Entered state.
    // Example: 3 sold and 3 returned means the sale holds nothing.
    const double returned =
        db.scalar(QStringLiteral("SELECT coalesce(sum(sl), 0) FROM xstkc WHERE yxsdh = ? AND "
                                 "ch = ? AND bj <> ?"),
                  {number, ch, LineStatusText(LineStatus::Entered)})
            .toDouble();
    if (returned >= sold) {
        return {.known = true, .share = std::nullopt};
    }
    // A handset's serial row tells: the sale's event edits its newest row, and only an
    // event that brings it back into stock (a return of it, a direct stock-in) rewrites
    // that row again; a handset bought back gets a row of its own.
    if (IsTrackedCategory(text(line, "lb"))) {
        // Only a serial row written by this very document is read. Its state text starting with a
        // sale or exchange-out word followed by '(' shows the sale is still the handset's last
        // event.
        if (const std::optional<qlonglong> own = SerialRowOfDocument(db, ch, number)) {
            const QString state =
                db.scalar(QStringLiteral("SELECT xzzt FROM chgz WHERE id = ?"), {*own}).toString();
            for (const QStringView out : {SerialSalesOut, SerialSalesExchangeOut}) {
                if (state.startsWith(out.toString() + u'(')) {
                    // With id 0 the share stands for the whole line, with no history row behind
                    // it; undoLine and keepLine then delete or relabel nothing in xsfx.
                    return {.known = true,
                            .share = SoldShare{.id = 0,
                                               .sl = sold,
                                               .je = line.money(QStringLiteral("je")),
                                               .lr = line.money(QStringLiteral("lr"))}};
                }
            }
        } else if (NewestSerialRow(db, ch)) {
            return {.known = true, .share = std::nullopt};
        }
    }
    return {.known = false, .share = std::nullopt};
}

// Each situation gets its own advice after the shared sentence. SaleLine breaks out of the switch
// and takes the tail after it, which is also what any other value gets.
QString SaleHistoryGoneText(const QString& ch, const QString& number, HistoryGoneAt at)
{
    const QString gone = QStringLiteral("串号/条码/编码“%1”在单据“%2”中的销售分析记录已不存在"
                                        "（已被数据清空，或退回它的退货单据已被删除），")
                             .arg(ch, number);
    switch (at) {
    case HistoryGoneAt::SaleLine:
        break;
    case HistoryGoneAt::ReturnCommit:
        return gone + QStringLiteral("无法确定该销售还余下多少，不可按其退货！请删除本退货明细；"
                                     "若商品确已退回，请在“存货分析”中用“直接入库”录入。");
    case HistoryGoneAt::ReturnUndo:
        return gone + QStringLiteral("无法确定撤回后该销售应余下多少，不可撤回本退货明细！请保留"
                                     "本退货明细；若商品并未退回，请另开销售单据将其售出。");
    }
    return gone + QStringLiteral("无法确定还有多少商品可放回库存，不可删除或更改该明细，也不可"
                                 "更改仓库！请保留该明细再保存；若商品确已回到库存，请在"
                                 "“存货分析”中用“直接入库”录入。");
}

std::optional<SoldShare> PutBackSalesLine(Connection& db, const QString& number,
                                          const QString& warehouse, const DocumentLine& line)
{
    const QString ch = code(line);
    const SaleHolding holding = SaleHoldingOf(db, number, line);
    // Unknown holdings are refused rather than guessed, so stock never receives goods that may
    // already be back.
    if (!holding.known) {
        throw DocumentRefusal(SaleHistoryGoneText(ch, number, HistoryGoneAt::SaleLine));
    }
    // A line the sale holds nothing of (returned whole) puts nothing back, and its serial
    // row belongs to what brought it back.
    const std::optional<SoldShare>& share = holding.share;
    // A line returned whole, or with nothing left, puts nothing back, and its serial row is left
    // to what brought the goods back.
    if (!share || share->sl <= 0) {
        return std::nullopt;
    }
    // Serial categories are checked by code, so the same item can never stand in stock twice.
    if (IsSerialCategory(text(line, "lb")) && CodeInStock(db, ch)) {
        throw DocumentRefusal(notInStockText(ch));
    }
    const StockOrigin origin = StockOriginOf(line, SoldOrigin);
    // A tracked handset is told, before this sale's event, a purchase-in under the origin's dh,
    // kdrq and jsr in the target warehouse.
    if (IsTrackedCategory(text(line, "lb"))) {
        TellEventBefore(db, ch, number,
                        {.word = SerialPurchaseIn,
                         .warehouse = warehouse,
                         .kdrq = origin.kdrq,
                         .jsr = origin.jsr,
                         .dh = origin.dh,
                         .ghs = std::nullopt});
    }
    StockLine goods = StockLineOf(line);
    // Only the quantity the sale still holds goes back, not the line's original quantity.
    goods.sl = share->sl;
    // At cost: what left stock is the amount sold less its profit.
    goods.je = share->cost();
    PutBackFromOrigin(db, goods, origin, warehouse, PutBackMerge::AsArrival);
    return share;
}

// The typed text is matched anywhere in ch through ContainsPattern, with backslash as the LIKE
// escape, within the given warehouse only.
void SelectStockByCode(Dataset& stock, const QString& warehouse, const QString& text)
{
    stock.reopenWith(QStringLiteral("SELECT * FROM kcfx WHERE ck = ? AND ch LIKE ? ESCAPE '\\'"),
                     {warehouse, ContainsPattern(text)});
}

// Example: amount 500, origin price 100, quantity 5 and origin discount 80 give 500 - 400 = 100.
Money SalesLineProfit(Money amount, Money originPrice, double quantity, double originDiscount)
{
    return amount - originPrice.times(quantity * originDiscount / 100.0);
}

void SetSalesLineMoney(DocumentLine& line, const SalesLineNumbers& n)
{
    // Example: dj 120, sl 5 and zk 90 give an amount of 540. The profit is then taken against the
    // origin's price and discount.
    const Money amount = n.dj.times(n.sl * n.zk / 100.0);
    line.set(QStringLiteral("sl"), n.sl);
    line.set(QStringLiteral("dj"), money(n.dj));
    line.set(QStringLiteral("zk"), n.zk);
    line.set(QStringLiteral("je"), money(amount));
    line.set(QStringLiteral("ydj"), money(n.ydj));
    line.set(QStringLiteral("yzk"), n.yzk);
    line.set(QStringLiteral("lr"), money(SalesLineProfit(amount, n.ydj, n.sl, n.yzk)));
}

bool SalesLineShort(Connection& db, const QString& number, const QString& warehouse,
                    const std::optional<QString>& storedWarehouse, const DocumentLine& goods,
                    double quantity, qint64 editedLine)
{
    // For each stored line, the partner gives back what its sale still holds (0 when nothing or
    // unknown); the test treats the line as short when LineStockTest yields a value.
    const LineStockPartner partner{
        .lineColumn = QStringLiteral("ghs"), .givesBack = [&](const DocumentLine& line) {
            const std::optional<SoldShare> share = SaleHoldingOf(db, number, line).share;
            return share ? share->sl : 0.0;
        }};
    return LineStockTest(db, Kind(DocKind::Sales), number, SalesStockKey(goods, warehouse),
                         quantity, partner, storedWarehouse, LineGoods::Own, editedLine)
        .has_value();
}

// An empty result means no return holds the line. SalesSteps::undoLine and keepLine refuse only
// when one does.
std::optional<SaleLineReturn> ReturnHoldingSale(Connection& db, const QString& number,
                                                const QString& ch)
{
    // The sales kind names its holders, so that its delete asks the same rule.
    const std::optional<HoldingLine> held = HoldingLineOf(db, Kind(DocKind::Sales), number, ch);
    if (!held) {
        return std::nullopt;
    }
    return SaleLineReturn{held->code, held->holder};
}

bool SalesLineHasReturns(Connection& db, const QString& number, const QString& ch)
{
    return ReturnHoldingSale(db, number, ch).has_value();
}

// The wording names the customer, the warehouse, or both. When neither flag is set it still says
// warehouse.
QString SaleChangeHeldText(const SaleLineReturn& held, bool customer, bool warehouse)
{
    const QString what = customer && warehouse ? QStringLiteral("客户和仓库")
                         : customer            ? QStringLiteral("客户")
                                               : QStringLiteral("仓库");
    return QStringLiteral(
               "串号/条码/编码“%1”的明细已由退货单据“%2”退回，不可更改%3，请先撤回该退货明细！")
        .arg(held.code, held.returnNumber, what);
}

QString SalesLineReturnedText(const SaleLineReturn& held)
{
    return QStringLiteral(
               "串号/条码/编码“%1”的明细已由退货单据“%2”退回，不可删除，请先撤回该退货明细！")
        .arg(held.code, held.returnNumber);
}

// Only the current record of an open, non-empty dataset is read, and only for a committed line
// with a code; other lines hold nothing.
std::optional<SaleLineReturn> ReturnHoldingCurrentLine(Connection& db, Dataset& lines,
                                                       const QString& codeColumn)
{
    if (!lines.active() || lines.isEmpty() ||
        lines.field(QStringLiteral("bj")).asString() != LineStatusText(LineStatus::Committed)) {
        return std::nullopt;
    }
    const QString code = lines.field(codeColumn).asString();
    if (code.isEmpty()) {
        return std::nullopt;
    }
    return ReturnHoldingSale(db, lines.field(QStringLiteral("dh")).asString(), code);
}

// Returns are looked up under the stored code, not the edited one: a committed line is reported
// when it changes ch, sl, dj or zk while a return holds it.
bool SalesLineChangeTakesReturned(Connection& db, Dataset& lines, const DocumentLine& edited)
{
    if (lines.field(QStringLiteral("bj")).asString() != LineStatusText(LineStatus::Committed)) {
        return false;
    }
    const QString code = lines.field(QStringLiteral("ch")).asString();
    const double quantity = lines.field(QStringLiteral("sl")).asFloat();
    const bool changed =
        code != edited.text(QStringLiteral("ch")) ||
        quantity != edited.number(QStringLiteral("sl")) ||
        lines.field(QStringLiteral("dj")).asMoney() != edited.money(QStringLiteral("dj")) ||
        lines.field(QStringLiteral("zk")).asFloat() != edited.number(QStringLiteral("zk"));
    if (!changed) {
        return false;
    }
    return SalesLineHasReturns(db, lines.field(QStringLiteral("dh")).asString(), code);
}

// The present set is updated as rows are added, so a code already in it, or repeated in the
// dataset, is skipped. Codes are trimmed before the test and the insert.
int AppendBatchLines(Connection& db, const Dataset& stock, const QString& number,
                     const BatchPrice& batch, QSet<QString>& present)
{
    if (!stock.active()) {
        return 0;
    }
    auto column = [&stock](const char* name) { return stock.fieldIndex(QLatin1String(name)); };
    const int ch = column("ch"), sl = column("sl"), dw = column("dw"), lb = column("lb"),
              pp = column("pp"), gg = column("gg"), ys = column("ys"), pz = column("pz"),
              ghs = column("ghs"), dh = column("dh"), kdrq = column("kdrq"), dj = column("dj"),
              zk = column("zk"), jsr = column("jsr"), bz = column("bz");
    int appended = 0;
    // All the inserts share one transaction, which is committed only after the last row.
    Transaction transaction(db);
    for (int row = 0; row < stock.recordCount(); ++row) {
        const QString code = stock.text(row, ch).trimmed();
        if (present.contains(code)) {
            continue;
        }
        present.insert(code);
        const double quantity = stock.number(row, sl);
        // Each line is priced from the batch: for example a price of 50, quantity 4 and discount
        // 90 give 180.
        const Money amount = batch.price.times(quantity * batch.discount / 100.0);
        // The stock row's price is read as integer units; it becomes ydj, and its dh, kdrq, jsr
        // and bz become ydh, ykdrq, ysh and ybz.
        const Money originPrice = Money::fromUnits(stock.integer(row, dj));
        const double originDiscount = stock.number(row, zk);
        const Money profit = SalesLineProfit(amount, originPrice, quantity, originDiscount);
        db.execute(QStringLiteral("INSERT INTO xszwc (dh, ch, dw, sl, dj, zk, je, lb, pp, gg, ys, "
                                  "pz, ghs, ydh, ykdrq, ydj, yzk, ysh, ybz, bz, bj, lr) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {number,
                    code,
                    stock.text(row, dw),
                    quantity,
                    money(batch.price),
                    batch.discount,
                    money(amount),
                    stock.text(row, lb),
                    stock.text(row, pp),
                    stock.text(row, gg),
                    stock.text(row, ys),
                    stock.text(row, pz),
                    stock.text(row, ghs),
                    stock.text(row, dh),
                    stock.text(row, kdrq),
                    money(originPrice),
                    originDiscount,
                    stock.text(row, jsr),
                    stock.text(row, bz),
                    batch.note,
                    LineStatusText(LineStatus::Entered),
                    money(profit)});
        // Only inserted rows are counted, so the result excludes skipped codes.
        ++appended;
    }
    transaction.commit();
    return appended;
}

void SalesSteps::checkLines(Connection& connection, const DocumentHeader& header,
                            const std::vector<DocumentLine>& lines)
{
    // Every line's demand is gathered before FirstShortStock is asked, so the refusal names the
    // first short key the whole document finds.
    const QString ck = header.text(QStringLiteral("ck"));
    std::vector<StockDemand> demands;
    demands.reserve(lines.size());
    for (const DocumentLine& line : lines) {
        demands.push_back({SalesStockKey(line, ck), line.number(QStringLiteral("sl"))});
    }
    if (const std::optional<StockKey> short_ = FirstShortStock(connection, demands)) {
        throw DocumentRefusal(SalesShortStockText(short_->ch), QStringLiteral("提交警告"));
    }
}

void SalesSteps::applyLine(Connection& connection, const DocumentHeader& header,
                           const DocumentLine& line)
{
    ApplySalesLine(connection, SalesHeaderOf(header), line);
}

// The order matters: a line held by a return is refused first, then a handset with a later event,
// and only then is stock put back. The history row is deleted last, only when it has an id.
void SalesSteps::undoLine(Connection& connection, const DocumentHeader& stored,
                          const DocumentLine& line)
{
    const SalesHeader before = SalesHeaderOf(stored);
    if (const auto held = ReturnHoldingSale(connection, before.dh, code(line))) {
        throw DocumentRefusal(SalesLineReturnedText(*held));
    }
    // Come back since by another arrival, the handset stands under that event.
    if (IsHandsetEventCategory(text(line, "lb"))) {
        // A handset that has come back since by another arrival stands under that later event, so
        // undoing this sale is refused.
        RefuseUnderLaterSerialEvent(connection, code(line), {before.dh});
    }
    const auto share = PutBackSalesLine(connection, before.dh, before.ck, line);
    // The handset event recorded with this document is removed after the goods are back in stock.
    UnrecordHandsetEvent(connection, code(line), before.dh);
    if (share && share->id != 0) {
        connection.execute(QStringLiteral("DELETE FROM xsfx WHERE id = ?"), {share->id});
    }
}

void SalesSteps::keepLine(Connection& connection, const DocumentHeader& stored,
                          const DocumentHeader& edited, const DocumentLine& line)
{
    const SalesHeader before = SalesHeaderOf(stored);
    const SalesHeader now = SalesHeaderOf(edited);
    const QString ch = code(line);
    // A return took its goods from this customer's sale in this warehouse. Moving the line would
    // make that return's undo put goods back where they never were.
    if (now.kh != before.kh || now.ck != before.ck) {
        // The return picked its goods from this customer's sale in this warehouse: moved,
        // its undo would bring them back to a row and a warehouse they never left.
        if (const auto held = ReturnHoldingSale(connection, before.dh, ch)) {
            throw DocumentRefusal(
                SaleChangeHeldText(*held, now.kh != before.kh, now.ck != before.ck),
                QStringLiteral("保存提示"));
        }
    }
    const SaleHolding holding = SaleHoldingOf(connection, before.dh, line);
    // An unknown holding is refused only when the warehouse moves; otherwise nothing has to be put
    // back.
    if (!holding.known && now.ck != before.ck) {
        throw DocumentRefusal(SaleHistoryGoneText(ch, before.dh, HistoryGoneAt::SaleLine),
                              QStringLiteral("保存提示"));
    }
    if (now.ck != before.ck && IsHandsetEventCategory(text(line, "lb"))) {
        RefuseUnderLaterSerialEvent(connection, ch, {before.dh});
    }
    // The event carries the edited header but the stored dh, which keepLine never changes.
    const SerialEventData sold = soldEvent(now, before.dh);
    // The sale keeps its place in the story under the header in force.
    if (now.ck != before.ck || now.sh != before.sh || now.kdrq != before.kdrq) {
        MoveHandsetEvent(connection, ch, sold);
    }
    const std::optional<SoldShare>& share = holding.share;
    // Nothing held, or unknown with the warehouse unchanged: there is no row to relabel and no
    // stock to move.
    if (!share) {
        // Nothing held (returned whole), or unknown while the goods stay where they are:
        // no row to relabel, nothing to move.
        return;
    }
    QVariantList origin;
    if (now.ck != before.ck) {
        // Undone under the stored warehouse and applied under the new one, moving only
        // what the history row still holds.
        PutBackSalesLine(connection, before.dh, before.ck, line);
        if (IsHandsetEventCategory(text(line, "lb"))) {
            SerialEvent(connection, ch, sold);
        }
        // The new warehouse must hold what the history row still holds, or the edit is refused
        // before anything more is written.
        const StockTaken taken = takeOrRefuse(connection, SalesStockKey(line, now.ck), share->sl);
        // Example: history je 500; 440 leaves the new warehouse, so lr is 60. A line lr of 100
        // with an old history lr of 80 then becomes 80.
        const Money lr = share->je - taken.value;
        connection.execute(
            QStringLiteral("UPDATE xsfx SET lr = ?, ydh = ?, ykdrq = ?, ysh = ?, ydj = ?, "
                           "yzk = ?, ybz = ? WHERE id = ?"),
            {money(lr), taken.origin.dh, taken.origin.kdrq, taken.origin.jsr,
             money(taken.origin.dj), taken.origin.zk, taken.origin.bz, share->id});
        // The line keeps the stock-in data of the row its goods now come from, and its
        // profit moves with the history row's: what returns took back keeps its value.
        connection.execute(QStringLiteral("UPDATE xszwc SET ydh = ?, ykdrq = ?, ysh = ?, ydj = ?, "
                                          "yzk = ?, ybz = ?, lr = ? WHERE id = ?"),
                           {taken.origin.dh, taken.origin.kdrq, taken.origin.jsr,
                            money(taken.origin.dj), taken.origin.zk, taken.origin.bz,
                            money(line.money(QStringLiteral("lr")) + (lr - share->lr)), line.id});
    } else if (IsHandsetEventCategory(text(line, "lb"))) {
        // A relabel: the handset's state follows only while this sale is its last event.
        if (const auto serial = SerialRowOfDocument(connection, ch, before.dh)) {
            // Only this document's own serial row is relabelled, with the state built from the
            // event word and the new warehouse.
            UpdateSerialRow(connection, *serial,
                            {.xzzt = SerialState(sold.word, sold.warehouse), .jsr = sold.jsr});
        }
    }

    // The history row follows the new kh (stored as ghs), ck, sh and tcbj. A share with id 0 has
    // no history row to update.
    if (share->id != 0) {
        connection.execute(
            QStringLiteral("UPDATE xsfx SET ghs = ?, ck = ?, jsr = ?, tcbj = ? WHERE id = ?"),
            {now.kh, now.ck, now.sh, now.tcbj, share->id});
    }
}
