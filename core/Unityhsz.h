#pragma once

#include "forms/Form.h"

#include <array>

class BitBtn;
class DBEdit;
class DBGrid;
class Dataset;
class Edit;
class QGroupBox;
class QLabel;
class TDM1;

// ---- the users' rows in the six rights tables

// The data module's datasets over the six rights tables, yhsz first, yhsz6 last.
std::array<Dataset*, 6> RightsDatasets(TDM1& dm);

// Every row of a rights table visible again: an empty filter with filtering switched
// on, and the dataset open (it stays open when it was). What the user form does when
// it is shown and the rights editor when it closes.
void ShowAllRows(Dataset& table);
void ShowAllRightsRows(TDM1& dm);

// The first yhsz row, in table order, whose name trimmed equals the trimmed name; -1
// when there is none. How a new name is tested against the users already there.
int FindUserTrimmed(const Dataset& yhsz, const QString& name);

// A new user: one row in each of the six rights tables, in the order yhsz .. yhsz6,
// named exactly as given, every flag denied ("2"), and in yhsz the PasswordHash of
// the password. All six rows in one transaction; the new yhsz row is the current one
// afterwards. The caller has refused an empty or existing name. Throws DataError with
// nothing written (std::runtime_error when the hash cannot be made).
void AddUser(TDM1& dm, const QString& name, const QString& password);

enum class DeleteUserResult { Deleted, NoUsers, Administrator };

// Deletes the user of the current yhsz row: in yhsz2 .. yhsz6 every row with exactly
// that name, then the current yhsz row, in one transaction; the row after it becomes
// current. The administrator is never deleted. Throws DataError with nothing deleted.
DeleteUserResult DeleteSelectedUser(TDM1& dm);

// ---- the form

// The user form: lists the users, adds one with every right denied, deletes one from
// the six rights tables, changes a password.
class TFyhsz final : public Form
{
    Q_OBJECT
public:
    explicit TFyhsz(QWidget* parent = nullptr);

    QLabel* StaticText4 = nullptr;
    DBGrid* DBGrid1 = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText1 = nullptr;
    Edit* Edit1 = nullptr;
    Edit* Edit2 = nullptr;
    Edit* Edit3 = nullptr;
    BitBtn* BitBtn1 = nullptr;
    BitBtn* BitBtn2 = nullptr;

    QGroupBox* GroupBox2 = nullptr;
    DBEdit* DBEdit1 = nullptr;
    Edit* Edit4 = nullptr;
    Edit* Edit5 = nullptr;
    Edit* Edit6 = nullptr;
    BitBtn* BitBtn7 = nullptr;
    BitBtn* BitBtn8 = nullptr;

    BitBtn* BitBtn3 = nullptr;
    BitBtn* BitBtn5 = nullptr;
    BitBtn* BitBtn4 = nullptr;
    BitBtn* BitBtn6 = nullptr;

protected:
    void FormShow() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
};

extern TFyhsz* Fyhsz;
