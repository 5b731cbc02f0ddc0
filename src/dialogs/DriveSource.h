// What the picture chooser reads of drives and directories, each read aside and waited for only until a deadline.
#pragma once

#include "Drives.h"
#include "Pending.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace surabe {

// A directory as the directory list shows it: its absolute path, with '/' separators, and its name.
struct Folder {
    QString path;
    QString name; // a drive's root by its native path, any other directory by its own name
};

// A directory as the chooser lists it.
struct DirectoryListing {
    QList<Folder> chain;          // the parents from the root down, then the directory itself
    QList<Folder> subdirectories; // in order of name, without regard to case
    QStringList pictures;         // the names matching kPicturePattern in any case, in the same order
};

// The file list's pattern: every kind of picture the game reads.
inline constexpr QStringView kPicturePattern = u"*.bmp;*.jpg;*.jpeg;*.png;*.webp;*.gif";

// Whether a file's name matches one of the pattern's parts, without regard to case.
bool MatchesPicturePattern(const QString &name);

// A directory's listing; nothing where it cannot be read (gone, no directory, not allowed).
std::optional<DirectoryListing> ReadDirectory(const QString &path);

// A directory read, as waited for: no answer by the deadline, or what ReadDirectory answers.
using DirectoryAnswer = std::optional<std::optional<DirectoryListing>>;

// Where the chooser gets its drives and directories: the system's, or a test's. Each may wait as
// long as a volume does, so the chooser calls them only through Pending, on a copy of its own.
struct DriveSource {
    std::function<QList<Drive>()> listed = ListedDrives;
    std::function<std::optional<Drive>(const Drive &)> asked = AskDrive;
    std::function<std::optional<DirectoryListing>(const QString &)> read = ReadDirectory;
};

// How long the player waits at most for a volume: a disk or a share that is there answers well
// within it, and it is shorter than a tick of the game's clock, so that no second is lost.
inline constexpr std::chrono::milliseconds kAnswerTime{500};

// A listed drive whose volume had not answered by the deadline, and the answer it may yet give.
struct LateDrive {
    QString rootPath;
    Pending<std::optional<Drive>> answer;
};

// The drive list, and the drives in it that are still to answer.
struct DriveList {
    QList<Drive> drives;
    std::vector<LateDrive> late;
};

// The drive list: every listed drive, as it tells of itself where it answers by the deadline and
// by its name alone where it does not; a drive that answers that it is none is left out. The
// drives are asked all at once, so that one that keeps silent costs no more than the deadline.
// Where the listing itself does not answer, or lists nothing, the system root stands alone.
DriveList DrivesBy(const DriveSource &source, Deadline deadline);

// A directory read by the source, started at once: By(deadline) is the answer, if it has come.
Pending<std::optional<DirectoryListing>> StartReading(const DriveSource &source, const QString &path);

} // namespace surabe
