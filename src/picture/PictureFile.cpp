// A picture file read in one pass through a fixed buffer: fingerprinted, its header read and its rows folded as they come.
#include "PictureFile.h"

#include "BitmapHeader.h"
#include "ContentHash.h"
#include "ForeignPicture.h"
#include "PictureMessages.h"
#include "RegularFile.h"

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

enum class Comparison { Same, Differs, CannotRead };

// Goes through the file block by block for as long as it agrees with the remembered read,
// decoding nothing: whether the file still holds the remembered picture.
Comparison CompareWithRemembered(QIODevice &device, qint64 length, const ReadMemory &remembered, QByteArray &buffer)
{
    const size_t blocks = remembered.fingerprints.size();
    qint64 position = 0;
    for (size_t block = 0; block < blocks; ++block) {
        const qint64 got = FillBuffer(device, buffer, length - position);
        if (got < 0)
            return Comparison::CannotRead;
        position += got;
        QByteArrayView bytes(buffer.constData(), got);
        // Of the block where the remembered read stopped, only what the picture used counts.
        if (block + 1 == blocks && !remembered.reachedEnd) {
            if (got < remembered.lastBlockUsed)
                return Comparison::Differs;
            bytes = bytes.first(remembered.lastBlockUsed);
        }
        if (got == 0 || Fingerprint(bytes) != remembered.fingerprints[block])
            return Comparison::Differs;
    }
    if (!remembered.reachedEnd)
        return Comparison::Same; // what follows the picture is not part of it
    // A read that went on to the file's end: the file must end there too.
    const qint64 more = FillBuffer(device, buffer, length - position);
    return more < 0 ? Comparison::CannotRead : more == 0 ? Comparison::Same : Comparison::Differs;
}

// Reads the file from its start, folding each block into the picture as it comes, and keeps
// the blocks' fingerprints for the next read.
DecodedPicture FoldFile(QIODevice &device, qint64 length, QSize wanted, QByteArray &buffer, ReadMemory &kept)
{
    kept = ReadMemory{wanted, {}, false, 0, QImage(), false};
    BitmapReader reader(wanted, length);
    QImage picture;
    for (qint64 position = 0; !reader.Done();) {
        const qint64 got = FillBuffer(device, buffer, length - position);
        if (got < 0)
            return {QImage(), messages::CannotRead()};
        if (got == 0)
            break;
        const QByteArrayView bytes(buffer.constData(), got);
        if (position == 0 && !LooksLikeBitmap(bytes)) // what Qt reads is not remembered
            return device.seek(0) ? ReadForeignPicture(device, wanted) : DecodedPicture{QImage(), messages::CannotRead()};
        position += got;
        const qint64 blockStart = reader.Taken();
        reader.Feed(bytes, picture);
        // Of the block where the picture ends, only what it used counts.
        const qsizetype used = reader.Done() ? qsizetype(reader.Taken() - blockStart) : bytes.size();
        kept.fingerprints.push_back(Fingerprint(bytes.first(used)));
        kept.lastBlockUsed = used;
    }
    kept.reachedEnd = !reader.Done();
    const QString problem = reader.Finish(picture);
    kept.picture = picture;
    return {picture, problem};
}

} // namespace

DecodedPicture ReadPictureFile(const QString &path, QSize wanted, ReadMemory *memory)
{
    // A device or a pipe would be read without end: only a regular file is read at all. It is
    // looked at before it is opened, and what was opened is looked at again, as the path may
    // have been given to something else in between.
    const QFileInfo info(path);
    if (!info.exists())
        return {QImage(), messages::NotFound()};
    if (!info.isFile())
        return {QImage(), messages::NotARegularFile()};
    QFile file;
    if (const QString problem = OpenRegularFile(path, file); !problem.isEmpty())
        return {QImage(), problem};
    return ReadPicture(file, file.size(), wanted, memory);
}

DecodedPicture ReadPicture(QIODevice &device, qint64 length, QSize wanted, ReadMemory *memory)
{
    QByteArray buffer(kReadBlock, Qt::Uninitialized);
    ReadMemory scratch;
    ReadMemory &kept = memory ? *memory : scratch;
    if (memory && kept.wanted == wanted && !kept.picture.isNull()) {
        switch (CompareWithRemembered(device, length, kept, buffer)) {
        case Comparison::Same:
            kept.unchanged = true;
            return {kept.picture, QString()};
        case Comparison::CannotRead:
            kept = ReadMemory();
            return {QImage(), messages::CannotRead()};
        case Comparison::Differs:
            if (!device.seek(0)) {
                kept = ReadMemory();
                return {QImage(), messages::CannotRead()};
            }
            break;
        }
    }
    return FoldFile(device, length, wanted, buffer, kept);
}

} // namespace surabe
