#pragma once

#include "forms/Form.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <vector>

class BitBtn;
class CheckBox;
class QLabel;
class QTabWidget;
class TDM1;

// ---- what data clearing does

// One tick box of data clearing and what it empties, in the order the work is done.
struct ClearingChoice {
    int box = 0; // CheckBox1 .. CheckBox32 (there is no 31)
    QString caption;
    int page = 0;      // 0 基本管理 .. 5 系统管理
    QString zeroTable; // a partner table whose totals are set to 0 first (ghs, kh)
    QStringList zeroColumns;
    QStringList emptied; // tables emptied, in this order
    bool users = false;  // every rights row but the administrator's is deleted
};

// The 31 choices in work order.
const std::vector<ClearingChoice>& ClearingChoices();

// Empties what the chosen boxes name, choice by choice in work order, all in one
// transaction; the administrator's six rights rows stay. Afterwards the data module's
// datasets over the touched tables show their whole tables (query datasets on
// "SELECT * FROM" the table, table datasets with an empty filter). Throws DataError
// with nothing changed.
void ClearData(TDM1& dm, const QSet<int>& boxes);

// ---- the form

class TFsjqk1 final : public Form
{
    Q_OBJECT
public:
    explicit TFsjqk1(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText4 = nullptr;
    BitBtn* BitBtn1 = nullptr;
    BitBtn* BitBtn2 = nullptr;
    BitBtn* BitBtn3 = nullptr;
    BitBtn* BitBtn4 = nullptr;

    // The tick boxes CheckBox1 .. CheckBox32 by number; nullptr for 31 and unknown numbers.
    CheckBox* checkBox(int number) const;

protected:
    void FormShow() override;

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void tickAll(bool on);

    std::vector<CheckBox*> m_boxes; // in work order, as ClearingChoices()
};

extern TFsjqk1* Fsjqk1;
