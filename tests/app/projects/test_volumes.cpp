/*
 * Checks how mounted file systems become the volumes of the folder tree: the picture key, the node
 * text and which mounts are left out. Classifying and naming are tested on fixed values. The real
 * mount table differs between machines, so there only rules that hold for each entry are checked.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "volumes.h"

namespace {

TEST(Volumes, ClassifiesMountsIntoTheTreesPictures)
{
    struct Case { const char* type; const char* device; bool removable; const char* key; };
    // A null key means the mount is left out. The type can outweigh the removable flag: iso9660 is
    // a CD although removable, and udf is one although not. PROC shows that case is ignored.
    const Case cases[] = {
        {"ext4", "/dev/sda1", false, "HD"},
        {"xfs", "/dev/mapper/vg-home", false, "HD"},
        {"vfat", "/dev/sdb1", true, "FD"},
        {"exfat", "/dev/mmcblk0p1", true, "FD"},
        {"iso9660", "/dev/sr0", true, "CD"},
        {"udf", "/dev/loop3", false, "CD"},
        {"nfs4", "server:/export", false, "NET"},
        {"cifs", "//server/share", false, "NET"},
        {"fuse.sshfs", "user@host:", false, "NET"},
        {"smbfs", "//nas/x", false, "NET"},
        {"tmpfs", "tmpfs", false, "Unknown"},
        {"overlay", "overlay", false, "Unknown"},
        {"ramfs", "ramfs", false, "Unknown"},
        {"proc", "proc", false, nullptr},
        {"sysfs", "sysfs", false, nullptr},
        {"cgroup2", "cgroup2", false, nullptr},
        {"devpts", "devpts", false, nullptr},
        {"tracefs", "tracefs", false, nullptr},
        {"PROC", "proc", false, nullptr},
    };
    for (const Case& c : cases) {
        const auto key = volumes::imageKeyOf(c.type, c.device, c.removable);
        if (c.key) {
            // Reading an empty optional is undefined, so the test must stop here first.
            ASSERT_TRUE(key.has_value()) << c.type;
            EXPECT_EQ(*key, c.key) << c.type;
        } else {
            EXPECT_FALSE(key.has_value()) << c.type;
        }
    }
}

TEST(Volumes, NodeTextIsTheMountPointWithItsLabel)
{
    // The root keeps its slash; other mount points lose theirs.
    EXPECT_EQ(volumes::nodeText({"/", "", "HD"}), "/");
    EXPECT_EQ(volumes::nodeText({"/media/usb/", "STICK", "FD"}), "/media/usb [STICK]");
    EXPECT_EQ(volumes::nodeText({"/mnt/data/", "", "HD"}), "/mnt/data");
}

TEST(Volumes, MountTableGivesFoldersAndTestsCanReplaceIt)
{
    EXPECT_FALSE(volumes::isRemovableDevice("tmpfs"));
    EXPECT_FALSE(volumes::isRemovableDevice("/dev/no-such-device"));
    for (const volumes::Volume& v : volumes::mounted()) {
        EXPECT_TRUE(v.mountPoint.endsWith('/')) << v.mountPoint.toStdString();
        EXPECT_TRUE(QFileInfo(v.mountPoint).isDir()) << v.mountPoint.toStdString();
        // Mount points end in a slash, so this prefix catches /proc itself as well as mounts below
        // it.
        EXPECT_FALSE(v.mountPoint.startsWith("/proc/")) << v.mountPoint.toStdString();
    }
    volumes::setSource([] { return QList<volumes::Volume>{{"/x/", "L", "CD"}}; });
    ASSERT_EQ(volumes::mounted().size(), 1);
    EXPECT_EQ(volumes::mounted()[0].imageKey, "CD");
    // Puts the real mount table back for later tests.
    volumes::setSource(nullptr);
}

}  // namespace
