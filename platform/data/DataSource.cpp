/*
 * Wraps a dataset under a name and re-emits its rows, current-row and state signals as its own, so
 * bound views listen to the source instead of the dataset.
 */
#include "data/DataSource.h"

#include "data/Dataset.h"

DataSource::DataSource(Dataset* dataset, QString name, QObject* parent)
    : QObject(parent), m_dataset(dataset), m_name(std::move(name))
{
    setObjectName(m_name);
    connect(dataset, &Dataset::rowsChanged, this, &DataSource::rowsChanged);
    connect(dataset, &Dataset::currentChanged, this, &DataSource::currentChanged);
    connect(dataset, &Dataset::stateChanged, this, &DataSource::stateChanged);
}
