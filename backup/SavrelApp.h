#pragma once

class QApplication;

// The backup tool: settles what a stopped restore or backup left in the program folder,
// sets the application title, shows the window Tback on the program folder and runs the
// message loop until the window closes. The command line is not read.
int RunSavrel(QApplication& app);
