#pragma once

#include "forms/Form.h"

class DBLookupComboBox;
class Edit;
class QLabel;
class SpeedButton;

// The login: a user chosen from the list of users and that user's password. It ends
// with the modal result OK and the user's row current in DM1.ATtjyh1, or by ending
// the program.
class TFdl1 final : public Form
{
    Q_OBJECT
public:
    explicit TFdl1(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    Edit* Edit1 = nullptr;
    SpeedButton* SpeedButton1 = nullptr;
    SpeedButton* SpeedButton2 = nullptr;

    // Presses of the login button in this run, refused ones included; never reset.
    int LoginAttemptCount = 0;

    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void leave(int result);
    bool m_leaving = false;
};

extern TFdl1* Fdl1;
