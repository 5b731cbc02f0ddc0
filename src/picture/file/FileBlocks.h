// A picture file's bytes handed to its decoder one block at a time, each fingerprinted for the next read.
#pragma once

#include "PictureBytes.h"
#include "ReadMemory.h"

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
class FileBlocks : public PictureBytes {
public:
    FileBlocks(QIODevice &device, qint64 length, QByteArray &buffer, ReadMemory &kept, ReadWatch *watch = nullptr);

    QByteArrayView Next() override;
    QByteArrayView Current() const override { return current_; }
    qint64 Length() const override { return length_; }
    bool Failed() const override { return failed_; }
    bool Stopped() const override { return watch_ && watch_->stop.load(); }
    ReadWatch *Watch() const override { return watch_; }
    qsizetype Read(uchar *out, qsizetype wanted) override;
    qsizetype ReadPosition() const override { return readPosition_; }
    // Of the current block, only the `used` bytes are fingerprinted.
    void Finish(qsizetype used) override;
    // What was fingerprinted is forgotten.
    QIODevice *Rewound() override;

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
