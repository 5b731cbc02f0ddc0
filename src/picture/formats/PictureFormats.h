// Every picture format the game reads, in one table: how each is known by its first bytes, and how it is read to the board's size.
#pragma once

#include "DecodedPicture.h"

#include <QByteArrayView>
#include <QSize>

#include <span>

namespace surabe {

class PictureBytes;

struct PictureFormat {
    const char *name;
    // Whether the file's first block is this format's.
    bool (*recognises)(QByteArrayView start);
    // Reads the picture from the blocks, the current one its first, at the wanted size or at its
    // own where that is smaller: its pixels folded to that size as they come, or why there is none.
    DecodedPicture (*read)(PictureBytes &blocks, QSize wanted);
};

// In the order they are tried: the first that knows the file's first block reads it. The last,
// Qt's own readers, takes whatever the others leave.
std::span<const PictureFormat> PictureFormats();

// The format that reads a file whose first block is `start`.
const PictureFormat &FormatOf(QByteArrayView start);

} // namespace surabe
