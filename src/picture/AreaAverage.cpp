// Folds rows of pixels, as they arrive, into a picture of another size by exact area averaging.
#include "AreaAverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace surabe {

AreaAverage::AreaAverage(qint64 sourceWidth, qint64 sourceHeight, QSize target, bool bottomUp)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), target_(target), bottomUp_(bottomUp),
      columnLeft_(sourceWidth), rowLeft_(sourceHeight), columnSums_(size_t(target.width()) * 4),
      runs_((size_t(target.width()) + 1) * 4), rowSums_(size_t(target.width()) * 4)
{
    // A row adds at most 255 a channel over each of a column's `source width` units; one more
    // than the band's rows may be on its way.
    const quint64 rowsThatFit = std::numeric_limits<quint64>::max() / (255 * quint64(qMax<qint64>(sourceWidth, 1)));
    bandLimit_ = qint64(qMin<quint64>(rowsThatFit - 1, std::numeric_limits<qint64>::max()));
    if (target.width() > 0)
        pixelsPerColumn_ = sourceWidth / target.width();
}

// `units` of one colour from where the row stands: the share of the column it stands in, the
// columns it covers whole (at their two ends only), and the share of the column it ends in.
void AreaAverage::AddSpan(const Channels &colour, qint64 units)
{
    const qint64 first = qMin(units, columnLeft_);
    AddToColumn(column_, colour, first);
    if (const qint64 rest = units - first; rest > 0) {
        const qint64 whole = rest / sourceWidth_;
        if (whole > 0) {
            quint64 *start = runs_.data() + 4 * (column_ + 1), *end = runs_.data() + 4 * (column_ + 1 + whole);
            for (int k = 0; k < 4; ++k) {
                start[k] += colour.c[k];
                end[k] -= colour.c[k]; // wraps, and the sums before it wrap back
            }
            runsAdded_ = true;
        }
        if (const qint64 last = rest % sourceWidth_; last > 0)
            AddToColumn(column_ + 1 + whole, colour, last);
    }
    MoveRight(units);
}

void AreaAverage::AddRun(qint64 count, const Channels &colour)
{
    count = qMin(count, sourceWidth_ - x_);
    if (Complete() || count <= 0)
        return;
    StartRow();
    AddSpan(colour, count * target_.width());
    x_ += count;
}

// A row that will reach into the next target row is summed on its own, so that it can be
// weighed by its share of each.
void AreaAverage::StartRow()
{
    if (rowStarted_)
        return;
    rowStarted_ = true;
    if (rowLeft_ < target_.height())
        FlushBand();
}

void AreaAverage::FinishRow(const Channels &fill)
{
    if (Complete())
        return;
    if (!rowStarted_)
        return AddRows(1, fill);
    if (x_ < sourceWidth_)
        AddSpan(fill, (sourceWidth_ - x_) * target_.width());
    EndRows(1);
}

// The row's pixels, or those of `rows` rows summed, are all in.
void AreaAverage::EndRows(qint64 rows)
{
    x_ = 0;
    column_ = 0;
    columnLeft_ = sourceWidth_;
    rowStarted_ = false;
    y_ += rows;
    const qint64 rowUnits = target_.height();
    if (rowLeft_ < rowUnits) { // one row, across the edge of a target row
        ApplyRuns();
        AddStraddlingRow([this](size_t i) { return double(columnSums_[i]); });
        std::fill(columnSums_.begin(), columnSums_.end(), 0);
        return;
    }
    AddToBand(rows);
}

// `rows` whole rows, already in the band's sums, lie inside the target row being made.
void AreaAverage::AddToBand(qint64 rows)
{
    bandRows_ += rows;
    rowLeft_ -= rows * target_.height();
    if (rowLeft_ == 0)
        EndTargetRow();
    else if (bandRows_ >= bandLimit_)
        FlushBand();
}

void AreaAverage::AddRows(qint64 count, const Channels &colour)
{
    count = qMin(count, sourceHeight_ - y_);
    const qint64 rowUnits = target_.height();
    const double width = double(sourceWidth_);
    while (count > 0) {
        if (rowLeft_ < rowUnits) {
            FlushBand();
            AddStraddlingRow([&](size_t i) { return double(colour.c[i % 4]) * width; });
            ++y_;
            --count;
            continue;
        }
        // As many as lie wholly inside the target row, every column covered whole.
        const qint64 rows = std::min({count, rowLeft_ / rowUnits, bandLimit_ - bandRows_});
        for (int k = 0; k < 4; ++k)
            runs_[k] += colour.c[k] * quint64(rows);
        runsAdded_ = true;
        alphaSeen_ = alphaSeen_ || colour.c[3] != 0;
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
    const quint64 width = quint64(sourceWidth_);
    for (size_t column = 0; column < size_t(target_.width()); ++column) {
        for (size_t k = 0; k < 4; ++k) {
            covering[k] += runs_[4 * column + k];
            columnSums_[4 * column + k] += covering[k] * width;
        }
    }
    std::fill(runs_.begin(), runs_.end(), 0);
}

// Weighs the band into the target row: each of its rows covers `target height` units of it.
void AreaAverage::FlushBand()
{
    if (bandRows_ == 0)
        return;
    ApplyRuns();
    const double rowUnits = double(target_.height());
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
    rowLeft_ = sourceHeight_;
}

// One source row across the edge of a target row (or, enlarging, across several): each gets
// its share.
template <typename SumAt>
void AreaAverage::AddStraddlingRow(SumAt sumAt)
{
    for (qint64 units = target_.height(); units > 0 && row_ < target_.height();) {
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
    if (!output_)
        return;
    const double perUnit = 1.0 / (double(sourceWidth_) * double(sourceHeight_));
    const qint64 y = bottomUp_ ? target_.height() - 1 - row_ : row_;
    auto *line = reinterpret_cast<QRgb *>(output_->scanLine(int(y)));
    // The sums are never negative: rounding is the whole part of the average plus a half.
    auto channel = [&](size_t i) { return int(std::min(rowSums_[i] * perUnit + 0.5, 255.0)); };
    for (qint64 x = 0; x < target_.width(); ++x)
        line[x] = qRgba(channel(4 * x), channel(4 * x + 1), channel(4 * x + 2), channel(4 * x + 3));
}

QImage AreaAveraged(const QImage &image, QSize target)
{
    const bool alpha = image.hasAlphaChannel();
    const QImage source = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (source.size() == target)
        return source;
    QImage result(target, source.format());
    if (result.isNull() || source.isNull())
        return QImage();
    AreaAverage fold(source.width(), source.height(), target, false);
    fold.SetOutput(&result);
    for (int y = 0; y < source.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto pixelAt = [line, alpha](qint64 x) {
            const Channels pixel = OfRgb(line[x]);
            return alpha ? pixel : Channels{{pixel.c[0], pixel.c[1], pixel.c[2], 255}};
        };
        fold.Add(source.width(), pixelAt);
        fold.FinishRow(Channels());
    }
    return result;
}

} // namespace surabe
