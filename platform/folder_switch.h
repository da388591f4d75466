#pragma once
// Switching the files of a folder in one step: several files of one folder replaced together
// so that after a kill or a power loss the folder holds the old set or the new one, never a
// mix. Built on the single-file writes and the marked temporary folders of atomic_file.h.

#include <QByteArray>
#include <QString>
#include <ctime>
#include <vector>

#include "atomic_file.h"

namespace atomicfile {

// Several files of one folder replaced in one step: after a kill or a power loss at any moment
// the folder holds the old set of files or the new one, never a mix.
// - add() writes each new file into a new folder built beside the folder (makeTemporaryFolder:
//   marked), with the permissions and owner of the file it replaces. Its checks and messages
//   are a Batch's: a folder in a file's place or a file the user may not write fails it.
// - commit() carries every other entry of the folder but those left out (leaveOut) into the new
//   one with a hard link (a symbolic link as the link itself); where a hard link is refused the
//   bytes are copied, with the permissions, owner and times. The new folder takes the old one's
//   owner, group, permissions (setgid and sticky included) and extended attributes (ACLs among
//   them), checked, and is synced. The folder gets the new one's marker, synced; then one rename
//   exchanges the two (renameat2, RENAME_EXCHANGE), so the folder that holds the old set is
//   marked from then on. The marker goes from the folder, and the old one is removed with
//   everything in it, its marker last (no link followed). The parent's modification time is
//   put back: the folder lists show what they showed.
// - A folder that is a symbolic link stays one: its final target is exchanged, in its parent.
// - What a kill leaves beside the folder is a marked folder, which the clean-up removes once
//   stale (removeStaleTemporaries); in the folder perhaps a marker naming it, which listings
//   pass over and the next commit drops.
// - Where the one-step switch cannot be made, the files are replaced one by one as a Batch
//   does (whole each, but a kill during the renames leaves a mix; the index, below, keeps that
//   mix from reading as a whole set): the parent is not writable or the folder is a mount
//   point, the folder may not be written, the user owns neither the folder nor its parent (and
//   is not root), the new folder cannot take the folder's owner, group, permissions or extended
//   attributes, the file system refuses the exchange, the folder holds a subfolder, an entry
//   can be neither linked nor copied (a pipe where links are refused), a file replaced is a
//   symbolic link (written through, as ever), an entry has the marker's name without being
//   one, or the new folder cannot be synced. Something that appeared in the old folder while
//   the new one was built and cannot be moved across after the exchange: the folders are
//   exchanged back first.
// - A failure before the switch leaves the folder as it was and removes the new folder.
class FolderBatch {
public:
    // folder as the caller names it (with or without a final "/"); messages name its files so.
    explicit FolderBatch(const QString& folder);
    ~FolderBatch();
    FolderBatch(const FolderBatch&) = delete;
    FolderBatch& operator=(const FolderBatch&) = delete;

    // Names the file (no folder part) whose presence says that the set is whole, as a run's
    // index says its result is (set before add()). When the batch writes it or leaves it out,
    // the files replaced one by one start with its removal (synced) and end with its new
    // version, after the entries left out are gone. The one-step switch needs nothing of it.
    void setIndex(const QString& name);
    // Writes the new file of one name (no folder part); false (error says why) when it cannot.
    bool add(const QString& name, const QByteArray& bytes, QString* error = nullptr);
    // Drops a file of the folder (no folder part; never a folder): the new set does not hold it.
    // It goes with the switch, or, where the files are replaced one by one, right after them.
    // false for a name that cannot be one.
    bool leaveOut(const QString& name);
    // Switches the folder to the new set; false (error says why) when nothing was replaced, when
    // the per-file replacement stopped part-way (as Batch::commit; a set with an index then
    // lacks it), or when something that appeared meanwhile could neither be moved across nor
    // the switch undone (the new set is in place then, and that stays whole in the old folder
    // beside it, unmarked).
    bool commit(QString* error = nullptr);

private:
    bool stage(const QString& name, const QByteArray& bytes, QString* error);
    bool carryOver();
    bool finishBuilding();
    bool markLive();
    void unmarkLive();
    bool fallBack(QString* error);
    bool commitFileByFile(QString* error);
    void removeBuilding();
    void putBackParentTime();

    QString m_folder;         // as the caller named it, with a final "/"
    QByteArray m_live;        // the folder replaced (a link's final target)
    QByteArray m_building;    // the new folder; empty when the files go one by one
    std::vector<QString> m_names;
    std::vector<QString> m_leftOut;
    QString m_index;
    bool m_indexAdded = false;    // the index is staged in m_last
    bool m_throughLink = false;   // a file replaced is a link: written through, one by one
    bool m_liveMarked = false;    // the folder holds the new one's marker
    struct timespec m_parentTime {};   // the parent's modification time before the new folder
    Batch m_batch;
    Batch m_last;   // the index, replaced last
};

// Tests replace the exchange of two folders (renameat2 with RENAME_EXCHANGE) to make it fail as
// a file system without it does, and the hard link of an entry (linkat without following) to
// see the copies; nullptr restores them. Each returns 0, or -1 with errno set.
using FolderExchange = int (*)(const char* from, const char* to);
void setFolderExchangeForTests(FolderExchange exchange);
using HardLink = int (*)(int fromFolder, const char* from, int toFolder, const char* to);
void setHardLinkForTests(HardLink link);

}  // namespace atomicfile
