/*
 * Builds the catalogue of the seven document kinds once, as a static vector in DocKind order, and
 * derives from it the lists other code needs: the line tables, the operator edits in the login's
 * fill order, and the columns that store a supplier's or customer's short name. Kind looks up a
 * row by the enum's integer value, so the push order in buildKinds is what keeps each lookup
 * right. Every text field is a QStringView over a string literal, which lives for the whole run,
 * so the views never dangle. DatasetOf turns a row's member pointer into the dataset on a given
 * data module.
 */
#include "core/DocumentKinds.h"

#include "core/Unitdm1.h"

#include <algorithm>

namespace
{

// Pushes the rows in exactly DocKind's order, because Kind indexes this vector by the enum's
// value; swapping two blocks would hand every caller the wrong kind.
std::vector<DocumentKind> buildKinds()
{
    std::vector<DocumentKind> kinds;
    // Seven is the number of rows pushed below, so the vector never reallocates while it is being
    // filled.
    kinds.reserve(7);

    // Designators must follow DocumentKind's declaration order or the initializer does not
    // compile; any member left out keeps its default, e.g. dateColumn "kdrq", handlerColumn "sh",
    // numberEdit "Edit1". The journalMatch pairs map header columns to journal columns, so the
    // handler sh is matched against the journal's jsr.
    kinds.push_back({
        .kind = DocKind::PurchaseReceipt,
        .prefix = u"CGRK",
        .titleNew = u"新增采购入库单",
        .titleModify = u"修改采购入库单",
        .noun = u"采购入库单",
        .headerTable = u"cgzwz",
        .lineTable = u"cgzwc",
        .historyTable = u"cgfx",
        .headerDataset = &TDM1::AQcgzz,
        .lineDataset = &TDM1::AQcgzc,
        .historyDataset = &TDM1::AQcgfx1,
        .warehouseColumn = u"ck",
        .partner = PartnerSide::Supplier,
        .partnerColumn = u"ghs",
        .partnerDueColumn = u"yfk",
        .partnerSettledColumn = u"jfk",
        .totalColumn = u"hjje",
        .discountColumn = u"zk",
        .dueColumn = u"ygfk",
        .settledColumn = u"yjfk",
        .paidNowColumn = u"ybfk",
        .owedColumn = u"qk",
        .paymentDateColumn = u"fkrq",
        .settlementColumn = u"fkfs",
        .settledWord = u"付讫",
        .journalTable = u"fkmxz",
        .journalDataset = &TDM1::AQfkmx1,
        .journalPartyColumn = u"ghs",
        .journalDateColumn = u"fkrq",
        .journalAmountColumn = u"fkje",
        .journalMatch = {{u"dh", u"dh"},
                         {u"ghs", u"ghs"},
                         {u"sh", u"jsr"},
                         {u"ybfk", u"fkje"},
                         {u"fkrq", u"fkrq"}},
        .operatorEdit = u"Ftjcgz.Edit13",
        .operatorFillOrder = 0,
        .storedNumberEdit = u"Edit11",
        .listForm = u"TFcgzw",
        .editorForm = u"TFtjcgz",
        .lineForm = u"TFcgmx1",
        .queryForm = u"TFcxcgz",
        .deleteForm = u"TFsccgz",
        .browseForm = u"TFllcgz1",
        .printForm = u"TFdycgz1",
        .deleteLineQuestion = u"确实要删除该采购明细吗？",
        .duplicateNumberText = u"该单据已存在,请重新输入！",
        .duplicateNumberCaption = u"警告",
        .modifyEmptyListText = u"没有单据可修改,请进行查询操作!",
        .supplierNameColumns = {{u"cgzwz", u"ghs"}, {u"cgfx", u"ghs"}, {u"fkmxz", u"ghs"}},
    });

    // Purchase returns mirror the receipt row with refund columns (ytk, jtk, ygtk ...) and their
    // own journal tkmxz; fill order 1 places its operator edit second.
    kinds.push_back({
        .kind = DocKind::PurchaseReturn,
        .prefix = u"CGTK",
        .titleNew = u"新增采购退换单",
        .titleModify = u"修改采购退换单",
        .noun = u"采购退换单",
        .headerTable = u"cgtkz",
        .lineTable = u"cgtkc",
        .historyTable = u"ctfx",
        .headerDataset = &TDM1::AQcgtz,
        .lineDataset = &TDM1::AQcgtc,
        .historyDataset = &TDM1::AQctfx1,
        .warehouseColumn = u"ck",
        .partner = PartnerSide::Supplier,
        .partnerColumn = u"ghs",
        .partnerDueColumn = u"ytk",
        .partnerSettledColumn = u"jtk",
        .totalColumn = u"hjje",
        .discountColumn = u"zk",
        .dueColumn = u"ygtk",
        .settledColumn = u"yjtk",
        .paidNowColumn = u"ybtk",
        .owedColumn = u"qk",
        .paymentDateColumn = u"tkrq",
        .settlementColumn = u"tkfs",
        .settledWord = u"退讫",
        .journalTable = u"tkmxz",
        .journalDataset = &TDM1::AQtkmx1,
        .journalPartyColumn = u"ghs",
        .journalDateColumn = u"tkrq",
        .journalAmountColumn = u"tkje",
        .journalMatch = {{u"dh", u"dh"},
                         {u"ghs", u"ghs"},
                         {u"sh", u"jsr"},
                         {u"ybtk", u"tkje"},
                         {u"tkrq", u"tkrq"}},
        .operatorEdit = u"Ftjcgtk1.Edit13",
        .operatorFillOrder = 1,
        .storedNumberEdit = u"Edit11",
        .listForm = u"TFcgtk1",
        .editorForm = u"TFtjcgtk1",
        .lineForm = u"TFcgtmx",
        .queryForm = u"TFcxcgt",
        .deleteForm = u"TFsccgt",
        .browseForm = u"TFllcgt1",
        .printForm = u"TFdycgt1",
        .deleteLineQuestion = u"确实要删除该退换明细吗？",
        .duplicateNumberText = u"该单据已存在,请重新输入！",
        .duplicateNumberCaption = u"警告",
        .modifyEmptyListText = u"没有单据可修改,请进行查询操作!",
        .supplierNameColumns = {{u"cgtkz", u"ghs"}, {u"ctfx", u"ghs"}, {u"tkmxz", u"ghs"}},
    });

    // The only kind besides the sales return with tax and invoice columns, and one of only two
    // with heldBy: a sales return line in xstkc naming this number in yxsdh blocks deleting the
    // sale. Its supplier names sit in the line and history tables (xszwc.ghs, xsfx.yghs), since
    // the header's partner is the customer.
    kinds.push_back({
        .kind = DocKind::Sales,
        .prefix = u"XSCK",
        .titleNew = u"新增销售出库单",
        .titleModify = u"修改销售出库单",
        .noun = u"销售出库单",
        .headerTable = u"xszwz",
        .lineTable = u"xszwc",
        .historyTable = u"xsfx",
        .headerDataset = &TDM1::AQxszz,
        .lineDataset = &TDM1::AQxszc,
        .historyDataset = &TDM1::AQxsfx1,
        .warehouseColumn = u"ck",
        .partner = PartnerSide::Customer,
        .partnerColumn = u"kh",
        .partnerDueColumn = u"ysk",
        .partnerSettledColumn = u"jsk",
        .totalColumn = u"hjje",
        .discountColumn = u"zk",
        .taxColumn = u"shje",
        .dueColumn = u"ygsk",
        .settledColumn = u"yjsk",
        .paidNowColumn = u"ybsk",
        .owedColumn = u"qk",
        .paymentDateColumn = u"skrq",
        .settlementColumn = u"skfs",
        .settledWord = u"收讫",
        .invoiceColumn = u"sfkp",
        .taxRateColumn = u"shuil",
        .journalTable = u"skmxz",
        .journalDataset = &TDM1::AQskmx1,
        .journalPartyColumn = u"kh",
        .journalDateColumn = u"skrq",
        .journalAmountColumn = u"skje",
        // The sales modify-save leaves the handler out of its match.
        .journalMatch = {{u"dh", u"dh"}, {u"kh", u"kh"}, {u"skrq", u"skrq"}, {u"ybsk", u"skje"}},
        .operatorEdit = u"Ftjxsz.Edit16",
        .operatorFillOrder = 2,
        .storedNumberEdit = u"Edit11",
        .listForm = u"TFxszw",
        .editorForm = u"TFtjxsz",
        .lineForm = u"TFxsmx1",
        .queryForm = u"TFcxxsz",
        .deleteForm = u"TFscxsz",
        .browseForm = u"TFllxsz1",
        .printForm = u"TFdyxsz1",
        .deleteLineQuestion = u"确实要删除该销售明细吗？",
        .duplicateNumberText = u"该单据已存在,请重新输入！",
        .duplicateNumberCaption = u"警告",
        .modifyEmptyListText = u"当前没有单据可修改,请进行查询操作!",
        .supplierNameColumns = {{u"xszwc", u"ghs"}, {u"xsfx", u"yghs"}},
        .customerNameColumns = {{u"xszwz", u"kh"}, {u"xsfx", u"ghs"}, {u"skmxz", u"kh"}},
        .heldBy = {.table = u"xstkc",
                   .numberColumn = u"yxsdh",
                   .codeColumn = u"ch",
                   .deleteRefusal =
                       u"单据“%1”中串号/条码/编码“%2”的明细已由退货单据“%3”退回，不可删除"
                       u"该单据！请先撤回该退货明细。"},
    });

    // Its supplier name columns are both in its own line table xstkc, and its heldBy points at
    // that same table, because a later return can take back goods this return handed out in
    // exchange.
    kinds.push_back({
        .kind = DocKind::SalesReturn,
        .prefix = u"XSTK",
        .titleNew = u"新增销售退换单",
        .titleModify = u"修改销售退换单",
        .noun = u"销售退换单",
        .headerTable = u"xstkz",
        .lineTable = u"xstkc",
        .historyTable = u"xtfx",
        .headerDataset = &TDM1::AQxstz,
        .lineDataset = &TDM1::AQxstc,
        .historyDataset = &TDM1::AQxtfx1,
        .warehouseColumn = u"ck",
        .partner = PartnerSide::Customer,
        .partnerColumn = u"kh",
        .partnerDueColumn = u"ytk",
        .partnerSettledColumn = u"jtk",
        .totalColumn = u"hjje",
        .discountColumn = u"zk",
        .taxColumn = u"shje",
        .dueColumn = u"ygtk",
        .settledColumn = u"yjtk",
        .paidNowColumn = u"ybsk",
        .owedColumn = u"qk",
        .paymentDateColumn = u"tkrq",
        .settlementColumn = u"tkfs",
        .settledWord = u"退讫",
        .invoiceColumn = u"sfkp",
        .taxRateColumn = u"shuil",
        .journalTable = u"txmxz",
        .journalDataset = &TDM1::AQtxmx1,
        .journalPartyColumn = u"kh",
        .journalDateColumn = u"tkrq",
        .journalAmountColumn = u"tkje",
        .journalMatch = {{u"dh", u"dh"},
                         {u"kh", u"kh"},
                         {u"tkrq", u"tkrq"},
                         {u"sh", u"jsr"},
                         {u"ybsk", u"tkje"}},
        .operatorEdit = u"Ftjxst.Edit16",
        .operatorFillOrder = 3,
        .storedNumberEdit = u"Edit11",
        .listForm = u"TFxstk1",
        .editorForm = u"TFtjxst",
        .lineForm = u"TFxtmx1",
        .queryForm = u"TFcxxst",
        .deleteForm = u"TFscxst",
        .browseForm = u"TFllxst1",
        .printForm = u"TFdyxst1",
        .deleteLineQuestion = u"确实要删除该退换明细吗？",
        .duplicateNumberText = u"该帐单已存在,请重新输入！",
        .duplicateNumberCaption = u"警告",
        .modifyEmptyListText = u"当前没有单据可修改,请进行查询操作!",
        .supplierNameColumns = {{u"xstkc", u"ykcghs"}, {u"xstkc", u"tcghs"}},
        .customerNameColumns = {{u"xstkz", u"kh"}, {u"xtfx", u"kh"}, {u"txmxz", u"kh"}},
        // A later return that took back the goods this one gave out in exchange names it
        // as the sale it returns.
        .heldBy = {.table = u"xstkc",
                   .numberColumn = u"yxsdh",
                   .codeColumn = u"ch",
                   .deleteRefusal =
                       u"单据“%1”中换出的串号/条码/编码“%2”已由退货单据“%3”退回，不可删除"
                       u"该单据！请先撤回该退货明细。"},
    });

    // The transfer has no partner, money, journal or invoice columns, so hasMoney and hasJournal
    // are false; it names two warehouses, dcck as source and drck as destination. Its fill order
    // of 6 puts its operator edit last.
    kinds.push_back({
        .kind = DocKind::Transfer,
        .prefix = u"CHTK",
        .titleNew = u"新增存货调库单",
        .titleModify = u"修改存货调库单",
        .noun = u"存货调库单",
        .headerTable = u"jtzwz",
        .lineTable = u"jtzwc",
        .historyTable = u"dbfx",
        .headerDataset = &TDM1::AQjtzz,
        .lineDataset = &TDM1::AQjtzc,
        .historyDataset = &TDM1::AQdbfx1,
        .warehouseColumn = u"dcck",
        .toWarehouseColumn = u"drck",
        .totalColumn = u"hjje",
        .operatorEdit = u"Ftjjtz.Edit5",
        .operatorFillOrder = 6,
        .storedNumberEdit = u"Edit2",
        .listForm = u"TFjtzw",
        .editorForm = u"TFtjjtz",
        .lineForm = u"TFjtmx1",
        .queryForm = u"TFcxjtz",
        .deleteForm = u"TFscjtz",
        .browseForm = u"TFlljtz1",
        .printForm = u"TFdyjtz1",
        .deleteLineQuestion = u"确实要删除该调库明细吗？",
        .duplicateNumberText = u"该单据已存在,请重新输入！",
        .duplicateNumberCaption = u"提交警告",
        .modifyEmptyListText = u"当前没有单据可修改,请进行查询操作!",
        .supplierNameColumns = {{u"jtzwc", u"ghs"}, {u"dbfx", u"ghs"}},
    });

    // A supplier kind with money but no discount or tax column; its header ghs is still picked up
    // by PartnerHeaderColumns for the supplier side.
    kinds.push_back({
        .kind = DocKind::PriceAdjustment,
        .prefix = u"CHTJ",
        .titleNew = u"新增存货调价单",
        .titleModify = u"修改存货调价单",
        .noun = u"存货调价单",
        .headerTable = u"wxzwz",
        .lineTable = u"wxzwc",
        .historyTable = u"djfx",
        .headerDataset = &TDM1::AQwxzz,
        .lineDataset = &TDM1::AQwxzc,
        .historyDataset = &TDM1::AQdjfx1,
        .partner = PartnerSide::Supplier,
        .partnerColumn = u"ghs",
        .partnerDueColumn = u"yfl",
        .partnerSettledColumn = u"jfl",
        .totalColumn = u"hjje",
        .dueColumn = u"ygfl",
        .settledColumn = u"yjfl",
        .paidNowColumn = u"ybfl",
        .owedColumn = u"qk",
        .paymentDateColumn = u"flrq",
        .settlementColumn = u"flfs",
        .settledWord = u"返讫",
        .journalTable = u"flmxz",
        .journalDataset = &TDM1::AQflmx1,
        .journalPartyColumn = u"ghs",
        .journalDateColumn = u"flrq",
        .journalAmountColumn = u"flje",
        .journalMatch = {{u"dh", u"dh"},
                         {u"ghs", u"ghs"},
                         {u"sh", u"jsr"},
                         {u"ybfl", u"flje"},
                         {u"flrq", u"flrq"}},
        .operatorEdit = u"Ftjwxz.Edit4",
        .operatorFillOrder = 5,
        .storedNumberEdit = u"Edit11",
        .listForm = u"TFwxzw",
        .editorForm = u"TFtjwxz",
        .lineForm = u"TFwxmx1",
        .queryForm = u"TFcxwxz",
        .deleteForm = u"TFscwxz",
        .browseForm = u"TFllwxz1",
        .printForm = u"TFdywxz1",
        .deleteLineQuestion = u"确实要删除该调价明细吗？",
        .duplicateNumberText = u"该单据已存在,请重新输入！",
        .duplicateNumberCaption = u"警告",
        .modifyEmptyListText = u"当前没有单据可修改,请进行查询操作!",
        .supplierNameColumns = {{u"wxzwz", u"ghs"}, {u"djfx", u"ghs"}, {u"flmxz", u"ghs"}},
    });

    // Payroll has no partner, history table or journal, and no settlement column, so hasMoney is
    // false; it overrides only the delete question's text, and every other message keeps its
    // default.
    kinds.push_back({
        .kind = DocKind::Payroll,
        .prefix = u"ZYGZ",
        .titleNew = u"新增职员工资支付单",
        .titleModify = u"修改职员工资支付单",
        .noun = u"职员工资支付单",
        .headerTable = u"ygzwz",
        .lineTable = u"ygzwc",
        .headerDataset = &TDM1::AQygzz,
        .lineDataset = &TDM1::AQygzc,
        .totalColumn = u"hjje",
        .paymentDateColumn = u"zcrq",
        .operatorEdit = u"Ftjygz.Edit3",
        .operatorFillOrder = 4,
        .storedNumberEdit = u"Edit2",
        .listForm = u"TFygzw",
        .editorForm = u"TFtjygz",
        .lineForm = u"TFygmx1",
        .queryForm = u"TFcxygz",
        .deleteForm = u"TFscygz",
        .browseForm = u"TFllygz1",
        .printForm = u"TFdyygz1",
        .deleteLineQuestion = u"确实要删除该支付明细吗？",
        .duplicateNumberText = u"该帐单已存在,请重新输入！",
        .duplicateNumberCaption = u"警告",
        .modifyEmptyListText = u"当前没有单据可修改,请进行查询操作!",
        .deleteQuestion = u"确实要删除该单据单吗？",
    });

    return kinds;
}

// Appends column only when no entry has the same table and column, comparing the views by their
// text; this lets DocumentPartnerNameColumns merge the header list with each kind's own list
// without repeats.
void addOnce(std::vector<TableColumn>& list, const TableColumn& column)
{
    const auto same = [&](const TableColumn& c) {
        return c.table == column.table && c.column == column.column;
    };
    if (std::none_of(list.begin(), list.end(), same)) {
        list.push_back(column);
    }
}

} // namespace

// A function-local static is built on first call and only once, even with concurrent first calls,
// and is then shared read-only by every lookup.
const std::vector<DocumentKind>& AllDocumentKinds()
{
    static const std::vector<DocumentKind> kinds = buildKinds();
    return kinds;
}

// Indexes by the enum's integer value, e.g. DocKind::Sales is 2 and gives the third pushed row,
// the XSCK one.
const DocumentKind& Kind(DocKind kind)
{
    return AllDocumentKinds()[std::size_t(kind)];
}

// A null member yields nullptr instead of dereferencing, e.g. Payroll's historyDataset or
// Transfer's journalDataset.
Dataset* DatasetOf(const TDM1& dm, DatasetMember member)
{
    return member ? dm.*member : nullptr;
}

QStringList DocumentLineTables()
{
    QStringList tables;
    for (const DocumentKind& kind : AllDocumentKinds()) {
        tables.append(kind.lineTable.toString());
    }
    return tables;
}

// Sorts pointers to the rows by operatorFillOrder, keeping catalogue order for equal values. With
// the orders 0,1,2,3,6,5,4 this yields Ftjcgz.Edit13, Ftjcgtk1.Edit13, Ftjxsz.Edit16,
// Ftjxst.Edit16, Ftjygz.Edit3, Ftjwxz.Edit4, Ftjjtz.Edit5.
QStringList DocumentOperatorEdits()
{
    std::vector<const DocumentKind*> kinds;
    for (const DocumentKind& kind : AllDocumentKinds()) {
        kinds.push_back(&kind);
    }
    std::stable_sort(kinds.begin(), kinds.end(), [](const DocumentKind* a, const DocumentKind* b) {
        return a->operatorFillOrder < b->operatorFillOrder;
    });
    QStringList names;
    for (const DocumentKind* kind : kinds) {
        names.append(kind->operatorEdit.toString());
    }
    return names;
}

// Supplier gives cgzwz.ghs, cgtkz.ghs and wxzwz.ghs; Customer gives xszwz.kh and xstkz.kh. None
// gives an empty list, even though Transfer and Payroll have partner None and would otherwise
// match.
std::vector<TableColumn> PartnerHeaderColumns(PartnerSide side)
{
    std::vector<TableColumn> headers;
    for (const DocumentKind& kind : AllDocumentKinds()) {
        if (side != PartnerSide::None && kind.partner == side) {
            headers.push_back({kind.headerTable, kind.partnerColumn});
        }
    }
    return headers;
}

// Starts from the header columns and then adds each kind's own list through addOnce, so a header
// already present (cgzwz.ghs, for example) is not added again. For Customer the result is
// xszwz.kh, xstkz.kh, then xsfx.ghs, skmxz.kh, xtfx.kh, txmxz.kh.
std::vector<TableColumn> DocumentPartnerNameColumns(PartnerSide side)
{
    std::vector<TableColumn> columns = PartnerHeaderColumns(side);
    for (const DocumentKind& kind : AllDocumentKinds()) {
        const auto& own =
            side == PartnerSide::Supplier ? kind.supplierNameColumns : kind.customerNameColumns;
        // Checked after choosing own because the ternary gives the customer lists for anything
        // other than Supplier; skipping here keeps the None result empty.
        if (side == PartnerSide::None) {
            continue;
        }
        for (const TableColumn& column : own) {
            addOnce(columns, column);
        }
    }
    return columns;
}
