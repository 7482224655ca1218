#pragma once

// Ends the main program at once: every message loop ends, and the main window closes
// without asking its exit questions. Used by the login, the backup tool's start and
// the exit itself.
void EndProgram();
// True once EndProgram ran.
bool ProgramEnding();
// Tests run many programs' lives in one process.
void ResetProgramEndingForTests();
