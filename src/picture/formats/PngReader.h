// PNG pictures, their rows taken from libpng as the file's blocks come and folded to the board's size.
#pragma once

#include "DecodedPicture.h"

#include <QByteArrayView>
#include <QSize>

namespace surabe {

class PictureBytes;

bool LooksLikePng(QByteArrayView start);

// Reads a PNG from the blocks, the current one its first, at the wanted size or at its own where
// that is smaller. Its rows are folded one at a time, so what it holds grows with the wanted size;
// an interlaced PNG, whose rows come in seven passes, is folded pass by pass into sums of the
// wanted size.
DecodedPicture ReadPng(PictureBytes &blocks, QSize wanted);

} // namespace surabe
