// Drives and directories for the picture chooser's tests, some of which answer late or never, as a share whose server is gone.
#pragma once

#include "DriveSource.h"

#include <QDir>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace surabe::testsupport {

// Where a silent call waits: until the test opens the gate, or for ever as far as a test can
// tell. A chooser that waits for it anyway is let go after a while, to fail there and then
// instead of holding its test until the time limit.
class Gate {
public:
    void Pass()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        opened_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
        --waiting_;
        ++through_;
    }
    void Open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    int Waiting()
    {
        const std::lock_guard lock(mutex_);
        return waiting_;
    }
    int Through()
    {
        const std::lock_guard lock(mutex_);
        return through_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int waiting_ = 0;
    int through_ = 0;
};

// Which calls of GatedDrives wait at the gate.
enum Silence {
    kNoSilence = 0,
    kListing = 1,     // the list of drives
    kVolume = 2,      // the drive "silent": asked for its label, and every directory on it
    kDirectories = 4, // every directory
};

// Three drives: the system root, and the folders "quick" and "silent" of `folder`, listed by
// those names; a drive that answers tells of itself with the label "ラベル". The directories are
// the real ones.
inline DriveSource GatedDrives(const QString &folder, int silence, std::shared_ptr<Gate> gate)
{
    const QString quick = QDir(folder).filePath(QStringLiteral("quick"));
    const QString silent = QDir(folder).filePath(QStringLiteral("silent"));
    DriveSource source;
    source.listed = [=] {
        if (silence & kListing)
            gate->Pass();
        return QList<Drive>{{QDir::rootPath(), QStringLiteral("root")},
                            {quick, QStringLiteral("quick")},
                            {silent, QStringLiteral("silent")}};
    };
    source.asked = [=](const Drive &drive) -> std::optional<Drive> {
        if ((silence & kVolume) && drive.rootPath == silent)
            gate->Pass();
        return Drive{drive.rootPath, drive.text + QStringLiteral(" [ラベル]")};
    };
    source.read = [=](const QString &path) {
        if ((silence & kDirectories) || ((silence & kVolume) && QDir::cleanPath(path).startsWith(silent)))
            gate->Pass();
        return ReadDirectory(path);
    };
    return source;
}

} // namespace surabe::testsupport
