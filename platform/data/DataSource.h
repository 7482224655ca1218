#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class Dataset;

// The data source of a dataset, which grids, lookups and report fields bind to.
// It repeats the dataset's notifications.
class DataSource final : public QObject
{
    Q_OBJECT
public:
    DataSource(Dataset* dataset, QString name, QObject* parent = nullptr);
    Dataset* dataset() const { return m_dataset; }
    const QString& name() const { return m_name; }

Q_SIGNALS:
    void rowsChanged();
    void currentChanged();
    void stateChanged();

private:
    Dataset* m_dataset;
    QString m_name;
};
