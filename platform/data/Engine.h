#pragma once

// The engine's C interface, for every unit that calls it. The build puts the include folder
// pkg-config names for the engine (…/include/sqlcipher) on the path, so the header found is
// the one beside the library the programs link, not another sqlite3.h of the machine (the
// system engine's beside an engine of one's own, or a plain engine's in /usr/include).
#include <sqlite3.h>

// The build found the library's version when it was configured (cmake/Engine.cmake).
#ifndef QUENDRA_ENGINE_VERSION_NUMBER
#error "the engine's library version is not known: link the engine (PkgConfig::SQLCIPHER)"
#endif
static_assert(SQLITE_VERSION_NUMBER == QUENDRA_ENGINE_VERSION_NUMBER,
              "the engine's header found is not the one of the library pkg-config names");
