#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include <QtCore/QStringList>

class QVBoxLayout;

// A form that counts its hooks and can refuse to close.
class TFcount : public Form
{
    Q_OBJECT
public:
    explicit TFcount(QWidget* parent = nullptr);

    int shows = 0;
    int closes = 0;
    bool refuseClose = false;
    QStringList* log = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormCloseQuery() override { return !refuseClose; }
};

// A small line form: a code edit, a quantity edit, an add button and a cancel button.
class TFline : public TFcount
{
    Q_OBJECT
public:
    explicit TFline(QWidget* parent = nullptr);

    Edit* Edit1;     // code
    Edit* Edit3;     // quantity
    Edit* Edit4;     // note
    BitBtn* BitBtn1; // add
    BitBtn* BitBtn2; // cancel
    SpeedButton* SpeedButton1;
    CheckBox* CheckBox1;
    ComboBox* ComboBox1;

    int adds = 0;
    QStringList events;
};

// A form that sees keys before its controls.
class TFkeys : public TFline
{
    Q_OBJECT
public:
    using TFline::TFline;
    QStringList keys;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
};
