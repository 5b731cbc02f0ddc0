// A picture read that another thread watches and may stop: how far it has come, and the wish that it stop.
#pragma once

#include <QIODevice>

#include <atomic>

namespace surabe {

// Shared between the thread that reads and the one that waits: the bytes read so far of the
// file's, the rows made so far of those the decoder said it makes, and whether the reader is to
// stop (it then fails as if the file could not be read). The waiting thread never asks the file
// itself, which may keep it waiting.
struct ReadWatch {
    std::atomic<bool> stop{false};
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint64> bytesTotal{0};
    std::atomic<qint64> rowsMade{0};
    std::atomic<qint64> rowsTotal{0};

    // How far the read has come, in thousandths. Every reader says how many rows it makes (Qt's
    // readers, which decode whole, one): the bytes are then the first half and the rows the
    // second, so that the bar never stands full while the work goes on where the rows come after
    // the bytes (a progressive JPEG, the formats Qt decodes whole). Without rows, the bytes are
    // the work.
    int Permille() const
    {
        auto part = [](qint64 done, qint64 total) { return total > 0 ? double(qBound<qint64>(0, done, total)) / double(total) : 0.0; };
        const double bytes = part(bytesRead.load(), bytesTotal.load());
        const qint64 rows = rowsTotal.load();
        return int(1000 * (rows > 0 ? (bytes + part(rowsMade.load(), rows)) / 2 : bytes));
    }
};

// A file whose reads count into the watch and fail once it says stop: whatever reads the picture,
// the game's readers or Qt's, stops at its next read.
class WatchedDevice : public QIODevice {
public:
    WatchedDevice(QIODevice &inner, ReadWatch &watch) : inner_(inner), watch_(watch)
    {
        watch_.bytesTotal = inner_.size();
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return inner_.isSequential(); }
    qint64 size() const override { return inner_.size(); }
    bool seek(qint64 position) override { return inner_.seek(position) && QIODevice::seek(position); }

protected:
    qint64 readData(char *data, qint64 wanted) override
    {
        if (watch_.stop.load())
            return -1;
        const qint64 got = inner_.read(data, wanted);
        if (got > 0)
            watch_.bytesRead += got;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &inner_;
    ReadWatch &watch_;
};

} // namespace surabe
