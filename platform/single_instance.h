#pragma once
// One running program per program folder. A second program started on the same folder would
// empty the first one's WORK/ at start-up, so it must not run: the first start holds a lock
// file in the program folder for its whole life; a later start finds it held and gives up.
// A lock left by a program that died (its process is gone) is taken over, also another user's
// in a folder that both may write, and so is an empty one that a kill or a power loss left
// before the owner was written into it, once a minute old.

#include <QString>
#include <memory>

class QLockFile;

class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of the folder (file "VOKT.LCK" in it); false when another running
    // program holds it or the file cannot be made (heldByOther() then tells which).
    bool acquire(const QString& folder);
    // After a failed acquire: true when another running program holds the lock, false when
    // the lock file could not be made at all (a folder the user cannot write, a full disk).
    bool heldByOther() const { return m_heldByOther; }
    void release();
    bool held() const;

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldByOther = false;
};
