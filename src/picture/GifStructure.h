// How much of a GIF's first picture its file holds, found by walking its blocks without decoding them.
#pragma once

class QIODevice;

namespace surabe {

// Whether the file, open at its start, is a GIF.
bool LooksLikeGif(QIODevice &device);

// Whether the GIF's first picture is whole in the file: its screen and colour tables, the blocks
// before it, and its coded pixels up to their end mark, enough of them for all its pixels. Qt's
// reader shows what it has of a cut one, and the rest as the first colour. Reads the device from
// where it stands.
bool GifFirstPictureWhole(QIODevice &device);

} // namespace surabe
