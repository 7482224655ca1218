#pragma once

class FormFactories;

// The core's forms and the data module, for the creation table.
void RegisterCoreForms(FormFactories& factories);

// The program's names as start-up gives them: the application name and the title of
// the plain message box. Every window's title is its own caption.
void NameQuendra();

// The start of the main program: splash, every form and the data module in the
// creation table's order, then the message loop. `registerForms` adds the
// factories of every subsystem. Returns the program's exit code; a data module
// that cannot open the database ends it before any further form exists.
int RunQuendra(int argc, char** argv, void (*registerForms)(FormFactories&));
