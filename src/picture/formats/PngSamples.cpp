// A PNG row as its file packs it: its pixels made blue, green, red (and alpha), and its runs of one colour found before any is expanded.
#include "PngSamples.h"

#include <png.h>

namespace surabe {

PngSamples::PngSamples(int depth, int colourType, const std::vector<QRgb> &palette, const std::vector<quint16> &transparent)
    : depth_(depth), colourType_(colourType)
{
    channels_ = colourType == PNG_COLOR_TYPE_RGB         ? 3
                : colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                          : 1;
    bitsPerPixel_ = channels_ * depth;
    alpha_ = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    palette_.fill(qRgb(0, 0, 0));
    for (size_t i = 0; i < palette.size() && i < palette_.size(); ++i) {
        palette_[i] = palette[i];
        alpha_ = alpha_ || (colourType == PNG_COLOR_TYPE_PALETTE && qAlpha(palette[i]) != 255);
    }
    if (colourType != PNG_COLOR_TYPE_PALETTE && !transparent.empty()) {
        keyed_ = true;
        alpha_ = true;
        std::copy_n(transparent.begin(), std::min<size_t>(transparent.size(), key_.size()), key_.begin());
    }
}

void PngSamples::Expand(const uchar *packed, qint64 first, qint64 count, uchar *out) const
{
    const int bytes = PixelBytes();
    auto put = [&](int red, int green, int blue, int alpha) {
        out[0] = uchar(blue);
        out[1] = uchar(green);
        out[2] = uchar(red);
        if (bytes == 4)
            out[3] = uchar(alpha);
        out += bytes;
    };
    if (depth_ < 8) { // grey or palette indices, several to a byte
        const int mask = (1 << depth_) - 1, spread = 255 / mask;
        for (qint64 i = first; i < first + count; ++i) {
            const qint64 bit = i * depth_;
            const int value = (packed[bit / 8] >> (8 - depth_ - bit % 8)) & mask;
            if (colourType_ == PNG_COLOR_TYPE_PALETTE) {
                const QRgb colour = palette_[size_t(value)];
                put(qRed(colour), qGreen(colour), qBlue(colour), qAlpha(colour));
            } else {
                put(value * spread, value * spread, value * spread, keyed_ && value == key_[0] ? 0 : 255);
            }
        }
        return;
    }
    const int sampleBytes = depth_ / 8;
    const uchar *in = packed + first * channels_ * sampleBytes;
    // A sample as it stands in the file, and made 8-bit: the nearest of the 256 levels.
    auto sample = [sampleBytes](const uchar *at) { return sampleBytes == 2 ? (at[0] << 8) | at[1] : at[0]; };
    auto level = [sampleBytes](int value) { return sampleBytes == 2 ? (value * 255 + 32767) / 65535 : value; };
    const qint64 step = channels_ * sampleBytes;
    // Each colour type its own loop: the type is asked once a piece, not once a pixel.
    switch (colourType_) {
    case PNG_COLOR_TYPE_PALETTE:
        for (qint64 i = 0; i < count; ++i, in += step) {
            const QRgb colour = palette_[in[0]];
            put(qRed(colour), qGreen(colour), qBlue(colour), qAlpha(colour));
        }
        break;
    case PNG_COLOR_TYPE_GRAY:
        for (qint64 i = 0; i < count; ++i, in += step) {
            const int grey = sample(in);
            put(level(grey), level(grey), level(grey), keyed_ && grey == key_[0] ? 0 : 255);
        }
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        for (qint64 i = 0; i < count; ++i, in += step) {
            const int grey = level(sample(in));
            put(grey, grey, grey, level(sample(in + sampleBytes)));
        }
        break;
    case PNG_COLOR_TYPE_RGB:
        for (qint64 i = 0; i < count; ++i, in += step) {
            const int red = sample(in), green = sample(in + sampleBytes), blue = sample(in + 2 * sampleBytes);
            const bool hidden = keyed_ && red == key_[0] && green == key_[1] && blue == key_[2];
            put(level(red), level(green), level(blue), hidden ? 0 : 255);
        }
        break;
    default: // red, green, blue and alpha
        for (qint64 i = 0; i < count; ++i, in += step)
            put(level(sample(in)), level(sample(in + sampleBytes)), level(sample(in + 2 * sampleBytes)),
                level(sample(in + 3 * sampleBytes)));
    }
}

} // namespace surabe
