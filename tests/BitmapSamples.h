// Bitmaps of every kind whose pixels are known, for the picture tests: packed rows of every depth,
// run-length streams whole or taking every short way across the picture, true colours with alpha;
// and bytes read as a picture file.
#pragma once

#include "BitmapFixtures.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

namespace surabe::fixtures {

// A bitmap of one kind whose pixels are known: the file, and its pixels top row first.
struct Sample {
    QByteArray file;
    QImage pixels; // RGB32, or ARGB32 where the file has alpha
};

// Rows of bits packed to bytes from the top, padded to four bytes, bottom row first in the file.
inline QByteArray PackedRows(const QList<QList<int>> &rows, int bits)
{
    QByteArray packed;
    for (qsizetype r = rows.size() - 1; r >= 0; --r) {
        QByteArray row;
        int byte = 0, used = 0;
        for (int value : rows[r]) {
            byte = (byte << bits) | value;
            used += bits;
            if (used == 8) {
                row += char(byte);
                byte = used = 0;
            }
        }
        if (used > 0)
            row += char(byte << (8 - used));
        packed += row + QByteArray((4 - row.size() % 4) % 4, '\0');
    }
    return packed;
}

// A run-length stream of rows of indexes, bottom row first: literal runs of up to 255 pixels,
// shorter ends as runs of one, each row ended.
inline QByteArray RunLengthRows(const QList<QList<int>> &rows, bool fourBits)
{
    QByteArray stream;
    for (qsizetype r = rows.size() - 1; r >= 0; --r) {
        const QList<int> &row = rows[r];
        for (qsizetype at = 0; at < row.size();) {
            const int count = int(qMin<qsizetype>(255, row.size() - at));
            if (count >= 3) {
                stream += '\0';
                stream += char(count);
                QList<QList<int>> literal{row.mid(at, count)};
                QByteArray bytes = PackedRows(literal, fourBits ? 4 : 8);
                bytes.truncate(fourBits ? (count + 1) / 2 : count);
                stream += bytes + QByteArray(bytes.size() % 2, '\0');
            } else {
                for (int k = 0; k < count; ++k) {
                    stream += char(1);
                    stream += char(fourBits ? row[at + k] << 4 : row[at + k]);
                }
            }
            at += count;
        }
        stream += QByteArray("\0\0", 2);
    }
    return stream + QByteArray("\0\1", 2);
}

// A run-length stream that takes every short way across the picture: rows ended early, empty
// rows, jumps across and up, runs past their row's end, literal runs, and now and then the
// picture ended before its last row.
inline QByteArray ShortRowsStream(QRandomGenerator &random, int height, bool fourBits)
{
    QByteArray stream;
    auto indexes = [&] { return char(random.bounded(256)); }; // two 4-bit pixels, or one 8-bit
    for (int row = 0; row < height;) {
        const quint32 choice = random.bounded(100);
        if (choice < 12) { // the end of a row, perhaps of an empty one
            stream += QByteArray("\0\0", 2);
            ++row;
        } else if (choice < 18) { // a jump right and up
            const int up = int(random.bounded(4));
            stream += QByteArray("\0\2", 2);
            stream += char(random.bounded(40));
            stream += char(up);
            row += up;
        } else if (choice == 18 && random.bounded(8) == 0) {
            break; // the end mark, long before the last row
        } else if (choice < 30) { // pixels as they stand, padded to an even number of bytes
            const int count = 3 + int(random.bounded(30));
            const int bytes = fourBits ? (count + 1) / 2 : count;
            stream += '\0';
            stream += char(count);
            for (int i = 0; i < bytes; ++i)
                stream += indexes();
            stream += QByteArray(bytes % 2, '\0');
        } else { // a run, short or long
            stream += char(1 + random.bounded(random.bounded(4) == 0 ? 255 : 12));
            stream += indexes();
        }
    }
    return stream + QByteArray("\0\1", 2);
}

inline Sample SampleBitmap(const QString &kind, int width, int height)
{
    QRandomGenerator random(quint32(qHash(kind) ^ uint(width * 31 + height)));
    const bool indexed = kind.contains(QLatin1String("bit")) && kind.split(QLatin1Char('-')).first().toInt() <= 8;
    const bool alpha = kind.contains(QLatin1String("alpha"));
    Sample sample{{}, QImage(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32)};
    if (kind.contains(QLatin1String("short rows"))) {
        // Its pixels are the reader's own at full size, which the tables of hand-made streams
        // check pixel by pixel: here the fold is checked, not the stream's meaning.
        const bool fourBits = kind.startsWith(QLatin1String("RLE4"));
        QList<QRgb> palette;
        for (int i = 0; i < (fourBits ? 16 : 256); ++i)
            palette << (0xff000000u | random.generate());
        sample.file = BitmapFile(width, height, fourBits ? 4 : 8, fourBits ? kRle4 : kRle8, palette,
                                 ShortRowsStream(random, height, fourBits));
        QBuffer buffer(&sample.file);
        buffer.open(QIODevice::ReadOnly);
        sample.pixels = ReadPicture(buffer, sample.file.size(), QSize(width, height)).image;
        return sample;
    }
    if (indexed || kind.startsWith(QLatin1String("RLE"))) {
        const int bits = kind.startsWith(QLatin1String("RLE8")) ? 8 : kind.startsWith(QLatin1String("RLE4")) ? 4
                                                                                                           : kind.split(QLatin1Char('-')).first().toInt();
        QList<QRgb> palette;
        for (int i = 0; i < (1 << bits); ++i)
            palette << (0xff000000u | random.generate());
        QList<QList<int>> rows(height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                rows[y] << int(random.bounded(1 << bits));
                sample.pixels.setPixel(x, y, palette[rows[y].last()]);
            }
        const bool runLength = kind.startsWith(QLatin1String("RLE"));
        sample.file = BitmapFile(width, height, quint16(bits), runLength ? (bits == 8 ? kRle8 : kRle4) : kRgb, palette,
                                 runLength ? RunLengthRows(rows, bits == 4) : PackedRows(rows, bits));
        return sample;
    }
    const int bytesPerPixel = kind.startsWith(QLatin1String("16")) ? 2 : kind.startsWith(QLatin1String("24")) ? 3 : 4;
    QByteArray pixels;
    for (int r = height - 1; r >= 0; --r) {
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const quint32 value = random.generate();
            row += QByteArray(reinterpret_cast<const char *>(&value), bytesPerPixel);
            QRgb colour;
            if (bytesPerPixel == 2) { // 5-5-5
                auto widen = [](quint32 v) { return int((v * 255 + 15) / 31); };
                colour = qRgb(widen((value >> 10) & 31), widen((value >> 5) & 31), widen(value & 31));
            } else {
                colour = qRgba(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff),
                               alpha ? int(value >> 24) : 255);
            }
            sample.pixels.setPixel(x, r, colour);
        }
        pixels += row + QByteArray((4 - row.size() % 4) % 4, '\0');
    }
    if (alpha) {
        const QByteArray masks = Le(0xff0000, 4) + Le(0xff00, 4) + Le(0xff, 4) + Le(0xff000000u, 4);
        sample.file = Bitmap(Info40(width, height, 32, kAlphaBitFields), masks, pixels);
    } else {
        sample.file = BitmapFile(width, height, quint16(bytesPerPixel * 8), kRgb, {}, pixels);
    }
    return sample;
}

// The bytes written to a file and read as a picture.
inline DecodedPicture DecodeBytes(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test picture");
    file.close();
    // Larger than any picture here: what is kept is the picture at its own size.
    return ReadPictureFile(path, QSize(1024, 1024));
}

} // namespace surabe::fixtures
