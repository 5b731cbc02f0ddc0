// What every photo format's reader hands its rows to: they are folded to the board's size, and the read ends the one way.
#include "PictureRows.h"

#include "FileBlocks.h"
#include "Orientation.h"
#include "PictureMessages.h"

namespace surabe {

bool PictureRows::Start(const RowsShape &shape)
{
    size_ = shape.size;
    width_ = shape.width;
    alpha_ = shape.bytes == RowBytes::Bgra;
    const QSize target = Target(shape.size);
    fold_ = AreaAverage(shape.width, shape.height, target, false, alpha_ ? Weighting::ByAlpha : Weighting::Plain,
                        shape.extent);
    if (!fold_.Made()) {
        Refuse(messages::TooLarge(shape.size.width(), shape.size.height()));
        return false;
    }
    const int bytesPerPixel = shape.bytes == RowBytes::Bgr ? 3 : 4;
    if (!alpha_)
        opaqueRows_.emplace(fold_, shape.width, bytesPerPixel);
    // The colours are made sRGB as the rows come, before they are averaged, so that the board is
    // the average of the colours shown. (Made sRGB at the board's size it would cost less, some
    // 14 ms of a 6000 × 4000 photo's 110, and differ little on photos.)
    colours_.Prepare(bytesPerPixel);
    if (colours_.ConvertsRows())
        converted_.resize(size_t(shape.width) * size_t(bytesPerPixel));
    return true;
}

void PictureRows::AddRow(const uchar *row)
{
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

DecodedPicture PictureRows::Finish(FileBlocks &blocks, bool whole, qsizetype usedOfLast, bool cutOff)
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
    QImage picture = Oriented(fold_.Result(), orientation_);
    // An orientation learnt after the rows, where the board is not square, is met at the end.
    const QSize seen = SwapsSides(orientation_) ? Target(size_).transposed() : Target(size_);
    if (picture.size() != seen)
        picture = AreaAveraged(picture, seen);
    return {picture, QString()};
}

} // namespace surabe
