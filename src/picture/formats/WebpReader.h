// WebP pictures, decoded by libwebp a band of rows at a time as the file's blocks come, and folded to the board's size.
#pragma once

#include "DecodedPicture.h"

#include <QByteArrayView>
#include <QSize>

namespace surabe {

class PictureBytes;

bool LooksLikeWebp(QByteArrayView start);

// Reads a WebP (lossy, lossless, with alpha; of an animation its first frame) from the blocks, the
// current one its first, at the wanted size or at its own where that is smaller. A picture more
// than twice the wanted size is made by the decoder at twice that size, its own area average,
// so that what it holds follows the board, not the picture; those rows are folded one at a time.
DecodedPicture ReadWebp(PictureBytes &blocks, QSize wanted);

} // namespace surabe
