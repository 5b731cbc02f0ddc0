// The drives the picture chooser lists: the drive letters on Windows, the mounted volumes elsewhere.
#pragma once

#include <QList>
#include <QString>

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

// Windows: every drive letter in order, written by DriveText: only a fixed disk is asked for its
// label, a network drive's share comes from the mapping, so that no drive keeps the list
// waiting; a drive without a disk is listed and only fails when it is opened. Elsewhere: the mounted
// volumes that are really volumes, the system root's first; where the system tells of none (a
// container, a chroot), the root directory stands in.
QList<Drive> Drives();

// Whether a path is the root of a drive: a drive letter's root on Windows; elsewhere a
// directory on another device than its parent, or the root itself. A plain folder that the
// system calls a volume (seen inside a chroot) and a file mounted over another (as containers
// mount /etc/hosts) are no drives.
bool IsDriveRoot(const QString &path);

// The index of the drive that holds `path`: the listed drive with the longest root that
// contains it (letters compare without regard to case on Windows), or -1.
qsizetype DriveHolding(const QList<Drive> &drives, const QString &path);

} // namespace surabe
