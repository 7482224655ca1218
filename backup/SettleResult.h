#pragma once

#include <QtCore/QString>

// What settling a folder met: nothing in the way, or the record that stands in it.
struct SettleResult {
    enum class Block {
        None,
        // Not a record this program can tell it wrote (not a small regular file, a line it
        // does not write, naming anything but what a run of its own made there, or files
        // that match nothing it knows): left as it is, nothing done.
        Foreign,
        // One of its own whose steps failed: tried again the next time.
        Failed,
        // One of its own that does not say all the run did (a line that was on the disk
        // fails its check): left as it is, nothing done; for a backup's, the earlier volumes
        // where they are.
        Damaged,
    };
    // Whose record it is: a restore's, or a backup's set of volumes.
    enum class Record { Restore, VolumeSet };
    Block block = Block::None;
    QString path;
    Record record = Record::Restore;
    // A file the record names that holds what the run did not write, when one does: it
    // stands in the way, and the record with it.
    QString file = QString();
    explicit operator bool() const { return block == Block::None; }
};
