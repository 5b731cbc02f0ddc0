// Folds rows of pixels, as they arrive, into a picture of another size by exact area averaging.
#include "AreaAverage.h"

#include <algorithm>
#include <cmath>

namespace surabe {

AreaAverage::AreaAverage(qint64 sourceWidth, qint64 sourceHeight, QSize target, bool bottomUp)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), target_(target), bottomUp_(bottomUp), columnSums_(size_t(target.width()) * 4),
      rowSums_(size_t(target.width()) * 4), columnLeft_(sourceWidth), rowLeft_(sourceHeight)
{
}

void AreaAverage::AddToColumn(const Channels &sums, qint64 units)
{
    quint64 *column = columnSums_.data() + 4 * column_;
    for (int k = 0; k < 4; ++k)
        column[k] += sums.c[k] * quint64(units);
    alphaSeen_ = alphaSeen_ || sums.c[3] != 0;
}

template <typename SumAt>
void AreaAverage::AddToRows(qint64 units, SumAt sumAt)
{
    while (units > 0 && row_ < target_.height()) {
        const qint64 share = qMin(units, rowLeft_);
        const double weight = double(share);
        for (size_t i = 0; i < rowSums_.size(); ++i)
            rowSums_[i] += sumAt(i) * weight;
        units -= share;
        rowLeft_ -= share;
        if (rowLeft_ == 0) {
            WriteRow();
            std::fill(rowSums_.begin(), rowSums_.end(), 0.0);
            ++row_;
            rowLeft_ = sourceHeight_;
        }
    }
}

void AreaAverage::AddRun(qint64 count, const Channels &colour)
{
    Add(
        count,
        [&colour](qint64, qint64 n) {
            Channels sums;
            for (int k = 0; k < 4; ++k)
                sums.c[k] = colour.c[k] * quint64(n);
            return sums;
        },
        [&colour](qint64) { return colour; });
}

void AreaAverage::FinishRow(const Channels &fill)
{
    if (Complete())
        return;
    if (x_ == 0)
        return DeferRows(1, fill);
    AddRun(sourceWidth_ - x_, fill);
    AddToRows(target_.height(), [this](size_t i) { return double(columnSums_[i]); });
    std::fill(columnSums_.begin(), columnSums_.end(), 0);
    x_ = 0;
    column_ = 0;
    columnLeft_ = sourceWidth_;
    ++y_;
}

void AreaAverage::AddRows(qint64 count, const Channels &colour)
{
    count = qMin(count, sourceHeight_ - y_);
    if (count > 0)
        DeferRows(count, colour);
}

void AreaAverage::DeferRows(qint64 count, const Channels &colour)
{
    if (deferredRows_ > 0 && deferredColour_.c != colour.c)
        FoldDeferredRows();
    deferredColour_ = colour;
    deferredRows_ += count;
    y_ += count;
    if (Complete()) // nothing else comes
        FoldDeferredRows();
}

void AreaAverage::FoldDeferredRows()
{
    // Every target column of a row of one colour covers `source width` units of it.
    const double width = double(sourceWidth_);
    const Channels &colour = deferredColour_;
    alphaSeen_ = alphaSeen_ || colour.c[3] != 0;
    AddToRows(deferredRows_ * target_.height(), [&](size_t i) { return double(colour.c[i % 4]) * width; });
    deferredRows_ = 0;
}

void AreaAverage::WriteRow()
{
    if (!output_)
        return;
    const double perUnit = 1.0 / (double(sourceWidth_) * double(sourceHeight_));
    const qint64 y = bottomUp_ ? target_.height() - 1 - row_ : row_;
    auto *line = reinterpret_cast<QRgb *>(output_->scanLine(int(y)));
    auto channel = [&](size_t i) { return int(std::clamp(std::floor(rowSums_[i] * perUnit + 0.5), 0.0, 255.0)); };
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
