// Bitmap files written byte by byte, and pictures written by Qt, for the picture tests, the picture fuzzer's seeds
// and the benchmark.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QRgb>

namespace surabe::fixtures {

inline constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

inline void AppendLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xff);
}

inline QByteArray Le(quint32 value, int size)
{
    QByteArray bytes;
    AppendLittleEndian(bytes, value, size);
    return bytes;
}

// Overwrites a header field in place, to make a file lie about itself.
inline void PatchLittleEndian(QByteArray &bytes, int offset, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

// The file header of a bitmap whose info header and tables take `headers` bytes after it and
// whose pixels, `pixelBytes` of them, start at `offset` (right after the tables when negative).
inline QByteArray FileHeader(qint64 headers, qint64 pixelBytes, qint64 offset = -1)
{
    const qint64 after = 14 + headers;
    return "BM" + Le(quint32(after + pixelBytes), 4) + Le(0, 4) + Le(quint32(offset < 0 ? after : offset), 4);
}

// A bitmap file of any info header: the tables (masks, colours) follow it, then the pixels.
inline QByteArray Bitmap(const QByteArray &info, const QByteArray &tables, const QByteArray &pixels, qint64 offset = -1)
{
    return FileHeader(info.size() + tables.size(), pixels.size(), offset) + info + tables + pixels;
}

// A 40-byte info header.
inline QByteArray Info40(qint32 width, qint32 height, int bitsPerPixel, quint32 compression = kRgb,
                         quint32 coloursUsed = 0, quint32 pixelBytes = 0)
{
    return Le(40, 4) + Le(quint32(width), 4) + Le(quint32(height), 4) + Le(1, 2) + Le(quint32(bitsPerPixel), 2) +
           Le(compression, 4) + Le(pixelBytes, 4) + Le(2835, 4) + Le(2835, 4) + Le(coloursUsed, 4) + Le(0, 4);
}

// Colour table entries: blue, green, red and, but in OS/2's first header, a zero.
inline QByteArray Colours(const QList<QRgb> &colours, int entrySize = 4)
{
    QByteArray bytes;
    for (QRgb colour : colours) {
        bytes += char(qBlue(colour));
        bytes += char(qGreen(colour));
        bytes += char(qRed(colour));
        if (entrySize == 4)
            bytes += '\0';
    }
    return bytes;
}

// A bitmap with a 40-byte info header: file header, info header, palette, then `pixels` as
// they stand in the file (rows padded to four bytes, or a run-length stream).
inline QByteArray BitmapFile(qint32 width, qint32 height, quint16 bitsPerPixel, quint32 compression,
                             const QList<QRgb> &palette, const QByteArray &pixels)
{
    return Bitmap(Info40(width, height, bitsPerPixel, compression, quint32(palette.size()), quint32(pixels.size())),
                  Colours(palette), pixels);
}

// A 24-bit picture whose every pixel tells its place: red = x, green = y, blue = x ^ y.
inline QByteArray TrueColourBitmap(int width, int height, bool topDown = false)
{
    QByteArray pixels;
    const int padding = (4 - (width * 3) % 4) % 4;
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            pixels += char((x ^ y) & 0xff);
            pixels += char(y & 0xff);
            pixels += char(x & 0xff);
        }
        pixels += QByteArray(padding, '\0');
    }
    return BitmapFile(width, topDown ? -height : height, 24, kRgb, {}, pixels);
}

// `count` distinct colours, none of them black.
inline QList<QRgb> Palette(int count)
{
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.append(qRgb(40 + 15 * i, 250 - 13 * i, 100 + 9 * i));
    return colours;
}

// A picture as Qt's writer of `format` saves it (a JPEG at `quality`, progressive or not).
inline QByteArray SavedByQt(const QImage &image, const char *format, int quality = -1, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot write the test picture");
    return bytes;
}

} // namespace surabe::fixtures
