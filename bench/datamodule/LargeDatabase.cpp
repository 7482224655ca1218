/*
 * Builds the start-up benchmark's large database: a fresh file is created and opened, and each of
 * the listed tables gets its share of generated rows, divided by `divisor`. fill writes the rows
 * of one table inside one transaction. Its random values come from a fixed seed, so every run
 * gives the same file.
 */
#include "LargeDatabase.h"

#include "core/FreshDatabase.h"
#include "core/Schema.h"

#include "data/Connection.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <cstdio>

namespace
{

// Fills a table with rows of plausible values for every column.
void fill(Connection& c, const TableDef& table, int count)
{
    // Auto-number columns are left out of both lists, so the engine assigns their ids.
    QStringList columns;
    QStringList marks;
    for (const FieldDef& f : table.fields) {
        if (f.type != FieldType::AutoNumber) {
            columns << f.name;
            marks << QStringLiteral("?");
        }
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.table, columns.join(u','), marks.join(u','));
    // The seed is reset to 42 for each table, so every table draws the same value sequence.
    QRandomGenerator random(42);
    Transaction tx(c);
    for (int i = 0; i < count; ++i) {
        QVariantList values;
        for (const FieldDef& f : table.fields) {
            switch (f.type) {
            case FieldType::AutoNumber:
                // This continue applies to the field loop rather than the switch. It skips the
                // auto-number field, so the values stay in step with the columns and marks.
                continue;
            case FieldType::Text:
                // kdrq always gets a valid date, because the day never exceeds 28: for i = 13 it
                // gets "2026-02-14". Every other text column gets its name, a fixed text and a
                // number below 5000.
                values
                    << (f.name == QLatin1String("kdrq")
                            ? QStringLiteral("2026-%1-%2")
                                  .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("%1诺基亚%2").arg(f.name).arg(random.bounded(5000)));
                break;
            case FieldType::Money:
                values << qlonglong(random.bounded(50000000));
                break;
            case FieldType::Real:
                values << double(1 + random.bounded(100));
                break;
            case FieldType::Integer:
                values << qlonglong(random.bounded(1000));
                break;
            }
        }
        c.execute(sql, values);
    }
    tx.commit();
}

} // namespace

void GenerateLargeDatabase(const QString& path, const QByteArray& key, int divisor)
{
    CreateFreshDatabase(path, key, QStringLiteral("bench"));
    Connection c;
    c.open(path, key);
    struct Share {
        const char* table;
        int rows;
    };
    // About 300,000 history rows, 50,000 stock rows and 100,000 journal rows.
    const Share shares[] = {
        {"cgfx", 90000},  {"xsfx", 120000}, {"ctfx", 20000},  {"xtfx", 20000},  {"dbfx", 30000},
        {"djfx", 20000},  {"kcfx", 50000},  {"chgz", 50000},  {"fkmxz", 30000}, {"skmxz", 40000},
        {"tkmxz", 10000}, {"flmxz", 10000}, {"txmxz", 10000}, {"cgzwz", 10000}, {"cgzwc", 30000},
        {"xszwz", 15000}, {"xszwc", 40000},
    };
    for (const Share& s : shares) {
        // The division is integer division: with divisor 10, cgfx gets 9000 rows, and a divisor
        // larger than a share gives that table 0 rows.
        const int rows = s.rows / divisor;
        fill(c, *FindTable(QString::fromLatin1(s.table)), rows);
        std::fprintf(stderr, "  %s: %d rows\n", s.table, rows);
    }
}
