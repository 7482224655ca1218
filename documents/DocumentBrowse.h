#pragma once

#include "core/DocumentKinds.h"
#include "documents/DocumentPrint.h"

#include "forms/BrowseButtons.h"
#include "forms/DataControls.h"
#include "forms/Form.h"

#include <QtCore/QString>

#include <vector>

class BitBtn;
class Dataset;
class DataSource;
class DBGrid;
class DBEdit;
class DBNavigator;
class TDM1;

// What a kind's browse form knows beyond its catalogue row.
struct DocumentBrowseSetup {
    DocKind document = DocKind::PurchaseReceipt;
    DataSource* TDM1::*lineSource = nullptr;
    QString emptyPrint; // 采购明细为空，不可打印！

    const DocumentKind& kind() const { return Kind(document); }
};

// The line dataset on the committed ("yz") lines of one number: what the browse
// form shows and what its opener sets before showing it.
void SelectCommittedLinesOf(Dataset& lines, const DocumentKind& kind, const QString& number);

struct DocumentBrowseRoles {
    BrowseButtons moves; // 第一单, 上一单, 下一单, 最后一单
    BitBtn* printButton = nullptr;
    BitBtn* closeButton = nullptr;
    DBGrid* lineGrid = nullptr;
    DBNavigator* lineNavigator = nullptr;
};

// Where a browse field stands: in the header grid (row, column of three), in the tax
// group (tax, base, rate in that order) or in the row under the lines.
enum class BrowsePlace { Head, Tax, Foot };

// How a kind's browse form looks: each read-only field under its member, name and
// header column, where it stands, the line grid's columns and the six buttons.
struct DocumentBrowseLook {
    struct Field {
        DBEdit** member = nullptr;
        const char* name = nullptr;
        const char* column = nullptr;
        BrowsePlace place = BrowsePlace::Head;
        QString label{}; // not shown in the tax group
        int row = 0;
        int column3 = 0;
        QString tail{}; // "%"
    };
    struct Button {
        BitBtn** member = nullptr;
        const char* name = nullptr;
    };
    const char* objectName = nullptr;
    QString caption; // also the title
    int width = 800;
    int height = 560;
    DataSource* TDM1::*headerSource = nullptr;
    std::vector<Field> fields;
    QString linesTitle; // 销售退换明细
    std::vector<GridColumn> lineColumns;
    DBGrid** lineGrid = nullptr;
    DBNavigator** lineNavigator = nullptr;
    // 第一单, 上一单, 下一单, 最后一单, 打印本单, 退出
    Button buttons[6];
};

// The browse form of one committed document: the header dataset's current row in
// read-only edits and its committed lines below. It does nothing when shown: the
// opener leaves the header dataset on the document and the line dataset on its
// committed lines, and the moving buttons walk whatever list the opener left. They
// keep their state from the last viewing, as they always did.
class TDocumentBrowse : public Form
{
    Q_OBJECT
public:
    explicit TDocumentBrowse(const DocumentBrowseSetup& setup, QWidget* parent = nullptr);

    Dataset& headers() const;
    Dataset& lines() const;

    // The print values of the document shown, read from its stored header through the
    // kind's columns as the browse edits show them (a form built by buildBrowse).
    DocumentPrintValues printValues() const;
    TaxLineValues printTaxLine() const;

protected:
    void bindRoles(const DocumentBrowseRoles& roles);
    // Makes, lays out, binds and connects the controls of the look.
    void buildBrowse(const DocumentBrowseLook& look);

    // The kind's print of the document shown (lines present).
    virtual void PrintDocument() = 0;

    void MoveClick(BrowseMove move);
    void PrintClick();
    void CloseClick();

private:
    QString shown(QStringView column) const;

    DocumentBrowseSetup m_setup;
    DocumentBrowseRoles m_roles;
    DataSource* m_headerSource = nullptr;
};
