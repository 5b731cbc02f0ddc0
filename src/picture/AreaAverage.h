// Folds rows of pixels, as they arrive, into a picture of another size by exact area averaging.
#pragma once

#include <QImage>
#include <QSize>

#include <array>
#include <vector>

namespace surabe {

// A pixel's red, green, blue and alpha, 0 to 255 each; or the sums of several pixels' channels.
struct Channels {
    std::array<quint64, 4> c{};
    Channels &operator+=(const Channels &other)
    {
        for (int k = 0; k < 4; ++k)
            c[k] += other.c[k];
        return *this;
    }
};

inline Channels Opaque(quint32 red, quint32 green, quint32 blue)
{
    return {{red, green, blue, 255}};
}

inline Channels OfRgb(QRgb colour)
{
    return {{quint64(qRed(colour)), quint64(qGreen(colour)), quint64(qBlue(colour)), quint64(qAlpha(colour))}};
}

// Each source pixel counts in a target pixel by the share of the target pixel that it covers;
// the shares are whole numbers (a source pixel is `target` units wide, a target pixel `source`
// units), so the average is exact but for its final rounding. Rows arrive first to last, each
// from its first pixel to its last; a row ends when all its pixels are in, or is ended early
// with the rest in one colour. Holds two rows of the target's width, whatever the source's size.
// Rows of one colour in a row (a run-length stream's empty rows, two bytes each) are folded
// together when something else comes, so that their cost follows the target, not their number.
class AreaAverage {
public:
    AreaAverage() = default;
    // `bottomUp`: the first row to arrive is the picture's bottom row.
    AreaAverage(qint64 sourceWidth, qint64 sourceHeight, QSize target, bool bottomUp);

    // Where finished target rows are written: an image of the target's size, RGB32 or ARGB32.
    void SetOutput(QImage *image) { output_ = image; }

    qint64 RowsDone() const { return y_; }
    bool Complete() const { return y_ >= sourceHeight_; }
    bool AlphaSeen() const { return alphaSeen_; }

    // The next `count` pixels of the row: `sumOf(i, n)` gives the channel sums of pixels i to
    // i + n - 1, `pixelAt(i)` pixel i. Pixels past the row's end are dropped.
    template <typename SumOf, typename PixelAt>
    void Add(qint64 count, SumOf sumOf, PixelAt pixelAt);
    // The same, the sums made pixel by pixel.
    template <typename PixelAt>
    void Add(qint64 count, PixelAt pixelAt)
    {
        Add(
            count,
            [&pixelAt](qint64 first, qint64 n) {
                Channels sums;
                for (qint64 k = 0; k < n; ++k)
                    sums += pixelAt(first + k);
                return sums;
            },
            pixelAt);
    }
    void AddRun(qint64 count, const Channels &colour);
    // Ends the row, the pixels it still lacks in `fill`.
    void FinishRow(const Channels &fill);
    // `count` whole rows of one colour (after a finished row).
    void AddRows(qint64 count, const Channels &colour);

private:
    void AddToColumn(const Channels &sums, qint64 units);
    void DeferRows(qint64 count, const Channels &colour);
    void FoldDeferredRows();
    template <typename SumAt>
    void AddToRows(qint64 units, SumAt sumAt);
    void WriteRow();

    qint64 sourceWidth_ = 0, sourceHeight_ = 0;
    QSize target_;
    bool bottomUp_ = true;
    QImage *output_ = nullptr;
    std::vector<quint64> columnSums_; // of the row arriving, four channels a target column
    std::vector<double> rowSums_;     // of the target row being made
    qint64 x_ = 0, y_ = 0;            // pixels of the row arriving, rows finished
    qint64 column_ = 0, columnLeft_ = 0; // the target column, and its units not yet covered
    qint64 row_ = 0, rowLeft_ = 0;       // the target row, likewise
    bool alphaSeen_ = false;
    qint64 deferredRows_ = 0; // whole rows of one colour, counted in y_ but not yet folded
    Channels deferredColour_;
};

template <typename SumOf, typename PixelAt>
void AreaAverage::Add(qint64 count, SumOf sumOf, PixelAt pixelAt)
{
    if (Complete())
        return;
    if (deferredRows_ > 0)
        FoldDeferredRows();
    count = qMin(count, sourceWidth_ - x_); // a run past its row's end shows nowhere
    const qint64 pixelUnits = target_.width();
    for (qint64 i = 0; i < count;) {
        if (const qint64 whole = qMin(count - i, columnLeft_ / pixelUnits); whole > 0) {
            AddToColumn(sumOf(i, whole), pixelUnits);
            columnLeft_ -= whole * pixelUnits;
            i += whole;
        } else { // a pixel across the edge of a target column: each side gets its share
            const Channels pixel = pixelAt(i);
            for (qint64 units = pixelUnits; units > 0;) {
                const qint64 share = qMin(units, columnLeft_);
                AddToColumn(pixel, share);
                units -= share;
                columnLeft_ -= share;
                if (columnLeft_ == 0 && units > 0) {
                    ++column_;
                    columnLeft_ = sourceWidth_;
                }
            }
            ++i;
        }
        if (columnLeft_ == 0 && column_ + 1 < target_.width()) {
            ++column_;
            columnLeft_ = sourceWidth_;
        }
    }
    x_ += count;
}

// `image` at another size, each pixel the exact area average of what it covers; RGB32, or
// ARGB32 where the image has alpha.
QImage AreaAveraged(const QImage &image, QSize target);

} // namespace surabe
