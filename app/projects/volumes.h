#pragma once
// The volumes the data path tree offers at its top level, from the mount table.
//
// Each mounted file system becomes one entry with the picture of its kind:
//   NET      network file systems (nfs, cifs/smb, sshfs, 9p, ...)
//   CD       iso9660 and udf (optical discs and their images)
//   FD       a removable device (USB sticks, card readers: the kernel's "removable" flag)
//   HD       any other file system on a device of /dev
//   Unknown  the rest (tmpfs as a RAM disk, overlay, ...)
// Pseudo file systems (proc, sysfs, cgroup, devpts, ...) and mounts that are no folder are
// left out. The tree shows the mount point and the label, and keeps the mount point as the
// node's path.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace volumes {

struct Volume {
    QString mountPoint;   // the folder, ending with "/"
    QString label;        // the file system's label, "" when it has none
    QString imageKey;     // "HD", "FD", "CD", "NET" or "Unknown"
};

// The picture of a mounted file system by its type, its device and whether that device is
// removable; nothing for a pseudo file system, which the tree leaves out.
std::optional<QString> imageKeyOf(const QString& fsType, const QString& device, bool removable);

// The node text: the mount point, then " [" label "]" when there is a label.
QString nodeText(const Volume& volume);

// Whether the kernel marks the block device (or the disk it is a partition of) removable.
bool isRemovableDevice(const QString& device);

// The mounted volumes, sorted by mount point. Tests replace the source with setSource().
QList<Volume> mounted();
void setSource(std::function<QList<Volume>()> source);

}  // namespace volumes
