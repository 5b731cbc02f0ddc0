// The drives the picture chooser lists: the drive letters on Windows, the mounted volumes elsewhere.
#include "Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#include <winnetwk.h>
#else
#include <sys/stat.h>
#endif

namespace surabe {

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

bool Contains(const QString &root, const QString &path)
{
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.compare(root, kPathCase) == 0 || path.startsWith(prefix, kPathCase);
}

} // namespace

QString DriveText(QChar letter, DriveKind kind, const QString &name)
{
    const QString drive = letter.toLower() + QStringLiteral(":");
    const bool named = (kind == DriveKind::Fixed || kind == DriveKind::Network) && !name.isEmpty();
    return named ? QStringLiteral("%1 [%2]").arg(drive, name) : drive;
}

#ifdef Q_OS_WIN

bool IsDriveRoot(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    return clean.size() <= 3 && clean.size() >= 2 && clean[0].isLetter() && clean[1] == u':' &&
           (clean.size() == 2 || clean[2] == u'/');
}

namespace {

// The type alone comes from the system's own table; only what cannot wait is asked further.
std::pair<DriveKind, QString> DescribeDrive(wchar_t letter)
{
    const wchar_t root[] = {letter, L':', L'\\', 0};
    switch (GetDriveTypeW(root)) {
    case DRIVE_FIXED:
    case DRIVE_RAMDISK: {
        wchar_t label[MAX_PATH + 1] = {};
        const bool known = GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0);
        return {DriveKind::Fixed, known ? QString::fromWCharArray(label) : QString()};
    }
    case DRIVE_REMOTE: {
        // The mapping is remembered locally: it answers with the server gone as well.
        const wchar_t local[] = {letter, L':', 0};
        wchar_t remote[MAX_PATH + 1] = {};
        DWORD size = MAX_PATH + 1;
        const DWORD result = WNetGetConnectionW(local, remote, &size);
        const bool known = result == NO_ERROR || result == ERROR_CONNECTION_UNAVAIL;
        return {DriveKind::Network, known ? QString::fromWCharArray(remote) : QString()};
    }
    case DRIVE_REMOVABLE:
        return {DriveKind::Removable, QString()};
    case DRIVE_CDROM:
        return {DriveKind::Optical, QString()};
    default:
        return {DriveKind::Unknown, QString()};
    }
}

} // namespace

QList<Drive> Drives()
{
    // A drive without a disk (an empty card reader) then answers as unreadable, instead of the
    // system asking the player to insert one.
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS);
    QList<Drive> drives;
    const DWORD letters = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(letters & (DWORD(1) << i)))
            continue;
        const wchar_t letter = wchar_t(L'A' + i);
        const auto [kind, name] = DescribeDrive(letter);
        drives.append({QString(QChar(letter)) + QStringLiteral(":/"), DriveText(QChar(letter), kind, name)});
    }
    if (drives.isEmpty())
        drives.append({QDir::rootPath(), QDir::rootPath().left(2).toLower()});
    return drives;
}

#else

bool IsDriveRoot(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == QDir::rootPath())
        return true;
    struct stat self {}, parent {};
    const QByteArray encoded = QFile::encodeName(clean);
    const QByteArray parentEncoded = QFile::encodeName(QDir::cleanPath(clean + QStringLiteral("/..")));
    return ::stat(encoded.constData(), &self) == 0 && S_ISDIR(self.st_mode) &&
           ::stat(parentEncoded.constData(), &parent) == 0 &&
           (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino);
}

QList<Drive> Drives()
{
    QList<Drive> drives;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || !IsDriveRoot(root))
            continue;
        const bool listed = std::any_of(drives.cbegin(), drives.cend(), [&root](const Drive &d) { return d.rootPath == root; });
        if (listed)
            continue;
        QString text = QDir::toNativeSeparators(root);
        if (!volume.name().isEmpty() && volume.name() != root)
            text += QStringLiteral(" [%1]").arg(volume.name());
        drives.append({root, text});
    }
    const QString systemRoot = QDir::rootPath();
    if (std::none_of(drives.cbegin(), drives.cend(), [&systemRoot](const Drive &d) { return d.rootPath == systemRoot; }))
        drives.append({systemRoot, QDir::toNativeSeparators(systemRoot)});
    std::stable_sort(drives.begin(), drives.end(), [&systemRoot](const Drive &a, const Drive &b) {
        const bool aRoot = a.rootPath == systemRoot, bRoot = b.rootPath == systemRoot;
        return aRoot != bRoot ? aRoot : a.rootPath < b.rootPath;
    });
    return drives;
}

#endif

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
