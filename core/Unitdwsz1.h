#pragma once

#include "forms/Form.h"

#include <QtCore/QStringList>

class BitBtn;
class CheckBox;
class Dataset;
class Edit;
class QGroupBox;
class QLabel;

// ---- the stored system information

// The six columns of the dwsz row, in the order of the form's fields: shop name,
// address, contact person, contact details, two warranty lines.
const QStringList& SystemInformationColumns();

// The six texts of the current dwsz row; six empty texts when the table has no row.
QStringList LoadSystemInformation(const Dataset& dwsz);

// Writes the six texts exactly as given into the current dwsz row (a new row when the
// table has none). An empty shop name removes the current row instead, so a stored row
// always has a shop name; with no row there is nothing to remove. Throws DataError
// (a text beyond 50 characters) with nothing written.
void SaveSystemInformation(Dataset& dwsz, const QStringList& texts);

// ---- the form

// Where the administrator keeps the shop's name, address and contact lines.
class TFdwsz1 final : public Form
{
    Q_OBJECT
public:
    explicit TFdwsz1(QWidget* parent = nullptr);

    QLabel* StaticText1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    CheckBox* CheckBox1 = nullptr;
    Edit* Edit1 = nullptr;
    Edit* Edit2 = nullptr;
    Edit* Edit3 = nullptr;
    Edit* Edit4 = nullptr;
    Edit* Edit5 = nullptr;
    Edit* Edit6 = nullptr;
    BitBtn* BitBtn1 = nullptr;
    BitBtn* BitBtn2 = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* StaticText9 = nullptr;

protected:
    void FormShow() override;

private:
    void CheckBox1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void lockFields(bool locked);
};

extern TFdwsz1* Fdwsz1;
