// The picture of the game in progress, read once per new game and kept at any scale.
#include "PictureCache.h"

#include "BoardPicture.h"

#include <QGuiApplication>
#include <QScreen>

namespace surabe {

namespace {

// The picture is kept sharp enough for any screen the window may be moved to.
qreal LargestScale(qreal devicePixelRatio)
{
    // Starting from the window's own ratio keeps the result from falling below it: at 1.0 beside a
    // screen at 2.0 the answer is 2.0.
    qreal largest = devicePixelRatio;
    for (const QScreen *screen : QGuiApplication::screens())
        largest = qMax(largest, screen->devicePixelRatio());
    return largest;
}

} // namespace

BoardPictureCache::Picture BoardPictureCache::Get(const QString &path, int boardSize, QSize size,
                                                  qreal devicePixelRatio)
{
    Read read = StartRead(size, devicePixelRatio);
    ReadFile(path, read, nullptr);
    Keep(std::move(read));
    return Rescale(boardSize, size, devicePixelRatio);
}

BoardPictureCache::Read BoardPictureCache::StartRead(QSize size, qreal devicePixelRatio) const
{
    // The memory is copied, not moved, so a read that is dropped leaves this cache's own
    // fingerprints and picture untouched.
    return {DevicePixels(size, LargestScale(devicePixelRatio)), memory_, {}};
}

void BoardPictureCache::ReadFile(const QString &path, Read &read, ReadWatch *watch)
{
    read.picture = ReadPictureFile(path, read.wanted, &read.memory, watch);
}

void BoardPictureCache::Keep(Read read)
{
    // Both tests are needed: a path that is not found returns before the memory is touched, so
    // `unchanged` may still be true from an earlier read while the picture is null. It must also
    // run before the memory is moved away.
    if (!read.memory.unchanged || read.picture.image.isNull())
        scaled_ = QPixmap();
    memory_ = std::move(read.memory);
    kept_ = std::move(read.picture.image);
    problem_ = std::move(read.picture.problem);
}

BoardPictureCache::Picture BoardPictureCache::Rescale(int boardSize, QSize size, qreal devicePixelRatio)
{
    if (kept_.isNull())
        return {NumberedBoard(boardSize, size, devicePixelRatio), problem_};
    // A null `scaled_` means Keep dropped it, so equal size and scale alone do not prove that it
    // shows the present picture.
    const bool same = !scaled_.isNull() && scaledSize_ == size && qFuzzyCompare(scaled_.devicePixelRatio(), devicePixelRatio);
    if (!same) {
        scaled_ = ScaleToBoard(kept_, size, devicePixelRatio);
        scaledSize_ = size;
    }
    return {scaled_, QString()};
}

} // namespace surabe
