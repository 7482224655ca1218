/*
 * Builds the shared panel of payroll line edits bound to the data module's DSygzc source, and
 * writes changes to payroll lines through ChangePayrollLines before reselecting the editor's lines
 * by staff name. Both the read and the change take row ids from the editor's line dataset and work
 * on the stored rows over DM1's ADOC1 connection, not on the dataset's cached values.
 */
#include "accounts/PayrollLineForms.h"

#include "accounts/Unittjygz.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

PayrollLinePanel BuildPayrollLinePanel(QWidget* parent)
{
    static const std::pair<const char16_t*, const char*> fields[10] = {
        {u"姓名", "ygxm"},     {u"性别", "ygxb"},     {u"基本工资", "jbgz"}, {u"附加工资", "fjgz"},
        {u"固定补贴", "gdbt"}, {u"业绩提成", "ywtc"}, {u"扣减款项", "kjje"}, {u"应结薪资", "yjje"},
        {u"实结薪资", "sjje"}, {u"公司欠款", "gsqk"}};
    PayrollLinePanel panel;
    panel.layout = new QGridLayout;
    panel.navigator = Named(new DBNavigator(parent), "DBNavigator1");
    ShowMovingButtons(*panel.navigator);
    if (DM1) {
        panel.navigator->setDataSource(DM1->DSygzc);
    }
    for (int i = 0; i < 10; ++i) {
        auto* edit = new DBEdit(parent);
        edit->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
        if (DM1) {
            edit->setDataSource(DM1->DSygzc, QLatin1String(fields[i].second));
        }
        panel.fields[i] = edit;
        // Two fields share each grid row, label then edit: i = 3 (附加工资) lands on row 1, with its
        // label in column 2 and its edit in column 3, and the ten fields fill rows 0 to 4.
        panel.layout->addWidget(new QLabel(QString::fromUtf16(fields[i].first), parent), i / 2,
                                (i % 2) * 2);
        panel.layout->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }
    // The navigator takes row 5 below them, spanning all four columns.
    panel.layout->addWidget(panel.navigator, 5, 0, 1, 4);
    return panel;
}

PayrollLine CurrentPayrollLine()
{
    Dataset& lines = Ftjygz->lineDataset();
    if (!lines.active() || lines.isEmpty()) {
        return {};
    }
    // The line is re-read from the database by row id, so the tests see stored values; a row that
    // is gone gives a default line.
    const auto stored = ReadPayrollLines(DM1->ADOC1, {lines.rowId(lines.recNo())});
    return stored.empty() ? PayrollLine{} : stored.front();
}

bool ChangeShownLines(LineScope scope, const QString& amountLabel,
                      const std::function<bool(PayrollLine&)>& change)
{
    Dataset& lines = Ftjygz->lineDataset();
    if (!lines.active() || lines.isEmpty()) {
        return false;
    }
    // The name is taken before the write because a committed line gets a new id; reselecting goes
    // by staff member, not by id.
    const QString current = lines.field(QStringLiteral("ygxm")).asString();
    std::vector<qint64> ids;
    if (scope == LineScope::Current) {
        ids.push_back(lines.rowId(lines.recNo()));
    } else {
        for (int row = 0; row < lines.recordCount(); ++row) {
            ids.push_back(lines.rowId(row));
        }
    }
    // All three paths reselect the lines before any message is shown.
    try {
        ChangePayrollLines(DM1->ADOC1, ids, change);
    } catch (const NumberRangeError&) {
        Ftjygz->ReselectLines(current);
        RefuseOutOfRange(nullptr, amountLabel, QStringLiteral("提示"));
        return false;
    } catch (const DataError& error) {
        Ftjygz->ReselectLines(current);
        ShowWriteFailure(error);
        return false;
    }
    Ftjygz->ReselectLines(current);
    return true;
}
