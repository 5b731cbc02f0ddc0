// A picture file's bytes handed to its decoder one block at a time, each fingerprinted for the next read.
#include "FileBlocks.h"

#include "ContentHash.h"

#include <QIODevice>

#include <cstring>

namespace surabe {

// Feeds a decoder from one reused buffer, as whole blocks through Next or as copied bytes through
// Read. A block stays open from its loading until Close fingerprints it into the caller's
// ReadMemory, since how much of it counts is known only then. Finish closes the last one. Short
// device reads are joined here, so a block ends early only at the end of the data.
qint64 FillBuffer(QIODevice &device, QByteArray &buffer, qint64 left)
{
    const qint64 wanted = qMin<qint64>(buffer.size(), left);
    qint64 filled = 0;
    while (filled < wanted) {
        const qint64 got = device.read(buffer.data() + filled, wanted - filled);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

FileBlocks::FileBlocks(QIODevice &device, qint64 length, QByteArray &buffer, ReadMemory &kept, ReadWatch *watch)
    : device_(device), length_(length), left_(length), buffer_(buffer), kept_(kept), watch_(watch)
{
}

void FileBlocks::Close(qsizetype used)
{
    // With no block open, as after the end was met, Finish adds no fingerprint and leaves
    // lastBlockUsed alone.
    if (!open_)
        return;
    open_ = false;
    kept_.fingerprints.push_back(Fingerprint(current_.first(used)));
    kept_.lastBlockUsed = used;
}

QByteArrayView FileBlocks::Next()
{
    // This must precede the refill: current_ points into buffer_, whose bytes are about to be
    // overwritten.
    Close(current_.size());
    current_ = {};
    readPosition_ = 0;
    if (failed_ || kept_.reachedEnd)
        return current_;
    const qint64 filled = FillBuffer(device_, buffer_, left_);
    if (filled < 0) {
        failed_ = true;
        return current_;
    }
    left_ -= filled;
    if (filled == 0) {
        kept_.reachedEnd = true;
        return current_;
    }
    current_ = QByteArrayView(buffer_.constData(), filled);
    open_ = true;
    return current_;
}

qsizetype FileBlocks::Read(uchar *out, qsizetype wanted)
{
    qsizetype copied = 0;
    while (copied < wanted) {
        // The next block is loaded only when more bytes are wanted, so a read ending exactly at a
        // block's end leaves it open for Finish. With 10 bytes left, a read of 30 takes 10, then
        // 20 from the next.
        if (readPosition_ == current_.size() && Next().isEmpty())
            break;
        const qsizetype n = qMin(wanted - copied, current_.size() - readPosition_);
        std::memcpy(out + copied, current_.data() + readPosition_, size_t(n));
        readPosition_ += n;
        copied += n;
    }
    return copied;
}

void FileBlocks::Finish(qsizetype used)
{
    Close(used);
}

QIODevice *FileBlocks::Rewound()
{
    open_ = false;
    current_ = {};
    readPosition_ = 0;
    // Emptied before the seek, so this read's fingerprints are gone even if seeking fails.
    kept_ = ReadMemory();
    if (!device_.seek(0)) {
        failed_ = true;
        return nullptr;
    }
    return &device_;
}

} // namespace surabe
