// The backup tool Savrel.
#include "backup/SavrelApp.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return RunSavrel(app);
}
