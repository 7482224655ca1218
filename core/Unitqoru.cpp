#include "Unitqoru.h"

#include <QtWidgets/QLineEdit>

TFmain* Fmain = nullptr;

QString ProductName()
{
    return QStringLiteral("Talvex手机进销存软件");
}

QString OperatorName()
{
    return Fmain && Fmain->Edit1 ? Fmain->Edit1->text() : QString();
}

TFmain::TFmain(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Fmain"));
    setWindowTitle(ProductName());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(608, 503);

    Edit1 = new QLineEdit(QStringLiteral("Edit1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
}
