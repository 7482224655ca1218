/*
 * Starts the main program with the function that registers every subsystem's forms.
 */
#include "app/AllForms.h"
#include "core/Startup.h"

int main(int argc, char** argv)
{
    return RunQuendra(argc, argv, RegisterAllForms);
}
