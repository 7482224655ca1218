#pragma once

#include "data/Connection.h"
#include "data/DataSource.h"
#include "data/Dataset.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <vector>

// The data module: the program's only connection and the 46 shared datasets, one per
// table, each with its data source. Every form works on these directly.
class TDM1 final : public QObject
{
    Q_OBJECT
public:
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override;

    // Connects to the database file of the program folder and opens all 46 datasets
    // in their fixed order. On any failure it shows the connection message and
    // returns false: the caller ends the program.
    bool DataModuleCreate();
    // How many threads DataModuleCreate fetches the rows on; 0 (as made) lets the file
    // decide: one for a small file, where a second reading handle costs more than it
    // gains, else FetchThreadCount().
    void setFetchThreads(int threads) { m_fetchThreads = threads; }

    Connection ADOC1;

    // The datasets in the order DataModuleCreate opens them.
    const std::vector<Dataset*>& datasets() const { return m_datasets; }
    Dataset* datasetByName(const QString& name) const;
    DataSource* dataSourceByName(const QString& name) const;

    Dataset* ATtjyh1 = nullptr; // yhsz: users and basic-data rights
    DataSource* DStjyh1 = nullptr;
    Dataset* ATtjyh2 = nullptr; // yhsz2: purchasing rights
    DataSource* DStjyh2 = nullptr;
    Dataset* ATtjyh3 = nullptr; // yhsz3: sales rights
    DataSource* DStjyh3 = nullptr;
    Dataset* ATtjyh4 = nullptr; // yhsz4: warehouse rights
    DataSource* DStjyh4 = nullptr;
    Dataset* ATtjyh5 = nullptr; // yhsz5: accounts rights
    DataSource* DStjyh5 = nullptr;
    Dataset* ATtjyh6 = nullptr; // yhsz6: system rights
    DataSource* DStjyh6 = nullptr;
    Dataset* ATpzsz1 = nullptr; // pzsz: configurations
    DataSource* DSpzsz1 = nullptr;
    Dataset* ATdwsz1 = nullptr; // dwsz: system information (one row)
    DataSource* DSdwsz1 = nullptr;
    Dataset* ATcksz1 = nullptr; // cksz: warehouses
    DataSource* DScksz1 = nullptr;
    Dataset* ATyssz1 = nullptr; // yssz: colours
    DataSource* DSyssz1 = nullptr;
    Dataset* ATppsz1 = nullptr; // ppsz: brands
    DataSource* DSppsz1 = nullptr;
    Dataset* AQspsz1 = nullptr; // spsz: products
    DataSource* DSspsz1 = nullptr;
    Dataset* ATygsz1 = nullptr; // ygsz: staff
    DataSource* DSygsz1 = nullptr;
    Dataset* AQghs1 = nullptr; // ghs: suppliers
    DataSource* DSghs1 = nullptr;
    Dataset* AQkh1 = nullptr; // kh: customers
    DataSource* DSkh1 = nullptr;
    Dataset* AQcgzz = nullptr; // cgzwz: purchase receipt headers
    DataSource* DScgzz = nullptr;
    Dataset* AQcgzc = nullptr; // cgzwc: purchase receipt lines
    DataSource* DScgzc = nullptr;
    Dataset* AQcgfx1 = nullptr; // cgfx: purchase history
    DataSource* DScgfx1 = nullptr;
    Dataset* AQcghz1 = nullptr; // cghz: purchase summary work table
    DataSource* DScghz1 = nullptr;
    Dataset* AQcgtz = nullptr; // cgtkz: purchase return headers
    DataSource* DScgtz = nullptr;
    Dataset* AQcgtc = nullptr; // cgtkc: purchase return lines
    DataSource* DScgtc = nullptr;
    Dataset* AQctfx1 = nullptr; // ctfx: purchase return history
    DataSource* DSctfx1 = nullptr;
    Dataset* AQxszz = nullptr; // xszwz: sales headers
    DataSource* DSxszz = nullptr;
    Dataset* AQxszc = nullptr; // xszwc: sales lines
    DataSource* DSxszc = nullptr;
    Dataset* AQxstz = nullptr; // xstkz: sales return headers
    DataSource* DSxstz = nullptr;
    Dataset* AQxstc = nullptr; // xstkc: sales return lines
    DataSource* DSxstc = nullptr;
    Dataset* AQxsfx1 = nullptr; // xsfx: sales history
    DataSource* DSxsfx1 = nullptr;
    Dataset* AQxshz1 = nullptr; // xshz: sales summary work table
    DataSource* DSxshz1 = nullptr;
    Dataset* AQxtfx1 = nullptr; // xtfx: sales return history
    DataSource* DSxtfx1 = nullptr;
    Dataset* AQkcfx1 = nullptr; // kcfx: stock
    DataSource* DSkcfx1 = nullptr;
    Dataset* AQkchz1 = nullptr; // kchz: stock summary work table
    DataSource* DSkchz1 = nullptr;
    Dataset* AQwxzz = nullptr; // wxzwz: price adjustment headers
    DataSource* DSwxzz = nullptr;
    Dataset* AQwxzc = nullptr; // wxzwc: price adjustment lines
    DataSource* DSwxzc = nullptr;
    Dataset* AQjtzz = nullptr; // jtzwz: stock transfer headers
    DataSource* DSjtzz = nullptr;
    Dataset* AQjtzc = nullptr; // jtzwc: stock transfer lines
    DataSource* DSjtzc = nullptr;
    Dataset* AQdbfx1 = nullptr; // dbfx: stock transfer history
    DataSource* DSdbfx1 = nullptr;
    Dataset* AQdjfx1 = nullptr; // djfx: price adjustment history
    DataSource* DSdjfx1 = nullptr;
    Dataset* AQkcbj1 = nullptr; // kcbj: stock alarm work table
    DataSource* DSkcbj1 = nullptr;
    Dataset* AQchgz1 = nullptr; // chgz: serial tracking
    DataSource* DSchgz1 = nullptr;
    Dataset* AQfkmx1 = nullptr; // fkmxz: supplier payments
    DataSource* DSfkmx1 = nullptr;
    Dataset* AQtkmx1 = nullptr; // tkmxz: supplier refunds
    DataSource* DStkmx1 = nullptr;
    Dataset* AQflmx1 = nullptr; // flmxz: supplier rebates
    DataSource* DSflmx1 = nullptr;
    Dataset* AQskmx1 = nullptr; // skmxz: customer receipts
    DataSource* DSskmx1 = nullptr;
    Dataset* AQtxmx1 = nullptr; // txmxz: customer refunds
    DataSource* DStxmx1 = nullptr;
    Dataset* AQygzz = nullptr; // ygzwz: payroll headers
    DataSource* DSygzz = nullptr;
    Dataset* AQygzc = nullptr; // ygzwc: payroll lines
    DataSource* DSygzc = nullptr;

private:
    int fetchThreads(const QString& path) const;
    int m_fetchThreads = 0;
    std::vector<Dataset*> m_datasets;
    std::vector<DataSource*> m_dataSources;
};

extern TDM1* DM1;

// The message and caption of a failed connection.
inline constexpr const char16_t* DatabaseMissingText =
    u"Talvex手机进销存软件数据库文件丢失，建议重新安装本软件！";
inline constexpr const char16_t* DatabaseMissingCaption = u"数据库连接错误";
// A restore of the backup tool stopped beside the database (its record, ".savrel-restore",
// is there): the tool finishes or undoes it when it starts, not this program.
inline constexpr const char16_t* StoppedRestoreText =
    u"上次的数据库恢复没有完成（可能是中途断电或程序被关闭），数据库文件还没有整理好。请先启动"
    u"数据备份程序（Savrel），它会自动完成或撤销这次恢复，然后再启动本软件。";

// The seven line tables, whose rows carry the line marker bj.
const QStringList& LineTables();

// Puts right the line rows left by a program that ended while an editor was open:
// rows still "dz" are deleted and rows marked "ds" become "yz" again. One transaction.
void RepairLeftOverLines(Connection& connection);
