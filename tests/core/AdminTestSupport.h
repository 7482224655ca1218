#pragma once

#include "Fixture.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include <memory>
#include <vector>

// The forms and the data module live for the whole test program, so a test that
// re-targets a shared dataset or filters one puts it back as it found it: the next
// test's start opens every dataset on its SQL text and filter as they stand.
class SharedDatasetsGuard final
{
public:
    SharedDatasetsGuard()
    {
        for (Dataset* d : DM1->datasets()) {
            m_saved.push_back(
                {d, d->sql(), d->params(), d->filterColumn(), d->filterValue(), d->filtered()});
        }
    }
    ~SharedDatasetsGuard()
    {
        for (const Saved& s : m_saved) {
            s.dataset->close();
            s.dataset->setSql(s.sql, s.params);
            s.dataset->setFilter(s.filterColumn, s.filterValue);
            s.dataset->setFiltered(s.filtered);
        }
    }
    SharedDatasetsGuard(const SharedDatasetsGuard&) = delete;
    SharedDatasetsGuard& operator=(const SharedDatasetsGuard&) = delete;

private:
    struct Saved {
        Dataset* dataset;
        QString sql;
        QVariantList params;
        QString filterColumn;
        QVariant filterValue;
        bool filtered;
    };
    std::vector<Saved> m_saved;
};

// The fixture of the administration tests: the shared datasets are put back after each test.
class AdminTest : public QuendraTest
{
protected:
    void SetUp() override
    {
        QuendraTest::SetUp();
        m_guard = std::make_unique<SharedDatasetsGuard>();
    }
    void TearDown() override
    {
        m_guard.reset();
        QuendraTest::TearDown();
    }

private:
    std::unique_ptr<SharedDatasetsGuard> m_guard;
};
