#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

// What a file held when the backup looked: its size and digest.
struct SetContent {
    qint64 size = -1; // -1: not known
    QByteArray digest;
    // A file is there but could not be read: not known, and not told from one that is known.
    bool unreadable = false;
    bool known() const { return size >= 0; }
    bool operator==(const SetContent&) const = default;
};

struct SetVolume {
    QString name; // relative to the folder
    quint64 newFile = 0;
    quint64 oldFile = 0; // 0: none was there
    SetContent newContent;
    SetContent oldContent; // not known when none was there
};

// What a backup has made of its set of volumes, as far as its record says.
struct SetPlan {
    QStringList parts;
    // What the record says of each part, beside its name in `parts`, in order: nothing
    // when it is made, then before each piece what it will hold once the piece is written,
    // the last its whole content; empty in a record of the earlier forms.
    std::vector<std::vector<SetContent>> partNotes;
    std::vector<SetVolume> volumes;
    std::vector<SetVolume> stale; // oldFile and oldContent only
    bool swap = false;
    bool in = false;
    // Files told by their content; false for a record of the earlier form.
    bool byContent = false;
    // The volumes whose tie was being written (see volumetie): what stands under the tie's
    // name is that write's, whole or torn.
    QStringList ties;
    // Each line carried its check: a record of this build, whose notes each come before
    // their piece, and whose part is on the disk before the next note.
    bool checked = false;
};

// The record beside an archive's first volume ("<archive>.savrel-set", one JSON object a
// line, names relative to the folder) that says, before each step, what the backup has made:
//   {"part": "x.002", "size": "0", "digest": "<digest of nothing>"}
//                                                  before the part of x.002 is made, then
//   {"part": "x.002", "size": "<bytes>", "digest": "<digest>"}
//                                                  before each piece of it is written: what
//                                                  it will hold then, so that a part holds
//                                                  what one line says, or the start of what
//                                                  the next says; once it is written whole,
//                                                  what the last of these says
//   {"volume": "x.002", "new": "<inode>", "size": "<bytes>", "digest": "<digest>",
//    "old": "<inode or 0>", "oldSize": "<bytes>", "oldDigest": "<digest or empty>"}
//                                                  each volume, then
//   {"stale": "x.004", "old": "<inode>", "size": "<bytes>", "digest": "<digest>"}
//                                                  each further earlier volume, then
//   {"tie": "x.002"}                               on disks of their own, before the volume's
//                                                  tie is written
//   {"swap": true}                                 on the disk before the first swap
//   {"in": true}                                   every volume in, on the disk
// Each line carries beside its fields a "check": a digest of the record's salt and of the
// line's text. The first line holds the salt ("run", random for each record). A power cut
// may give back the bytes of the last line, written but not yet on the disk, lost, zeroed or
// as another file's: a line whose check fails, with no line after it that passes, is that
// append, cut short, and is passed over with all after it; the lines before it stand. One
// that fails before a line that passes was on the disk, and the record is damaged.
// The plan's lines are written at once: a line of them that passes may follow one that
// fails, in the same cut append.
// Records of the earlier forms have part lines with the name alone ({"part": "x.002"}),
// the earliest also volume and stale lines with inodes alone; a build that reads those
// takes a part line with its content for none of its own, and leaves the record alone.
// The build before this one wrote each content line after its piece: the lines read the
// same, and a part it stopped in holds what the last says and the start of a piece more.
// Both directions live here: the backup writes a record, a settle reads one.
class SetRecord final
{
public:
    static constexpr const char* kMark = ".savrel-set";

    // The record of the archive whose first volume is `archive`.
    static QString pathOf(const QString& archive);
    // Reads the record of `archive` into `plan`: false when it cannot be read or holds
    // anything but the lines a backup of that archive writes, each in its order (the last
    // alone perhaps cut short by a stop), in one form.
    // `unreadable` (when given): it is there but could not be read, and may be next time.
    // `damaged` (when given): it is the program's own, but a line that was on the disk fails
    // its check.
    static bool load(const QString& archive, SetPlan& plan, bool* unreadable = nullptr,
                     bool* damaged = nullptr);

    SetRecord() = default;
    SetRecord(const SetRecord&) = delete;
    SetRecord& operator=(const SetRecord&) = delete;

    // Makes the record of `archive` as a new file, open for its lines; false when it cannot
    // (one there already is never taken).
    bool create(const QString& archive);
    bool isOpen() const { return m_file.isOpen(); }
    // Each line is on the disk when these return true.
    bool notePart(const QString& name);
    // The part `name` will hold `content` once its next piece is written; on the disk when
    // this returns true.
    bool notePartContent(const QString& name, const SetContent& content);
    // The tie of the volume `name` is about to be written.
    bool noteTie(const QString& name);
    // The volume lines, the stale lines and the swap line.
    bool notePlan(const SetPlan& plan);
    // True when the record says the set is in, or may say so and cannot be made not to;
    // false when it is as it was.
    bool noteIn();
    // Closes and removes the record made; true when none was made.
    bool remove();

private:
    bool append(const QByteArray& line);
    bool appendSynced(const QByteArray& line);
    QByteArray line(const QJsonObject& object) const;

    QString m_path;
    QByteArray m_salt;
    QFile m_file;
};
