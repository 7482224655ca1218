#include "PurchaseTestKit.h"

#include "core/DocumentKinds.h"
#include "core/FileFormat.h"
#include "core/Unitdm1.h"
#include "core/Unitqt.h"
#include "documents/DocumentProtocol.h"
#include "documents/LineRows.h"
#include "documents/StockRows.h"
#include "purchase/ReturnSteps.h"

#include "data/Connection.h"
#include "shell/Settings.h"

#include <QtCore/QFile>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include "data/Engine.h"

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

static void PrintTo(const Money& value, std::ostream* out)
{
    *out << value.toText().toStdString();
}

namespace
{

const QString Supplier = QStringLiteral("甲");
const QString Warehouse = QStringLiteral("一号库");
const QString Number = QStringLiteral("CGTK20240601-1");

// A file made before it kept its format: its stock rows' dj was je / sl after a merge or
// a removal, and a committed purchase return line's yzk held either the origin's
// discount or, as one build wrote it, the value its goods took out of stock. Opened, the
// file is converted once to this format, and removing such a line in a modify-save puts
// the goods back at what they were worth, never a discount read as a value.
class FileFormatTest : public PurchaseTest
{
protected:
    static StockHeader in() { return header(Supplier, Warehouse); }

    static DocumentHeader returnHeader(const QString& number = Number)
    {
        DocumentHeader h;
        h.values = {{QStringLiteral("dh"), number},
                    {QStringLiteral("kdrq"), QStringLiteral("2024-06-01")},
                    {QStringLiteral("ghs"), Supplier},
                    {QStringLiteral("ck"), Warehouse},
                    {QStringLiteral("sh"), QStringLiteral("李明")}};
        return h;
    }

    // A return of `quantity` of the goods, picked from their row as the line form picks,
    // at the discount of the row unless `lineDiscount` says.
    qint64 commitReturn(const StockLine& goods, double quantity, const QString& number = Number,
                        std::optional<double> lineDiscount = std::nullopt)
    {
        const std::optional<StockRow> row = FindStockRow(db(), KeyOf(goods, Supplier, Warehouse));
        EXPECT_TRUE(row);
        if (!row) {
            return 0;
        }
        PurchaseReturnEntry entry;
        entry.number = number;
        entry.thbz = QStringLiteral("仅退货");
        entry.supplier = Supplier;
        entry.warehouse = Warehouse;
        entry.out = goods;
        entry.out.dh = number;
        entry.out.sl = quantity;
        entry.out.zk = lineDiscount.value_or(goods.zk);
        entry.out.je = goods.dj.times(quantity * entry.out.zk / 100);
        entry.dhy = row->origin.dh;
        entry.kdrqy = row->origin.kdrq;
        entry.shy = row->origin.jsr;
        entry.ydj = row->dj;
        entry.yzk = Money::fromDouble(row->zk);
        DocumentLine line = PurchaseReturnLineOf(entry);
        line.set(QStringLiteral("bj"), QStringLiteral("dz"));
        AppendLineRow(db(), Kind(DocKind::PurchaseReturn), line);
        ReturnSteps steps;
        qint64 id = 0;
        EXPECT_NO_THROW(
            id = CommitDocument(db(), Kind(DocKind::PurchaseReturn), steps, returnHeader(number)));
        return id;
    }

    // The receipt's own line of goods received, beside what receive() wrote.
    void receiptLine(const StockLine& goods)
    {
        insert(QStringLiteral("cgzwc"), {{QStringLiteral("dh"), goods.dh},
                                         {QStringLiteral("ch"), goods.ch},
                                         {QStringLiteral("lb"), goods.lb},
                                         {QStringLiteral("pp"), goods.pp},
                                         {QStringLiteral("gg"), goods.gg},
                                         {QStringLiteral("sl"), goods.sl},
                                         {QStringLiteral("dj"), qlonglong(goods.dj.units())},
                                         {QStringLiteral("zk"), goods.zk},
                                         {QStringLiteral("je"), qlonglong(goods.je.units())},
                                         {QStringLiteral("bj"), QStringLiteral("yz")}});
    }

    // As the build that wrote the value a return line's goods took into its yzk left it.
    void valueWritten(const QString& number, Money taken)
    {
        db().execute(QStringLiteral("UPDATE cgtkc SET yzk = ? WHERE dh = ?"),
                     {qlonglong(taken.units()), number});
    }

    // The file as an older build left it, opened again by the data module.
    void reopenAsFormat0()
    {
        db().execute(QStringLiteral("PRAGMA user_version = 0"));
        ASSERT_TRUE(DM1->DataModuleCreate());
    }

    void removeLine(qint64 id, const QString& number = Number)
    {
        db().execute(QStringLiteral("UPDATE cgtkc SET bj = 'ds' WHERE dh = ?"), {number});
        ReturnSteps steps;
        ASSERT_NO_THROW(ModifySaveDocument(db(), Kind(DocKind::PurchaseReturn), steps, id,
                                           returnHeader(number)));
    }

    Money lineMoney(const char* column, const QString& number = Number)
    {
        return Money::fromUnits(
            scalar(QStringLiteral("SELECT %1 FROM cgtkc WHERE dh = ?").arg(QLatin1String(column)),
                   {number})
                .toLongLong());
    }
};

TEST_F(FileFormatTest, AFreshFileHasTheFormat)
{
    EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);
}

TEST_F(FileFormatTest, OlderReturnLinesAreReadByWhatTheyHold)
{
    struct Case {
        const char* what;
        StockLine goods; // received once, twice when merged
        bool merged;     // the row as older builds merged it: dj := je / sl
        double returned;
        bool valueWritten; // the build that wrote the value taken into yzk
        Money ydj, yzk;    // the line's origin pair once converted
        double sl;         // the row after the line is removed
        Money je;
    };
    const StockLine handset = PurchaseTest::handset(QStringLiteral("H1"), QStringLiteral("CGRK-1"));
    StockLine discounted = handset;
    discounted.zk = 90;
    discounted.je = yuan(900);
    const StockLine pieces =
        accessory(QStringLiteral("A1"), QStringLiteral("CGRK-1"), 10, yuan(100), 90);
    const Case cases[] = {
        {"handset, its discount kept", handset, false, 1, false, yuan(1000), yuan(100), 1,
         yuan(1000)},
        {"handset, the value written", handset, false, 1, true, yuan(1000), yuan(100), 1,
         yuan(1000)},
        {"discounted handset, the value written", discounted, false, 1, true, yuan(1000), yuan(90),
         1, yuan(900)},
        {"discounted pieces, their discount kept", pieces, false, 5, false, yuan(100), yuan(90), 10,
         yuan(900)},
        {"discounted pieces, the value written", pieces, false, 5, true, yuan(100), yuan(90), 10,
         yuan(900)},
        {"merged pieces, the value written", pieces, true, 5, true, yuan(90), yuan(100), 20,
         yuan(1800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receive(c.goods, in());
        if (c.merged) {
            StockLine again = c.goods;
            again.dh = QStringLiteral("CGRK-2");
            receive(again, in());
        }
        const StockKey key = KeyOf(c.goods, Supplier, Warehouse);
        if (c.merged) {
            // As older builds left a merged row: its price the value of a piece.
            db().execute(QStringLiteral("UPDATE kcfx SET dj = ? WHERE ch = ?"),
                         {qlonglong(yuan(90).units()), c.goods.ch});
        }
        const qint64 id = commitReturn(c.goods, c.returned);
        const Money taken = c.goods.je.times(c.returned / c.goods.sl);
        if (c.valueWritten) {
            // That build's line also kept the row's own price, whether or not it valued it.
            const Money rowPrice = c.merged ? yuan(90) : c.goods.dj;
            db().execute(QStringLiteral("UPDATE cgtkc SET ydj = ?, yzk = ? WHERE dh = ?"),
                         {qlonglong(rowPrice.units()), qlonglong(taken.units()), Number});
        }
        if (c.merged) {
            db().execute(QStringLiteral("UPDATE kcfx SET dj = ? WHERE ch = ?"),
                         {qlonglong(yuan(90).units()), c.goods.ch});
        }
        reopenAsFormat0();
        EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);
        EXPECT_EQ(lineMoney("ydj"), c.ydj);
        EXPECT_EQ(lineMoney("yzk"), c.yzk);
        if (const auto row = FindStockRow(db(), key)) {
            // What is left of the row is valued by its price at its discount.
            EXPECT_EQ(row->dj.times(row->sl * row->zk / 100), row->je);
        }

        removeLine(id);
        const auto row = FindStockRow(db(), key);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->sl, c.sl);
        EXPECT_EQ(row->je, c.je);
        EXPECT_EQ(row->dj.times(row->sl * row->zk / 100), row->je);

        for (const char* table : {"kcfx", "cgfx", "ctfx", "chgz", "cgtkz", "cgtkc"}) {
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
}

// Goods returned whole leave no stock or history row of their origin behind; what still
// tells how to read the line is the receipt's own line, or, once that is gone too, the
// lines committed around it. Cheap discounted goods never merged keep their receipt's
// price, so a yzk equal to their price × quantity is their discount, not a value of a
// merged row; a value-build line whose receipt was deleted reads as the lines committed
// before it do. Each line is removed by a modify-save after the conversion: the row made
// again holds what the return took.
TEST_F(FileFormatTest, ReturnLinesOfGoodsReturnedWholeAreReadByWhatIsLeft)
{
    struct Case {
        const char* what;
        StockLine goods;
        bool valueWritten;        // the line's yzk holds the value its goods took
        std::optional<double> zk; // the line's own discount, when not the row's
        bool receiptGone;         // its receipt deleted since
        bool valueBuildBefore;    // a line of the value build committed before it
        Money je;                 // the row made again by removing the line
    };
    const auto pieces = [](const char* code, double quantity, double price, double discount) {
        return accessory(QString::fromLatin1(code), QStringLiteral("CGRK-1"), quantity, yuan(price),
                         discount);
    };
    // clang-format off
    const Case cases[] = {
        {"10 @ 9.00 at 90 %, discount kept", pieces("A1", 10, 9, 90), false, {}, false, false,
         yuan(81)},
        {"1 @ 95.00 at 95 %, discount kept", pieces("A2", 1, 95, 95), false, {}, false, false,
         yuan(90.25)},
        {"20 @ 4.00 at 80 %, discount kept", pieces("A3", 20, 4, 80), false, {}, false, false,
         yuan(64)},
        {"10 @ 9.00 at 90 %, the value written", pieces("A1", 10, 9, 90), true, {}, false, false,
         yuan(81)},
        {"returned at 100, the value written, the receipt deleted, a value line before",
         pieces("A4", 1, 50, 90), true, 100, true, true, yuan(45)},
        // Nothing tells: the column's own meaning, the discount.
        {"returned at 100, the value written, the receipt deleted, alone",
         pieces("A4", 1, 50, 90), true, 100, true, false, yuan(22.50)},
    };
    // clang-format on
    const QString earlier = QStringLiteral("CGTK20240601-0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.valueBuildBefore) {
            // Half of 10 @ 10.00 at 90 % returned, its value (45) written: no discount
            // of its origin, so the file shows it of the value build.
            const StockLine other =
                accessory(QStringLiteral("B1"), QStringLiteral("CGRK-0"), 10, yuan(10), 90);
            receive(other, in());
            receiptLine(other);
            commitReturn(other, 5, earlier);
            valueWritten(earlier, yuan(45));
        }
        receive(c.goods, in());
        receiptLine(c.goods);
        const qint64 id = commitReturn(c.goods, c.goods.sl, Number, c.zk);
        const StockKey key = KeyOf(c.goods, Supplier, Warehouse);
        ASSERT_FALSE(FindStockRow(db(), key));
        if (c.valueWritten) {
            valueWritten(Number, c.goods.je);
        }
        if (c.receiptGone) {
            db().execute(QStringLiteral("DELETE FROM cgzwc WHERE dh = ?"), {c.goods.dh});
        }
        reopenAsFormat0();
        EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);

        removeLine(id);
        const auto row = FindStockRow(db(), key);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->sl, c.goods.sl);
        EXPECT_EQ(row->je, c.je);

        for (const char* table : {"kcfx", "cgfx", "ctfx", "chgz", "cgtkz", "cgtkc", "cgzwc"}) {
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        }
    }
}

// Converted once: a file of the format is left as it is, whatever its rows hold.
TEST_F(FileFormatTest, AConvertedFileIsNotConvertedAgain)
{
    receive(accessory(QStringLiteral("A1"), QStringLiteral("CGRK-1"), 10, yuan(100), 90), in());
    db().execute(QStringLiteral("UPDATE kcfx SET dj = ?"), {qlonglong(yuan(90).units())});
    ConvertOlderFile(db());
    EXPECT_EQ(money(QStringLiteral("kcfx"), QStringLiteral("dj"),
                    scalar(QStringLiteral("SELECT id FROM kcfx")).toLongLong()),
              yuan(90));
    db().execute(QStringLiteral("PRAGMA user_version = 0"));
    ConvertOlderFile(db());
    EXPECT_EQ(money(QStringLiteral("kcfx"), QStringLiteral("dj"),
                    scalar(QStringLiteral("SELECT id FROM kcfx")).toLongLong()),
              yuan(100));
}

// A file of the build before the record of handset events, brought up to date at open:
// the splash says so while its bar moves with the handsets done, then gives start-up its
// words and its bar back.
TEST_F(FileFormatTest, TheSplashShowsTheFileBroughtUpToDate)
{
    for (int i = 1; i <= 4; ++i) {
        receive(handset(QStringLiteral("H%1").arg(i), QStringLiteral("CGRK-1")), in());
    }
    db().execute(QStringLiteral("DROP TABLE chsj"));
    db().execute(QStringLiteral("PRAGMA user_version = 1"));
    TFqt splash;
    splash.setProgress(6);
    std::vector<std::pair<int, QString>> shown;
    QObject::connect(splash.ProgressBar1, &QProgressBar::valueChanged,
                     [&](int value) { shown.emplace_back(value, splash.Label1->text()); });
    ASSERT_TRUE(DM1->DataModuleCreate());
    const QString converting = QString::fromUtf16(ConvertingText);
    const QString starting = QString::fromUtf16(StartingText);
    EXPECT_EQ(shown, (std::vector<std::pair<int, QString>>{{0, converting},
                                                           {25, converting},
                                                           {50, converting},
                                                           {75, converting},
                                                           {100, converting},
                                                           {6, starting}}));
    EXPECT_EQ(splash.Label1->text(), starting);
    EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);
    // Opened again, a file of this format tells the splash nothing.
    shown.clear();
    ASSERT_TRUE(DM1->DataModuleCreate());
    EXPECT_TRUE(shown.empty());
}

// A file booked by the build that wrote into yzk the value a return line's goods took
// out of stock, through that build's receipt and return steps (made once, kept beside
// this test): discounted rows returned in parts and whole, undiscounted and discounted
// merged rows, cheap goods whose value a four-place price rounds, and lines returned at a
// discount of their own. Opened by the data module, which converts it, every line
// removed by a modify-save puts back exactly what its commit took: the row is as it was
// before the return, to the unit.
TEST_F(FileFormatTest, ReturnLinesOfTheValueBuildPutBackWhatTheyTook)
{
    struct Before {
        const char* number; // the return, undone in the reverse order of its commit
        const char* ch;
        double sl; // the row before the return: its quantity and value (units)
        qint64 je;
    };
    const Before cases[] = {
        {"CGTK20240601-1", "A1", 10, 9000000}, {"CGTK20240601-1", "B1", 4, 800000},
        {"CGTK20240601-2", "A1", 5, 4500000},  {"CGTK20240601-3", "H1", 1, 9000000},
        {"CGTK20240601-3", "H2", 1, 15000000}, {"CGTK20240601-4", "A2", 8, 860000},
        {"CGTK20240601-5", "A3", 3, 1000000},  {"CGTK20240601-6", "A4", 1, 450000},
        {"CGTK20240601-6", "A5", 2, 814814},   {"CGTK20240601-7", "A6", 20, 177550},
        {"CGTK20240601-7", "A7", 10, 665000},  {"CGTK20240601-8", "A6", 13, 115407},
        {"CGTK20240601-8", "A7", 7, 465500},   {"CGTK20240601-8", "A8", 3, 780000},
        {"CGTK20240601-9", "A9", 7, 29999},    {"CGTK20240601-9", "B2", 6, 57034},
    };
    const QString path = db().path();
    DM1->ADOC1.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QUENDRA_PURCHASE_TEST_DATA "/value-taken-returns.mdb"), path));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(DM1->DataModuleCreate());
    ASSERT_EQ(FileFormatOf(db()), FileFormatVersion);

    const DocumentKind& kind = Kind(DocKind::PurchaseReturn);
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
        SCOPED_TRACE(std::string(c->number) + " " + c->ch);
        const QString number = QString::fromLatin1(c->number);
        const QString code = QString::fromLatin1(c->ch);
        const qint64 id =
            scalar(QStringLiteral("SELECT id FROM cgtkz WHERE dh = ?"), {number}).toLongLong();
        ASSERT_EQ(db().execute(QStringLiteral("UPDATE cgtkc SET bj = 'ds' WHERE dh = ? AND ch = ?"),
                               {number, code}),
                  1);
        ReturnSteps steps;
        ASSERT_NO_THROW(ModifySaveDocument(db(), kind, steps, id, ReadHeader(db(), kind, id)));
        const auto row = db().rows(QStringLiteral("SELECT sl, je FROM kcfx WHERE ch = ?"), {code});
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(row.front().at(0).toDouble(), c->sl);
        EXPECT_EQ(Money::fromUnits(row.front().at(1).toLongLong()), Money::fromUnits(c->je));
    }
}

// A file a newer build wrote may give its columns meanings this build does not know: the
// start refuses it, saying so, before anything is written to it. The file is left byte
// for byte as it was, in either journal mode it was left in, with nothing beside it.
TEST_F(FileFormatTest, AFileOfANewerFormatIsRefused)
{
    const QString path = db().path();
    const auto bytes = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray key = LoadSettings(programFolder()).DatabasePassword.toUtf8();
    for (const char* journal : {"wal", "delete"}) {
        SCOPED_TRACE(journal);
        if (!db().isOpen()) {
            db().open(path, key);
        }
        db().execute(QStringLiteral("PRAGMA user_version = %1").arg(FileFormatVersion + 1));
        ASSERT_EQ(
            db().scalar(QStringLiteral("PRAGMA journal_mode = %1").arg(QLatin1String(journal)))
                .toString(),
            QLatin1String(journal));
        DM1->ADOC1.close();
        const QByteArray before = bytes();
        const std::size_t shown = dialogs().messages().size();
        EXPECT_FALSE(DM1->DataModuleCreate());
        ASSERT_EQ(dialogs().messages().size(), shown + 1);
        EXPECT_EQ(dialogs().lastMessage().text, QString::fromUtf16(NewerFileFormatText));
        EXPECT_EQ(dialogs().lastMessage().caption, QStringLiteral("数据库连接错误"));
        EXPECT_FALSE(DM1->ADOC1.isOpen());
        EXPECT_TRUE(bytes() == before);
        for (const char* beside : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(QFile::exists(path + QLatin1String(beside))) << beside;
        }
    }
}

// Two starts at once: the second reads the version before the first has converted the
// file and then waits for it; once the first has committed, the second finds the file
// converted and leaves it as it is (a row the first left as an older build would have
// shows whether it converted again).
TEST_F(FileFormatTest, TwoStartsAtOnceConvertOnce)
{
    receive(accessory(QStringLiteral("A1"), QStringLiteral("CGRK-1"), 10, yuan(100), 90), in());
    db().execute(QStringLiteral("PRAGMA user_version = 0"));
    const QByteArray key = LoadSettings(programFolder()).DatabasePassword.toUtf8();
    Connection first;
    Connection second;
    first.open(db().path(), key);
    second.open(db().path(), key);

    struct Waiting {
        std::mutex mutex;
        std::condition_variable changed;
        bool waiting = false;
        bool done = false;
    } state;
    // The second start's wait for the file, told to the test; it retries until the file
    // is free (bounded far beyond any machine's load).
    sqlite3_busy_handler(
        second.handle(),
        [](void* context, int tries) -> int {
            auto* s = static_cast<Waiting*>(context);
            {
                const std::lock_guard lock(s->mutex);
                s->waiting = true;
            }
            s->changed.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return tries < 600000 ? 1 : 0;
        },
        &state);

    Transaction converting(first);
    ConvertOlderFile(first);
    const qlonglong olderPrice = yuan(90).units();
    first.execute(QStringLiteral("UPDATE kcfx SET dj = ?"), {olderPrice});
    std::optional<QString> failure;
    std::thread start([&] {
        try {
            ConvertOlderFile(second);
        } catch (const DataError& error) {
            failure = error.message();
        }
        {
            const std::lock_guard lock(state.mutex);
            state.done = true;
        }
        state.changed.notify_all();
    });
    {
        std::unique_lock lock(state.mutex);
        EXPECT_TRUE(state.changed.wait_for(lock, std::chrono::minutes(2),
                                           [&] { return state.waiting || state.done; }));
        EXPECT_FALSE(state.done);
    }
    converting.commit();
    start.join();
    EXPECT_FALSE(failure) << failure.value_or(QString()).toStdString();
    EXPECT_EQ(FileFormatOf(db()), FileFormatVersion);
    EXPECT_EQ(scalar(QStringLiteral("SELECT dj FROM kcfx")).toLongLong(), olderPrice);
}

} // namespace
