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
    qreal largest = devicePixelRatio;
    for (const QScreen *screen : QGuiApplication::screens())
        largest = qMax(largest, screen->devicePixelRatio());
    return largest;
}

} // namespace

BoardPictureCache::Picture BoardPictureCache::Get(const QString &path, int boardSize, QSize size,
                                                  qreal devicePixelRatio)
{
    const QSize wanted = DevicePixels(size, LargestScale(devicePixelRatio));
    DecodedPicture read = ReadPictureFile(path, wanted, &memory_);
    if (!memory_.unchanged || read.image.isNull())
        scaled_ = QPixmap();
    kept_ = std::move(read.image);
    problem_ = std::move(read.problem);
    return Rescale(boardSize, size, devicePixelRatio);
}

BoardPictureCache::Picture BoardPictureCache::Rescale(int boardSize, QSize size, qreal devicePixelRatio)
{
    if (kept_.isNull())
        return {NumberedBoard(boardSize, size, devicePixelRatio), problem_};
    const bool same = !scaled_.isNull() && scaledSize_ == size && qFuzzyCompare(scaled_.devicePixelRatio(), devicePixelRatio);
    if (!same) {
        scaled_ = ScaleToBoard(kept_, size, devicePixelRatio);
        scaledSize_ = size;
    }
    return {scaled_, QString()};
}

} // namespace surabe
