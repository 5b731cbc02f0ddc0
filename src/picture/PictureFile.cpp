// A picture file read in one pass through a fixed buffer: fingerprinted, its header read and its rows folded as they come.
#include "PictureFile.h"

#include "BitmapHeader.h"
#include "ContentHash.h"
#include "ForeignPicture.h"
#include "PictureMessages.h"

#include <QFile>
#include <QFileInfo>

namespace surabe {

namespace {

// Fills `buffer` from the device, up to its end or to `left` bytes: how many, or -1 on a read
// error. A file that grows while it is read is read no further than it was long when opened.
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

} // namespace

DecodedPicture ReadPictureFile(const QString &path, QSize wanted, ReadMemory *memory)
{
    // A device or a pipe would be read without end, or block in its opening: only a regular
    // file is opened at all.
    const QFileInfo info(path);
    if (!info.exists())
        return {QImage(), messages::NotFound()};
    if (!info.isFile())
        return {QImage(), messages::NotARegularFile()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {QImage(), messages::CannotOpen()};
    if (file.isSequential()) // replaced by something else since it was looked at
        return {QImage(), messages::NotARegularFile()};
    return ReadPicture(file, file.size(), wanted, memory);
}

DecodedPicture ReadPicture(QIODevice &device, qint64 length, QSize wanted, ReadMemory *memory)
{
    ReadMemory scratch;
    ReadMemory &kept = memory ? *memory : scratch;
    // The remembered read, compared block by block for as long as the file agrees with it.
    const ReadMemory remembered = memory && kept.wanted == wanted && !kept.picture.isNull() ? kept : ReadMemory{};
    bool same = !remembered.picture.isNull();
    auto keepRemembered = [&] {
        kept = remembered;
        kept.unchanged = true;
        return DecodedPicture{kept.picture, QString()};
    };
    kept = ReadMemory{wanted, {}, false, 0, QImage(), false};

    QByteArray buffer(kReadBlock, Qt::Uninitialized);
    BitmapReader reader(wanted, length);
    QImage picture;
    qint64 position = 0;
    for (size_t block = 0;; ++block) {
        if (same && block == remembered.fingerprints.size() && !remembered.reachedEnd)
            return keepRemembered(); // the remembered picture ended here: the rest is not part of it
        const qint64 got = FillBuffer(device, buffer, length - position);
        if (got < 0)
            return {QImage(), messages::CannotRead()};
        position += got;
        const QByteArrayView bytes(buffer.constData(), got);
        if (block == 0 && !LooksLikeBitmap(bytes)) {
            if (!device.seek(0)) // no fingerprints for what Qt reads
                return {QImage(), messages::CannotRead()};
            return ReadForeignPicture(device, wanted);
        }
        const bool more = got > 0;
        const quint64 fingerprint = more ? Fingerprint(bytes) : 0;
        if (same) {
            const bool before = block < remembered.fingerprints.size();
            // Of the block where the remembered read stopped, only what the picture used counts.
            const bool last = block + 1 == remembered.fingerprints.size() && !remembered.reachedEnd;
            const quint64 compared = last && got >= remembered.lastBlockUsed
                                         ? Fingerprint(bytes.first(remembered.lastBlockUsed))
                                         : fingerprint;
            if (before && more && remembered.fingerprints[block] == compared)
                continue;
            if (!before && !more) // the whole remembered read, to the file's end
                return keepRemembered();
            // The file differs from here on, and the blocks before it were not decoded: from
            // its start again (a replaced picture differs in its first block, read only once).
            same = false;
            if (block > 0) {
                if (!device.seek(0))
                    return {QImage(), messages::CannotRead()};
                position = 0;
                block = size_t(-1);
                continue;
            }
        }
        if (!more)
            break;
        kept.fingerprints.push_back(fingerprint);
        const qint64 blockStart = reader.Taken();
        reader.Feed(bytes, picture);
        if (reader.Done()) {
            kept.lastBlockUsed = qsizetype(reader.Taken() - blockStart);
            kept.fingerprints.back() = Fingerprint(bytes.first(kept.lastBlockUsed));
            break;
        }
    }
    kept.reachedEnd = !reader.Done();
    const QString problem = reader.Finish(picture);
    kept.picture = picture;
    return {picture, problem};
}

} // namespace surabe
