// GIF pictures: the file's first picture, its rows taken from giflib one at a time and folded to the board's size.
#pragma once

#include "DecodedPicture.h"

#include <QByteArrayView>
#include <QSize>

namespace surabe {

class PictureBytes;

bool LooksLikeGif(QByteArrayView start);

// Reads a GIF's first picture from the blocks, the current one its first: its screen, at the
// wanted size or at its own where that is smaller, the picture drawn on it where it stands.
// What the picture leaves of the screen is transparent where the picture has a transparent
// colour, else the screen's background colour. Only the picture's rows that lie on the screen
// are decoded.
DecodedPicture ReadGif(PictureBytes &blocks, QSize wanted);

} // namespace surabe
