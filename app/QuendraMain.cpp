#include "AllForms.h"
#include "Startup.h"

int main(int argc, char** argv)
{
    return RunQuendra(argc, argv, RegisterAllForms);
}
