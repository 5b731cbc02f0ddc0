// Folds pixels that come in passes over the whole picture, each at its own place, into a picture of another size by exact area averaging.
#pragma once

#include "AreaAverage.h"

#include <QImage>
#include <QSize>

#include <vector>

namespace surabe {

// Each source pixel counts in the target pixels it covers by its share, in the same units as
// AreaAverage, but pixels may come in any order: an interlaced PNG brings every eighth pixel of
// every eighth row first, then fills in between. Holds the target's sums, whatever the source's
// size; the target is never larger than the source.
class ScatterFold {
public:
    ScatterFold() = default;
    ScatterFold(qint64 sourceWidth, qint64 sourceHeight, QSize target, bool byAlpha);

    bool Made() const { return !sums_.empty(); }
    QImage Result() const;

    // `count` pixels of row `y`, the first at column `first`, then one every `step` columns;
    // `pixelAt(i)` gives the i-th.
    template <typename PixelAt>
    void Add(qint64 y, qint64 first, qint64 step, qint64 count, PixelAt pixelAt);
    // The same pixels, all of one colour: what it costs follows the columns of the target they
    // cross, not their number.
    void AddRun(qint64 y, qint64 first, qint64 step, qint64 count, const Channels &colour);

private:
    // The target rows that source row `y` covers (one or two) and by how many units.
    struct RowShare {
        qint64 row[2] = {0, 0};
        double units[2] = {0, 0};
    };
    RowShare SharesOfRow(qint64 y) const;
    void AddTo(const RowShare &rows, qint64 column, const Channels &colour, double units)
    {
        for (int k = 0; k < 2; ++k) {
            if (rows.units[k] == 0)
                continue;
            double *sum = sums_.data() + channels_ * (rows.row[k] * target_.width() + column);
            const double weight = units * rows.units[k];
            for (qint64 c = 0; c < channels_; ++c)
                sum[c] += double(colour.c[size_t(c)]) * weight;
        }
    }
    Channels Weighed(const Channels &colour) const { return byAlpha_ ? Premultiplied(colour) : colour; }

    qint64 sourceWidth_ = 0, sourceHeight_ = 0;
    QSize target_;
    bool byAlpha_ = false;
    qint64 channels_ = 3; // summed: red, green, blue, and alpha where it counts
    // A source pixel is `target width` units wide and `target height` tall; a target pixel
    // `source width` wide and `source height` tall.
    std::vector<double> sums_; // `channels_` a target pixel
};

template <typename PixelAt>
void ScatterFold::Add(qint64 y, qint64 first, qint64 step, qint64 count, PixelAt pixelAt)
{
    if (y < 0 || y >= sourceHeight_)
        return;
    const RowShare rows = SharesOfRow(y);
    const qint64 pixelUnits = target_.width(), columnUnits = sourceWidth_;
    qint64 start = first * pixelUnits;
    qint64 column = start / columnUnits;
    for (qint64 i = 0; i < count && first + i * step < sourceWidth_; ++i, start += step * pixelUnits) {
        while ((column + 1) * columnUnits <= start)
            ++column;
        const Channels colour = Weighed(pixelAt(i));
        const qint64 inFirst = qMin(pixelUnits, (column + 1) * columnUnits - start);
        AddTo(rows, column, colour, double(inFirst));
        if (inFirst < pixelUnits)
            AddTo(rows, column + 1, colour, double(pixelUnits - inFirst));
    }
}

} // namespace surabe
