// How a photo is to be turned to stand as the camera held it: its EXIF orientation.
#include "Orientation.h"

#include <QTransform>

namespace surabe {

// Finds a photo's orientation by walking a TIFF directory in memory, and turns an image to match.
// ExifOrientation settles the byte order first, since every later number depends on it, then
// follows the header's offset to the directory and scans its entries. Oriented takes the resulting
// value and returns the image unchanged for 1 or anything outside 2 to 8.
int ExifOrientation(QByteArrayView exif)
{
    if (exif.startsWith(QByteArrayView("Exif\0\0", 6)))
        exif = exif.sliced(6);
    if (exif.size() < 8)
        return 1;
    const bool bigEndian = exif.startsWith("MM");
    if (!bigEndian && !exif.startsWith("II"))
        return 1;
    // Reads without a bounds check, so a size test covering the bytes must come before each call.
    auto number = [&](qsizetype at, int bytes) -> quint32 {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = uchar(exif[at + (bigEndian ? i : bytes - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    };
    if (number(2, 2) != 42)
        return 1;
    // Held in 64 bits so that adding to an offset near 4 GB cannot wrap past the size tests.
    const qint64 directory = number(4, 4);
    if (directory + 2 > exif.size())
        return 1;
    const qint64 entries = number(qsizetype(directory), 2);
    constexpr quint32 kOrientationTag = 0x0112, kShort = 3;
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * i;
        if (entry + 12 > exif.size())
            break;
        if (number(qsizetype(entry), 2) != kOrientationTag)
            continue;
        if (number(qsizetype(entry) + 2, 2) != kShort || number(qsizetype(entry) + 4, 4) != 1)
            return 1;
        // A single short fills the first two bytes of the entry's four-byte value field, in either
        // byte order.
        const quint32 orientation = number(qsizetype(entry) + 8, 2);
        return orientation >= 1 && orientation <= 8 ? int(orientation) : 1;
    }
    return 1;
}

QImage Oriented(const QImage &stored, int orientation)
{
    // 2 to 4 mirror; 5 to 8 turn a quarter clockwise first, then 5 mirrors across, 7 up and
    // down, and 8 turns half round more.
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    case 5:
        return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return stored.transformed(QTransform().rotate(90));
    case 7:
        return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

} // namespace surabe
