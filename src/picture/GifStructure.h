// How much of a GIF's first picture its file holds, found by walking its blocks without decoding them.
#pragma once

#include <QtGlobal>

class QIODevice;

namespace surabe {

// Whether the file, open at its start, is a GIF.
bool LooksLikeGif(QIODevice &device);

// What the file holds of a GIF's first picture, found before any pixel is decoded.
struct GifFirstPicture {
    // Its screen and colour tables, the blocks before it, and its coded pixels up to their end
    // mark, enough of them for all its pixels. Qt's reader shows what it has of a cut one, and
    // the rest as the first colour.
    bool whole = false;
    // Its own size, which may exceed its screen's: Qt's reader walks every pixel of it.
    qint64 width = 0, height = 0;
    // The screen's, which Qt's reader makes whole to draw the picture on.
    qint64 screenWidth = 0, screenHeight = 0;
};

// Reads the device from where it stands.
GifFirstPicture ReadGifFirstPicture(QIODevice &device);

} // namespace surabe
