#pragma once

#include "forms/Form.h"

#include <QtCore/QSet>

#include <memory>
#include <vector>

class BitBtn;
class CheckBox;
class DBLookupComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QWidget;
class TDM1;
struct RightFlag;

// ---- one user's rights across the six rights tables

// The 168 flags of one user as the rights editor holds them: granted or not.
class UserRights final
{
public:
    bool granted(const QString& table, const QString& column) const;
    void setGranted(const QString& table, const QString& column, bool on);
    int grantedCount() const { return int(m_granted.size()); }

private:
    QSet<QString> m_granted; // "table.column"
};

// Reads the flags of the user with exactly this name: a flag is granted when its text
// is exactly "1". yhsz is read from the row the rights tests use (the last row with the
// name; no cursor moves); yhsz2 .. yhsz6 are filtered to (yhm = name) and read from
// their row. The filters stay until the editor closes (ShowAllRightsRows). A table
// without a row for the name gives that table's flags denied. Throws DataError.
UserRights LoadUserRights(TDM1& dm, const QString& name);

enum class SaveRightsResult { Saved, NoUser, Administrator };

// Writes all 168 flags of the user with exactly this name, "1" for granted and "2"
// for denied, in one transaction: into every yhsz row with the name, and into the
// user's rows of yhsz2 .. yhsz6, found through the (yhm = name) filter; a table without
// a row for the user gets one, named so. The administrator's rights are never
// changed, and a name without a yhsz row gets no rows at all. Whatever row is current
// plays no part. Throws DataError with nothing written.
SaveRightsResult SaveUserRights(TDM1& dm, const QString& name, const UserRights& rights);

// ---- the form

// The rights editor: one check box per flag on six pages, kept consistent with the
// rights tree while they are ticked, loaded for the user chosen and saved by "设置".
class TFqxsz1 final : public Form
{
    Q_OBJECT
public:
    explicit TFqxsz1(QWidget* parent = nullptr);
    ~TFqxsz1() override;

    QLabel* StaticText3 = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    QLabel* StaticText5 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QWidget* TabSheet6 = nullptr;
    BitBtn* BitBtn1 = nullptr;
    BitBtn* BitBtn4 = nullptr;
    BitBtn* BitBtn2 = nullptr;
    BitBtn* BitBtn3 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* StaticText9 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText10 = nullptr;
    QLabel* StaticText6 = nullptr;

    // The 168 check boxes, named CheckBox1 .. CheckBox173 as the editor numbers them:
    // by that number, or by the flag they show (nullptr when there is none).
    CheckBox* checkBox(int number) const;
    CheckBox* checkBoxOf(const QString& table, const QString& column) const;
    // The boxes' present state as one user's rights.
    UserRights shownRights() const;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    struct Node;
    void buildPage(QWidget* page, const QString& table);
    // The rights tree: what a box's change does to its module, function, operations
    // and coupled partner. Every box runs it, whether ticked by the operator or by code.
    void RightsBoxClick(Node& node);
    void DBLookupComboBox1Click();
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn3Click();

    std::vector<std::unique_ptr<Node>> m_nodes; // in load order
};

extern TFqxsz1* Fqxsz1;
