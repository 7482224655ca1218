#pragma once

#include "backup/FileSteps.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace archivekit
{

// What a power cut leaves of the bytes a file had not yet synced: none of them (the file as
// it was synced), zeros in their place (a file system that kept the new size but not the new
// bytes), another file's bytes (a reused cluster), or their first half.
enum class Loss { Lost, Zeroed, Garbled, HalfKept };
inline constexpr Loss kLosses[] = {Loss::Lost, Loss::Zeroed, Loss::Garbled, Loss::HalfKept};
const char* lossName(Loss loss);

// Runs `work` with its file steps in `folders` watched as a disk keeps them: just before its
// `cutAt`-th file step (any kind but a read) the power goes. Every file
// in those folders comes back with what it held at its last sync and, for the bytes written
// since, as `loss` says; every name made, renamed or removed since the folder's last sync is
// as it was then, but that a file's own sync puts its name on the disk too (as journalling
// and FAT file systems do). From there on every step of `work` fails (EIO), as on a machine
// without power, until it returns. `alsoHook` is asked for every step before (a full disk of
// the stand-in drive). Steps that open a file to sync it are not counted: the disk is the
// same just before them as before their sync.
// What `work` does at a disk change it tells through diskChanged().
enum class Cut {
    NotReached,
    Cut,
    // Cut where no file had bytes it had not synced: every loss leaves the same.
    NothingUnsynced,
};
// `namesKept`: every name made, renamed or removed before the cut is on the disk as it is
// (a journalling file system commits them with the next sync of any file); only the bytes
// are lost as `loss` says.
Cut cutAt(int cutAt, Loss loss, const QStringList& folders, const std::function<void()>& work,
          const filesteps::Hook& alsoHook = {}, bool namesKept = false);

// Within cutAt(): the disk in `folder` was changed; what it holds now is on that disk.
void diskChanged(const QString& folder);
// Within cutAt(): the power has gone (no disk is changed any more).
bool powerIsOff();

// The file steps `work` takes that cutAt() counts, in order, with the path each acts on.
using StepList = std::vector<std::pair<filesteps::Step, QString>>;
StepList cutSteps(const std::function<void()>& work, const filesteps::Hook& alsoHook = {});
// The number (from 1) of the `nth` step of `list` of the kind `step` on `path`; 0: none.
int stepNumber(const StepList& list, filesteps::Step step, const QString& path, int nth = 1);

} // namespace archivekit
