/*
 * Builds a money journal list form and its print for one document kind. TAccountDetailList shows
 * the rows of the kind's journal dataset on the global data module, narrowed to the partner that
 * is current in the partner dataset. FormShow loads that partner's rows dated today, and
 * BitBtn1Click reloads them with number, date range and handler filters; each successful load
 * refreshes the total in Edit2. BitBtn2Click finds the print form by class name, copies Edit2 into
 * its je label and passes its labels to ShopReportHeader. BitBtn3Click deletes only the current
 * journal row.
 */
#include "accounts/AccountDetailList.h"

#include "basic/BasicUi.h"
#include "core/FormRegistry.h"
#include "core/ShopReportHeader.h"
#include "core/Unitdm1.h"
#include "documents/AnalysisKit.h"
#include "documents/DocumentList.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"
#include "report/ReportColumns.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace
{

// The data module's source over a kind's journal dataset.
DataSource* JournalSource(const DocumentKind& kind)
{
    // With no data module there is no source, so callers bind the print and the grid to nullptr.
    if (!DM1) {
        return nullptr;
    }
    // journalDataset is a pointer to a member of the data module, so the kind chooses which
    // dataset without this code naming it.
    Dataset* journal = DM1->*kind.journalDataset;
    // Only these five sources are searched; a kind whose journal dataset sits behind none of them
    // gets nullptr.
    for (DataSource* source :
         {DM1->DSfkmx1, DM1->DStkmx1, DM1->DSflmx1, DM1->DSskmx1, DM1->DStxmx1}) {
        // Sources are matched by the identity of their dataset, and the first match wins.
        if (source && source->dataset() == journal) {
            return source;
        }
    }
    return nullptr;
}

} // namespace

// ------------------------------------------------------------------ the print

TAccountDetailPrint::TAccountDetailPrint(DocKind document, const QString& name,
                                         const QString& dateTitle, const QString& amountTitle,
                                         const QString& partyTitle, QObject* parent)
    : QObject(parent)
{
    const DocumentKind& kind = Kind(document);
    setObjectName(name);
    Report& r = report();
    r.setPageSize(QPageSize::A4);
    r.setOrientation(QPageLayout::Portrait);
    r.setDocumentName(name);
    r.setDataSource(JournalSource(kind));
    // The printable body width places the full-width title, the rule and the right-hand blocks for
    // the print date and page number.
    const double width = r.bodySize().width();

    TextStyle title;
    title.pointSize = 16;
    title.bold = true;
    title.align = TextAlign::Center;
    TextStyle small;
    small.pointSize = 9;
    TextStyle right = small;
    right.align = TextAlign::Right;

    // Title band, 22 high: the title label fills 0 to 11, the unit label and print date sit at 13
    // to 19, and the rule is drawn at 20.
    r.title().setHeight(22);
    // Left empty here; BitBtn2Click hands it, with the three footer labels, to ShopReportHeader.
    QRLabel1 = &r.title().addLabel(QRectF(0, 0, width, 11), QString(), title);
    r.title().addLabel(QRectF(0, 13, 50, 6), QStringLiteral("金额单位:元"), small);
    r.title()
        .addSystemData(QRectF(width - 80, 13, 80, 6), SystemData::DateTime,
                       QStringLiteral("打印日期"), right)
        .setValueFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    r.title().addLine(QLineF(0, 20, width, 20));

    r.columnHeader().setHeight(7);
    r.detail().setHeight(6);
    AddReportColumns(r,
                     {
                         {QStringLiteral("帐单号"), QStringLiteral("dh"), 44},
                         {dateTitle, kind.journalDateColumn.toString(), 28},
                         {amountTitle, kind.journalAmountColumn.toString(), 30, TextAlign::Right},
                         {QStringLiteral("经手人"), QStringLiteral("jsr"), 28},
                         {partyTitle, kind.journalPartyColumn.toString(), 40},
                     },
                     FramedColumnStyles(9));

    r.summary().setHeight(9);
    TextStyle bold = small;
    bold.bold = true;
    r.summary().addLabel(QRectF(0, 2, 44, 6), QStringLiteral("总计"), bold);
    // The report does not compute je; BitBtn2Click copies the list's Edit2 text into it.
    je = &r.summary().addLabel(QRectF(72, 2, 30, 6), QString(), right);

    r.pageFooter().setHeight(8);
    // The footer labels start at x 0, 80 and 120 with widths 80, 40 and 45, so they end at 165.
    // They are left empty for ShopReportHeader to fill.
    xi1 = &r.pageFooter().addLabel(QRectF(0, 1, 80, 6), QString(), small);
    xi2 = &r.pageFooter().addLabel(QRectF(80, 1, 40, 6), QString(), small);
    xi3 = &r.pageFooter().addLabel(QRectF(120, 1, 45, 6), QString(), small);
    // The page number takes the last 25 units of the body width.
    r.pageFooter().addSystemData(QRectF(width - 25, 1, 25, 6), SystemData::PageNumber,
                                 QStringLiteral("页码:"), right);
}

// ------------------------------------------------------------------ the list

TAccountDetailList::TAccountDetailList(const AccountDetailSetup& setup, QWidget* parent)
    : Form(parent), m_setup(setup)
{
    // The kind supplies the journal's column names, its dataset and its table, and verb words the
    // captions.
    const DocumentKind& kind = m_setup.kind();
    const QString& verb = m_setup.verb;
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(560, 480);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({
        {QStringLiteral("dh"), QStringLiteral("帐单号"), 140},
        {kind.journalDateColumn.toString(), verb + QStringLiteral("日期"), 90},
        {kind.journalAmountColumn.toString(), verb + QStringLiteral("金额"), 90},
        {QStringLiteral("jsr"), QStringLiteral("经手人"), 80},
    });
    DBNavigator1 = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*DBNavigator1);
    // The grid and the navigator share one source, so moving with the navigator moves the grid's
    // current row.
    DataSource* source = JournalSource(kind);
    DBGrid1->setDataSource(source);
    DBNavigator1->setDataSource(source);

    auto* query = new QGroupBox(QStringLiteral("查询操作"), this);
    Edit1 = Named(new Edit(query), "Edit1");
    Edit1->setMaxLength(50);
    CheckBox1 = Named(new CheckBox(QStringLiteral("按") + verb + QStringLiteral("日期查询"), query),
                      "CheckBox1");
    DateTimePicker1 = Named(new DateTimePicker(query), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(query), "DateTimePicker2");
    LinkDatePair(DateTimePicker1, DateTimePicker2);
    CheckBox2 = Named(new CheckBox(QStringLiteral("按经手人查询"), query), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(query), "DBLookupComboBox1");
    // The handler lookup is filled only when the data module exists; it lists field xm of DSygsz1
    // as both key and shown text.
    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
    }
    BitBtn1 = Named(new BitBtn(QStringLiteral("查询"), query), "BitBtn1");
    auto* queryGrid = new QGridLayout(query);
    queryGrid->addWidget(new QLabel(QStringLiteral("按帐单号查询"), query), 0, 0);
    queryGrid->addWidget(Edit1, 0, 1, 1, 3);
    queryGrid->addWidget(CheckBox1, 1, 0);
    queryGrid->addWidget(DateTimePicker1, 1, 1);
    queryGrid->addWidget(new QLabel(QStringLiteral("至"), query), 1, 2);
    queryGrid->addWidget(DateTimePicker2, 1, 3);
    queryGrid->addWidget(CheckBox2, 2, 0);
    queryGrid->addWidget(DBLookupComboBox1, 2, 1);
    queryGrid->addWidget(BitBtn1, 2, 3);
    queryGrid->addWidget(new QLabel(QStringLiteral("条件为空时，查询全部记录"), query), 3, 0, 1, 4);

    // Edit2 starts at "0.00" and is read-only; only showTotal rewrites it.
    Edit2 = Named(new Edit(QStringLiteral("0.00"), this), "Edit2");
    Edit2->setReadOnly(true);
    BitBtn2 = Named(new BitBtn(QStringLiteral("打印"), this), "BitBtn2");
    BitBtn3 = Named(new BitBtn(QStringLiteral("删除"), this), "BitBtn3");
    BitBtn4 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn4");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("总计") + verb + QStringLiteral("金额"), this));
    bottom->addWidget(Edit2);
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);
    bottom->addWidget(BitBtn4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBNavigator1);
    layout->addWidget(query);
    layout->addLayout(bottom);

    // BitBtn4Click closes the form.
    connect(BitBtn1, &QAbstractButton::clicked, this, &TAccountDetailList::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TAccountDetailList::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TAccountDetailList::BitBtn3Click);
    connect(BitBtn4, &QAbstractButton::clicked, this, &TAccountDetailList::BitBtn4Click);
}

// Requires DM1 to be set, because it is dereferenced without a check; the dataset comes from the
// kind's pointer to a member.
Dataset& TAccountDetailList::journal() const
{
    return *(DM1->*m_setup.kind().journalDataset);
}

// Returns the short name jc of the current row in the partner dataset for the setup's partner
// side, or an empty string when that dataset is inactive or empty.
QString TAccountDetailList::partnerName() const
{
    Dataset& partners = PartnerDataset(*DM1, m_setup.partner());
    if (!partners.active() || partners.isEmpty()) {
        return {};
    }
    return partners.field(QStringLiteral("jc")).asString();
}

// Pairs Edit2 with the kind's amount column for RefreshListTotals, so the shown total follows
// whatever rows the journal holds now.
void TAccountDetailList::showTotal()
{
    ::RefreshListTotals(journal(), {{Edit2, m_setup.kind().journalAmountColumn.toString()}});
}

// Resets the query controls to today's date with the date filter on and the handler filter off,
// then loads the partner's rows.
void TAccountDetailList::FormShow()
{
    const DocumentKind& kind = m_setup.kind();
    Edit1->clear();
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    // If loading fails, the error is shown and showTotal still runs over whatever the dataset
    // holds.
    try {
        // This uses an equality test against today's DateText rather than dateRange, so the first
        // view holds a single day.
        AnalysisFilter(kind.journalTable.toString())
            .equals(kind.journalPartyColumn.toString(), partnerName())
            .equals(kind.journalDateColumn.toString(), DateText(QDate::currentDate()))
            .orderBy(QStringLiteral("order by dh, id"))
            .applyTo(journal());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
    showTotal();
}

void TAccountDetailList::BitBtn1Click()
{
    const DocumentKind& kind = m_setup.kind();
    AnalysisFilter filter(kind.journalTable.toString());
    // The partner filter is applied on every query; the other conditions only narrow it further.
    filter.equals(kind.journalPartyColumn.toString(), partnerName());
    // The number is matched with contains, so part of a number also finds rows.
    filter.contains(QStringLiteral("dh"), Edit1->text());
    if (CheckBox2->isChecked()) {
        filter.equals(QStringLiteral("jsr"), DBLookupComboBox1->text());
    }
    if (CheckBox1->isChecked()) {
        // Both picker dates are passed as they are, the first as the start and the second as the
        // end.
        filter.dateRange(kind.journalDateColumn.toString(), DateTimePicker1->date(),
                         DateTimePicker2->date());
    }
    filter.orderBy(QStringLiteral("order by dh, id"));
    try {
        filter.applyTo(journal());
    } catch (const DataError& error) {
        ShowDataError(error);
        // Returning here skips showTotal and the message, so Edit2 keeps the previous total.
        return;
    }
    showTotal();
    ShowMessage(QStringLiteral("查询完毕!"));
}

void TAccountDetailList::BitBtn2Click()
{
    if (journal().isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有单据可打印！"), QStringLiteral("打印警告"),
               MsgIcon::Warning);
        return;
    }
    // The print is found by setup.printClass; if nothing is found or it is not a
    // TAccountDetailPrint, the click does nothing more.
    auto* print = dynamic_cast<TAccountDetailPrint*>(FindForm(m_setup.printClass));
    if (!print) {
        return;
    }
    // The total is copied as text, so the print shows the figure the list last computed, not a
    // fresh sum.
    print->je->setText(Edit2->text());
    // A failure while the report is prepared or previewed reaches the operator.
    try {
        ShopReportHeader(*print, {print->QRLabel1, print->xi1, print->xi2, print->xi3},
                         m_setup.titleWord, FooterKind::Standard);
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TAccountDetailList::BitBtn3Click()
{
    Dataset& rows = journal();
    if (rows.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有明细可删除！"), QStringLiteral("删除警告"),
               MsgIcon::Warning);
        return;
    }
    if (!Confirm(QStringLiteral("确实要删除该明细吗？"), ConfirmCaption())) {
        return;
    }
    // The journal row alone: the document and the partner's totals stay as they were.
    try {
        // Deletes the journal's current row, which is the row selected in the grid and navigator.
        rows.deleteRecord();
    } catch (const DataError& error) {
        // After a failed delete the dataset is reopened on the same row before the error is shown,
        // and the total is not refreshed.
        ReopenKeepingRow(rows);
        ShowWriteFailure(error);
        return;
    }
    showTotal();
    ShowMessage(QStringLiteral("删除成功！"));
}
