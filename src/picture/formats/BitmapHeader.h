// The header of a Windows or OS/2 bitmap, read once into what the program's own bitmap reader needs.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QRgb>
#include <QString>

#include <array>
#include <optional>

namespace surabe {

struct BitmapHeader {
    enum class Coding { Plain, RunLength8, RunLength4 };

    qint64 width = 0;
    qint64 height = 0; // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0; // 1, 4, 8, 16, 24 or 32
    Coding coding = Coding::Plain;
    // Red, green, blue and alpha masks of a 16- or 32-bit pixel; alpha 0 when there is none.
    std::array<quint32, 4> masks{};
    QList<QRgb> colours;    // the colour table as the file holds it (at most 256)
    qint64 pixelOffset = 0; // where the pixels start in the file
};

// What a bitmap's first bytes say. `start` holds at least the file's first 1,178 bytes (the
// largest header, masks and colour table), or the whole file when it is shorter.
struct BitmapHeaderReading {
    std::optional<BitmapHeader> header;
    QString problem; // why the file cannot be a bitmap, in Japanese, when there is no header
};

constexpr qint64 kLongestBitmapHeader = 14 + 124 + 16 + 256 * 4;

// Whether the bytes begin like a bitmap file at all ("BM").
bool LooksLikeBitmap(QByteArrayView start);

BitmapHeaderReading ReadBitmapHeader(QByteArrayView start);

// A colour table of `entries` colours: the given ones, then the first again (black when there
// is none), so that an index past a short table shows as entry 0.
QList<QRgb> CompletedColourTable(const QList<QRgb> &colours, qsizetype entries);

} // namespace surabe
