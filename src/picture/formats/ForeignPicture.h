// Pictures in the formats Qt reads whole (PPM, ICO, XPM and the rest), read by their content within a budget of memory.
#pragma once

#include "DecodedPicture.h"

#include <QSize>

namespace surabe {

class PictureBytes;

// What a picture read whole may take, at four bytes a pixel: 16 megapixels. Whatever its
// file's size, no picture read whole takes more.
inline constexpr qint64 kWholeReadBudget = qint64(64) << 20;

// Reads the blocks' file from its start with whatever decoder Qt finds for its content, whole,
// and shrinks it by exact area averaging to the wanted size where it is larger. Qt's decoders may
// leave pixels they never reach as they found them, so each is handed an image of the size and
// format it will make, already filled with zeros (palette entry 0), and an index past a short
// colour table shows entry 0's colour.
DecodedPicture ReadForeignPicture(PictureBytes &blocks, QSize wanted);

// Why a picture of `width` × `height` cannot be read whole (beyond the budget, or Qt's own
// limit where that is lower), or an empty string when it can.
QString WhyTooLargeToReadWhole(qint64 width, qint64 height);

} // namespace surabe
