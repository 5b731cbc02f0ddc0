// How much of a GIF's first picture its file holds, found by walking its blocks without decoding them.
#include "GifStructure.h"

#include <QIODevice>

namespace surabe {

bool LooksLikeGif(QIODevice &device)
{
    return device.peek(4) == "GIF8";
}

namespace {

// The most pixels that `bytes` of LZW codes can stand for, codes starting `codeSize` + 1 bits
// wide: the k-th code after a clear stands for at most k pixels, and no code for more than
// the 4096 its table holds.
qint64 MostLzwPixels(qint64 bytes, int codeSize)
{
    const qint64 codes = bytes * 8 / qBound(2, codeSize + 1, 12);
    const qint64 growing = qMin<qint64>(codes, 4096);
    return growing * (growing + 1) / 2 + (codes - growing) * 4096;
}

} // namespace

GifFirstPicture ReadGifFirstPicture(QIODevice &device)
{
    auto take = [&device](char *out, qint64 count) { return device.read(out, count) == count; };
    auto skip = [&device](qint64 count) {
        char scratch[256];
        for (qint64 left = count; left > 0;) {
            const qint64 n = qMin<qint64>(left, sizeof scratch);
            if (device.read(scratch, n) != n)
                return false;
            left -= n;
        }
        return true;
    };
    // Data comes in blocks of up to 255 bytes, each after its length, until one of length 0.
    qint64 dataBytes = 0;
    auto skipBlocks = [&] {
        for (char length = 0;;) {
            if (!take(&length, 1))
                return false;
            if (length == 0)
                return true;
            if (!skip(uchar(length)))
                return false;
            dataBytes += uchar(length);
        }
    };
    auto colourTableBytes = [](char flags) { return (flags & 0x80) ? qint64(3) << ((flags & 7) + 1) : 0; };
    char screen[13];
    if (!take(screen, sizeof screen) || !skip(colourTableBytes(screen[10])))
        return {};
    const qint64 screenWidth = qint64(uchar(screen[6])) | qint64(uchar(screen[7])) << 8;
    const qint64 screenHeight = qint64(uchar(screen[8])) | qint64(uchar(screen[9])) << 8;
    for (char kind = 0;;) {
        if (!take(&kind, 1))
            return {};
        if (kind == 0x21) { // an extension: its label, then its blocks
            char label = 0;
            if (!take(&label, 1) || !skipBlocks())
                return {};
        } else if (kind == 0x2c) { // a picture: where it stands, its own colours, its coded pixels
            char descriptor[9];
            char codeSize = 0;
            dataBytes = 0;
            if (!take(descriptor, sizeof descriptor))
                return {};
            auto side = [&descriptor](int at) { return qint64(uchar(descriptor[at])) | qint64(uchar(descriptor[at + 1])) << 8; };
            GifFirstPicture first{false, side(4), side(6), screenWidth, screenHeight};
            if (!skip(colourTableBytes(descriptor[8])) || !take(&codeSize, 1) || !skipBlocks())
                return first;
            first.whole = first.width * first.height <= MostLzwPixels(dataBytes, uchar(codeSize));
            return first;
        } else { // the end mark, or anything else, before any picture
            return {};
        }
    }
}

} // namespace surabe
