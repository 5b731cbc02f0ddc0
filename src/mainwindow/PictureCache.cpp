// The picture of the game in progress, read once per new game and kept at any scale.
#include "PictureCache.h"

#include "BoardPicture.h"
#include "ContentHash.h"

namespace surabe {

BoardPictureCache::Picture BoardPictureCache::Get(const QString &path, int boardSize, QSize size,
                                                  qreal devicePixelRatio)
{
    // Times and sizes cannot tell a replaced file: on Windows the change time is the write
    // time, and elsewhere its clock may be too coarse. The bytes can.
    const std::optional<quint64> hash = HashOfFile(path);
    if (decoded_.isNull() || !hash || hash != contentHash_) {
        // The old picture is let go before the new one is decoded.
        decoded_ = QImage();
        scaled_ = QPixmap();
        contentHash_.reset();
        DecodedPicture picture = DecodePicture(path);
        problem_ = picture.problem;
        decoded_ = std::move(picture.image);
        if (!decoded_.isNull())
            contentHash_ = hash;
    }
    return Rescale(boardSize, size, devicePixelRatio);
}

BoardPictureCache::Picture BoardPictureCache::Rescale(int boardSize, QSize size, qreal devicePixelRatio)
{
    if (decoded_.isNull())
        return {NumberedBoard(boardSize, size, devicePixelRatio), problem_};
    return {Scaled(size, devicePixelRatio), QString()};
}

QPixmap BoardPictureCache::Scaled(QSize size, qreal devicePixelRatio)
{
    const bool kept = !scaled_.isNull() && scaledSize_ == size && qFuzzyCompare(scaled_.devicePixelRatio(), devicePixelRatio);
    if (!kept) {
        scaled_ = QPixmap(); // let go first: the old one may be large
        scaled_ = ScaleToBoard(decoded_, size, devicePixelRatio);
        scaledSize_ = size;
    }
    return scaled_;
}

} // namespace surabe
