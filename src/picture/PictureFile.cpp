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

// Fills `buffer` from the device, or up to its end: how many bytes, or -1 on a read error.
qint64 FillBuffer(QIODevice &device, QByteArray &buffer)
{
    qint64 filled = 0;
    while (filled < buffer.size()) {
        const qint64 got = device.read(buffer.data() + filled, buffer.size() - filled);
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
    const bool remembered = memory && kept.wanted == wanted && !kept.picture.isNull();
    bool same = remembered; // every block so far as the remembered read found it
    if (!remembered)
        kept = ReadMemory{wanted, {}, {}, false, 0, QImage(), false};
    kept.unchanged = false;

    QByteArray buffer(kReadBlock, Qt::Uninitialized);
    BitmapReader reader(wanted, length);
    QImage picture;
    for (size_t block = 0;; ++block) {
        if (same && block == kept.fingerprints.size() && !kept.reachedEnd) {
            // The remembered read stopped here, its picture whole: the rest of the file is not part of it.
            kept.unchanged = true;
            return {kept.picture, QString()};
        }
        const qint64 got = FillBuffer(device, buffer);
        if (got < 0) {
            kept.picture = QImage();
            return {QImage(), messages::CannotRead()};
        }
        const QByteArrayView bytes(buffer.constData(), got);
        if (block == 0 && !LooksLikeBitmap(bytes)) {
            kept.picture = QImage(); // no fingerprints for what Qt reads
            if (!device.seek(0))
                return {QImage(), messages::CannotRead()};
            return ReadForeignPicture(device, wanted);
        }
        const bool more = got > 0;
        const quint64 fingerprint = more ? Fingerprint(bytes) : 0;
        if (same) {
            const bool before = block < kept.fingerprints.size();
            // Of the block where the remembered read stopped, only what the picture used counts.
            const bool last = block + 1 == kept.fingerprints.size() && !kept.reachedEnd;
            const quint64 compared =
                last && got >= kept.lastBlockUsed ? Fingerprint(bytes.first(kept.lastBlockUsed)) : fingerprint;
            if (before && more && kept.fingerprints[block] == compared)
                continue;
            if (!before && !more) { // the whole remembered read, to the file's end
                kept.unchanged = true;
                return {kept.picture, QString()};
            }
            // The file differs from here on: read on from where the remembered read stood.
            same = false;
            reader = kept.readers[block];
            picture = kept.picture;
            kept.fingerprints.resize(block);
            kept.readers.erase(kept.readers.begin() + qsizetype(block), kept.readers.end());
        }
        if (!more)
            break;
        if (memory) {
            kept.fingerprints.push_back(fingerprint);
            kept.readers.push_back(reader);
        }
        const qint64 blockStart = reader.Taken();
        reader.Feed(bytes, picture);
        if (reader.Done()) {
            kept.lastBlockUsed = qsizetype(reader.Taken() - blockStart);
            if (memory)
                kept.fingerprints.back() = Fingerprint(bytes.first(kept.lastBlockUsed));
            break;
        }
    }
    kept.reachedEnd = !reader.Done();
    if (memory && kept.reachedEnd)
        kept.readers.push_back(reader);
    const QString problem = reader.Finish(picture);
    kept.picture = picture;
    return {picture, problem};
}

} // namespace surabe
