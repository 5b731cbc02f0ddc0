// What the picture chooser reads of drives and directories, each read aside and waited for only until a deadline.
#include "DriveSource.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace surabe {

std::optional<DirectoryListing> ReadDirectory(const QString &path)
{
    const QDir directory(path);
    if (!directory.exists() || !directory.isReadable())
        return std::nullopt;
    DirectoryListing listing;
    for (QDir walk(directory.absolutePath());;) {
        const QString name = walk.isRoot() ? QDir::toNativeSeparators(walk.absolutePath()) : walk.dirName();
        listing.chain.prepend({walk.absolutePath(), name});
        if (walk.isRoot() || !walk.cdUp())
            break;
    }
    const auto byName = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo &subdirectory : directory.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, byName))
        listing.subdirectories.append({subdirectory.absoluteFilePath(), subdirectory.fileName()});
    for (const QString &name : directory.entryList(QDir::Files, byName))
        if (MatchesPicturePattern(name))
            listing.pictures.append(name);
    return listing;
}

// The pattern is matched here rather than as name filters, which Qt turns into regular
// expressions: their per-thread state brings down a thread of mingw-w64's when the thread ends.
bool MatchesPicturePattern(const QString &name)
{
    for (QStringView pattern : QStringView(kPicturePattern).split(u';')) {
        const QStringView extension = pattern.sliced(1); // "*.bmp" -> ".bmp"
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

DriveList DrivesBy(const DriveSource &source, Deadline deadline)
{
    const std::optional<QList<Drive>> listed = Pending<QList<Drive>>(source.listed).By(deadline);
    if (!listed || listed->isEmpty())
        return {{RootDrive()}, {}};
    std::vector<Pending<std::optional<Drive>>> asking;
    asking.reserve(listed->size());
    for (const Drive &drive : *listed)
        asking.emplace_back([asked = source.asked, drive] { return asked(drive); });
    DriveList list;
    for (qsizetype i = 0; i < listed->size(); ++i) {
        const std::optional<std::optional<Drive>> answer = asking[i].By(deadline);
        if (!answer) {
            list.drives.append(listed->at(i));
            list.late.push_back({listed->at(i).rootPath, std::move(asking[i])});
        } else if (answer->has_value()) {
            list.drives.append(**answer);
        }
    }
    if (list.drives.isEmpty())
        list.drives.append(RootDrive());
    return list;
}

Pending<std::optional<DirectoryListing>> StartReading(const DriveSource &source, const QString &path)
{
    return Pending<std::optional<DirectoryListing>>([read = source.read, path] { return read(path); });
}

} // namespace surabe
