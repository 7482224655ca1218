/*
 * Runs a read-only browse form for one kind of document. A subclass calls buildBrowse with a
 * DocumentBrowseLook, which creates the header edits, the optional tax group, the line grid, the
 * navigator and six buttons. It stores each control through the look's member pointers and passes
 * the main ones to bindRoles. The moving buttons step through the header dataset and then reselect
 * the lines with SelectCommittedLinesOf. The print button checks that lines exist before calling
 * the subclass's PrintDocument. printValues and printTaxLine read the current header row through
 * the kind's column names, so the print matches what the edits show.
 */
#include "documents/DocumentBrowse.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "data/Money.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

void SelectCommittedLinesOf(Dataset& lines, const DocumentKind& kind, const QString& number)
{
    // The number is bound as a parameter, while the table name is spliced in from the kind; only
    // rows of that number whose bj is 'yz' are selected.
    lines.reopenWith(
        QStringLiteral("SELECT * FROM %1 WHERE dh = ? AND bj = 'yz'").arg(kind.lineTable),
        {number});
}

TDocumentBrowse::TDocumentBrowse(const DocumentBrowseSetup& setup, QWidget* parent)
    : Form(parent), m_setup(setup)
{
}

Dataset& TDocumentBrowse::headers() const
{
    // Both accessors dereference a member pointer on DM1, so they need DM1 to exist.
    return *(DM1->*m_setup.kind().headerDataset);
}

Dataset& TDocumentBrowse::lines() const
{
    return *(DM1->*m_setup.kind().lineDataset);
}

void TDocumentBrowse::bindRoles(const DocumentBrowseRoles& roles)
{
    m_roles = roles;
    // The grid and navigator are bound to the line source only when DM1 exists; the roles are
    // stored either way.
    if (DM1) {
        if (m_roles.lineGrid) {
            m_roles.lineGrid->setDataSource(DM1->*m_setup.lineSource);
        }
        if (m_roles.lineNavigator) {
            m_roles.lineNavigator->setDataSource(DM1->*m_setup.lineSource);
        }
    }
    if (m_roles.closeButton) {
        setCancelButton(m_roles.closeButton);
    }
}

void TDocumentBrowse::buildBrowse(const DocumentBrowseLook& look)
{
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(look.caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setClientSize(look.width, look.height);
    // Stays nullptr when DM1 is absent; shown() reads through this source.
    m_headerSource = DM1 ? DM1->*look.headerSource : nullptr;

    auto* head = new QGridLayout;
    auto* foot = new QHBoxLayout;
    QGroupBox* taxBox = nullptr;
    std::vector<DBEdit*> tax;
    // The order of look.fields sets the order of the edits within the tax group and within the
    // foot row.
    for (const DocumentBrowseLook::Field& f : look.fields) {
        auto* edit = Named(new DBEdit(this), f.name);
        *f.member = edit;
        if (DM1) {
            edit->setDataSource(DM1->*look.headerSource, QLatin1String(f.column));
        }
        switch (f.place) {
        case BrowsePlace::Head:
            // Each head field takes a block of three grid columns (label, edit, optional tail), so
            // column3 = 1 uses grid columns 3, 4 and 5.
            head->addWidget(new QLabel(f.label, this), f.row, f.column3 * 3);
            head->addWidget(edit, f.row, f.column3 * 3 + 1);
            if (!f.tail.isEmpty()) {
                head->addWidget(new QLabel(f.tail, this), f.row, f.column3 * 3 + 2);
            }
            break;
        case BrowsePlace::Tax:
            tax.push_back(edit);
            break;
        case BrowsePlace::Foot:
            foot->addWidget(new QLabel(f.label, this));
            foot->addWidget(edit);
            break;
        }
    }
    if (!tax.empty()) {
        taxBox = new QGroupBox(this);
        auto* row = new QHBoxLayout(taxBox);
        const char16_t* between[] = {u"税额=合计金额 X 税率", u"=", u"X"};
        // The fixed texts are placed before the first three tax edits; any later edit gets none,
        // and "%" closes the row. With three edits the row reads: formula text, tax, =, base, X,
        // rate, %.
        for (std::size_t i = 0; i < tax.size(); ++i) {
            if (i < std::size(between)) {
                row->addWidget(new QLabel(QString::fromUtf16(between[i]), taxBox));
            }
            row->addWidget(tax[i]);
        }
        row->addWidget(new QLabel(QStringLiteral("%"), taxBox));
    }
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("金额单位为：元"), this));

    // The grid and navigator are also written back through the look's pointers, so the subclass's
    // members point at them.
    auto* grid = Named(new DBGrid(this), "DBGrid1");
    grid->setColumns(look.lineColumns);
    *look.lineGrid = grid;
    auto* navigator = Named(new DBNavigator(this), "DBNavigator1");
    ShowMovingButtons(*navigator);
    *look.lineNavigator = navigator;

    const char16_t* texts[] = {u"第一单", u"上一单", u"下一单", u"最后一单", u"打印本单", u"退出"};
    BitBtn* made[6] = {};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // All six Button entries must carry a name and a member; entry i receives the button with text
    // i.
    for (int i = 0; i < 6; ++i) {
        made[i] = Named(new BitBtn(QString::fromUtf16(texts[i]), this), look.buttons[i].name);
        *look.buttons[i].member = made[i];
        buttons->addWidget(made[i]);
    }

    auto* linesHead = new QHBoxLayout;
    linesHead->addWidget(new QLabel(look.linesTitle, this));
    linesHead->addStretch();
    linesHead->addWidget(navigator);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel(look.caption, this));
    layout->addLayout(head);
    if (taxBox) {
        layout->addWidget(taxBox);
    }
    layout->addLayout(linesHead);
    layout->addWidget(grid, 1);
    layout->addLayout(foot);
    layout->addLayout(buttons);

    // made[0..3] become the moves in the same order as the moves array below, so button i always
    // steps by moves[i].
    bindRoles({
        .moves = {made[0], made[1], made[2], made[3]},
        .printButton = made[4],
        .closeButton = made[5],
        .lineGrid = grid,
        .lineNavigator = navigator,
    });

    const BrowseMove moves[] = {BrowseMove::First, BrowseMove::Prior, BrowseMove::Next,
                                BrowseMove::Last};
    for (int i = 0; i < 4; ++i) {
        connect(made[i], &QAbstractButton::clicked, this,
                [this, move = moves[i]] { MoveClick(move); });
    }
    connect(made[4], &QAbstractButton::clicked, this, &TDocumentBrowse::PrintClick);
    connect(made[5], &QAbstractButton::clicked, this, &TDocumentBrowse::CloseClick);
}

QString TDocumentBrowse::shown(QStringView column) const
{
    // An empty column name means the kind lacks that column; an empty string is returned without
    // reading the source.
    return column.isEmpty() ? QString() : CurrentFieldText(m_headerSource, column.toString());
}

DocumentPrintValues TDocumentBrowse::printValues() const
{
    const DocumentKind& k = m_setup.kind();
    const QString total = shown(k.totalColumn);
    // The document number is always read from the dh column, whatever the kind.
    return {.number = shown(u"dh"),
            .date = shown(k.dateColumn),
            .partner = shown(k.partnerColumn),
            .warehouse = shown(k.warehouseColumn),
            .paymentDate = shown(k.paymentDateColumn),
            .settlement = shown(k.settlementColumn),
            .discount = shown(k.discountColumn),
            .due = shown(k.dueColumn),
            .paidNow = shown(k.paidNowColumn),
            .settled = shown(k.settledColumn),
            .owed = shown(k.owedColumn),
            .operatorName = shown(k.operatorColumn),
            .handler = shown(k.handlerColumn),
            .total = total,
            .amount = Money::fromText(total)};
}

TaxLineValues TDocumentBrowse::printTaxLine() const
{
    const DocumentKind& k = m_setup.kind();
    // The invoice flag is true only when the invoice column shows exactly 是.
    return {shown(k.invoiceColumn) == u"是", shown(k.taxColumn), shown(k.totalColumn),
            shown(k.taxRateColumn)};
}

void TDocumentBrowse::MoveClick(BrowseMove move)
{
    Dataset& list = headers();
    // On a closed header list the move does nothing and the lines are left untouched.
    if (!list.active()) {
        return;
    }
    BrowseStep(list, m_roles.moves, move);
    try {
        // After the step the lines follow the new current row; an empty list reselects with an
        // empty number.
        SelectCommittedLinesOf(lines(), m_setup.kind(),
                               list.isEmpty() ? QString()
                                              : list.field(QStringLiteral("dh")).asString());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TDocumentBrowse::PrintClick()
{
    // The setup's emptyPrint text is shown when the lines are closed or empty, and PrintDocument
    // is not called.
    if (!lines().active() || lines().isEmpty()) {
        Refuse(nullptr, m_setup.emptyPrint, QStringLiteral("打印警告"), MsgIcon::Warning);
        return;
    }
    try {
        PrintDocument();
    } catch (const DataError& error) {
        // A DataError while printing is shown under the same warning caption as the empty case.
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TDocumentBrowse::CloseClick()
{
    close();
}
