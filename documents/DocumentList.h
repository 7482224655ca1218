#pragma once

#include "core/DocumentKinds.h"

#include "forms/DataControls.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class BitBtn;
class Dataset;
class DataSource;
class DBGrid;
class DBNavigator;
class Edit;
class QLineEdit;
class TDM1;

// ---- list totals

// How a total edit sums its column: a plain sum, or a count whose running total is
// rounded to a whole number (halves to the even one) after each row.
enum class TotalKind { Sum, WholeCount };

// One read-only total edit under a document list's grid and the header column it sums.
struct ListTotal {
    QLineEdit* edit = nullptr;
    QString column;
    TotalKind kind = TotalKind::Sum;
};

// RefreshListTotals: walks every row of the dataset from the first, sums each
// column and writes each sum as its shortest text (1250, 12.5, an empty list 0).
// Money columns are summed exactly. Leaves the dataset on its last row; a closed
// dataset gives 0 everywhere.
void RefreshListTotals(Dataset& dataset, const std::vector<ListTotal>& totals);

// A form whose total edits others rewrite after they changed its dataset (the
// document lists, the partner overviews), whether it is showing or not.
class TotalsOwner
{
public:
    virtual ~TotalsOwner() = default;
    virtual void RefreshListTotals() = 0;
};

// Rewrites the totals of the form created for a class, when that form exists and
// keeps totals; a form not built yet is passed over.
void RefreshTotalsOf(const QString& formClass);

// ---- the partner lists

// The data module's list of a side's partners (DM1.AQghs1, DM1.AQkh1); nullptr for
// kinds without a partner or before the data module.
Dataset* PartnerListOf(PartnerSide side);

// After a write that moved the totals of these partners (short names, repeats and
// names without a row passed over): only their rows of the partner list are read
// again. A row the list does not hold, or a failed read, reads the list again.
void RefreshPartnerRows(PartnerSide side, const QStringList& shortNames);

// ---- the document list

// What a kind's list knows beyond its catalogue row: the data source of its header
// dataset, its pay-now form and the texts of its refusals.
struct DocumentListSetup {
    DocKind document = DocKind::PurchaseReceipt;
    DataSource* TDM1::*headerSource = nullptr;
    // The pay-now form (TFcgfk1); empty for kinds without money.
    QString payClass;

    QString emptyDelete; // 没有单据可删除！
    QString emptyPrint;
    QString emptyBrowse;
    QString emptyPay;          // 没有单据可付款！
    QString emptyPayCaption;   // 付款警告
    QString settledPay;        // 本单据已付讫！请重新选择单据！
    QString settledPayCaption; // 付款提示
    MsgIcon settledPayIcon = MsgIcon::Information;

    const DocumentKind& kind() const { return Kind(document); }
};

// The controls that play each role in a list; the named form declares them under
// their own names, lays them out and hands them over.
struct DocumentListRoles {
    DBNavigator* navigator = nullptr;
    DBGrid* grid = nullptr;
    BitBtn* newButton = nullptr;
    BitBtn* modifyButton = nullptr;
    BitBtn* deleteButton = nullptr;
    BitBtn* queryButton = nullptr;
    BitBtn* printButton = nullptr;
    BitBtn* browseButton = nullptr;
    BitBtn* exportButton = nullptr;
    BitBtn* payButton = nullptr; // nullptr for kinds without money
    BitBtn* closeButton = nullptr;
    std::vector<ListTotal> totals;
};

// The role a button of a list's top row plays.
enum class ListButton { New, Modify, Delete, Query, Print, Browse, Export, Pay, Close };

// How a kind's list looks: each control under the member and the name the kind gives
// it, in the order the list shows it. buildList makes, lays out and connects them.
struct DocumentListLook {
    struct Button {
        BitBtn** member = nullptr;
        const char* name = nullptr;
        QString text;
        ListButton role = ListButton::New;
    };
    struct Total {
        Edit** member = nullptr;
        const char* name = nullptr;
        QString label;
        QString column; // the header column it sums
    };
    const char* objectName = nullptr;
    QString caption;
    int width = 800;
    int height = 520;
    bool fixedSize = false;
    DBNavigator** navigator = nullptr;
    DBGrid** grid = nullptr;
    std::vector<Button> buttons{}; // after the navigator
    std::vector<GridColumn> columns{};
    std::vector<Total> totals{};
    // The totals row: its leading title ("" for none), the edits' start text and
    // whether the row sits at the right under the grid.
    QString totalsTitle = QStringLiteral("总计:");
    QString totalsStart = QStringLiteral("0.00");
    bool totalsAtRight = false;
    QStringList notes{}; // the fixed notes under the totals
};

// The hub of one document kind: the header query of the data module and its totals,
// and the buttons that open every other form of the kind. It has no state of its
// own: the list is whatever the header dataset holds.
class TDocumentList : public Form, public TotalsOwner
{
    Q_OBJECT
public:
    TDocumentList(const DocumentListSetup& setup, QWidget* parent = nullptr);

    void RefreshListTotals() override;
    const DocumentListSetup& setup() const { return m_setup; }
    Dataset& headers() const;
    Dataset& lines() const;
    DBGrid* grid() const { return m_roles.grid; }
    const std::vector<ListTotal>& totals() const { return m_roles.totals; }

    // The header query on today's documents, ordered by number (the list's show).
    void ListToday();
    // The line query on the current document's committed lines.
    void SelectCommittedLines();

protected:
    // Hands the roles over; the named form connects its handlers, which call the
    // role steps below.
    void bindRoles(DocumentListRoles roles);
    // Makes the controls of the look, lays them out, binds their roles and connects
    // each to its role step.
    void buildList(const DocumentListLook& look);

    void FormShow() override;

    // The kind's own work behind 新增, 修改 and 打印 (the list's tests done).
    virtual void OpenEditorForNew() = 0;
    virtual void OpenEditorForModify() = 0;
    virtual void PrintList() = 0;

    // What each role's button does.
    void NewClick();
    void ModifyClick();
    void DeleteClick();
    void QueryClick();
    void PrintClick();
    void BrowseClick();
    void ExportClick();
    void PayClick();
    void GridDblClick();

private:
    bool refuseEmpty(const QString& text, const QString& caption);
    DocumentListSetup m_setup;
    DocumentListRoles m_roles;
};

// Shows a form created for a class modally; false when it is not built.
bool ShowFormOf(const QString& formClass);
