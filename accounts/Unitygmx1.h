#pragma once

#include "forms/Form.h"

class BitBtn;
class DBGrid;
class DBNavigator;

// The payroll line form: a line per staff member, taken from the staff records, under
// the number of the payroll editor.
class TFygmx1 final : public Form
{
    Q_OBJECT
public:
    explicit TFygmx1(QWidget* parent = nullptr);

    DBGrid* DBGrid1 = nullptr; // the staff records
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 单个录入
    BitBtn* BitBtn2 = nullptr; // 批量录入
    BitBtn* BitBtn3 = nullptr; // 关闭

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void FormShow() override;

private:
    // Appends the lines of the staff rows not yet among the lines shown; false after a
    // failed write (shown).
    bool addLines(const std::vector<qint64>& staffIds, int& added);
};

extern TFygmx1* Fygmx1;
