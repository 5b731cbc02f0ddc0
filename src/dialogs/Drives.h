// The drives the picture chooser lists: the drive letters on Windows, the mounted volumes elsewhere.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace surabe {

struct Drive {
    QString rootPath; // with '/' separators, as Qt gives paths
    QString text;     // as the drive list shows it: "c: [WINDOWS]", or "/media/card [CARD]"
};

// What a drive letter stands for, as far as the drive list cares: whether asking its volume for
// a name answers at once (a fixed disk), may wait for a server (a network drive) or for a disc
// to spin up, or has no name to give.
enum class DriveKind { Fixed, Network, Removable, Optical, Unknown };

// The drive list's text of a drive letter, as Windows' own drive list writes it: "c: [label]"
// for a fixed disk with a label, "z: [\\server\share]" for a network drive with the share it is
// mapped to, the letter alone ("a:", "d:") for every other drive and where the name is empty.
QString DriveText(QChar letter, DriveKind kind, const QString &name);

// Every drive the system lists, in the drive list's order, each by its name alone: no volume is
// asked anything, so that a volume whose server is gone cannot keep the list waiting. Windows:
// every drive letter, written by DriveText with the share a network drive is mapped to, which is
// remembered locally; a drive without a disk is listed and only fails when it is opened.
// Elsewhere: the mount points of the system's mount table that can hold files, the system root's
// first, each by its path; where the system tells of none (a container, a chroot), the root
// directory stands in.
QList<Drive> ListedDrives();

// A listed drive as its volume tells of itself, which may wait as long as the volume does:
// Windows: a fixed disk with its label, any other drive as listed. Elsewhere: the mount point with the volume's label, or
// nothing where it is no drive (not a volume, no room, not the root of a file system; see
// IsDriveRoot); the system root always is one.
std::optional<Drive> AskDrive(const Drive &listed);

// The system root by its name alone, where nothing else can be listed.
Drive RootDrive();

// Whether a path is the root of a drive: a drive letter's root on Windows; elsewhere a
// directory on another device than its parent, or the root itself. A plain folder that the
// system calls a volume (seen inside a chroot) and a file mounted over another (as containers
// mount /etc/hosts) are no drives.
bool IsDriveRoot(const QString &path);

// The index of the drive that holds `path`: the listed drive with the longest root that
// contains it (letters compare without regard to case on Windows), or -1.
qsizetype DriveHolding(const QList<Drive> &drives, const QString &path);

} // namespace surabe
