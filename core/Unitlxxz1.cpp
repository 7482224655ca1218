/*
 * Builds the empty form, setting only its object name and title.
 */
#include "core/Unitlxxz1.h"

TFlxxz1* Flxxz1 = nullptr;

TFlxxz1::TFlxxz1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("Flxxz1"));
    setWindowTitle(QStringLiteral("Flxxz1"));
}
