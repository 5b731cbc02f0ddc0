// A picture file's bytes as a format's reader takes them: a block at a time, or copied on from where the last read stopped.
#pragma once

#include "ReadWatch.h"

#include <QByteArrayView>
#include <QtGlobal>

class QIODevice;

namespace surabe {

// What the file gives the formats' readers; the file's side keeps what it needs of the read.
class PictureBytes {
public:
    virtual ~PictureBytes() = default;

    // The block after the current one, which it becomes; empty at the file's end or when the
    // device fails (Failed).
    virtual QByteArrayView Next() = 0;
    virtual QByteArrayView Current() const = 0;
    // The file's length when it was opened.
    virtual qint64 Length() const = 0;
    virtual bool Failed() const = 0;
    // Whether the thread waiting for the read wants it stopped: long work between reads asks.
    virtual bool Stopped() const = 0;
    // Whoever follows the read, to whom a reader says how many rows it has made; none may.
    virtual ReadWatch *Watch() const = 0;

    // Reads on from where the last Read stopped, into the blocks after the current one as it
    // needs: how many bytes it copied, fewer only at the file's end or on a failure.
    virtual qsizetype Read(uchar *out, qsizetype wanted) = 0;
    virtual qsizetype ReadPosition() const = 0;

    // The picture needed `used` bytes of the current block and nothing after it.
    virtual void Finish(qsizetype used) = 0;

    // The device again at the file's start, for a decoder that reads the file itself: nothing of
    // this read is kept for the next. Null, and Failed, where the device cannot go back.
    virtual QIODevice *Rewound() = 0;
};

} // namespace surabe
