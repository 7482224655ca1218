#pragma once

struct sqlite3;
struct sqlite3_vfs;

// Opens an engine handle on `path` (flags as sqlite3_open_v2 takes them) through the
// program's own file layer: the engine's own for the system, but the folder a journal
// was removed from is synced by the one rule every file the program writes keeps
// (SyncFolder). A commit is then told failed only where it did not reach the disk, and
// one told done is there after a power cut on every disk. Every handle of the programs,
// and of a benchmark's plain side, opens through here. The engine's result code.
int OpenEngineHandle(const char* path, sqlite3** db, int flags);

// The program's file layer itself, registered on the first call: what a test that stands
// between the engine and the disk wraps, since every handle opens through it by name.
sqlite3_vfs* EngineFileLayer();
