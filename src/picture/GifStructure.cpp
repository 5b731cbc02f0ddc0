// How much of a GIF's first picture its file holds, found by walking its blocks without decoding them.
#include "GifStructure.h"

#include <QIODevice>

namespace surabe {

bool LooksLikeGif(QIODevice &device)
{
    return device.peek(4) == "GIF8";
}

bool GifFirstPictureWhole(QIODevice &device)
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
    auto skipBlocks = [&] {
        for (char length = 0;;) {
            if (!take(&length, 1))
                return false;
            if (length == 0)
                return true;
            if (!skip(uchar(length)))
                return false;
        }
    };
    auto colourTableBytes = [](char flags) { return (flags & 0x80) ? qint64(3) << ((flags & 7) + 1) : 0; };
    char screen[13];
    if (!take(screen, sizeof screen) || !skip(colourTableBytes(screen[10])))
        return false;
    for (char kind = 0;;) {
        if (!take(&kind, 1))
            return false;
        if (kind == 0x21) { // an extension: its label, then its blocks
            char label = 0;
            if (!take(&label, 1) || !skipBlocks())
                return false;
        } else if (kind == 0x2c) { // a picture: where it stands, its own colours, its coded pixels
            char descriptor[9];
            char codeSize = 0;
            return take(descriptor, sizeof descriptor) && skip(colourTableBytes(descriptor[8])) && take(&codeSize, 1) &&
                   skipBlocks();
        } else { // the end mark, or anything else, before any picture
            return false;
        }
    }
}

} // namespace surabe
