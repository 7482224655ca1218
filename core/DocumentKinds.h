#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <vector>

class Dataset;
class TDM1;

// The seven document kinds. Every list of kinds elsewhere (the start-up line repair,
// the operator fields, the rename cascade, the delete guard) is derived from the
// catalogue below, never written out again.
enum class DocKind {
    PurchaseReceipt,
    PurchaseReturn,
    Sales,
    SalesReturn,
    Transfer,
    PriceAdjustment,
    Payroll
};

// Whose running account a kind's money feeds.
enum class PartnerSide { None, Supplier, Customer };

// A data-module dataset named by member, so that a misspelt name cannot compile.
using DatasetMember = Dataset* TDM1::*;

struct TableColumn {
    QStringView table{};
    QStringView column{};
};

// A header column and the journal column it is compared with when a modify-save looks
// for the stored document's own journal row.
struct JournalMatch {
    QStringView header{};
    QStringView journal{};
};

// The lines of another kind that hold a document of this kind: while a standing one
// (committed, or removed in an editor not saved yet) names the document's number, the
// document cannot be deleted, or the holder would no longer find what it took from.
// A sales return's lines name the sale they took goods back from.
struct HoldingLines {
    QStringView table{};         // the holder's line table
    QStringView numberColumn{};  // where it names the held document's number
    QStringView codeColumn{};    // the goods' code
    QStringView deleteRefusal{}; // the delete's refusal: %1 the number, %2 the code, %3 the holder
    QStringView deleteRefusalCaption = u"提示";
    bool any() const { return !table.isEmpty(); }
};

// One row of the catalogue. Written with designated initializers; an empty text means
// the kind has no such column, table or form.
struct DocumentKind {
    DocKind kind = DocKind::PurchaseReceipt;

    // Number prefix, the editor's two titles (its EditorMode), the document's noun.
    QStringView prefix{};
    QStringView titleNew{};
    QStringView titleModify{};
    QStringView noun{};

    // Header, line and history tables with the data module's datasets over them. The
    // history table is the kind's own; kinds that also write another kind's history
    // (exchange goods) say so in their own steps.
    QStringView headerTable{};
    QStringView lineTable{};
    QStringView historyTable{};
    DatasetMember headerDataset = nullptr;
    DatasetMember lineDataset = nullptr;
    DatasetMember historyDataset = nullptr;

    // Header columns.
    QStringView dateColumn = u"kdrq";
    QStringView handlerColumn = u"sh";
    QStringView operatorColumn = u"zd";
    QStringView warehouseColumn{};   // ck; the transfer's source warehouse dcck
    QStringView toWarehouseColumn{}; // the transfer's receiving warehouse drck

    // The partner: its master table's side, the header column holding its short name,
    // and the master's total columns a document raises.
    PartnerSide partner = PartnerSide::None;
    QStringView partnerColumn{};
    QStringView partnerDueColumn{};
    QStringView partnerSettledColumn{};

    // Money of the header: total, whole-document discount, tax, due, settled so far,
    // paid with the document (本次), owed, the settlement date, and the settlement word
    // column with its settled word. The owing word is "欠款" for every kind.
    QStringView totalColumn{};
    QStringView discountColumn{};
    QStringView taxColumn{};
    QStringView dueColumn{};
    QStringView settledColumn{};
    QStringView paidNowColumn{};
    QStringView owedColumn{};
    QStringView paymentDateColumn{};
    QStringView settlementColumn{};
    QStringView settledWord{};
    // A kind with tax: the invoice word column ("是"/"否") and the tax rate.
    QStringView invoiceColumn{};
    QStringView taxRateColumn{};

    // The money journal: one AccountDetailRow per settlement, and the columns by which
    // a modify-save finds the stored document's row.
    QStringView journalTable{};
    DatasetMember journalDataset = nullptr;
    QStringView journalPartyColumn{};
    QStringView journalDateColumn{};
    QStringView journalAmountColumn{};
    std::vector<JournalMatch> journalMatch{};

    // Editor fields: the hidden operator edit filled after the login ("Ftjcgz.Edit13"),
    // its place in the fill order, and the number and stored-number edits.
    QStringView operatorEdit{};
    int operatorFillOrder = 0;
    QStringView numberEdit = u"Edit1";
    QStringView storedNumberEdit{};

    // Class names of the kind's forms.
    QStringView listForm{};
    QStringView editorForm{};
    QStringView lineForm{};
    QStringView queryForm{};
    QStringView deleteForm{};
    QStringView browseForm{};
    QStringView printForm{};

    // Words of its messages.
    QStringView deleteLineQuestion{};     // "确实要删除该采购明细吗？"
    QStringView duplicateNumberText{};    // "该单据已存在,请重新输入！"
    QStringView duplicateNumberCaption{}; // "警告"
    QStringView modifyEmptyListText{};    // "没有单据可修改,请进行查询操作!"
    QStringView commitSuccessText = u"该单据提交成功!";
    QStringView modifySuccessText = u"该单据修改成功!";
    QStringView deleteQuestion = u"确实要删除该单据吗？"; // the delete form's Yes/No

    // Every column of the kind's header, line, history and journal tables that stores a
    // supplier's (customer's) short name, header column first.
    std::vector<TableColumn> supplierNameColumns{};
    std::vector<TableColumn> customerNameColumns{};

    // Who may still hold a document; none for most kinds.
    HoldingLines heldBy{};

    bool hasMoney() const { return !settlementColumn.isEmpty(); }
    bool hasJournal() const { return !journalTable.isEmpty(); }
    QString prefixText() const { return prefix.toString(); }
};

// The settlement word that leaves an amount owing, for every money kind.
inline constexpr QStringView OwingWord = u"欠款";

// The row of one kind, and all seven rows in DocKind order.
const DocumentKind& Kind(DocKind kind);
const std::vector<DocumentKind>& AllDocumentKinds();

// The dataset a member names on a data module.
Dataset* DatasetOf(const TDM1& dm, DatasetMember member);

// Derived lists.
QStringList DocumentLineTables();    // the seven line tables, in DocKind order
QStringList DocumentOperatorEdits(); // "Ftjcgz.Edit13", ... in the login's fill order
// The headers whose partner column names a supplier (customer), in DocKind order.
std::vector<TableColumn> PartnerHeaderColumns(PartnerSide side);
// Every document column that stores a supplier's (customer's) short name, headers first
// then the kinds' other columns in DocKind order, each once.
std::vector<TableColumn> DocumentPartnerNameColumns(PartnerSide side);
