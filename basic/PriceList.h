#pragma once

#include "report/ReportForm.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <vector>

class ReportLabel;

// One printed column of a price list: its heading and the product column under it.
struct PriceListColumn {
    QString heading;
    QString field;
    double width; // mm
};

// The three price lists share one design: an A4 portrait report over the product
// query, with the shop's title, "金额单位:元" and the print moment on the first page,
// one line per product, and the address lines and page number in the page footer.
class TPriceListReport : public QObject, public ReportForm
{
    Q_OBJECT
public:
    TPriceListReport(const QString& objectName, const std::vector<PriceListColumn>& columns,
                     QObject* parent = nullptr);

    ReportLabel* QRLabel1 = nullptr; // title: shop name and report word
    ReportLabel* xi1 = nullptr;
    ReportLabel* xi2 = nullptr;
    ReportLabel* xi3 = nullptr;
};
