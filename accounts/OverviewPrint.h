#pragma once

#include "basic/BasicRules.h"

#include "report/Report.h"
#include "report/ReportColumns.h"
#include "report/ReportForm.h"

#include <QtCore/QObject>

#include <vector>

class ReportLabel;

// The printed partner list of an overview: one line per partner of the partner dataset
// as the overview left it, and the overview's totals under their columns.
class TOverviewPrint : public QObject, public ReportForm
{
    Q_OBJECT
public:
    // The first column is the short name; each further column gets a total label.
    TOverviewPrint(PartnerKind kind, const QString& name,
                   const std::vector<ReportColumnSpec>& columns, QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title
    std::vector<ReportLabel*> totals;
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};
