#pragma once

#include "basic/BasicRules.h"
#include "core/DocumentKinds.h"
#include "documents/DocumentList.h"

#include "data/Money.h"
#include "forms/Form.h"

#include <QtCore/QString>

#include <vector>

class BitBtn;
class DBGrid;
class Edit;
class QLineEdit;

// One kind of money on an overview: its statement, its operation and its journal list,
// with the refusals of their three buttons.
struct OverviewGroup {
    DocKind document = DocKind::PurchaseReceipt;
    QString statementClass; // TFyfzd1
    QString operationClass; // TFcgfk1
    QString detailClass;    // TFfkmx1
    QString noStatement;    // 该供应商没“采购应付帐单”！
    QString settled;        // 该供应商帐单已付讫，不可再付款！
    QString noDocuments;    // 该供应商没“采购应付帐单”,不可付款！
    QString noDetail;       // 该供应商没“付款明细”！

    const DocumentKind& kind() const { return Kind(document); }
    QString caption() const; // 付款提示: the operation's verb + 提示
};

struct PartnerOverviewSetup {
    PartnerKind partner = PartnerKind::Supplier;
    std::vector<OverviewGroup> groups;
    QString queryClass;     // TFcxghsyfz
    QString deleteQuestion; // 确实要删除该供应商应付/应退/应返利帐单吗？
    // The partner total columns summed into the total edits, in edit order.
    QStringList totalColumns;
};

// The buttons of one group, in the order statement, operation, detail list.
struct OverviewGroupButtons {
    BitBtn* statement = nullptr;
    BitBtn* operation = nullptr;
    BitBtn* detail = nullptr;
};

struct PartnerOverviewRoles {
    DBGrid* grid = nullptr;
    std::vector<OverviewGroupButtons> groups; // as many as the setup's groups
    std::vector<QLineEdit*> totals;           // as many as the setup's total columns
    BitBtn* closeButton = nullptr;
};

// The partner dataset's current row as the overview's buttons read it.
struct CurrentPartner {
    bool present = false;
    QString shortName;
    Money due;
    Money settled;
};

// The hub of a side's partner accounts: every partner with its running account and the
// grand totals, and the statements, operations and journal lists of the current partner.
// It works on the partner dataset of the data module and leaves it on the plain table
// when it closes.
class TPartnerOverview : public Form, public TotalsOwner
{
    Q_OBJECT
public:
    TPartnerOverview(const PartnerOverviewSetup& setup, QWidget* parent = nullptr);

    const PartnerOverviewSetup& setup() const { return m_setup; }
    Dataset& partners() const;

    // The account operations call this after they reloaded the partner list: the totals
    // over all rows, the current partner left where it is.
    void RefreshListTotals() override;
    // Show, query and delete: the totals, and the last partner becomes current.
    void TotalsToLast();

    // The partner dataset's current row; the party columns of a group's kind.
    CurrentPartner currentPartner(const OverviewGroup& group) const;

protected:
    void bindRoles(PartnerOverviewRoles roles);
    void FormShow() override;
    void FormClose() override;

    // The side's print (the overview's checks done); may throw DataError.
    virtual void PrintOverview() = 0;

    void StatementClick(std::size_t group);
    void OperationClick(std::size_t group);
    void DetailClick(std::size_t group);
    void QueryClick();
    void PrintClick();
    void DeleteClick();
    void ExportClick();

private:
    bool documentsOf(const OverviewGroup& group, const QString& shortName);
    PartnerOverviewSetup m_setup;
    PartnerOverviewRoles m_roles;
};

// The overview of a side when it is built (TFyfgl1, TFysgl1), else nullptr.
TPartnerOverview* OverviewOf(PartnerKind kind);

// The partner list of the overview's query form: jc and lxr containing the two texts
// (each escaped, so % and _ match themselves), ordered by code. Throws DataError.
void QueryPartnerAccounts(Dataset& partners, PartnerKind kind, const QString& shortName,
                          const QString& contact);
