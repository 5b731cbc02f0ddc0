// The program's own bitmap reader, fed the file's bytes in one pass: every pixel it makes is set by construction.
#include "BitmapReader.h"

#include "PictureBytes.h"
#include "PictureMessages.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <climits>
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

BitmapReader::BitmapReader(QSize wanted, qint64 fileLength, ReadWatch *watch)
    : fileLength_(fileLength), rows_(wanted, watch)
{
}

void BitmapReader::Refuse(const QString &problem)
{
    rows_.Refuse(problem);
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
    const int bits = header_.bitsPerPixel;
    RowBytes bytes = RowBytes::Bgr;
    if (bits <= 8) {
        const QList<QRgb> table = CompletedColourTable(header_.colours, 256);
        for (size_t i = 0; i < palette_.size(); ++i)
            palette_[i] = {uchar(qBlue(table[qsizetype(i)])), uchar(qGreen(table[qsizetype(i)])), uchar(qRed(table[qsizetype(i)]))};
    } else if (bits == 24) {
        asTheyStand_ = true;
    } else {
        // Pixels of 16 or 32 bits are made blue, green, red and alpha; those already so (nearly
        // every 32-bit bitmap) are taken as they stand.
        bytes = header_.masks[3] ? RowBytes::BgraUnlessNone : RowBytes::Bgrx;
        madeBytes_ = 4;
        const std::array<quint32, 4> &masks = header_.masks;
        asTheyStand_ = bits == 32 && masks[0] == 0xff0000 && masks[1] == 0xff00 && masks[2] == 0xff &&
                       (masks[3] == 0 || masks[3] == 0xff000000u);
    }
    const QSize size(int(qMin<qint64>(header_.width, INT_MAX)), int(qMin<qint64>(header_.height, INT_MAX)));
    if (!rows_.Start({size, header_.width, header_.height, bytes, {}, !header_.topDown})) {
        stage_ = Stage::Done;
        return;
    }
    paddedRow_ = (header_.width * bits + 31) / 32 * 4;
    pixelBytes_ = (header_.width * bits + 7) / 8;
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

DecodedPicture BitmapReader::Finish(PictureBytes &blocks, qsizetype usedOfLast)
{
    bool cutOff = false;
    if (stage_ == Stage::Header)
        Refuse(messages::NotABitmap()); // an empty file
    else if (stage_ == Stage::RunLength)
        EndPicture();
    else if (stage_ != Stage::Done)
        cutOff = true;
    return rows_.Finish(blocks, !rows_.Refused(), usedOfLast, cutOff);
}

// Pixels as the rows take them: a plain row's pieces, or a run-length stream's literal pixels.
void BitmapReader::Hand(const uchar *pixels, qint64 count)
{
    if (stage_ == Stage::Plain)
        rows_.AddRowPiece(pixels, count);
    else
        rows_.AddPixels(pixels, count);
}

// Pixels made a piece at a time, `makePixel(i, out)` writing pixel i, and handed to the rows.
template <typename MakePixel>
void BitmapReader::AddMade(qint64 count, MakePixel makePixel)
{
    const qint64 perPiece = qint64(made_.size()) / madeBytes_;
    for (qint64 done = 0; done < count;) {
        const qint64 n = qMin(perPiece, count - done);
        for (qint64 i = 0; i < n; ++i)
            makePixel(done + i, made_.data() + i * madeBytes_);
        Hand(made_.data(), n);
        done += n;
    }
}

void BitmapReader::AddPixels(const uchar *bytes, qint64 count)
{
    if (asTheyStand_) // nearly every bitmap
        return Hand(bytes, count);
    if (header_.bitsPerPixel == 8)
        return AddMade(count, [&](qint64 i, uchar *out) { std::memcpy(out, palette_[bytes[i]].data(), 3); });
    const bool sixteen = header_.bitsPerPixel == 16;
    const qint64 stride = header_.bitsPerPixel / 8;
    AddMade(count, [&](qint64 i, uchar *out) {
        const uchar *in = bytes + i * stride;
        const quint32 value = sixteen ? qFromLittleEndian<quint16>(in) : qFromLittleEndian<quint32>(in);
        out[0] = uchar(ChannelOf(value, header_.masks[2]));
        out[1] = uchar(ChannelOf(value, header_.masks[1]));
        out[2] = uchar(ChannelOf(value, header_.masks[0]));
        out[3] = header_.masks[3] ? uchar(ChannelOf(value, header_.masks[3])) : 255;
    });
}

// 1- and 4-bit pixels, `count` of them from pixel `firstPixel` of the row; `bytes` starts at the
// byte that holds pixel `firstPixel`.
void BitmapReader::AddIndexes(const uchar *bytes, qint64 firstPixel, qint64 count)
{
    const int bits = header_.bitsPerPixel;
    const qint64 firstByte = (firstPixel * bits) / 8; // of the row, where `bytes` starts
    AddMade(count, [&](qint64 i, uchar *out) {
        const qint64 x = firstPixel + i;
        // Pixel x lies in byte x·bits/8 of the row; a byte's first pixel in its highest bits.
        const int shift = int(8 - bits - (x * bits) % 8);
        std::memcpy(out, palette_[(bytes[(x * bits) / 8 - firstByte] >> shift) & ((1 << bits) - 1)].data(), 3);
    });
}

qsizetype BitmapReader::FeedPlain(const uchar *bytes, qsizetype size)
{
    if (paddingLeft_ > 0) { // a row's padding to four bytes carries nothing
        const qsizetype taken = qsizetype(qMin<qint64>(size, paddingLeft_));
        paddingLeft_ -= taken;
        return taken;
    }
    qsizetype taken = 0;
    if (header_.bitsPerPixel < 8) {
        taken = qsizetype(qMin<qint64>(size, pixelBytes_ - rowBytesRead_));
        const int perByte = 8 / header_.bitsPerPixel;
        const qint64 firstPixel = rowBytesRead_ * perByte;
        // The last byte's unused bits are no pixels.
        AddIndexes(bytes, firstPixel, qMin<qint64>(taken * perByte, header_.width - firstPixel));
    } else {
        const int pixelSize = header_.bitsPerPixel / 8;
        if (carried_ > 0 || size < pixelSize) { // a pixel cut in two by the end of a piece
            taken = qMin<qsizetype>(size, pixelSize - carried_);
            std::memcpy(carry_.data() + carried_, bytes, size_t(taken));
            carried_ += int(taken);
            if (carried_ == pixelSize) {
                AddPixels(carry_.data(), 1);
                carried_ = 0;
            }
        } else {
            const qint64 pixels = qMin<qint64>(size / pixelSize, (pixelBytes_ - rowBytesRead_) / pixelSize);
            AddPixels(bytes, pixels);
            taken = qsizetype(pixels * pixelSize);
        }
    }
    rowBytesRead_ += taken;
    if (rowBytesRead_ == pixelBytes_) { // the row's last pixel ended the row
        rowBytesRead_ = 0;
        if (rows_.Complete())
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
            AddIndexes(bytes, 0, pixels);
        } else {
            AddPixels(bytes, pixels);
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
        const Bgr &first = palette_[fourBits ? value >> 4 : value];
        const Bgr &second = palette_[fourBits ? value & 0x0f : value];
        x_ += count;
        if (first == second)
            return rows_.AddRun(count, first.data());
        const std::array<uchar, 6> pair{first[0], first[1], first[2], second[0], second[1], second[2]};
        rows_.AddPattern(count, pair.data(), 2);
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
    rows_.AddRun(count, Unreached());
    x_ += count;
}

void BitmapReader::EndRow()
{
    rows_.EndRow(Unreached());
    x_ = 0;
    if (rows_.Complete())
        stage_ = Stage::Done;
}

void BitmapReader::Jump(uchar right, uchar up)
{
    if (up == 0)
        return Fill(right);
    const qint64 column = x_ + right;
    EndRow();
    rows_.AddRows(up - 1, Unreached());
    if (rows_.Complete())
        stage_ = Stage::Done;
    else
        Fill(column);
}

void BitmapReader::EndPicture()
{
    if (!rows_.Complete()) {
        rows_.EndRow(Unreached());
        rows_.AddRows(header_.height, Unreached());
    }
    stage_ = Stage::Done;
}

bool LooksLikeBitmapFile(QByteArrayView start)
{
    return start.isEmpty() || LooksLikeBitmap(start);
}

DecodedPicture ReadBitmap(PictureBytes &blocks, QSize wanted)
{
    BitmapReader reader(wanted, blocks.Length(), blocks.Watch());
    qsizetype usedOfLast = 0;
    for (QByteArrayView bytes = blocks.Current(); !bytes.isEmpty(); bytes = blocks.Next()) {
        const qint64 blockStart = reader.Taken();
        reader.Feed(bytes);
        // Of the block where the picture ends, only what it used counts.
        usedOfLast = qsizetype(reader.Taken() - blockStart);
        if (reader.Done())
            break;
    }
    return reader.Finish(blocks, usedOfLast);
}

} // namespace surabe
