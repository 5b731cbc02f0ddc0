// Folds pixels that come in passes over the whole picture, each at its own place, into a picture of another size by exact area averaging.
#include "ScatterFold.h"

#include <algorithm>

namespace surabe {

// Accumulates weighted colour sums for each target pixel, so source pixels can arrive in any
// order. The constructor leaves the sums empty when it refuses the sizes, and Made() must be true
// before pixels are added, as AddTo writes unchecked. Add and AddRun split a source row between
// target rows through SharesOfRow, then spread its pixels over columns. Result reads the sums
// without changing them, so it can be called between passes.
ScatterFold::ScatterFold(qint64 sourceWidth, qint64 sourceHeight, QSize target, bool byAlpha)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), target_(target), byAlpha_(byAlpha)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || target.isEmpty() || target.width() > sourceWidth ||
        target.height() > sourceHeight)
        return;
    channels_ = byAlpha ? 4 : 3;
    sums_.assign(size_t(target.width()) * size_t(target.height()) * size_t(channels_), 0.0);
}

ScatterFold::RowShare ScatterFold::SharesOfRow(qint64 y) const
{
    // With 3 source rows and 2 target rows, row 1 spans units 2 to 4: one unit falls in target row
    // 0, one in row 1. Two shares suffice because the target is never taller than the source.
    const qint64 pixelUnits = target_.height(), rowUnits = sourceHeight_;
    const qint64 top = y * pixelUnits;
    RowShare share;
    share.row[0] = top / rowUnits;
    const qint64 inFirst = qMin(pixelUnits, (share.row[0] + 1) * rowUnits - top);
    share.units[0] = double(inFirst);
    if (inFirst < pixelUnits) {
        share.row[1] = share.row[0] + 1;
        share.units[1] = double(pixelUnits - inFirst);
    }
    return share;
}

void ScatterFold::AddRun(qint64 y, qint64 first, qint64 step, qint64 count, const Channels &colour)
{
    // Rounds up to the pixels that fit: width 10, first 4 and step 8 leave one. The step must be
    // positive.
    count = qMin(count, (sourceWidth_ - first + step - 1) / step);
    if (y < 0 || y >= sourceHeight_ || count <= 0)
        return;
    const RowShare rows = SharesOfRow(y);
    const Channels weighed = Weighed(colour);
    // The pixels start every `period` units from `start` and are `width` units wide: how many
    // of their units lie before `at`.
    const qint64 width = target_.width(), period = step * width, start = first * width;
    auto coveredBefore = [&](qint64 at) -> qint64 {
        if (at <= start)
            return 0;
        // Pixels begun before `at` are all complete except perhaps the last, whose part is capped
        // at `width`.
        const qint64 begun = qMin(count, (at - start + period - 1) / period);
        return (begun - 1) * width + qMin(width, at - (start + (begun - 1) * period));
    };
    const qint64 columnUnits = sourceWidth_;
    const qint64 end = start + (count - 1) * period + width;
    for (qint64 column = start / columnUnits; column * columnUnits < end; ++column) {
        const qint64 units = coveredBefore(qMin(end, (column + 1) * columnUnits)) - coveredBefore(column * columnUnits);
        // Columns lying wholly in a gap between pixels get nothing.
        if (units > 0)
            AddTo(rows, column, weighed, double(units));
    }
}

QImage ScatterFold::Result() const
{
    QImage image(target_, byAlpha_ ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull() || sums_.empty())
        return QImage();
    // The full area of a target pixel in units, however many source pixels have come so far.
    const double units = double(sourceWidth_) * double(sourceHeight_);
    const double *sums = sums_.data();
    for (int y = 0; y < target_.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < target_.width(); ++x, sums += channels_)
            line[x] = AveragedPixel(sums, units, byAlpha_);
    }
    return image;
}

} // namespace surabe
