#pragma once

#include <functional>

// Runs `commit` in a child process whose engine files stop it, as a kill does, at its
// `killAt`-th write into a main database file: the commit's journal is written and synced
// before the first of those, so the file is left half old, half new, its journal hot beside
// it. True when the child was killed there. No window may be showing.
bool stoppedMidWrite(int killAt, const std::function<void()>& commit);
