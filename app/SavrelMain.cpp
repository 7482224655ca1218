// The backup tool Savrel.
#include "backup/SavrelApp.h"

#include "forms/Application.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    return RunSavrel(app);
}
