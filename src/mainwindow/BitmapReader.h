// The program's own bitmap reader: every pixel it hands out is set by construction, whatever the file holds.
#pragma once

#include "BitmapHeader.h"

#include <QImage>
#include <QString>

class QIODevice;

namespace surabe {

struct DecodedPicture {
    QImage image;    // null when the file could not be read
    QString problem; // why, in Japanese, for the player
};

// Reads the bitmap of `file` (open, at any position) that `header` describes.
// - Plain rows: every row must be in the file, but for the last row's padding, which carries
//   nothing; a file that ends earlier is refused as cut off.
// - Run-length rows: what the stream never reaches (it may end, or jump past pixels) is
//   palette entry 0, as is an index past the colour table.
// - 1, 4 and 8 bits give an Indexed8 image with a full table of 256; 16, 24 and 32 bits give
//   RGB32, or ARGB32 where the file has an alpha mask.
DecodedPicture ReadBitmap(QIODevice &file, const BitmapHeader &header);

// A colour table of `entries` colours: the given ones, then the first again (black when there
// is none), so that an index past a short table shows as entry 0.
QList<QRgb> CompletedColourTable(const QList<QRgb> &colours, qsizetype entries);

// Why an image of `width` × `height` cannot be held, or an empty string when it can.
QString WhyTooLarge(qint64 width, qint64 height);

} // namespace surabe
