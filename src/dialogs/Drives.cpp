// The drives the picture chooser lists: the drive letters on Windows, the mounted volumes elsewhere.
#include "Drives.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#include <winnetwk.h>
#else
#include <mntent.h>
#include <sys/stat.h>

#include <cstdio>
#endif

namespace surabe {

namespace {

#ifdef Q_OS_WIN
// Finds drives in two steps, with one implementation for Windows and one for systems with a mount
// table. ListedDrives collects roots from what the system has on record, and AskDrive then turns
// to a single volume, which may block for as long as that volume does. DrivesBy runs both on
// reader threads, several AskDrive calls at once, so they share no changing state here.
// DriveHolding works on the finished list by comparing paths alone.
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// Both paths must already be cleaned and use '/' separators, as this is a plain text comparison.
bool Contains(const QString &root, const QString &path)
{
    // The closing slash keeps "/mnt/ab" from counting as inside "/mnt/a". Roots such as "/" and
    // "C:/" already have one, and a second would match nothing.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.compare(root, kPathCase) == 0 || path.startsWith(prefix, kPathCase);
}

} // namespace

QString DriveText(QChar letter, DriveKind kind, const QString &name)
{
    const QString drive = letter.toLower() + QStringLiteral(":");
    // Fixed "C" named "Data" gives "c: [Data]"; other kinds, or an empty name, give the letter
    // alone.
    const bool named = (kind == DriveKind::Fixed || kind == DriveKind::Network) && !name.isEmpty();
    return named ? QStringLiteral("%1 [%2]").arg(drive, name) : drive;
}

#ifdef Q_OS_WIN

bool IsDriveRoot(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    // Judged by spelling alone, without touching the disk: "C:" and "C:/" pass, "C:/Users" is too
    // long. The size checks come first, so that the indexing stays within the text.
    return clean.size() <= 3 && clean.size() >= 2 && clean[0].isLetter() && clean[1] == u':' &&
           (clean.size() == 2 || clean[2] == u'/');
}

namespace {

DriveKind KindOf(wchar_t letter)
{
    // GetDriveTypeW wants the root with its trailing backslash, whereas WNetGetConnectionW below
    // takes the bare "X:".
    const wchar_t root[] = {letter, L':', L'\\', 0};
    switch (GetDriveTypeW(root)) {
    case DRIVE_FIXED:
    case DRIVE_RAMDISK:
        return DriveKind::Fixed;
    case DRIVE_REMOTE:
        return DriveKind::Network;
    case DRIVE_REMOVABLE:
        return DriveKind::Removable;
    case DRIVE_CDROM:
        return DriveKind::Optical;
    default:
        return DriveKind::Unknown;
    }
}

// The mapping is remembered locally: it answers with the server gone as well.
QString MappedShare(wchar_t letter)
{
    const wchar_t local[] = {letter, L':', 0};
    wchar_t remote[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH + 1;
    const DWORD result = WNetGetConnectionW(local, remote, &size);
    // A remembered share that is not connected still counts as a name. Any other result gives an
    // empty one, which DriveText shows as the letter alone.
    return result == NO_ERROR || result == ERROR_CONNECTION_UNAVAIL ? QString::fromWCharArray(remote) : QString();
}

wchar_t LetterOf(const Drive &drive)
{
    return drive.rootPath.isEmpty() ? 0 : wchar_t(drive.rootPath[0].toUpper().unicode());
}

} // namespace

Drive RootDrive()
{
    return {QDir::rootPath(), QDir::rootPath().left(2).toLower()};
}

QList<Drive> ListedDrives()
{
    // A drive without a disk (an empty card reader) then answers as unreadable, instead of the
    // system asking the player to insert one.
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS);
    QList<Drive> drives;
    const DWORD letters = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A, so bit 2 set means that C exists. A failed call returns 0, and the
        // list falls back to the root drive below.
        if (!(letters & (DWORD(1) << i)))
            continue;
        const wchar_t letter = wchar_t(L'A' + i);
        const DriveKind kind = KindOf(letter);
        // Only a share's name is looked up here. A fixed disk's label has to be read from the
        // volume, so that is left to AskDrive.
        const QString name = kind == DriveKind::Network ? MappedShare(letter) : QString();
        drives.append({QString(QChar(letter)) + QStringLiteral(":/"), DriveText(QChar(letter), kind, name)});
    }
    if (drives.isEmpty())
        drives.append(RootDrive());
    return drives;
}

std::optional<Drive> AskDrive(const Drive &listed)
{
    const wchar_t letter = LetterOf(listed);
    // Only fixed drives have a label to add. This version never answers with nothing: where the
    // label cannot be read, the drive stays as it was listed.
    if (KindOf(letter) != DriveKind::Fixed)
        return listed;
    const wchar_t root[] = {letter, L':', L'\\', 0};
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        return listed;
    return Drive{listed.rootPath, DriveText(QChar(letter), DriveKind::Fixed, QString::fromWCharArray(label))};
}

#else

bool IsDriveRoot(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == QDir::rootPath())
        return true;
    struct stat self {}, parent {};
    const QByteArray encoded = QFile::encodeName(clean);
    // Cleaning resolves ".." in the text, so "/mnt/usb" is compared with "/mnt" even if it is a
    // symbolic link; the system would go to the parent of the link's target.
    const QByteArray parentEncoded = QFile::encodeName(QDir::cleanPath(clean + QStringLiteral("/..")));
    // A mount point shows as a directory on another device than its parent, and a root as its own
    // parent by inode. Either stat may wait on the volume.
    return ::stat(encoded.constData(), &self) == 0 && S_ISDIR(self.st_mode) &&
           ::stat(parentEncoded.constData(), &parent) == 0 &&
           (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino);
}

namespace {

// Mounts of the system's own (devices, processes, the kernel's tables, run-time state) and the
// initial root that the real one was pivoted over hold nothing of the player's.
bool SystemMount(const QString &root, const QByteArray &type)
{
    static const QString system[] = {QStringLiteral("/dev"), QStringLiteral("/proc"), QStringLiteral("/sys"),
                                      QStringLiteral("/var/run"), QStringLiteral("/var/lock")};
    // The added slash keeps "/device" in the list while "/dev/shm" is left out.
    for (const QString &prefix : system)
        if (root == prefix || root.startsWith(prefix + u'/'))
            return true;
    return type == "rootfs";
}

} // namespace

Drive RootDrive()
{
    return {QDir::rootPath(), QDir::toNativeSeparators(QDir::rootPath())};
}

QList<Drive> ListedDrives()
{
    // The table is the kernel's own: reading it touches none of the mounts.
    QList<Drive> drives{RootDrive()};
    if (FILE *table = setmntent("/proc/self/mounts", "r")) {
        mntent entry{};
        // The entry's strings point into this buffer and are overwritten by the next read, so the
        // path is decoded into a QString of its own within each turn.
        char buffer[4 * 4096];
        while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
            const QString root = QDir::cleanPath(QFile::decodeName(entry.mnt_dir));
            // A directory mounted over several times has several lines in the table but is listed
            // once. The root was put in first, so its own line is dropped here too.
            const bool listed = std::any_of(drives.cbegin(), drives.cend(), [&root](const Drive &d) { return d.rootPath == root; });
            if (!listed && root.startsWith(u'/') && !SystemMount(root, entry.mnt_type))
                drives.append({root, QDir::toNativeSeparators(root)});
        }
        endmntent(table);
    }
    // Sorting starts after the first element, so the system root stays on top.
    std::sort(drives.begin() + 1, drives.end(), [](const Drive &a, const Drive &b) { return a.rootPath < b.rootPath; });
    return drives;
}

std::optional<Drive> AskDrive(const Drive &listed)
{
    const QString &root = listed.rootPath;
    const QStorageInfo volume(root);
    const bool known = volume.isValid() && volume.isReady();
    // The system root is kept whatever it answers. Any other mount must be ready, have a size
    // above zero and be a directory that is a mount point; otherwise the empty answer makes
    // DrivesBy leave it out.
    if (root != QDir::rootPath() && (!known || volume.bytesTotal() <= 0 || !IsDriveRoot(root)))
        return std::nullopt;
    Drive drive = listed;
    if (known && !volume.name().isEmpty() && volume.name() != root)
        drive.text += QStringLiteral(" [%1]").arg(volume.name());
    return drive;
}

#endif

// Gives the index of the deepest drive that contains the path, or -1 if none does. With "/" and
// "/mnt/usb" listed, "/mnt/usb/a" lies in both, and the root of length 8 wins over that of length
// 1, whatever their order.
qsizetype DriveHolding(const QList<Drive> &drives, const QString &path)
{
    const QString cleanPath = QDir::cleanPath(path);
    qsizetype best = -1;
    qsizetype bestLength = -1;
    for (qsizetype i = 0; i < drives.size(); ++i) {
        const QString root = QDir::cleanPath(drives[i].rootPath);
        if (Contains(root, cleanPath) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace surabe
