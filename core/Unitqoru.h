#pragma once

#include "forms/Form.h"

class QLineEdit;

// The main window: the application's main form, created first at start-up.
class TFmain final : public Form {
    Q_OBJECT
public:
    explicit TFmain(QWidget* parent = nullptr);

    // Hidden: after the login it holds the operator's user name, which every
    // rights test reads.
    QLineEdit* Edit1 = nullptr;
};

extern TFmain* Fmain;

// The operator every rights test reads: the text of the hidden Fmain.Edit1.
QString OperatorName();

// The product name: the main window's caption and the application title.
QString ProductName();
