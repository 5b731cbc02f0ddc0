// A PNG row as its file packs it: its pixels made blue, green, red (and alpha), and its runs of one colour found before any is expanded.
#pragma once

#include <QRgb>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace surabe {

// The samples of a PNG of one colour type and depth, as libpng hands out its rows untouched: bits
// packed into bytes, 16-bit samples high byte first. Pixels are made 8-bit blue, green, red, and
// alpha where the picture has any (from its colour type, or its transparent colour or palette
// entries): a 16-bit sample rounded to the nearest 8-bit one, a grey of fewer bits spread over
// 0 to 255, a palette index beyond the palette black.
class PngSamples {
public:
    // `palette`: the palette's colours with their alpha; `transparent`: the grey or red, green,
    // blue samples that stand for a transparent pixel, where the file names one.
    PngSamples(int depth, int colourType, const std::vector<QRgb> &palette, const std::vector<quint16> &transparent);

    bool Alpha() const { return alpha_; }
    int PixelBytes() const { return alpha_ ? 4 : 3; }
    // The packed row's bytes for `width` pixels.
    qint64 RowBytes(qint64 width) const { return (width * bitsPerPixel_ + 7) / 8; }

    // Pixels `first` to `first + count - 1` of the packed row, made into `out`.
    void Expand(const uchar *packed, qint64 first, qint64 count, uchar *out) const;

    // Walks a packed row of `width` pixels from first to last, handing its pixels on in pieces:
    // - `pixels(first, count)`: pixels to be made one by one (Expand);
    // - `run(first, count, pixel)`: pixels of one colour, the pixel made;
    // - `pattern(first, count, pixels, period)`: the `period` pixels of one byte, made, again and
    //   again (a byte of pixels of fewer bits, repeated).
    // A repeat counts only where it covers a stretch of the row's bytes (64, or one pixel of
    // more): what it costs then is the bytes it covers compared, not its pixels made.
    template <typename Pixels, typename Run, typename Pattern>
    void Walk(const uchar *packed, qint64 width, Pixels pixels, Run run, Pattern pattern) const;

private:
    int depth_, colourType_, channels_, bitsPerPixel_;
    bool alpha_ = false;
    std::array<QRgb, 256> palette_{};
    bool keyed_ = false;
    std::array<quint16, 3> key_{};
};

template <typename Pixels, typename Run, typename Pattern>
void PngSamples::Walk(const uchar *packed, qint64 width, Pixels pixels, Run run, Pattern pattern) const
{
    // A unit: one pixel of whole bytes, or one byte of pixels of fewer bits.
    const qint64 unitBytes = std::max(1, bitsPerPixel_ / 8);
    const qint64 perUnit = bitsPerPixel_ >= 8 ? 1 : 8 / bitsPerPixel_;
    const qint64 units = width / perUnit; // whole ones; a last byte's few pixels come one by one
    const qint64 block = std::max<qint64>(1, 64 / unitBytes);
    auto same = [&](qint64 from, qint64 count, qint64 as) {
        return std::memcmp(packed + from * unitBytes, packed + as * unitBytes, size_t(count * unitBytes)) == 0;
    };
    // Units `from` to `to` - 1, all alike.
    auto repeat = [&](qint64 from, qint64 to) {
        uchar made[8 * 4];
        Expand(packed, from * perUnit, perUnit, made);
        const int bytes = PixelBytes();
        bool oneColour = true;
        for (qint64 k = 1; k < perUnit && oneColour; ++k)
            oneColour = std::memcmp(made, made + k * bytes, size_t(bytes)) == 0;
        if (oneColour)
            run(from * perUnit, (to - from) * perUnit, made);
        else
            pattern(from * perUnit, (to - from) * perUnit, made, int(perUnit));
    };
    qint64 handed = 0; // units handed on so far
    if (units >= 2 && same(1, units - 1, 0)) {
        repeat(0, units);
        handed = units;
    }
    for (qint64 at = handed + 1; at + block <= units;) {
        if (!same(at, block, at - 1)) {
            at += block;
            continue;
        }
        // A repeat of unit at - 1: on block by block, then unit by unit.
        qint64 end = at + block;
        while (end + block <= units && same(end, block, at - 1))
            end += block;
        while (end < units && same(end, 1, at - 1))
            ++end;
        if (at - 1 > handed)
            pixels(handed * perUnit, (at - 1 - handed) * perUnit);
        repeat(at - 1, end);
        handed = end;
        at = end + 1;
    }
    if (handed * perUnit < width)
        pixels(handed * perUnit, width - handed * perUnit);
}

} // namespace surabe
