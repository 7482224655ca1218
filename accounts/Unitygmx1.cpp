/*
 * A dialog that adds payroll lines to the editor Ftjygz from the staff records in DM1->ATygsz1,
 * which the grid lists. FormShow clears the staff filter and opens or reopens the records. Single
 * mode adds the current staff row after checking that the name is not already among the shown
 * lines; batch mode passes the ids of every staff row. addLines hands the ids, the names already
 * shown and the editor's number in force to AddPayrollLines. It then has the editor reselect its
 * lines, whether the write succeeded or failed.
 */
#include "accounts/Unitygmx1.h"

#include "accounts/PayrollRules.h"
#include "accounts/Unittjygz.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TFygmx1* Fygmx1 = nullptr;

namespace
{

// Used for the window caption of every prompt this form shows.
const QString YgmxCaption = QStringLiteral("提交提示");

// Collects the ygxm of each row of the given lines. It returns an empty list when the dataset is
// not active or has no ygxm column.
QStringList namesShown(const Dataset& lines)
{
    QStringList names;
    const int column = lines.fieldIndex(QStringLiteral("ygxm"));
    for (int row = 0; lines.active() && column >= 0 && row < lines.recordCount(); ++row) {
        names << lines.text(row, column);
    }
    return names;
}

} // namespace

TFygmx1::TFygmx1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fygmx1"));
    setWindowTitle(QStringLiteral("增加支付明细"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(640, 400);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("xm"), QStringLiteral("姓名"), 70},
                         {QStringLiteral("xb"), QStringLiteral("性别"), 40},
                         {QStringLiteral("bm"), QStringLiteral("所属部门"), 80},
                         {QStringLiteral("zw"), QStringLiteral("职务"), 70},
                         {QStringLiteral("rzrq"), QStringLiteral("入职日期"), 80},
                         {QStringLiteral("jbgz"), QStringLiteral("基本工资"), 70},
                         {QStringLiteral("fjgz"), QStringLiteral("附加工资"), 70},
                         {QStringLiteral("gdbt"), QStringLiteral("固定补贴"), 70}});
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    // The grid and the navigator are bound only when DM1 exists at construction.
    if (DM1) {
        DBGrid1->setDataSource(DM1->DSygsz1);
        DBNavigator1->setDataSource(DM1->DSygsz1);
    }
    BitBtn1 = Named(new BitBtn(QStringLiteral("单个录入"), this), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("批量录入"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn3");
    // BitBtn3 is set as the form's cancel button.
    setCancelButton(BitBtn3);
    // The staff are picked from the list: every showing starts in it.
    setOpeningFocus(DBGrid1);

    auto* notes = new QVBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("单个录入是指录入当前显示的所选记录"), this));
    notes->addWidget(new QLabel(QStringLiteral("说明:批量录入是指录入当前显示的所有记录"), this));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DBNavigator1);
    bottom->addLayout(notes);
    bottom->addStretch();
    for (BitBtn* b : {BitBtn1, BitBtn2, BitBtn3}) {
        bottom->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TFygmx1::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TFygmx1::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TFygmx1::BitBtn3Click);
}

void TFygmx1::FormShow()
{
    // The filter is cleared first, so the grid lists every staff record. An open dataset is
    // reopened and a closed one is opened; a DataError is shown and the form stays up.
    Dataset& staff = *DM1->ATygsz1;
    staff.setFiltered(false);
    try {
        if (staff.active()) {
            staff.reopen();
        } else {
            staff.open();
        }
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

bool TFygmx1::addLines(const std::vector<qint64>& staffIds, int& added)
{
    // The names already shown are passed along with the ids; the header describes this as leaving
    // out staff who already have a line.
    QStringList names = namesShown(Ftjygz->lineDataset());
    try {
        added = AddPayrollLines(DM1->ADOC1, Ftjygz->numberInForce(), staffIds, names);
    } catch (const DataError& error) {
        // The editor reselects its lines on both paths, so it reflects whatever the write left
        // behind.
        Ftjygz->ReselectLines();
        ShowWriteFailure(error);
        return false;
    }
    Ftjygz->ReselectLines();
    return true;
}

void TFygmx1::BitBtn1Click()
{
    Dataset& staff = *DM1->ATygsz1;
    // An empty or closed staff list is refused before any lookup.
    if (!staff.active() || staff.isEmpty()) {
        Inform(QStringLiteral("没有员工资料，请先新增员工资料！"), YgmxCaption);
        return;
    }
    const QString name = staff.field(QStringLiteral("xm")).asString();
    // Duplicates are judged by name: the staff field xm is compared with ygxm of each shown line,
    // so a second person with the same name is refused too.
    if (namesShown(Ftjygz->lineDataset()).contains(name)) {
        Inform(QStringLiteral("该员工已存在，请重新选择！"), YgmxCaption);
        return;
    }
    int added = 0;
    // Only the id of the current staff record is sent.
    if (!addLines({staff.rowId(staff.recNo())}, added)) {
        return;
    }
    ShowMessage(QStringLiteral("单个录入成功! "));
}

void TFygmx1::BitBtn2Click()
{
    Dataset& staff = *DM1->ATygsz1;
    std::vector<qint64> ids;
    // Every staff row is sent, and the ids are left empty when the dataset is not active.
    for (int row = 0; staff.active() && row < staff.recordCount(); ++row) {
        ids.push_back(staff.rowId(row));
    }
    int added = 0;
    if (!addLines(ids, added)) {
        return;
    }
    // A run that appends nothing says so rather than reporting success.
    if (added == 0) {
        Inform(QStringLiteral("没有可录入的员工，当前员工都已在支付明细中！"), YgmxCaption);
    } else {
        ShowMessage(QStringLiteral("批量录入成功! "));
    }
    // The form closes after both messages.
    close();
}

void TFygmx1::BitBtn3Click()
{
    close();
}
