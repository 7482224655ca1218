/*
 * Browses the committed documents of one kind. Each move on the header dataset reloads the line
 * dataset with the committed lines of the header that is now current. Printing is refused while
 * those lines are closed or empty. Both datasets are reached through member pointers on DM1 taken
 * from the setup's kind.
 */
#include "purchase/DocumentBrowse.h"

#include "basic/BasicUi.h"
#include "core/Unitdm1.h"

#include "data/DataError.h"
#include "data/Dataset.h"
#include "forms/Controls.h"
#include "forms/DataControls.h"

void SelectCommittedLinesOf(Dataset& lines, const DocumentKind& kind, const QString& number)
{
    // The table name comes from the kind, while the number stays a bound parameter; only lines
    // marked bj = 'yz' are loaded.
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
    return *(DM1->*m_setup.kind().headerDataset);
}

Dataset& TDocumentBrowse::lines() const
{
    return *(DM1->*m_setup.kind().lineDataset);
}

void TDocumentBrowse::bindRoles(const DocumentBrowseRoles& roles)
{
    m_roles = roles;
    // Without DM1 the grid and navigator keep no source; the close button is still bound.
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

void TDocumentBrowse::MoveClick(BrowseMove move)
{
    Dataset& list = headers();
    // With a closed header list no step is taken and the lines are left as they were.
    if (!list.active()) {
        return;
    }
    BrowseStep(list, m_roles.moves, move);
    try {
        // An empty header list passes an empty number, so the lines of the previous document do
        // not stay on screen.
        SelectCommittedLinesOf(lines(), m_setup.kind(),
                               list.isEmpty() ? QString()
                                              : list.field(QStringLiteral("dh")).asString());
    } catch (const DataError& error) {
        ShowDataError(error);
    }
}

void TDocumentBrowse::PrintClick()
{
    if (!lines().active() || lines().isEmpty()) {
        Refuse(nullptr, m_setup.emptyPrint, QStringLiteral("打印警告"), MsgIcon::Warning);
        return;
    }
    try {
        PrintDocument();
    } catch (const DataError& error) {
        Refuse(nullptr, error.message(), QStringLiteral("打印警告"), MsgIcon::Warning);
    }
}

void TDocumentBrowse::CloseClick()
{
    close();
}
