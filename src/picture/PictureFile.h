// A picture file read in one pass through a fixed buffer: fingerprinted, its header read and its rows folded as they come.
#pragma once

#include "BitmapReader.h"
#include "DecodedPicture.h"

#include <QSize>
#include <QString>

#include <vector>

class QIODevice;

namespace surabe {

// What a read leaves for the next read of a picture file: the fingerprint of each block of the
// file it read, and the picture. The next read goes through the blocks without decoding them
// while they are unchanged: where the file is the same throughout, it keeps the picture; where a
// block differs, it reads the file again from its start, decoding this time.
struct ReadMemory {
    QSize wanted;
    std::vector<quint64> fingerprints;
    bool reachedEnd = false;           // the read went on to the file's end
    qsizetype lastBlockUsed = 0;       // else how much of its last block the picture used
    QImage picture;                    // null when the read gave none
    bool unchanged = false;            // the last read found the file as the one before it
};

// The fixed buffer's size, and so a block's: one read of the file at a time.
inline constexpr qsizetype kReadBlock = qsizetype(1) << 20;

// Reads the picture at `path`, at most `wanted` pixels large. A path that names no regular file
// (a folder, a device, a pipe) is refused before anything is read. With `memory`, what an
// earlier read of the same size left is used and replaced.
DecodedPicture ReadPictureFile(const QString &path, QSize wanted, ReadMemory *memory = nullptr);

// The same from a device open at its start, `length` bytes long.
DecodedPicture ReadPicture(QIODevice &device, qint64 length, QSize wanted, ReadMemory *memory = nullptr);

} // namespace surabe
