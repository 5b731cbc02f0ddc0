// How a photo is to be turned to stand as the camera held it: its EXIF orientation.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace surabe {

// The orientation tag of an EXIF block (a TIFF header and its first directory, with or without
// the "Exif\0\0" that starts a JPEG's): 1 to 8, or 1 where the block has none or is broken.
int ExifOrientation(QByteArrayView exif);

// Whether the orientation turns the picture a quarter, so that its width becomes its height.
inline bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The size at which a picture stored as `stored` is made, so that, turned, it is no larger than
// `wanted`, nor than its own size.
inline QSize StoredTarget(QSize stored, QSize wanted, int orientation)
{
    return SwapsSides(orientation) ? stored.transposed().boundedTo(wanted).transposed() : stored.boundedTo(wanted);
}

// The picture as stored, turned and mirrored to stand as the orientation says it is seen.
QImage Oriented(const QImage &stored, int orientation);

} // namespace surabe
