/*
 * Shows a statement of the document headers of one kind for the partner that is current in the
 * partner dataset. The grid is bound to the source chosen by setup.headerSource, while filtering
 * and totals work on the kind's headerDataset on the data module. FormShow loads today's
 * documents, and BitBtn1Click reloads them with number, settlement word, date range and handler
 * filters; each successful load refreshes the due, settled and owed totals. BitBtn2Click, and a
 * double-click on the grid, load the committed lines of the current document into the kind's line
 * dataset and then open the kind's browse form.
 */
#include "accounts/AccountStatement.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"
#include "documents/AnalysisKit.h"
#include "documents/DocumentBrowse.h"
#include "documents/DocumentList.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"
#include "forms/FormHelpers.h"

#include <QtCore/QDate>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

TAccountStatement::TAccountStatement(const AccountStatementSetup& setup, QWidget* parent)
    : Form(parent), m_setup(setup)
{
    const DocumentKind& kind = m_setup.kind();
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(640, 480);

    auto* filter = new QGroupBox(this);
    Edit1 = Named(new Edit(filter), "Edit1");
    Edit1->setMaxLength(50);
    ComboBox1 = Named(new ComboBox(filter), "ComboBox1");
    ComboBox1->setEditable(true);
    // Index 0 is the empty item and means no settlement filter. The box is editable, so typed text
    // filters too.
    ComboBox1->addItems({QString(), kind.settledWord.toString(), OwingWord.toString()});
    CheckBox1 = Named(new CheckBox(QStringLiteral("按开单日期查询"), filter), "CheckBox1");
    DateTimePicker1 = Named(new DateTimePicker(filter), "DateTimePicker1");
    DateTimePicker2 = Named(new DateTimePicker(filter), "DateTimePicker2");
    LinkDatePair(DateTimePicker1, DateTimePicker2);
    CheckBox2 = Named(new CheckBox(QStringLiteral("按经手人查询"), filter), "CheckBox2");
    DBLookupComboBox1 = Named(new DBLookupComboBox(filter), "DBLookupComboBox1");
    if (DM1) {
        DBLookupComboBox1->setListSource(DM1->DSygsz1, QStringLiteral("xm"), QStringLiteral("xm"));
    }
    BitBtn1 = Named(new BitBtn(QStringLiteral("查询单据"), filter), "BitBtn1");
    BitBtn2 = Named(new BitBtn(QStringLiteral("单据明细"), filter), "BitBtn2");
    auto* filterGrid = new QGridLayout(filter);
    filterGrid->addWidget(new QLabel(QStringLiteral("按单据号查询"), filter), 0, 0);
    filterGrid->addWidget(Edit1, 0, 1);
    filterGrid->addWidget(new QLabel(m_setup.wordLabel, filter), 0, 2);
    filterGrid->addWidget(ComboBox1, 0, 3);
    filterGrid->addWidget(BitBtn1, 0, 4);
    filterGrid->addWidget(CheckBox1, 1, 0);
    filterGrid->addWidget(DateTimePicker1, 1, 1);
    filterGrid->addWidget(new QLabel(QStringLiteral("至"), filter), 1, 2);
    filterGrid->addWidget(DateTimePicker2, 1, 3);
    filterGrid->addWidget(BitBtn2, 1, 4);
    filterGrid->addWidget(CheckBox2, 2, 0);
    filterGrid->addWidget(DBLookupComboBox1, 2, 1);

    DBGrid1 = Named(new DBGrid(this), "DBGrid1");
    DBGrid1->setToolTip(QStringLiteral("双击帐单，也可查看明细！"));
    DBGrid1->setColumns({
        {QStringLiteral("dh"), QStringLiteral("单号"), 130},
        {QStringLiteral("kdrq"), QStringLiteral("开单日期"), 80},
        {kind.dueColumn.toString(), m_setup.dueTitle, 80},
        {kind.settledColumn.toString(), m_setup.settledTitle, 80},
        {kind.owedColumn.toString(), QStringLiteral("欠款"), 80},
        {kind.handlerColumn.toString(), QStringLiteral("经手人"), 70},
        {kind.settlementColumn.toString(), m_setup.wordTitle, 70},
    });
    if (DM1) {
        // The source comes from the setup, not from the kind, so it must sit over the same dataset
        // that headers() filters for the grid to show the filtered rows.
        DBGrid1->setDataSource(DM1->*m_setup.headerSource);
    }

    // Each total edit starts at "0.00" and is read-only; only showTotals rewrites it.
    const auto total = [this](const char* name) {
        auto* edit = Named(new Edit(QStringLiteral("0.00"), this), name);
        edit->setReadOnly(true);
        return edit;
    };
    Edit2 = total("Edit2");
    Edit3 = total("Edit3");
    Edit4 = total("Edit4");
    BitBtn3 = Named(new BitBtn(QStringLiteral("关闭"), this), "BitBtn3");
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("总计：") + m_setup.dueTitle, this));
    totals->addWidget(Edit2);
    totals->addWidget(new QLabel(m_setup.settledTitle, this));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("欠款"), this));
    totals->addWidget(Edit4);
    totals->addStretch();
    totals->addWidget(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(new QLabel(QStringLiteral("双击帐单，也可查看明细！"), this));
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);

    connect(BitBtn1, &QAbstractButton::clicked, this, &TAccountStatement::BitBtn1Click);
    connect(BitBtn2, &QAbstractButton::clicked, this, &TAccountStatement::BitBtn2Click);
    connect(BitBtn3, &QAbstractButton::clicked, this, &TAccountStatement::BitBtn3Click);
    connect(DBGrid1, &DBGrid::dblClick, this, &TAccountStatement::DBGrid1DblClick);
}

// Requires DM1 to be set, because it is dereferenced without a check.
Dataset& TAccountStatement::headers() const
{
    return *(DM1->*m_setup.kind().headerDataset);
}

QString TAccountStatement::partnerName() const
{
    Dataset& partners = PartnerDataset(*DM1, m_setup.partner());
    if (!partners.active() || partners.isEmpty()) {
        return {};
    }
    return partners.field(QStringLiteral("jc")).asString();
}

// Edit2, Edit3 and Edit4 receive the totals of the kind's due, settled and owed columns.
void TAccountStatement::showTotals()
{
    const DocumentKind& kind = m_setup.kind();
    ::RefreshListTotals(headers(), {{Edit2, kind.dueColumn.toString()},
                                    {Edit3, kind.settledColumn.toString()},
                                    {Edit4, kind.owedColumn.toString()}});
}

void TAccountStatement::FormShow()
{
    const DocumentKind& kind = m_setup.kind();
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate());
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    Edit1->clear();
    // Index 0 selects the empty item, so the first load and the next query start with no
    // settlement filter.
    ComboBox1->setItemIndex(0);
    try {
        // Loads only the documents dated today, using an equality test rather than a range.
        AnalysisFilter(kind.headerTable.toString())
            .equals(kind.partnerColumn.toString(), partnerName())
            .equals(kind.dateColumn.toString(), DateText(QDate::currentDate()))
            .orderBy(QStringLiteral("order by dh, id"))
            .applyTo(headers());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
    showTotals();
}

void TAccountStatement::BitBtn1Click()
{
    const DocumentKind& kind = m_setup.kind();
    AnalysisFilter filter(kind.headerTable.toString());
    filter.contains(QStringLiteral("dh"), Edit1->text());
    // Text that is empty or only whitespace skips the filter; any other text is passed untrimmed.
    if (!ComboBox1->text().trimmed().isEmpty()) {
        filter.equals(kind.settlementColumn.toString(), ComboBox1->text());
    }
    filter.equals(kind.partnerColumn.toString(), partnerName());
    if (CheckBox1->isChecked()) {
        filter.dateRange(kind.dateColumn.toString(), DateTimePicker1->date(),
                         DateTimePicker2->date());
    }
    // An empty lookup lists the documents with no handler; it is not refused.
    if (CheckBox2->isChecked()) {
        filter.equals(kind.handlerColumn.toString(), DBLookupComboBox1->text());
    }
    filter.orderBy(QStringLiteral("order by dh, id"));
    try {
        filter.applyTo(headers());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    showTotals();
    ShowMessage(QStringLiteral("查询完毕!"));
}

void TAccountStatement::BitBtn2Click()
{
    Dataset& documents = headers();
    // Lines can only be browsed from an open header dataset that has a current document.
    if (!documents.active() || documents.isEmpty()) {
        Refuse(nullptr, QStringLiteral("没有单据明细可浏览！"), QStringLiteral("浏览警告"),
               MsgIcon::Warning);
        return;
    }
    const DocumentKind& kind = m_setup.kind();
    try {
        // Loads the committed lines of the current header's dh into the kind's line dataset.
        SelectCommittedLinesOf(*(DM1->*kind.lineDataset), kind,
                               documents.field(QStringLiteral("dh")).asString());
    } catch (const DataError& error) {
        ShowDataError(error);
        return;
    }
    // The browse form opens only after the lines were selected; an error returns before this
    // point.
    ShowFormOf(kind.browseForm.toString());
}
