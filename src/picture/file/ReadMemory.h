// What one read of a picture file leaves for the next.
#pragma once

#include <QImage>
#include <QSize>

#include <vector>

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

} // namespace surabe
