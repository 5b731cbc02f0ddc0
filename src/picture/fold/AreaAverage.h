// Folds rows of pixels, as they arrive, into a picture of another size by exact area averaging.
#pragma once

#include <QImage>
#include <QSize>

#include <algorithm>
#include <array>
#include <memory>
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

// The colour multiplied by the alpha, so that a pixel counts in an average by how much of it shows.
inline Channels Premultiplied(Channels pixel)
{
    for (int k = 0; k < 3; ++k)
        pixel.c[k] *= pixel.c[3];
    return pixel;
}

inline Channels AsOpaque(Channels pixel)
{
    pixel.c[3] = 255;
    return pixel;
}

// How a fold weighs the colours of a picture.
// - Plain: the picture is opaque; the result is RGB32.
// - ByAlpha: each pixel's colour counts by its alpha, so that a colour hidden under alpha 0
//   shows nowhere; the result is ARGB32.
// - ByAlphaUnlessNone: the same, but for a picture whose every pixel has alpha 0, which is
//   taken as opaque: some programs write 32-bit bitmaps so, meaning no alpha at all. Beside the
//   weighted average the fold makes the opaque one in the same pass, and the result is that one
//   where no pixel had any alpha.
enum class Weighting { Plain, ByAlpha, ByAlphaUnlessNone };

// How much of the picture the rows stand for. A decoder that makes a picture at a reduced
// scale makes whole pixels, but the picture's edge may fall inside its last column and row:
// 1283 pixels at a quarter are 320¾ pixels, made as 321. Measured in `unitsPerPixel` parts of
// a pixel, the picture is `across` by `down` parts; the last column and row stand for what is
// left of them. Zero: the rows' own pixels, whole.
struct Extent {
    qint64 unitsPerPixel = 1;
    qint64 across = 0, down = 0;
};

// Each source pixel counts in a target pixel by the share of the target pixel that it covers;
// the shares are whole numbers (a source pixel is `target width` units wide and `target height`
// units tall, a target pixel `source width` units wide and `source height` units tall), so the
// average is exact but for its final rounding. Rows arrive first to last, each from its first
// pixel to its last; a row ends when all its pixels are in, or is ended early with the rest in
// one colour. Holds a few rows of the target's width, whatever the source's size.
//
// What a row costs follows what it brings, not the target's width: a run of one colour is
// added at its two ends whatever it covers, and the rows that lie wholly inside one target row
// are summed together and weighed once, when that target row is done. So a run-length stream of
// short rows, empty rows and jumps is folded in time that grows with its bytes plus the
// target's area.
class AreaAverage {
public:
    AreaAverage() = default;
    // `bottomUp`: the first row to arrive is the picture's bottom row.
    AreaAverage(qint64 sourceWidth, qint64 sourceHeight, QSize target, bool bottomUp,
                Weighting weighting = Weighting::Plain, Extent extent = {});

    // Whether the picture of the target's size could be made at all.
    bool Made() const { return !output_.isNull(); }
    // The picture, whole once every row is in.
    QImage Result() const { return opaque_ && !alphaSeen_ ? opaque_->Result() : output_; }

    bool Complete() const { return y_ >= sourceHeight_; }
    qint64 RowsLeft() const { return std::max<qint64>(sourceHeight_ - y_, 0); }
    // How many of the rows still to come lie wholly inside the target row being made, so that
    // they may be summed before they are folded (AddSummedRows).
    qint64 RowsInsideTargetRow() const
    {
        return std::min({rowLeft_ / qMax<qint64>(rowUnits_, 1), bandLimit_ - bandRows_, sourceHeight_ - y_ - lastRowShort_});
    }

    // The next `count` pixels of the row: `sumOf(i, n)` gives the channel sums of pixels i to
    // i + n - 1, `pixelAt(i)` pixel i. Pixels past the row's end are dropped. Weighing by alpha,
    // the sums are made pixel by pixel and `sumOf` is not called.
    template <typename SumOf, typename PixelAt>
    void Add(qint64 count, SumOf sumOf, PixelAt pixelAt)
    {
        if (!byAlpha_)
            return AddPixels(count, sumOf, pixelAt);
        if (opaque_) {
            auto opaque = [&pixelAt](qint64 i) { return AsOpaque(pixelAt(i)); };
            opaque_->AddPixels(count, SumsPixelByPixel(opaque), opaque);
        }
        auto weighed = [&pixelAt](qint64 i) { return Premultiplied(pixelAt(i)); };
        AddPixels(count, SumsPixelByPixel(weighed), weighed);
    }
    // The same, the sums made pixel by pixel.
    template <typename PixelAt>
    void Add(qint64 count, PixelAt pixelAt)
    {
        Add(count, SumsPixelByPixel(pixelAt), pixelAt);
    }
    // `rows` whole rows at once, summed pixel by pixel beforehand; at most RowsInsideTargetRow().
    // `sumOf(i, n)` gives the sums of pixels i to i + n - 1 of all the rows, `pixelAt(i)` pixel i's.
    // Opaque pictures only: sums of colours can no longer be weighed by their alpha.
    template <typename SumOf, typename PixelAt>
    void AddSummedRows(qint64 rows, SumOf sumOf, PixelAt pixelAt)
    {
        Q_ASSERT(!byAlpha_);
        AddPixels(sourceWidth_, sumOf, pixelAt);
        EndRows(rows);
    }
    // The next `count` pixels of the row, all of one colour.
    void AddRun(qint64 count, const Channels &colour);
    // The next `count` pixels of the row, of two colours taking turns, `first` first: what it
    // costs does not grow with `count` either.
    void AddAlternatingRun(qint64 count, const Channels &first, const Channels &second);
    // Ends the row, the pixels it still lacks in `fill`.
    void FinishRow(const Channels &fill);
    // `count` whole rows of one colour (after a finished row).
    void AddRows(qint64 count, const Channels &colour);

private:
    template <typename PixelAt>
    static auto SumsPixelByPixel(PixelAt &pixelAt)
    {
        return [&pixelAt](qint64 first, qint64 n) {
            Channels sums;
            for (qint64 k = 0; k < n; ++k)
                sums += pixelAt(first + k);
            return sums;
        };
    }
    // The colour as this fold counts it.
    Channels Weighed(const Channels &colour) const { return byAlpha_ ? Premultiplied(colour) : colour; }
    template <typename SumOf, typename PixelAt>
    void AddPixels(qint64 count, SumOf sumOf, PixelAt pixelAt);
    void AddToColumn(qint64 column, const Channels &sums, qint64 units);
    void AddSpan(const Channels &colour, qint64 units);
    void MoveRight(qint64 units);
    // The units across of `count` pixels from pixel `first` on.
    qint64 UnitsAcross(qint64 first, qint64 count) const
    {
        return count * pixelUnits_ - (first + count == sourceWidth_ ? pixelUnits_ - lastPixelUnits_ : 0);
    }
    // The units down of row `y`; rows in a band are whole rows.
    qint64 UnitsDown(qint64 y) const { return y == sourceHeight_ - 1 ? lastRowUnits_ : rowUnits_; }
    bool Straddles(qint64 y) const { return rowLeft_ < UnitsDown(y) || UnitsDown(y) != rowUnits_; }
    void StartRow();
    void EndRows(qint64 rows);
    void AddToBand(qint64 rows);
    void ApplyRuns();
    void FlushBand();
    void EndTargetRow();
    template <typename SumAt>
    void AddStraddlingRow(qint64 units, SumAt sumAt);
    void WriteRow();

    qint64 sourceWidth_ = 0, sourceHeight_ = 0;
    QSize target_;
    bool bottomUp_ = true;
    QImage output_;
    bool byAlpha_ = false;
    bool alphaSeen_ = false;
    // The units of the sums: a target column is `columnUnits_` wide, a source pixel
    // `pixelUnits_` (the last one `lastPixelUnits_`); a target row `rowExtent_` tall, a source row
    // `rowUnits_` (the last one `lastRowUnits_`).
    qint64 columnUnits_ = 0, pixelUnits_ = 0, lastPixelUnits_ = 0;
    qint64 rowExtent_ = 0, rowUnits_ = 0, lastRowUnits_ = 0;
    qint64 lastRowShort_ = 0; // 1 where the last row is short of a whole one
    // Alpha 0 everywhere taken as none: the same rows folded as if opaque, for that case.
    std::unique_ptr<AreaAverage> opaque_;

    // Across: the pixels of the row so far, the target column of the next unit and how many of
    // that column's units are not yet covered (never 0: a full column moves on to the next).
    qint64 x_ = 0;
    qint64 column_ = 0, columnLeft_ = 0;
    bool rowStarted_ = false;

    // Down: rows finished, the target row being made and its units not yet covered.
    qint64 y_ = 0;
    qint64 row_ = 0, rowLeft_ = 0;

    // The band: source rows that lie wholly inside the target row being made, summed over a
    // target column each, four channels a column; whole columns covered by runs are kept apart,
    // as differences from the column before, and counted in only when the band is weighed.
    std::vector<quint64> columnSums_;
    std::vector<quint64> runs_;
    // Runs of two colours taking turns, beside: over the whole columns they cover, the second
    // colour counts in `runs_` and the difference of the first from it here, by where the run
    // began (an even or an odd pixel), which tells how much of each column the first covers.
    std::array<std::vector<quint64>, 2> alternations_;
    bool alternationsAdded_ = false;
    // Units of the first colour of a run begun at unit 0 that lie before unit `at` (at >= 0).
    qint64 FirstColourUnits(qint64 at) const
    {
        const qint64 period = 2 * pixelUnits_;
        return at / period * pixelUnits_ + qMin(at % period, pixelUnits_);
    }
    qint64 bandRows_ = 0;
    qint64 bandLimit_ = 1; // rows a band may hold before its sums could overflow
    bool runsAdded_ = false;
    qint64 pixelsPerColumn_ = 0; // whole source pixels in a target column
    std::vector<double> rowSums_; // of the target row being made
};

inline void AreaAverage::AddToColumn(qint64 column, const Channels &sums, qint64 units)
{
    quint64 *sum = columnSums_.data() + 4 * column;
    for (int k = 0; k < 4; ++k)
        sum[k] += sums.c[k] * quint64(units);
    alphaSeen_ = alphaSeen_ || sums.c[3] != 0;
}

// The one place where the row moves on across the target's columns.
inline void AreaAverage::MoveRight(qint64 units)
{
    columnLeft_ -= units;
    if (columnLeft_ > 0)
        return;
    const qint64 past = -columnLeft_; // units already in the columns after
    if (past < columnUnits_) { // nearly always: into the next column
        ++column_;
        columnLeft_ = columnUnits_ - past;
    } else {
        column_ += 1 + past / columnUnits_;
        columnLeft_ = columnUnits_ - past % columnUnits_;
    }
}

template <typename SumOf, typename PixelAt>
void AreaAverage::AddPixels(qint64 count, SumOf sumOf, PixelAt pixelAt)
{
    count = qMin(count, sourceWidth_ - x_); // a run past its row's end shows nowhere
    if (Complete() || count <= 0)
        return;
    StartRow();
    const qint64 pixelUnits = pixelUnits_;
    // A last pixel that stands for part of one is added on its own, by its share.
    const qint64 whole = x_ + count == sourceWidth_ && lastPixelUnits_ != pixelUnits ? count - 1 : count;
    for (qint64 i = 0; i < whole;) {
        // Whole pixels that fit into what is left of the column: nearly always as many as fit
        // into a whole column, or one fewer, which spares a division each time.
        const qint64 fit = columnLeft_ >= pixelsPerColumn_ * pixelUnits       ? pixelsPerColumn_
                           : columnLeft_ >= (pixelsPerColumn_ - 1) * pixelUnits ? pixelsPerColumn_ - 1
                                                                                 : columnLeft_ / pixelUnits;
        if (const qint64 inside = qMin(whole - i, fit); inside > 0) {
            AddToColumn(column_, sumOf(i, inside), pixelUnits);
            MoveRight(inside * pixelUnits);
            i += inside;
        } else if (pixelUnits <= columnUnits_) { // a pixel across the edge of two target columns
            const Channels pixel = pixelAt(i);
            AddToColumn(column_, pixel, columnLeft_);
            AddToColumn(column_ + 1, pixel, pixelUnits - columnLeft_);
            MoveRight(pixelUnits);
            ++i;
        } else { // enlarging: a pixel across several
            AddSpan(pixelAt(i), pixelUnits);
            ++i;
        }
    }
    if (whole < count)
        AddSpan(pixelAt(whole), lastPixelUnits_);
    x_ += count;
}

// A target pixel from its sums of `units` units: each channel's average rounded, the whole part
// plus a half (the sums are never negative). Weighed by alpha, the colour is the average of the
// colours weighed by it, and where nothing shows, none.
inline QRgb AveragedPixel(const double *sums, double units, bool byAlpha)
{
    auto rounded = [](double average) { return int(std::min(average + 0.5, 255.0)); };
    const double perUnit = 1.0 / units;
    if (!byAlpha)
        return qRgb(rounded(sums[0] * perUnit), rounded(sums[1] * perUnit), rounded(sums[2] * perUnit));
    const double perAlpha = sums[3] > 0 ? 1.0 / sums[3] : 0.0;
    return qRgba(rounded(sums[0] * perAlpha), rounded(sums[1] * perAlpha), rounded(sums[2] * perAlpha), rounded(sums[3] * perUnit));
}

// `image` at another size, each pixel the exact area average of what it covers, colour weighed
// by alpha; RGB32, or ARGB32 where the image has alpha.
QImage AreaAveraged(const QImage &image, QSize target);

} // namespace surabe
