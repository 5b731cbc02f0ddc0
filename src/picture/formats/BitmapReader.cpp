// The program's own bitmap reader, fed the file's bytes in one pass: every pixel it makes is set by construction.
#include "BitmapReader.h"

#include "BgrRows.h"
#include "PictureBytes.h"
#include "PictureMessages.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

namespace surabe {

namespace {

// One colour channel of a 16- or 32-bit pixel, widened to 8 bits.
quint64 ChannelOf(quint32 pixel, quint32 mask)
{
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const quint64 largest = mask >> shift;
    const quint64 value = (pixel & mask) >> shift;
    return (value * 255 + largest / 2) / largest;
}

} // namespace

BitmapReader::BitmapReader(QSize wanted, qint64 fileLength) : wanted_(wanted), fileLength_(fileLength) {}

void BitmapReader::Refuse(const QString &problem)
{
    problem_ = problem;
    stage_ = Stage::Done;
}

void BitmapReader::ReadHeader(QByteArrayView start)
{
    const BitmapHeaderReading reading = ReadBitmapHeader(start);
    if (!reading.header)
        return Refuse(reading.problem);
    header_ = *reading.header;
    // A run-length stream covers any size in two bytes (an end of row, of the picture), and its
    // cost follows its bytes: only a stream with no byte at all is refused.
    const bool runLength = header_.coding != BitmapHeader::Coding::Plain;
    if (runLength && fileLength_ <= header_.pixelOffset)
        return Refuse(messages::CutOff());
    const QSize target(int(qMin<qint64>(wanted_.width(), header_.width)),
                       int(qMin<qint64>(wanted_.height(), header_.height)));
    const bool alpha = header_.masks[3] != 0;
    fold_ = AreaAverage(header_.width, header_.height, target, !header_.topDown,
                        alpha ? Weighting::ByAlphaUnlessNone : Weighting::Plain);
    if (!fold_.Made())
        return Refuse(messages::TooLarge(target.width(), target.height()));
    if (header_.bitsPerPixel <= 8) {
        auto palette = std::make_shared<Palette>();
        const QList<QRgb> table = CompletedColourTable(header_.colours, 256);
        for (int i = 0; i < 256; ++i)
            (*palette)[i] = OfRgb(table[i] | 0xff000000u);
        palette_ = std::move(palette);
    }
    masks_ = header_.masks;
    paddedRow_ = (header_.width * header_.bitsPerPixel + 31) / 32 * 4;
    pixelBytes_ = (header_.width * header_.bitsPerPixel + 7) / 8;
    plainBgr_ = header_.bitsPerPixel == 24 ||
                (header_.bitsPerPixel == 32 && masks_ == std::array<quint32, 4>{0xff0000, 0xff00, 0xff, 0});
    if (plainBgr_ && !runLength)
        bgrRows_.emplace(fold_, header_.width, header_.bitsPerPixel / 8);
    stage_ = Stage::Skip;
}

void BitmapReader::Feed(QByteArrayView piece)
{
    if (stage_ == Stage::Header)
        ReadHeader(piece);
    const auto *bytes = reinterpret_cast<const uchar *>(piece.data());
    qsizetype used = 0;
    while (used < piece.size() && stage_ != Stage::Done) {
        qsizetype taken = 0;
        if (stage_ == Stage::Skip) {
            taken = qsizetype(qMin<qint64>(piece.size() - used, header_.pixelOffset - at_));
            if (at_ + taken == header_.pixelOffset)
                stage_ = header_.coding == BitmapHeader::Coding::Plain ? Stage::Plain : Stage::RunLength;
        } else if (stage_ == Stage::Plain) {
            taken = FeedPlain(bytes + used, piece.size() - used);
        } else {
            taken = FeedRunLength(bytes + used, piece.size() - used);
        }
        used += taken;
        at_ += taken;
    }
}

QString BitmapReader::Finish(QImage &picture)
{
    if (stage_ == Stage::Header)
        Refuse(messages::NotABitmap()); // an empty file
    else if (stage_ == Stage::RunLength)
        EndPicture();
    else if (stage_ != Stage::Done)
        Refuse(messages::CutOff());
    picture = problem_.isEmpty() ? fold_.Result() : QImage();
    return problem_;
}

void BitmapReader::FoldPixels(const uchar *bytes, qint64 count)
{
    auto fold = [&](qint64 stride, auto pixelAt) { fold_.Add(count, [&](qint64 i) { return pixelAt(bytes + i * stride); }); };
    if (plainBgr_) { // nearly every bitmap
        const qint64 stride = header_.bitsPerPixel / 8;
        fold_.Add(count, BgrSums(bytes, stride, 1), BgrPixel(bytes, stride, 1));
    } else if (header_.bitsPerPixel == 8) {
        const Palette &palette = *palette_;
        fold(1, [&palette](const uchar *in) { return palette[*in]; });
    } else {
        const bool sixteen = header_.bitsPerPixel == 16;
        const quint32 alphaMask = masks_[3];
        fold(header_.bitsPerPixel / 8, [&](const uchar *in) {
            const quint32 value = sixteen ? qFromLittleEndian<quint16>(in) : qFromLittleEndian<quint32>(in);
            return Channels{{ChannelOf(value, masks_[0]), ChannelOf(value, masks_[1]), ChannelOf(value, masks_[2]),
                             alphaMask ? ChannelOf(value, alphaMask) : 255}};
        });
    }
}

// 1- and 4-bit pixels, `count` of them from pixel `firstPixel` of the row; `bytes` starts at the
// byte that holds pixel `firstPixel`.
void BitmapReader::FoldIndexes(const uchar *bytes, qint64 firstPixel, qint64 count)
{
    const int bits = header_.bitsPerPixel;
    const Palette &palette = *palette_;
    const qint64 firstByte = (firstPixel * bits) / 8; // of the row, where `bytes` starts
    auto pixelAt = [&](qint64 i) {
        const qint64 x = firstPixel + i;
        // Pixel x lies in byte x·bits/8 of the row; a byte's first pixel in its highest bits.
        const int shift = int(8 - bits - (x * bits) % 8);
        return palette[(bytes[(x * bits) / 8 - firstByte] >> shift) & ((1 << bits) - 1)];
    };
    fold_.Add(count, pixelAt);
}

qsizetype BitmapReader::FeedPlain(const uchar *bytes, qsizetype size)
{
    if (paddingLeft_ > 0) { // a row's padding to four bytes carries nothing
        const qsizetype taken = qsizetype(qMin<qint64>(size, paddingLeft_));
        paddingLeft_ -= taken;
        return taken;
    }
    if (rowBytesRead_ == 0)
        summingRow_ = bgrRows_ && bgrRows_->SumsNextRow();
    qsizetype taken = 0;
    if (summingRow_) {
        taken = qsizetype(qMin<qint64>(size, pixelBytes_ - rowBytesRead_));
        bgrRows_->AddToSums(rowBytesRead_, bytes, taken);
    } else if (header_.bitsPerPixel < 8) {
        taken = qsizetype(qMin<qint64>(size, pixelBytes_ - rowBytesRead_));
        const int perByte = 8 / header_.bitsPerPixel;
        FoldIndexes(bytes, rowBytesRead_ * perByte, taken * perByte);
    } else {
        const int pixelSize = header_.bitsPerPixel / 8;
        if (carried_ > 0 || size < pixelSize) { // a pixel cut in two by the end of a piece
            taken = qMin<qsizetype>(size, pixelSize - carried_);
            std::memcpy(carry_.data() + carried_, bytes, size_t(taken));
            carried_ += int(taken);
            if (carried_ == pixelSize) {
                FoldPixels(carry_.data(), 1);
                carried_ = 0;
            }
        } else {
            const qint64 pixels = qMin<qint64>(size / pixelSize, (pixelBytes_ - rowBytesRead_) / pixelSize);
            FoldPixels(bytes, pixels);
            taken = qsizetype(pixels * pixelSize);
        }
    }
    rowBytesRead_ += taken;
    if (rowBytesRead_ == pixelBytes_) {
        rowBytesRead_ = 0;
        if (summingRow_)
            bgrRows_->EndSummedRow();
        else
            fold_.FinishRow(Channels());
        if (fold_.Complete())
            stage_ = Stage::Done; // the last row's padding carries nothing either
        else
            paddingLeft_ = paddedRow_ - pixelBytes_;
    }
    return taken;
}

qsizetype BitmapReader::FeedRunLength(const uchar *bytes, qsizetype size)
{
    const bool fourBits = header_.coding == BitmapHeader::Coding::RunLength4;
    if (run_ == Run::Literal) {
        const qsizetype taken = qsizetype(qMin<qint64>(size, literalBytes_));
        const qint64 pixels = qMin<qint64>(fourBits ? 2 * qint64(taken) : taken, literalPixels_);
        if (fourBits) {
            FoldIndexes(bytes, 0, pixels);
        } else {
            FoldPixels(bytes, pixels);
        }
        x_ += pixels;
        literalPixels_ -= pixels;
        literalBytes_ -= taken;
        if (literalBytes_ == 0)
            run_ = literalPadded_ ? Run::LiteralPadding : Run::Command;
        return taken;
    }
    if (run_ == Run::LiteralPadding) {
        run_ = Run::Command;
        return 1;
    }
    pending_[pendingCount_++] = bytes[0];
    if (pendingCount_ == 2) {
        pendingCount_ = 0;
        if (run_ == Run::Jump) {
            run_ = Run::Command;
            Jump(pending_[0], pending_[1]);
        } else {
            Command(pending_[0], pending_[1]);
        }
    }
    return 1;
}

void BitmapReader::Command(uchar count, uchar value)
{
    if (count > 0) { // `count` pixels of one index, or of two taking turns
        const bool fourBits = header_.coding == BitmapHeader::Coding::RunLength4;
        const Channels first = (*palette_)[fourBits ? value >> 4 : value];
        const Channels second = (*palette_)[fourBits ? value & 0x0f : value];
        x_ += count;
        if (first.c == second.c)
            return fold_.AddRun(count, first);
        fold_.AddAlternatingRun(count, first, second);
    } else if (value == 0) {
        EndRow();
    } else if (value == 1) {
        EndPicture();
    } else if (value == 2) {
        run_ = Run::Jump;
    } else { // `value` pixels as they stand, padded to an even number of bytes
        const bool fourBits = header_.coding == BitmapHeader::Coding::RunLength4;
        literalPixels_ = value;
        literalBytes_ = fourBits ? (value + 1) / 2 : value;
        literalPadded_ = literalBytes_ % 2 != 0;
        run_ = Run::Literal;
    }
}

void BitmapReader::Fill(qint64 count)
{
    fold_.AddRun(count, Unreached());
    x_ += count;
}

void BitmapReader::EndRow()
{
    fold_.FinishRow(Unreached());
    x_ = 0;
    if (fold_.Complete())
        stage_ = Stage::Done;
}

void BitmapReader::Jump(uchar right, uchar up)
{
    if (up == 0)
        return Fill(right);
    const qint64 column = x_ + right;
    EndRow();
    fold_.AddRows(up - 1, Unreached());
    if (fold_.Complete())
        stage_ = Stage::Done;
    else
        Fill(column);
}

void BitmapReader::EndPicture()
{
    if (!fold_.Complete()) {
        fold_.FinishRow(Unreached());
        fold_.AddRows(header_.height, Unreached());
    }
    stage_ = Stage::Done;
}

bool LooksLikeBitmapFile(QByteArrayView start)
{
    return start.isEmpty() || LooksLikeBitmap(start);
}

DecodedPicture ReadBitmap(PictureBytes &blocks, QSize wanted)
{
    BitmapReader reader(wanted, blocks.Length());
    for (QByteArrayView bytes = blocks.Current(); !bytes.isEmpty(); bytes = blocks.Next()) {
        const qint64 blockStart = reader.Taken();
        reader.Feed(bytes);
        if (reader.Done()) { // of the block where the picture ends, only what it used counts
            blocks.Finish(qsizetype(reader.Taken() - blockStart));
            break;
        }
    }
    if (blocks.Failed())
        return {QImage(), messages::CannotRead()};
    QImage picture;
    const QString problem = reader.Finish(picture);
    return {picture, problem};
}

} // namespace surabe
