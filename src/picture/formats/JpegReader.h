// JPEG pictures, decoded by libjpeg as the file's blocks come, at the smallest of its own scales still twice the board, and folded to the board's size.
#pragma once

#include "DecodedPicture.h"

#include <QByteArrayView>
#include <QSize>

namespace surabe {

class PictureBytes;

bool LooksLikeJpeg(QByteArrayView start);

// Reads a JPEG from the blocks, the current one its first, at the wanted size or at its own where
// that is smaller. The decoder makes the picture at the smallest of its scales (eighths of the
// full size) that is still twice as large as that, which spares most of its work on a photo many
// times the board's size; those rows are folded one at a time.
DecodedPicture ReadJpeg(PictureBytes &blocks, QSize wanted);

// The scale, in eighths, at which a picture of `size` is decoded for `target`.
int JpegEighths(QSize size, QSize target);

} // namespace surabe
