#include "single_instance.h"

#include <QDir>
#include <QLockFile>

#include "lock_files.h"

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() { release(); }

bool InstanceLock::acquire(const QString& folder)
{
    release();
    const QString file = QDir(folder).filePath(QStringLiteral("VOKT.LCK"));
    // One that a kill or a power loss left empty names no owner to find dead.
    lockfiles::removeEmptyOrphan(file);
    auto lock = std::make_unique<QLockFile>(file);
    // Never stale by age: a program may run for days. A dead owner is still detected.
    lock->setStaleLockTime(0);
    m_heldByOther = false;
    if (!lock->tryLock(0)) {
        m_heldByOther = lock->error() == QLockFile::LockFailedError;
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

void InstanceLock::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool InstanceLock::held() const { return m_lock && m_lock->isLocked(); }
