#!/usr/bin/env bash
# Installs what is missing, builds, makes a fresh database in the program folder when
# there is none (asking for the administrator's password) and starts Quendra.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRA_TESTS=OFF
cmake --build "$here/build" --target Quendra Savrel QuendraNewDatabase
"$here/build/bin/QuendraNewDatabase"
exec "$here/build/bin/Quendra"
