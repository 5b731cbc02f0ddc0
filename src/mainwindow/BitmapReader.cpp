// The program's own bitmap reader: every pixel it hands out is set by construction, whatever the file holds.
#include "BitmapReader.h"

#include <QIODevice>
#include <QImageReader>
#include <QtEndian>

#include <bit>
#include <climits>
#include <cstring>
#include <limits>

namespace surabe {

namespace {

QString CutOff()
{
    return QStringLiteral("ファイルが途中で切れています。");
}

QString TooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("画像が大きすぎます（%1×%2）。").arg(width).arg(height);
}

// A plain row in the file: padded to four bytes, but for the last row, whose padding carries
// nothing. Width below 2^31 and depth at most 32: a row stays below 2^37 bytes.
struct RowBytes {
    explicit RowBytes(const BitmapHeader &header)
        : padded((header.width * header.bitsPerPixel + 31) / 32 * 4), last((header.width * header.bitsPerPixel + 7) / 8)
    {
    }
    qint64 padded;
    qint64 last;
};

// One colour channel of a 16- or 32-bit pixel, widened to 8 bits.
class Channel {
public:
    explicit Channel(quint32 mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), largest_(mask ? mask >> shift_ : 0)
    {
    }
    bool Present() const { return mask_ != 0; }
    quint32 Of(quint32 pixel) const
    {
        if (!largest_)
            return 0;
        const quint64 value = (pixel & mask_) >> shift_;
        return quint32((value * 255 + largest_ / 2) / largest_);
    }

private:
    quint32 mask_;
    int shift_;
    quint64 largest_;
};

class PixelConverter {
public:
    explicit PixelConverter(const BitmapHeader &header)
        : header_(header), red_(header.masks[0]), green_(header.masks[1]), blue_(header.masks[2]),
          alpha_(header.masks[3]),
          plainBgrx_(header.bitsPerPixel == 32 && header.masks == std::array<quint32, 4>{0xff0000, 0xff00, 0xff, 0})
    {
    }

    // One row as the file holds it into one scan line of the image.
    void Row(const uchar *in, uchar *out) const
    {
        const qint64 width = header_.width;
        switch (header_.bitsPerPixel) {
        case 1:
            for (qint64 x = 0; x < width; ++x)
                out[x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
            break;
        case 4:
            for (qint64 x = 0; x < width; ++x)
                out[x] = (x & 1) ? in[x >> 1] & 0x0f : in[x >> 1] >> 4;
            break;
        case 8:
            std::memcpy(out, in, size_t(width));
            break;
        case 24: {
            auto *pixels = reinterpret_cast<QRgb *>(out);
            for (qint64 x = 0; x < width; ++x, in += 3)
                pixels[x] = qRgb(in[2], in[1], in[0]);
            break;
        }
        case 16:
        case 32: {
            auto *pixels = reinterpret_cast<QRgb *>(out);
            if (plainBgrx_) {
                for (qint64 x = 0; x < width; ++x, in += 4)
                    pixels[x] = qFromLittleEndian<quint32>(in) | 0xff000000u;
                break;
            }
            const int bytes = header_.bitsPerPixel / 8;
            for (qint64 x = 0; x < width; ++x, in += bytes) {
                const quint32 value = bytes == 2 ? qFromLittleEndian<quint16>(in) : qFromLittleEndian<quint32>(in);
                pixels[x] = qRgba(int(red_.Of(value)), int(green_.Of(value)), int(blue_.Of(value)),
                                  alpha_.Present() ? int(alpha_.Of(value)) : 255);
            }
            break;
        }
        default:
            break;
        }
    }

private:
    const BitmapHeader &header_;
    Channel red_, green_, blue_, alpha_;
    bool plainBgrx_;
};

QImage::Format FormatOf(const BitmapHeader &header)
{
    if (header.bitsPerPixel <= 8)
        return QImage::Format_Indexed8;
    return header.masks[3] ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

DecodedPicture ReadPlainRows(QIODevice &file, const BitmapHeader &header, QImage &image)
{
    const RowBytes rowBytes(header);
    if (!file.seek(header.pixelOffset))
        return {QImage(), CutOff()};
    QByteArray row(rowBytes.padded, '\0');
    const PixelConverter convert(header);
    for (qint64 r = 0; r < header.height; ++r) {
        const qint64 wanted = r + 1 == header.height ? rowBytes.last : rowBytes.padded;
        const qint64 got = file.read(row.data(), rowBytes.padded);
        if (got < wanted) // the file was cut while it was read
            return {QImage(), CutOff()};
        const qint64 y = header.topDown ? r : header.height - 1 - r;
        convert.Row(reinterpret_cast<const uchar *>(row.constData()), image.scanLine(int(y)));
    }
    return {image, QString()};
}

// A run-length stream, bottom row first. The image is already palette entry 0 everywhere.
DecodedPicture ReadRunLengthRows(QIODevice &file, const BitmapHeader &header, QImage &image)
{
    if (!file.seek(header.pixelOffset))
        return {image, QString()};
    const QByteArray streamBytes = file.readAll();
    const auto *stream = reinterpret_cast<const uchar *>(streamBytes.constData());
    const qint64 size = streamBytes.size();
    const bool fourBits = header.coding == BitmapHeader::Coding::RunLength4;
    qint64 x = 0, y = 0; // y counts rows from the bottom
    auto put = [&](uchar index) {
        if (x < header.width && y < header.height)
            image.scanLine(int(header.height - 1 - y))[x] = index;
        ++x;
    };
    qint64 at = 0;
    while (at + 1 < size && y < header.height) {
        const uchar count = stream[at], value = stream[at + 1];
        at += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(fourBits ? ((k & 1) ? value & 0x0f : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of row
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // jump right and up
            if (at + 1 >= size)
                break;
            x += stream[at];
            y += stream[at + 1];
            at += 2;
        } else { // `value` pixels as they stand, padded to an even number of bytes
            const qint64 bytes = fourBits ? (value + 1) / 2 : value;
            for (int k = 0; k < value && at + (fourBits ? k / 2 : k) < size; ++k) {
                const uchar byte = stream[at + (fourBits ? k / 2 : k)];
                put(fourBits ? ((k & 1) ? byte & 0x0f : byte >> 4) : byte);
            }
            at += (bytes + 1) / 2 * 2;
        }
    }
    return {image, QString()};
}

// How many bytes of the file plain rows need. Saturates where the header promises more than
// any file can hold.
qint64 NeededLength(const BitmapHeader &header)
{
    const RowBytes rowBytes(header);
    const qint64 room = std::numeric_limits<qint64>::max() - header.pixelOffset - rowBytes.last;
    if (header.height - 1 > room / rowBytes.padded)
        return std::numeric_limits<qint64>::max();
    return header.pixelOffset + rowBytes.padded * (header.height - 1) + rowBytes.last;
}

} // namespace

QList<QRgb> CompletedColourTable(const QList<QRgb> &colours, qsizetype entries)
{
    QList<QRgb> table = colours.mid(0, entries);
    const QRgb first = table.isEmpty() ? qRgb(0, 0, 0) : table.first();
    while (table.size() < entries)
        table.append(first);
    return table;
}

QString WhyTooLarge(qint64 width, qint64 height)
{
    // Scaling works on four bytes a pixel, whatever the file's depth.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) << 20;
    const bool tooLarge = width > INT_MAX || height > INT_MAX ||
                          (limitBytes > 0 && width > limitBytes / 4 / qMax<qint64>(height, 1));
    return tooLarge ? TooLarge(width, height) : QString();
}

DecodedPicture ReadBitmap(QIODevice &file, const BitmapHeader &header)
{
    const bool runLength = header.coding != BitmapHeader::Coding::Plain;
    // A cut-off file is named as such before its size is weighed: it could never be shown.
    if (!runLength && file.size() < NeededLength(header))
        return {QImage(), CutOff()};
    if (const QString tooLarge = WhyTooLarge(header.width, header.height); !tooLarge.isEmpty())
        return {QImage(), tooLarge};
    QImage image(int(header.width), int(header.height), FormatOf(header));
    if (image.isNull())
        return {QImage(), TooLarge(header.width, header.height)};
    if (header.bitsPerPixel <= 8)
        image.setColorTable(CompletedColourTable(header.colours, 256));
    if (!runLength)
        return ReadPlainRows(file, header, image);
    image.fill(0);
    return ReadRunLengthRows(file, header, image);
}

} // namespace surabe
