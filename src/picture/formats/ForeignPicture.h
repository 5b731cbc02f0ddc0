// Pictures in the formats Qt reads whole (PPM, ICO, XPM and the rest), read by their content within a budget of memory.
#pragma once

#include "DecodedPicture.h"

#include <QSize>

namespace surabe {

class PictureBytes;

// Reads the blocks' file from its start with whatever decoder Qt finds for its content, whole,
// and shrinks it by exact area averaging to the wanted size where it is larger. Qt's decoders may
// leave pixels they never reach as they found them, so each is handed an image of the size and
// format it will make, already filled with zeros (palette entry 0), and an index past a short
// colour table shows entry 0's colour.
DecodedPicture ReadForeignPicture(PictureBytes &blocks, QSize wanted);

} // namespace surabe
