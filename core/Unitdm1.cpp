#include "core/Unitdm1.h"

#include "core/DocumentKinds.h"
#include "core/FileFormat.h"
#include "core/Schema.h"
#include "core/Unitqt.h"

#include "data/DatasetFetch.h"
#include "forms/Dialogs.h"
#include "shell/ProgramFolder.h"
#include "shell/Settings.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cstdio>

TDM1* DM1 = nullptr;

const QStringList& LineTables()
{
    static const QStringList tables = DocumentLineTables();
    return tables;
}

void RepairLeftOverLines(Connection& connection)
{
    // Most starts find nothing to mend; they then write nothing to the file.
    bool any = false;
    for (const QString& table : LineTables()) {
        any = any || connection
                         .scalar(QStringLiteral("SELECT 1 FROM ") + table +
                                 QStringLiteral(" WHERE bj IN ('dz', 'ds') LIMIT 1"))
                         .isValid();
    }
    if (!any) {
        return;
    }
    Transaction transaction(connection);
    for (const QString& table : LineTables()) {
        connection.execute(QStringLiteral("DELETE FROM ") + table +
                           QStringLiteral(" WHERE bj = 'dz'"));
        connection.execute(QStringLiteral("UPDATE ") + table +
                           QStringLiteral(" SET bj = 'yz' WHERE bj = 'ds'"));
    }
    transaction.commit();
}

namespace
{

// The work tables of the summaries and the stock alarm.
const QStringList& WorkTables()
{
    static const QStringList tables = {QStringLiteral("cghz"), QStringLiteral("xshz"),
                                       QStringLiteral("kchz"), QStringLiteral("kcbj")};
    return tables;
}

// Below this size a file's rows are fetched on one thread.
constexpr qint64 ManyThreadsFileBytes = qint64(8) << 20;

} // namespace

TDM1::TDM1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM1"));
    for (const TableDef& table : SchemaTables()) {
        auto* dataset =
            new Dataset(ADOC1, table.dataset, table.kind, table.table, table.fields, this);
        m_datasets.push_back(dataset);
        m_dataSources.push_back(new DataSource(dataset, table.dataSource, this));
    }
    const auto bind = [this](Dataset*& dataset, DataSource*& source, const char* name) {
        dataset = datasetByName(QString::fromLatin1(name));
        Q_ASSERT(dataset);
        source = dataSourceByName(QStringLiteral("DS") + QString::fromLatin1(name).mid(2));
        Q_ASSERT(source);
    };
    bind(ATtjyh1, DStjyh1, "ATtjyh1");
    bind(ATtjyh2, DStjyh2, "ATtjyh2");
    bind(ATtjyh3, DStjyh3, "ATtjyh3");
    bind(ATtjyh4, DStjyh4, "ATtjyh4");
    bind(ATtjyh5, DStjyh5, "ATtjyh5");
    bind(ATtjyh6, DStjyh6, "ATtjyh6");
    bind(ATpzsz1, DSpzsz1, "ATpzsz1");
    bind(ATdwsz1, DSdwsz1, "ATdwsz1");
    bind(ATcksz1, DScksz1, "ATcksz1");
    bind(ATyssz1, DSyssz1, "ATyssz1");
    bind(ATppsz1, DSppsz1, "ATppsz1");
    bind(AQspsz1, DSspsz1, "AQspsz1");
    bind(ATygsz1, DSygsz1, "ATygsz1");
    bind(AQghs1, DSghs1, "AQghs1");
    bind(AQkh1, DSkh1, "AQkh1");
    bind(AQcgzz, DScgzz, "AQcgzz");
    bind(AQcgzc, DScgzc, "AQcgzc");
    bind(AQcgfx1, DScgfx1, "AQcgfx1");
    bind(AQcghz1, DScghz1, "AQcghz1");
    bind(AQcgtz, DScgtz, "AQcgtz");
    bind(AQcgtc, DScgtc, "AQcgtc");
    bind(AQctfx1, DSctfx1, "AQctfx1");
    bind(AQxszz, DSxszz, "AQxszz");
    bind(AQxszc, DSxszc, "AQxszc");
    bind(AQxstz, DSxstz, "AQxstz");
    bind(AQxstc, DSxstc, "AQxstc");
    bind(AQxsfx1, DSxsfx1, "AQxsfx1");
    bind(AQxshz1, DSxshz1, "AQxshz1");
    bind(AQxtfx1, DSxtfx1, "AQxtfx1");
    bind(AQkcfx1, DSkcfx1, "AQkcfx1");
    bind(AQkchz1, DSkchz1, "AQkchz1");
    bind(AQwxzz, DSwxzz, "AQwxzz");
    bind(AQwxzc, DSwxzc, "AQwxzc");
    bind(AQjtzz, DSjtzz, "AQjtzz");
    bind(AQjtzc, DSjtzc, "AQjtzc");
    bind(AQdbfx1, DSdbfx1, "AQdbfx1");
    bind(AQdjfx1, DSdjfx1, "AQdjfx1");
    bind(AQkcbj1, DSkcbj1, "AQkcbj1");
    bind(AQchgz1, DSchgz1, "AQchgz1");
    bind(AQfkmx1, DSfkmx1, "AQfkmx1");
    bind(AQtkmx1, DStkmx1, "AQtkmx1");
    bind(AQflmx1, DSflmx1, "AQflmx1");
    bind(AQskmx1, DSskmx1, "AQskmx1");
    bind(AQtxmx1, DStxmx1, "AQtxmx1");
    bind(AQygzz, DSygzz, "AQygzz");
    bind(AQygzc, DSygzc, "AQygzc");
}

TDM1::~TDM1()
{
    // The datasets go before the connection they read through.
    for (Dataset* dataset : m_datasets) {
        delete dataset;
    }
    m_datasets.clear();
}

Dataset* TDM1::datasetByName(const QString& name) const
{
    for (Dataset* dataset : m_datasets) {
        if (dataset->name() == name) {
            return dataset;
        }
    }
    return nullptr;
}

DataSource* TDM1::dataSourceByName(const QString& name) const
{
    for (DataSource* source : m_dataSources) {
        if (source->name() == name) {
            return source;
        }
    }
    return nullptr;
}

int TDM1::fetchThreads(const QString& path) const
{
    if (m_fetchThreads > 0) {
        return m_fetchThreads;
    }
    return QFileInfo(path).size() < ManyThreadsFileBytes ? 1 : FetchThreadCount();
}

bool TDM1::DataModuleCreate()
{
    try {
        for (Dataset* dataset : m_datasets) {
            dataset->close();
        }
        ADOC1.close();
        const QString folder = ProgramFolder();
        const Settings settings = LoadSettings(folder);
        const QString path = DatabasePath(settings, folder);
        const QByteArray key = settings.DatabasePassword.toUtf8();
        if (QFileInfo::exists(
                QFileInfo(path).absoluteDir().filePath(QStringLiteral(".savrel-restore")))) {
            MessageBox(QString::fromUtf16(StoppedRestoreText),
                       QString::fromUtf16(DatabaseMissingCaption), MsgIcon::Error, MsgButtons::Ok);
            return false;
        }
        // Before anything is written to a file whose columns this build may misread: not
        // its journal mode, nor the open's write probe.
        ADOC1.open(path, key, RefuseNewerFile);
        // Before anything reads: the lookups of lines and effects rely on them.
        EnsureIndexes(ADOC1);
        // Before anything reads what the columns of an older file meant; the splash shows
        // the conversion going on.
        TFqt* const splash = TFqt::shown();
        bool converted = false;
        ConvertOlderFile(ADOC1, [splash, &converted](int percent) {
            converted = true;
            if (splash) {
                splash->setConversionProgress(percent);
            }
        });
        if (splash && converted) {
            splash->endConversion();
        }
        FetchDatasets(ADOC1, key, m_datasets, fetchThreads(path));
        for (Dataset* dataset : m_datasets) {
            dataset->finishOpen();
        }
        // The line datasets now hold every line row: mend only when one needs it.
        std::vector<Dataset*> lineSets;
        for (Dataset* dataset : m_datasets) {
            if (!LineTables().contains(dataset->tableName())) {
                continue;
            }
            const int bj = dataset->fieldIndex(QStringLiteral("bj"));
            for (int row = 0; row < dataset->recordCount(); ++row) {
                const QString mark = dataset->text(row, bj);
                if (mark == QLatin1String("dz") || mark == QLatin1String("ds")) {
                    lineSets.push_back(dataset);
                    break;
                }
            }
        }
        if (!lineSets.empty()) {
            RepairLeftOverLines(ADOC1);
            for (Dataset* dataset : lineSets) {
                dataset->reopen();
            }
        }
        // A summary or alarm that ended with the program leaves its groups behind.
        for (Dataset* dataset : m_datasets) {
            if (WorkTables().contains(dataset->tableName()) && !dataset->isEmpty()) {
                ADOC1.execute(QStringLiteral("DELETE FROM ") + dataset->tableName());
                dataset->reopen();
            }
        }
        return true;
    } catch (const NewerFileFormat& error) {
        // The file is there and sound: the operator is told why it does not open.
        for (Dataset* dataset : m_datasets) {
            dataset->close();
        }
        ADOC1.close();
        MessageBox(error.message(), QString::fromUtf16(DatabaseMissingCaption), MsgIcon::Error,
                   MsgButtons::Ok);
        return false;
    } catch (const DataError& error) {
        // The operator sees one message and the program ends; the cause goes to the log.
        // A file that is only held by another program is told as held: reinstalling
        // over it could cost the data.
        std::fprintf(stderr, "The database did not open: %s\n",
                     error.message().toUtf8().constData());
        std::fflush(stderr);
        for (Dataset* dataset : m_datasets) {
            dataset->close();
        }
        ADOC1.close();
        const auto* engine = dynamic_cast<const EngineError*>(&error);
        const bool held =
            (engine && engine->fileBusy()) || dynamic_cast<const DatabaseInUse*>(&error) != nullptr;
        MessageBox(held ? error.message() : QString::fromUtf16(DatabaseMissingText),
                   QString::fromUtf16(DatabaseMissingCaption), MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
}
