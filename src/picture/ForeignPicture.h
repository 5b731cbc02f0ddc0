// Pictures that are no bitmap (a PNG named ".bmp"), read by Qt's decoders by their content.
#pragma once

#include "DecodedPicture.h"

#include <QSize>

class QIODevice;

namespace surabe {

// Reads `file` (open, at its start) with whatever decoder Qt finds for its content, at the
// wanted size or at the picture's own where that is smaller: scaled as it is read where the
// format can do that, read whole and then shrunk otherwise. Qt's decoders may leave pixels
// they never reach as they found them, so each is handed an image of the size and format it
// will make, already filled with zeros (palette entry 0), and an index past a short colour
// table shows entry 0's colour.
DecodedPicture ReadForeignPicture(QIODevice &file, QSize wanted);

// Why an image of `width` × `height` cannot be held, or an empty string when it can.
QString WhyTooLarge(qint64 width, qint64 height);

} // namespace surabe
