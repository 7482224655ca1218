#include "documents/SerialStory.h"

#include "core/FreshDatabase.h"
#include "core/HandsetRecord.h"

#include "data/Connection.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

// The story read once answers every question of an undo or move: the newest standing
// event, the event before one, and the later event that refuses, told as the free
// functions tell them; a deleted document's later event is named only where no later
// document stands.
TEST(HandsetStory, ReadOnceAnswersAsTheRecordTellsIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("story.mdb"));
    CreateFreshDatabase(path, "story-key", QStringLiteral("admin-password"));
    Connection db;
    db.open(path, "story-key");
    const QString code = QStringLiteral("H1");
    // Receipt, sale, its return, then a transfer: all of one date, the record's order only.
    const struct {
        const char* header;
        const char* dh;
        QStringView word;
        const char* warehouse;
    } events[] = {
        {"cgzwz", "CGRK-1", SerialPurchaseIn, "一号仓"},
        {"xszwz", "XSCK-1", SerialSalesOut, "一号仓"},
        {"xstkz", "XSTK-1", SerialSalesBack, "一号仓"},
        {"jtzwz", "CHTK-1", SerialTransfer, "二号仓"},
    };
    for (const auto& e : events) {
        db.execute(QStringLiteral("INSERT INTO ") + QLatin1String(e.header) +
                       QStringLiteral(" (dh) VALUES (?)"),
                   {QLatin1String(e.dh)});
        RecordHandsetEvent(db, QStringLiteral("手机"), code,
                           {.word = e.word,
                            .warehouse = QString::fromUtf8(e.warehouse),
                            .kdrq = QStringLiteral("2026-05-01"),
                            .jsr = QStringLiteral("李明"),
                            .dh = QLatin1String(e.dh),
                            .ghs = std::nullopt},
                           0);
    }
    db.execute(QStringLiteral("INSERT INTO chgz (ch, xzzt, dh) VALUES (?, '存货调库(二号仓)', "
                              "'CHTK-1')"),
               {code});

    const HandsetStory story = ReadHandsetStory(db, code);
    ASSERT_NE(story.newest(), nullptr);
    EXPECT_EQ(story.newest()->dh, QStringLiteral("CHTK-1"));
    const auto before = story.eventBefore(QStringLiteral("CHTK-1"));
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->dh, QStringLiteral("XSTK-1"));
    EXPECT_EQ(before->word, SerialSalesBack);
    EXPECT_EQ(before->warehouse, QStringLiteral("一号仓"));
    EXPECT_EQ(SerialEventBefore(db, code, QStringLiteral("CHTK-1"))->dh, before->dh);

    struct Case {
        const char* own;
        std::optional<QString> later; // the number named, nullopt: none refuses
    };
    const Case cases[] = {
        {"CHTK-1", std::nullopt},
        {"XSTK-1", QStringLiteral("CHTK-1")},
        {"CGRK-1", QStringLiteral("CHTK-1")},
        {"OTHER-1", std::nullopt}, // none of its events stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        const QStringList own{QLatin1String(c.own)};
        const auto later = story.laterEvent(db, own);
        EXPECT_EQ(later ? std::optional<QString>(later->dh) : std::nullopt, c.later);
        const auto free = LaterSerialEvent(db, code, own);
        EXPECT_EQ(free ? std::optional<QString>(free->dh) : std::nullopt, c.later);
    }

    // The transfer deleted: the return stands newest of the later documents.
    db.execute(QStringLiteral("DELETE FROM jtzwz WHERE dh = 'CHTK-1'"));
    const auto afterDelete = story.laterEvent(db, {QStringLiteral("XSCK-1")});
    ASSERT_TRUE(afterDelete.has_value());
    EXPECT_EQ(afterDelete->dh, QStringLiteral("XSTK-1"));
    EXPECT_FALSE(afterDelete->deleted);
    const auto onlyDeleted = story.laterEvent(db, {QStringLiteral("XSTK-1")});
    ASSERT_TRUE(onlyDeleted.has_value());
    EXPECT_EQ(onlyDeleted->dh, QStringLiteral("CHTK-1"));
    EXPECT_TRUE(onlyDeleted->deleted);
}
