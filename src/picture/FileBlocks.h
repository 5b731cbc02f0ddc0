// A picture file's bytes handed to its decoder one block at a time, each fingerprinted for the next read.
#pragma once

#include "ReadMemory.h"
#include "ReadWatch.h"

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

namespace surabe {

// Fills `buffer` from the device, up to its end or to `left` bytes: how many, or -1 on a read
// error. A file that grows while it is read is read no further than it was long when opened.
qint64 FillBuffer(QIODevice &device, QByteArray &buffer, qint64 left);

// Reads the file through the one buffer, a block at a time, no further than the length it had
// when it was opened; adds to `kept` (emptied by the caller) the fingerprint of each block, of
// the last one only as much as the picture used.
class FileBlocks {
public:
    FileBlocks(QIODevice &device, qint64 length, QByteArray &buffer, ReadMemory &kept, ReadWatch *watch = nullptr);

    // The block after the current one, which it becomes; empty at the file's end or when the
    // device fails (Failed).
    QByteArrayView Next();
    QByteArrayView Current() const { return current_; }
    // The file's length when it was opened.
    qint64 Length() const { return length_; }
    bool Failed() const { return failed_; }
    // Whether the thread waiting for the read wants it stopped: long work between reads asks.
    bool Stopped() const { return watch_ && watch_->stop.load(); }
    // Whoever follows the read, to whom a decoder says how many rows it has made; none may.
    ReadWatch *Watch() const { return watch_; }

    // Reads on from where the last Read stopped, into the blocks after the current one as it
    // needs: how many bytes it copied, fewer only at the file's end or on a failure.
    qsizetype Read(uchar *out, qsizetype wanted);
    qsizetype ReadPosition() const { return readPosition_; }

    // The picture needed `used` bytes of the current block and nothing after it.
    void Finish(qsizetype used);

    // The device again at the file's start, for a decoder that reads the file itself: nothing of
    // this read is remembered for the next. Null, and Failed, where the device cannot go back.
    QIODevice *Rewound();

private:
    void Close(qsizetype used);

    QIODevice &device_;
    qint64 length_;
    qint64 left_;
    QByteArray &buffer_;
    ReadMemory &kept_;
    ReadWatch *watch_;
    QByteArrayView current_;
    bool open_ = false; // a block handed out and not yet fingerprinted
    bool failed_ = false;
    qsizetype readPosition_ = 0; // in the current block
};

} // namespace surabe
