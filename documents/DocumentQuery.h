#pragma once

#include "core/DocumentKinds.h"

#include "forms/Form.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

class BitBtn;
class CheckBox;
class ComboBox;
class Dataset;
class DateTimePicker;
class DBLookupComboBox;
class DataSource;
class Edit;
class TDM1;

// What a kind's query form knows beyond its catalogue row.
struct DocumentQuerySetup {
    DocKind document = DocKind::PurchaseReceipt;
    QString partnerEmpty; // 供应商不可为空，请选择！

    const DocumentKind& kind() const { return Kind(document); }
};

// A further ticked box of a query with its lookup: an equality on a header column,
// refused when ticked with nothing chosen (the transfer's two warehouses).
struct DocumentQueryBox {
    CheckBox* box = nullptr;
    DBLookupComboBox* lookup = nullptr;
    QString column;
    QString emptyText;
};

// Roles a kind lacks stay nullptr (no partner, no settlement word).
struct DocumentQueryRoles {
    Edit* number = nullptr;
    CheckBox* partnerBox = nullptr;
    DBLookupComboBox* partner = nullptr;
    CheckBox* dateBox = nullptr;
    DateTimePicker* from = nullptr;
    DateTimePicker* to = nullptr;
    ComboBox* flag = nullptr;
    // A second range on the settlement (payment) date; payroll only.
    CheckBox* settleDateBox = nullptr;
    DateTimePicker* settleFrom = nullptr;
    DateTimePicker* settleTo = nullptr;
    BitBtn* allButton = nullptr;           // 查询全部
    BitBtn* locateButton = nullptr;        // 定位查询
    BitBtn* cancelButton = nullptr;        // 取消
    std::vector<DocumentQueryBox> boxes{}; // after the partner, in the form's order
};

// The query form of a document list: its result becomes the list's rows, and the
// list's totals follow. It keeps no criteria between showings.
class TDocumentQuery : public Form
{
    Q_OBJECT
public:
    explicit TDocumentQuery(const DocumentQuerySetup& setup, QWidget* parent = nullptr);

    // The header query of the criteria as they stand (定位查询), and of every document.
    void SelectWithCriteria();
    void SelectAll();

protected:
    void bindRoles(const DocumentQueryRoles& roles);
    void FormShow() override;

    void AllClick();
    void LocateClick();
    void CancelClick();

private:
    void resetCriteria();
    void finish();
    Dataset& headers() const;
    DocumentQuerySetup m_setup;
    DocumentQueryRoles m_roles;
};

// What tells one partner query from another.
struct PartnerQueryTexts {
    const char* objectName = nullptr;
    QString caption;
    QString partnerBoxText; // 按客户查询
    DataSource* TDM1::*partnerList = nullptr;
    QString flagLabel; // 按退款标志查询
};

// The query of a kind with one partner: number, partner, date range and settlement
// flag, under the names all these forms give their controls.
class TPartnerDocumentQuery : public TDocumentQuery
{
    Q_OBJECT
public:
    TPartnerDocumentQuery(const DocumentQuerySetup& setup, const PartnerQueryTexts& texts,
                          QWidget* parent = nullptr);

    Edit* Edit1 = nullptr;
    CheckBox* CheckBox2 = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    CheckBox* CheckBox1 = nullptr;
    DateTimePicker* DateTimePicker1 = nullptr;
    DateTimePicker* DateTimePicker2 = nullptr;
    ComboBox* ComboBox1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 查询全部
    BitBtn* BitBtn2 = nullptr; // 定位查询
    BitBtn* BitBtn3 = nullptr; // 取消

    void BitBtn1Click() { AllClick(); }
    void BitBtn2Click() { LocateClick(); }
    void BitBtn3Click() { CancelClick(); }
};
