// Pictures that are no bitmap (a PNG named ".bmp"), read by Qt's decoders by their content.
#pragma once

#include "BitmapReader.h"

class QIODevice;

namespace surabe {

// Reads `file` (open, at its start) with whatever decoder Qt finds for its content. Qt's
// decoders may leave pixels they never reach as they found them, so each is handed an image
// of the size and format it will make, already filled with zeros (palette entry 0), and an
// index past a short colour table shows entry 0's colour.
DecodedPicture ReadForeignPicture(QIODevice &file);

} // namespace surabe
