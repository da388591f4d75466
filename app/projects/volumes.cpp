/*
 * Turns the system's mount table into the list of volumes offered to the user. For each mount,
 * mounted() asks isRemovableDevice about the device and passes the answer with the file system
 * type to imageKeyOf, which picks a picture or rejects the mount. What remains is sorted and freed
 * of duplicates. A source set with setSource() replaces this whole path.
 */
#include "volumes.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace volumes {

namespace {

// Holds the replacement source; while it is empty, mounted() reads the real mount table.
std::function<QList<Volume>()>& sourceSlot()
{
    static std::function<QList<Volume>()> slot;
    return slot;
}

// Entries must be lower case, because imageKeyOf lowers the type before looking it up.
const QSet<QString>& pseudoTypes()
{
    static const QSet<QString> types = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs", "tracefs",
        "pstore", "bpf", "configfs", "fusectl", "mqueue", "hugetlbfs", "autofs", "binfmt_misc", "efivarfs",
        "nsfs", "rpc_pipefs", "selinuxfs", "rootfs", "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
        "devfs", "usbfs", "nfsd", "sockfs", "pipefs"};
    return types;
}

const QSet<QString>& networkTypes()
{
    static const QSet<QString> types = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "fuse.glusterfs",
        "sshfs", "fuse.sshfs", "davfs", "fuse.davfs2", "9p", "lustre", "gpfs", "fuse.rclone", "fuse.s3fs"};
    return types;
}

// Empty when the file cannot be opened; trimming drops the newline, so "1\n" compares equal to
// "1".
QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

}  // namespace

std::optional<QString> imageKeyOf(const QString& fsType, const QString& device, bool removable)
{
    const QString type = fsType.toLower();
    if (pseudoTypes().contains(type))
        return std::nullopt;
    if (networkTypes().contains(type) || device.startsWith(QLatin1String("//")))
        return QStringLiteral("NET");
    // Tested before the removable flag: iso9660 on a removable /dev/sr0 gives CD, not FD.
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return QStringLiteral("CD");
    if (device.startsWith(QLatin1String("/dev/"))) {
        if (removable)
            return QStringLiteral("FD");
        return QStringLiteral("HD");
    }
    return QStringLiteral("Unknown");
}

QString nodeText(const Volume& volume)
{
    QString text = volume.mountPoint;
    // The root "/" keeps its slash; "/mnt/usb/" labelled DATA becomes "/mnt/usb [DATA]".
    if (text.size() > 1 && text.endsWith('/'))
        text.chop(1);
    if (!volume.label.isEmpty())
        text += QStringLiteral(" [") + volume.label + QLatin1Char(']');
    return text;
}

bool isRemovableDevice(const QString& device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // /dev/sdb1 (or a link to it) -> /sys/class/block/sdb1; a partition's flag is its disk's.
    const QString real = QFileInfo(device).canonicalFilePath();
    const QString name = QFileInfo(real.isEmpty() ? device : real).fileName();
    const QString node = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (node.isEmpty())
        return false;
    QString flag = readFirstLine(node + QStringLiteral("/removable"));
    // A partition's directory lies inside its disk's and has no flag file of its own, so the
    // parent directory is tried next.
    if (flag.isEmpty())
        flag = readFirstLine(QFileInfo(node).path() + QStringLiteral("/removable"));
    return flag == QLatin1String("1");
}

QList<Volume> mounted()
{
    // A replacement's list is returned as it is, neither sorted nor freed of duplicates.
    if (sourceSlot())
        return sourceSlot()();
    QList<Volume> out;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        const QString root = storage.rootPath();
        if (root.isEmpty() || !QFileInfo(root).isDir())
            continue;
        const QString device = QString::fromLocal8Bit(storage.device());
        const auto key = imageKeyOf(QString::fromLatin1(storage.fileSystemType()), device, isRemovableDevice(device));
        if (!key)
            continue;
        Volume v;
        v.mountPoint = root.endsWith('/') ? root : root + '/';
        v.label = storage.name();
        v.imageKey = *key;
        out.append(v);
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first; being stable,
    // it keeps the earliest listed mount of a folder.
    std::stable_sort(out.begin(), out.end(), [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
    // A folder mounted twice (bind mounts) is offered once.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Volume& a, const Volume& b) { return a.mountPoint == b.mountPoint; }),
              out.end());
    return out;
}

// Passing an empty function brings back the real mount table.
void setSource(std::function<QList<Volume>()> source) { sourceSlot() = std::move(source); }

}  // namespace volumes
