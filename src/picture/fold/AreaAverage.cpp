// Folds rows of pixels, as they arrive, into a picture of another size by exact area averaging.
#include "AreaAverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace surabe {

AreaAverage::AreaAverage(qint64 sourceWidth, qint64 sourceHeight, QSize target, bool bottomUp, Weighting weighting,
                         Extent extent)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), target_(target), bottomUp_(bottomUp),
      output_(target, weighting == Weighting::Plain ? QImage::Format_RGB32 : QImage::Format_ARGB32),
      byAlpha_(weighting != Weighting::Plain), columnSums_(size_t(target.width()) * 4),
      runs_((size_t(target.width()) + 1) * 4), rowSums_(size_t(target.width()) * 4)
{
    // Units: a source pixel is `units per pixel` × `target width` wide, a target column the
    // picture's width in parts of a pixel; the same down. The sums are exact whole numbers.
    const qint64 units = qMax<qint64>(extent.unitsPerPixel, 1);
    const qint64 across = extent.across > 0 ? extent.across : sourceWidth * units;
    const qint64 down = extent.down > 0 ? extent.down : sourceHeight * units;
    const bool fits = across > (sourceWidth - 1) * units && across <= sourceWidth * units &&
                      down > (sourceHeight - 1) * units && down <= sourceHeight * units;
    if (!fits || sourceWidth <= 0 || sourceHeight <= 0) {
        output_ = QImage();
        return;
    }
    columnUnits_ = across;
    pixelUnits_ = units * target.width();
    lastPixelUnits_ = (across - (sourceWidth - 1) * units) * target.width();
    rowExtent_ = down;
    rowUnits_ = units * target.height();
    lastRowUnits_ = (down - (sourceHeight - 1) * units) * target.height();
    lastRowShort_ = lastRowUnits_ != rowUnits_ ? 1 : 0;
    columnLeft_ = columnUnits_;
    rowLeft_ = rowExtent_;
    if (weighting == Weighting::ByAlphaUnlessNone) {
        opaque_ = std::make_unique<AreaAverage>(sourceWidth, sourceHeight, target, bottomUp, Weighting::Plain, extent);
        if (!opaque_->Made())
            output_ = QImage();
    }
    // A row adds at most 255 a channel (255 × 255, weighed by alpha) over each of a column's
    // units; one more than the band's rows may be on its way.
    const quint64 most = weighting == Weighting::Plain ? 255 : 255 * 255;
    const quint64 rowsThatFit = std::numeric_limits<quint64>::max() / (most * quint64(columnUnits_));
    bandLimit_ = qint64(qMin<quint64>(rowsThatFit - 1, std::numeric_limits<qint64>::max()));
    if (target.width() > 0)
        pixelsPerColumn_ = columnUnits_ / pixelUnits_;
}

// `units` of one colour from where the row stands: the share of the column it stands in, the
// columns it covers whole (at their two ends only), and the share of the column it ends in.
void AreaAverage::AddSpan(const Channels &colour, qint64 units)
{
    const qint64 first = qMin(units, columnLeft_);
    AddToColumn(column_, colour, first);
    if (const qint64 rest = units - first; rest > 0) {
        const qint64 whole = rest / columnUnits_;
        if (whole > 0) {
            quint64 *start = runs_.data() + 4 * (column_ + 1), *end = runs_.data() + 4 * (column_ + 1 + whole);
            for (int k = 0; k < 4; ++k) {
                start[k] += colour.c[k];
                end[k] -= colour.c[k]; // wraps, and the sums before it wrap back
            }
            runsAdded_ = true;
        }
        if (const qint64 last = rest % columnUnits_; last > 0)
            AddToColumn(column_ + 1 + whole, colour, last);
    }
    MoveRight(units);
}

void AreaAverage::AddRun(qint64 count, const Channels &colour)
{
    if (opaque_)
        opaque_->AddRun(count, AsOpaque(colour));
    count = qMin(count, sourceWidth_ - x_);
    if (Complete() || count <= 0)
        return;
    StartRow();
    AddSpan(Weighed(colour), UnitsAcross(x_, count));
    x_ += count;
}

void AreaAverage::AddAlternatingRun(qint64 count, const Channels &first, const Channels &second)
{
    count = qMin(count, sourceWidth_ - x_);
    if (Complete() || count <= 0)
        return;
    // Weighed by alpha, enlarging, or reaching a last pixel that stands for part of one: pixel by pixel.
    if (byAlpha_ || pixelUnits_ > columnUnits_ || (x_ + count == sourceWidth_ && lastPixelUnits_ != pixelUnits_)) {
        const Channels colours[2] = {first, second};
        return Add(count, [&colours](qint64 i) { return colours[i % 2]; });
    }
    StartRow();
    const qint64 units = count * pixelUnits_;
    // A stretch of the run, `from` to `to` units from its start, within one column.
    auto addShare = [&](qint64 column, qint64 from, qint64 to) {
        const qint64 firstUnits = FirstColourUnits(to) - FirstColourUnits(from);
        Channels sums;
        for (int k = 0; k < 4; ++k)
            sums.c[k] = first.c[k] * quint64(firstUnits) + second.c[k] * quint64(to - from - firstUnits);
        AddToColumn(column, sums, 1);
    };
    const qint64 inFirst = qMin(units, columnLeft_);
    addShare(column_, 0, inFirst);
    const qint64 rest = units - inFirst, whole = rest / columnUnits_;
    if (whole > 0) {
        std::vector<quint64> &alternation = alternations_[size_t(x_ % 2)];
        if (alternation.empty())
            alternation.assign(runs_.size(), 0);
        const size_t start = size_t(4 * (column_ + 1)), end = size_t(4 * (column_ + 1 + whole));
        for (size_t k = 0; k < 4; ++k) {
            runs_[start + k] += second.c[k];
            runs_[end + k] -= second.c[k];
            alternation[start + k] += first.c[k] - second.c[k]; // wraps, as the sums after it do
            alternation[end + k] -= first.c[k] - second.c[k];
        }
        runsAdded_ = alternationsAdded_ = true;
    }
    if (const qint64 last = rest % columnUnits_; last > 0)
        addShare(column_ + 1 + whole, inFirst + whole * columnUnits_, units);
    MoveRight(units);
    x_ += count;
}

// A row that will reach into the next target row is summed on its own, so that it can be
// weighed by its share of each.
void AreaAverage::StartRow()
{
    if (rowStarted_)
        return;
    rowStarted_ = true;
    if (Straddles(y_))
        FlushBand();
}

void AreaAverage::FinishRow(const Channels &fill)
{
    if (Complete())
        return;
    if (!rowStarted_)
        return AddRows(1, fill);
    if (opaque_)
        opaque_->FinishRow(AsOpaque(fill));
    if (x_ < sourceWidth_)
        AddSpan(Weighed(fill), UnitsAcross(x_, sourceWidth_ - x_));
    EndRows(1);
}

// The row's pixels, or those of `rows` rows summed, are all in.
void AreaAverage::EndRows(qint64 rows)
{
    x_ = 0;
    column_ = 0;
    columnLeft_ = columnUnits_;
    rowStarted_ = false;
    const qint64 first = y_;
    y_ += rows;
    if (Straddles(first)) { // one row, across the edge of a target row, or short of a whole one
        ApplyRuns();
        AddStraddlingRow(UnitsDown(first), [this](size_t i) { return double(columnSums_[i]); });
        std::fill(columnSums_.begin(), columnSums_.end(), 0);
        return;
    }
    AddToBand(rows);
}

// `rows` whole rows, already in the band's sums, lie inside the target row being made.
void AreaAverage::AddToBand(qint64 rows)
{
    bandRows_ += rows;
    rowLeft_ -= rows * rowUnits_;
    if (rowLeft_ == 0)
        EndTargetRow();
    else if (bandRows_ >= bandLimit_)
        FlushBand();
}

void AreaAverage::AddRows(qint64 count, const Channels &given)
{
    if (opaque_)
        opaque_->AddRows(count, AsOpaque(given));
    const Channels colour = Weighed(given);
    count = qMin(count, sourceHeight_ - y_);
    const double width = double(columnUnits_);
    while (count > 0) {
        alphaSeen_ = alphaSeen_ || colour.c[3] != 0;
        if (Straddles(y_)) {
            FlushBand();
            AddStraddlingRow(UnitsDown(y_), [&](size_t i) { return double(colour.c[i % 4]) * width; });
            ++y_;
            --count;
            continue;
        }
        // As many as lie wholly inside the target row, every column covered whole.
        const qint64 rows = std::min({count, rowLeft_ / rowUnits_, bandLimit_ - bandRows_, sourceHeight_ - y_ - lastRowShort_});
        for (int k = 0; k < 4; ++k)
            runs_[k] += colour.c[k] * quint64(rows);
        runsAdded_ = true;
        y_ += rows;
        count -= rows;
        AddToBand(rows);
    }
}

// Counts the columns that runs cover whole into the band's sums: each is `source width` units
// of its run's colour.
void AreaAverage::ApplyRuns()
{
    if (!runsAdded_)
        return;
    runsAdded_ = false;
    std::array<quint64, 4> covering{};
    const quint64 width = quint64(columnUnits_);
    for (size_t column = 0; column < size_t(target_.width()); ++column) {
        for (size_t k = 0; k < 4; ++k) {
            covering[k] += runs_[4 * column + k];
            columnSums_[4 * column + k] += covering[k] * width;
        }
    }
    std::fill(runs_.begin(), runs_.end(), 0);
    if (!alternationsAdded_)
        return;
    alternationsAdded_ = false;
    // A column whose left edge lies `phase` units into a run's period of two pixels holds this
    // many units of its first colour.
    const qint64 period = 2 * pixelUnits_;
    for (size_t begun = 0; begun < 2; ++begun) {
        std::vector<quint64> &alternation = alternations_[begun];
        if (alternation.empty())
            continue;
        covering.fill(0);
        for (size_t column = 0; column < size_t(target_.width()); ++column) {
            const qint64 phase = ((qint64(column) * columnUnits_ - qint64(begun) * pixelUnits_) % period + period) % period;
            const quint64 firstUnits = quint64(FirstColourUnits(phase + columnUnits_) - FirstColourUnits(phase));
            for (size_t k = 0; k < 4; ++k) {
                covering[k] += alternation[4 * column + k];
                columnSums_[4 * column + k] += covering[k] * firstUnits;
            }
        }
        std::fill(alternation.begin(), alternation.end(), 0);
    }
}

// Weighs the band into the target row: each of its rows covers a whole row's units of it.
void AreaAverage::FlushBand()
{
    if (bandRows_ == 0)
        return;
    ApplyRuns();
    const double rowUnits = double(rowUnits_);
    for (size_t i = 0; i < rowSums_.size(); ++i)
        rowSums_[i] += double(columnSums_[i]) * rowUnits;
    std::fill(columnSums_.begin(), columnSums_.end(), 0);
    bandRows_ = 0;
}

void AreaAverage::EndTargetRow()
{
    FlushBand();
    WriteRow();
    std::fill(rowSums_.begin(), rowSums_.end(), 0.0);
    ++row_;
    rowLeft_ = rowExtent_;
}

// One source row across the edge of a target row (or, enlarging, across several): each gets
// its share.
template <typename SumAt>
void AreaAverage::AddStraddlingRow(qint64 units, SumAt sumAt)
{
    while (units > 0 && row_ < target_.height()) {
        const qint64 share = qMin(units, rowLeft_);
        const double weight = double(share);
        for (size_t i = 0; i < rowSums_.size(); ++i)
            rowSums_[i] += sumAt(i) * weight;
        units -= share;
        rowLeft_ -= share;
        if (rowLeft_ == 0)
            EndTargetRow();
    }
}

void AreaAverage::WriteRow()
{
    if (output_.isNull())
        return;
    const double units = double(columnUnits_) * double(rowExtent_);
    const qint64 y = bottomUp_ ? target_.height() - 1 - row_ : row_;
    auto *line = reinterpret_cast<QRgb *>(output_.scanLine(int(y)));
    const double *sums = rowSums_.data();
    for (qint64 x = 0; x < target_.width(); ++x, sums += 4)
        line[x] = AveragedPixel(sums, units, byAlpha_);
}

QImage AreaAveraged(const QImage &image, QSize target)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.size() == target && !alpha)
        return image.convertToFormat(format);
    AreaAverage fold(image.width(), image.height(), target, false, alpha ? Weighting::ByAlpha : Weighting::Plain);
    if (!fold.Made() || image.isNull())
        return QImage();
    // A picture of another format is converted a band of rows at a time, so that it is never
    // held twice.
    constexpr int kBandRows = 64;
    for (int top = 0; top < image.height(); top += kBandRows) {
        const int rows = qMin(kBandRows, image.height() - top);
        const QImage band = image.format() == format ? image : image.copy(0, top, image.width(), rows).convertToFormat(format);
        const int first = image.format() == format ? top : 0;
        if (band.isNull())
            return QImage();
        for (int y = first; y < first + rows; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(band.constScanLine(y));
            fold.Add(image.width(), [line](qint64 x) { return OfRgb(line[x]); });
            fold.FinishRow(Channels());
        }
    }
    return fold.Result();
}

} // namespace surabe
