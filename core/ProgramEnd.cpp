#include "core/ProgramEnd.h"

#include <QtCore/QCoreApplication>

namespace
{
bool ending = false;
}

void EndProgram()
{
    ending = true;
    // Ends the main loop and any modal loop running inside it.
    QCoreApplication::exit(0);
}

bool ProgramEnding()
{
    return ending;
}

void ResetProgramEndingForTests()
{
    ending = false;
}
