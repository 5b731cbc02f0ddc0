// Fuzzes reading a picture: the header checks, the one-pass decode to a 7×7 board, a second read that
// finds the file unchanged, and a third after one of its bytes changed.
#include "BoardPicture.h"
#include "PictureFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Made once and never destroyed: libFuzzer leaves through exit(), after Qt's own statics are gone.
QTemporaryDir *folder = nullptr;

void Fail(const char *why)
{
    std::fprintf(stderr, "picture: %s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    folder = new QTemporaryDir;
    std::atexit([] { folder->remove(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    using namespace surabe;
    const QString path = folder->filePath(QStringLiteral("picture.bmp"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            Fail("cannot write the input to a file");
    }
    const QSize board(7 * 40, 7 * 40);
    ReadMemory memory;
    const DecodedPicture decoded = ReadPictureFile(path, board, &memory);
    if (decoded.image.isNull() == decoded.problem.isEmpty())
        Fail("a picture both read and refused, or neither");
    if (decoded.image.isNull())
        return 0;
    if (decoded.image.width() > board.width() || decoded.image.height() > board.height())
        Fail("the kept picture is larger than the board");
    // A bitmap, a PNG or a JPEG read again is known by its bytes; Qt's formats are decoded again.
    const DecodedPicture again = ReadPictureFile(path, board, &memory);
    const bool bitmap = size >= 2 && data[0] == 'B' && data[1] == 'M';
    const bool png = size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpeg = size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
    if (again.image != decoded.image || ((bitmap || png || jpeg) && !memory.unchanged))
        Fail("an unchanged file read again gives another picture");
    if (ScaleToBoard(decoded.image, board, 1.0).size() != board)
        Fail("the board picture has the wrong size");
    // A byte changed (which, the input tells): the remembered read must give what a fresh one gives.
    if (size >= 9) {
        const size_t at = (size_t(data[size - 1]) << 8 | data[size - 2]) % size;
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(qint64(at)) || file.write(QByteArray(1, char(data[at] ^ 0x5a))) != 1)
            Fail("cannot change the input");
        file.close();
        const DecodedPicture remembered = ReadPictureFile(path, board, &memory);
        const DecodedPicture fresh = ReadPictureFile(path, board);
        if (remembered.image != fresh.image || remembered.problem != fresh.problem)
            Fail("a changed file read with memory gives another picture than a fresh read");
    }
    return 0;
}
