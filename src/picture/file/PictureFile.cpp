// A picture file read in one pass through a fixed buffer: fingerprinted, its header read and its rows folded as they come.
#include "PictureFile.h"

#include "ContentHash.h"
#include "FileBlocks.h"
#include "PictureFormats.h"
#include "PictureMessages.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace surabe {

namespace {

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
DecodedPicture FoldFile(QIODevice &device, qint64 length, QSize wanted, QByteArray &buffer, ReadMemory &kept,
                        ReadWatch *watch)
{
    kept = ReadMemory{wanted, {}, false, 0, QImage(), false};
    FileBlocks blocks(device, length, buffer, kept, watch);
    const QByteArrayView start = blocks.Next();
    const DecodedPicture read = blocks.Failed() ? DecodedPicture{QImage(), messages::CannotRead()}
                                                : FormatOf(start).read(blocks, wanted);
    if (!kept.fingerprints.empty()) // a decoder that read the file itself left nothing to remember
        kept.picture = read.image;
    return read;
}

} // namespace

DecodedPicture ReadPictureFile(const QString &path, QSize wanted, ReadMemory *memory, ReadWatch *watch)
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
    if (!watch)
        return ReadPicture(file, file.size(), wanted, memory);
    WatchedDevice watched(file, *watch);
    return ReadPicture(watched, file.size(), wanted, memory, watch);
}

DecodedPicture ReadPicture(QIODevice &device, qint64 length, QSize wanted, ReadMemory *memory, ReadWatch *watch)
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
    return FoldFile(device, length, wanted, buffer, kept, watch);
}

} // namespace surabe
