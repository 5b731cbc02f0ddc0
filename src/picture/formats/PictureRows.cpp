// What every format's reader hands its rows to: they are folded to the board's size, and the read ends the one way.
#include "PictureRows.h"

#include "PictureBytes.h"
#include "Orientation.h"
#include "PictureMessages.h"

#include <array>

namespace surabe {

void PictureRows::TakeShape(const RowsShape &shape)
{
    size_ = shape.size;
    width_ = shape.width;
    alpha_ = shape.bytes == RowBytes::Bgra || shape.bytes == RowBytes::BgraUnlessNone;
    bytesPerPixel_ = shape.bytes == RowBytes::Bgr ? 3 : 4;
    // The colours are made sRGB as the rows come, before they are averaged, so that the board is
    // the average of the colours shown. (Made sRGB at the board's size it would cost less, some
    // 14 ms of a 6000 × 4000 photo's 110, and differ little on photos.)
    colours_.Prepare(bytesPerPixel_);
    if (colours_.ConvertsRows())
        converted_.resize(size_t(shape.width) * size_t(bytesPerPixel_));
}

bool PictureRows::Start(const RowsShape &shape)
{
    TakeShape(shape);
    const QSize target = Target(shape.size);
    const Weighting weighting = shape.bytes == RowBytes::Bgra             ? Weighting::ByAlpha
                                : shape.bytes == RowBytes::BgraUnlessNone ? Weighting::ByAlphaUnlessNone
                                                                          : Weighting::Plain;
    fold_ = AreaAverage(shape.width, shape.height, target, shape.bottomUp, weighting, shape.extent);
    if (!fold_.Made()) {
        Refuse(messages::TooLarge(shape.size.width(), shape.size.height()));
        return false;
    }
    if (!alpha_)
        opaqueRows_.emplace(fold_, shape.width, bytesPerPixel_);
    if (watch_)
        watch_->rowsTotal = shape.height;
    return true;
}

void PictureRows::CountRow()
{
    if (watch_)
        watch_->rowsMade.fetch_add(1, std::memory_order_relaxed);
}

void PictureRows::AddRow(const uchar *row)
{
    CountRow();
    if (colours_.ConvertsRows()) {
        std::copy(row, row + converted_.size(), converted_.begin());
        colours_.ConvertRow(converted_.data(), width_);
        row = converted_.data();
    }
    if (opaqueRows_)
        return opaqueRows_->AddRow(row);
    // Blue, green, red, alpha: a QRgb in memory.
    const auto *pixels = reinterpret_cast<const QRgb *>(row);
    fold_.Add(width_, [pixels](qint64 i) { return OfRgb(pixels[i]); });
    fold_.FinishRow(Channels());
}

const uchar *PictureRows::Converted(const uchar *pixels, qint64 count)
{
    if (!colours_.ConvertsRows())
        return pixels;
    std::copy(pixels, pixels + count * bytesPerPixel_, converted_.begin());
    colours_.ConvertRow(converted_.data(), count);
    return converted_.data();
}

void PictureRows::AddPixels(const uchar *pixels, qint64 count)
{
    pixels = Converted(pixels, count);
    if (opaqueRows_) {
        opaqueRows_->Flush();
        return fold_.Add(count, BgrSums(pixels, bytesPerPixel_, 1), BgrPixel(pixels, bytesPerPixel_, 1));
    }
    fold_.Add(count, [this, pixels](qint64 i) { return ChannelsOf(pixels + i * bytesPerPixel_); });
}

void PictureRows::AddRun(qint64 count, const uchar *pixel)
{
    Q_ASSERT(pieceColumn_ == 0);
    if (opaqueRows_)
        opaqueRows_->Flush();
    fold_.AddRun(count, ChannelsOf(Converted(pixel, 1)));
}

void PictureRows::AddPattern(qint64 count, const uchar *pixels, int period)
{
    Q_ASSERT(pieceColumn_ == 0);
    if (opaqueRows_)
        opaqueRows_->Flush();
    pixels = Converted(pixels, period);
    if (period == 2) // its cost does not grow with the run
        return fold_.AddAlternatingRun(count, ChannelsOf(pixels), ChannelsOf(pixels + bytesPerPixel_));
    // The sums of pixels i to i + n - 1 from the sums of the pattern's first pixels.
    std::array<Channels, 9> before{};
    for (int k = 0; k < period && k < 8; ++k) {
        before[size_t(k + 1)] = before[size_t(k)];
        before[size_t(k + 1)] += ChannelsOf(pixels + k * bytesPerPixel_);
    }
    auto sumBefore = [&before, period](qint64 i) {
        Channels sums;
        for (int c = 0; c < 4; ++c)
            sums.c[c] = before[size_t(period)].c[c] * quint64(i / period) + before[size_t(i % period)].c[c];
        return sums;
    };
    fold_.Add(
        count,
        [&sumBefore](qint64 i, qint64 n) {
            Channels sums = sumBefore(i + n);
            const Channels start = sumBefore(i);
            for (int c = 0; c < 4; ++c)
                sums.c[c] -= start.c[c];
            return sums;
        },
        [this, pixels, period](qint64 i) { return ChannelsOf(pixels + (i % period) * bytesPerPixel_); });
}

void PictureRows::EndRow(const uchar *fill)
{
    Q_ASSERT(pieceColumn_ == 0);
    if (opaqueRows_)
        opaqueRows_->Flush();
    CountRow();
    fold_.FinishRow(FillOf(fill));
}

void PictureRows::AddRows(qint64 count, const uchar *pixel)
{
    Q_ASSERT(pieceColumn_ == 0);
    if (opaqueRows_)
        opaqueRows_->Flush();
    count = qMin(count, fold_.RowsLeft());
    if (watch_)
        watch_->rowsMade.fetch_add(count, std::memory_order_relaxed);
    fold_.AddRows(count, FillOf(pixel));
}

void PictureRows::AddRowPiece(const uchar *pixels, qint64 count)
{
    // Opaque rows are summed byte by byte as they come, where the rows to sum lie inside one
    // target row: what nearly every bitmap costs.
    if (pieceColumn_ == 0)
        summingRow_ = opaqueRows_ && !colours_.ConvertsRows() && opaqueRows_->SumsNextRow();
    count = qMin(count, width_ - pieceColumn_);
    if (summingRow_)
        opaqueRows_->AddToSums(pieceColumn_ * bytesPerPixel_, pixels, qsizetype(count * bytesPerPixel_));
    else
        AddPixels(pixels, count);
    pieceColumn_ += count;
    if (pieceColumn_ < width_)
        return;
    pieceColumn_ = 0;
    if (!summingRow_)
        return EndRow();
    CountRow();
    opaqueRows_->EndSummedRow();
}

bool PictureRows::StartPasses(const RowsShape &shape)
{
    TakeShape(shape);
    passes_.emplace(shape.width, shape.height, Target(shape.size), alpha_);
    if (!passes_->Made()) {
        Refuse(messages::TooLarge(shape.size.width(), shape.size.height()));
        return false;
    }
    return true;
}

void PictureRows::AddPassPixels(qint64 y, qint64 first, qint64 step, const uchar *pixels, qint64 count)
{
    pixels = Converted(pixels, count);
    passes_->Add(y, first, step, count, [this, pixels](qint64 i) { return ChannelsOf(pixels + i * bytesPerPixel_); });
}

void PictureRows::AddPassRun(qint64 y, qint64 first, qint64 step, qint64 count, const uchar *pixel)
{
    passes_->AddRun(y, first, step, count, ChannelsOf(Converted(pixel, 1)));
}

DecodedPicture PictureRows::Finish(PictureBytes &blocks, bool whole, qsizetype usedOfLast, bool cutOff)
{
    if (blocks.Failed())
        return {QImage(), messages::CannotRead()};
    if (cutOff)
        return {QImage(), messages::CutOff()};
    if (!whole)
        return {QImage(), Refused() ? problem_ : messages::NotABitmap()};
    blocks.Finish(usedOfLast);
    if (Refused())
        return {QImage(), problem_};
    // The small picture is turned: the area average commutes with turns and mirrors.
    QImage picture = Oriented(passes_ ? passes_->Result() : fold_.Result(), orientation_);
    // An orientation learnt after the rows, where the board is not square, is met at the end.
    const QSize seen = SwapsSides(orientation_) ? Target(size_).transposed() : Target(size_);
    if (picture.size() != seen)
        picture = AreaAveraged(picture, seen);
    return {picture, QString()};
}

} // namespace surabe
