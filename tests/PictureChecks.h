// What the picture tests check reads against: the exact area average, patterns no format packs, a
// device that hands out its bytes in pieces, a deadline for reads that never end, and files to read.
// The fold alone is enough for it.
#pragma once

#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace surabe::fixtures {

// The bytes written to a file in the folder: its path.
inline QString WriteTemporary(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test picture");
    return path;
}

// The exact area average of `image` at `target`, in floating point: each pixel weighed by the
// share of the target pixel that it covers, its colour by its alpha too. Where nothing shows,
// the colour is 0.
inline QList<std::array<double, 4>> AreaAverageOf(const QImage &image, QSize target)
{
    const double sx = double(image.width()) / target.width(), sy = double(image.height()) / target.height();
    QList<std::array<double, 4>> result;
    for (int ty = 0; ty < target.height(); ++ty) {
        for (int tx = 0; tx < target.width(); ++tx) {
            const double left = tx * sx, right = (tx + 1) * sx, top = ty * sy, bottom = (ty + 1) * sy;
            std::array<double, 4> sum{};
            for (int y = int(top); y < int(std::ceil(bottom)) && y < image.height(); ++y) {
                const double h = std::min(bottom, y + 1.0) - std::max(top, double(y));
                for (int x = int(left); x < int(std::ceil(right)) && x < image.width(); ++x) {
                    const double w = std::min(right, x + 1.0) - std::max(left, double(x));
                    const QRgb p = reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
                    const double weight = w * h / (sx * sy), seen = weight * qAlpha(p);
                    sum[0] += qRed(p) * seen;
                    sum[1] += qGreen(p) * seen;
                    sum[2] += qBlue(p) * seen;
                    sum[3] += seen;
                }
            }
            for (int k = 0; k < 3; ++k)
                sum[k] = sum[3] > 0 ? sum[k] / sum[3] : 0.0;
            result << sum;
        }
    }
    return result;
}

// Where `image` differs from the exact average by more than `tolerance` in a channel, or an
// empty string. Where nothing shows, colour is not compared.
inline QString DifferenceFromAverage(const QImage &image, const QImage &source, int tolerance = 1)
{
    const QList<std::array<double, 4>> expected = AreaAverageOf(source, image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
            const std::array<double, 4> &e = expected[y * image.width() + x];
            const std::array<int, 4> got{qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
            for (int k = e[3] < 0.5 ? 3 : 0; k < 4; ++k)
                if (std::abs(got[k] - e[k]) > tolerance)
                    return QStringLiteral("pixel %1,%2 channel %3: %4, expected %5").arg(x).arg(y).arg(k).arg(got[k]).arg(e[k]);
        }
    }
    return QString();
}


// A picture (640 × 420 unless told) whose every pixel differs from its neighbours: a one-pixel checkerboard
// of two colours, or noise over a gradient, in levels of `step` (64 keeps 2 bits of each
// channel whole).
inline QImage TestPattern(bool checkerboard, int step, bool alpha, QSize size = QSize(640, 420))
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(7);
    auto level = [step](int value) { return qMin(255, value / step * step + (step > 1 ? step - 1 : 0)); };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = checkerboard ? ((x + y) % 2 ? 255 : 0) : level(qMin(255, int((x + y) * 200 / 1060 + random.bounded(56))));
            const int a = alpha ? level(int(random.bounded(256))) : 255;
            image.setPixel(x, y, checkerboard ? qRgba(grey, grey, grey, a) : qRgba(grey, level(255 - grey), level(x % 256), a));
        }
    return image;
}


// A device that hands its bytes out in pieces of at most `piece` bytes, and counts them.
class TrickleDevice : public QIODevice {
public:
    // `failAt`: where a read fails, as a disk's does (EIO); never where negative.
    TrickleDevice(QByteArray bytes, qint64 piece, qint64 failAt = -1)
        : bytes_(std::move(bytes)), piece_(piece), failAt_(failAt)
    {
        open(ReadOnly);
    }
    qint64 HandedOut() const { return handedOut_; }
    qint64 size() const override { return bytes_.size(); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 wanted) override
    {
        if (failAt_ >= 0 && pos() >= failAt_)
            return -1;
        const qint64 n = std::min({wanted, piece_, qint64(bytes_.size()) - pos(), failAt_ >= 0 ? failAt_ - pos() : piece_});
        std::memcpy(data, bytes_.constData() + pos(), size_t(n));
        handedOut_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 piece_;
    qint64 failAt_;
    qint64 handedOut_ = 0;
};

// Ends the test program when a call under test does not come back: a read without end fails
// the test instead of hanging it. How long a read takes is the benchmark's to say: a minute leaves
// room for a sanitized build on a machine busy with other builds.
class Deadline {
public:
    explicit Deadline(const char *what)
        : watcher_([this, what] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(60), [this] { return finished_; })) {
                  std::fprintf(stderr, "FAIL: %s did not come back\n", what);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        watcher_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread watcher_;
};

} // namespace surabe::fixtures
