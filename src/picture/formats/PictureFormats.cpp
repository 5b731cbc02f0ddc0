// Every picture format the game reads, in one table: how each is known by its first bytes, and how it is read to the board's size.
#include "PictureFormats.h"

#include "BitmapReader.h"
#include "ForeignPicture.h"
#include "GifReader.h"
#include "JpegReader.h"
#include "PngReader.h"
#include "WebpReader.h"

#include <array>

namespace surabe {

namespace {

bool AnyFile(QByteArrayView)
{
    return true;
}

constexpr std::array kFormats{
    PictureFormat{"PNG", LooksLikePng, ReadPng},
    PictureFormat{"JPEG", LooksLikeJpeg, ReadJpeg},
    PictureFormat{"WebP", LooksLikeWebp, ReadWebp},
    PictureFormat{"GIF", LooksLikeGif, ReadGif},
    PictureFormat{"bitmap", LooksLikeBitmapFile, ReadBitmap},
    PictureFormat{"Qt's other formats", AnyFile, ReadForeignPicture},
};

} // namespace

std::span<const PictureFormat> PictureFormats()
{
    return kFormats;
}

const PictureFormat &FormatOf(QByteArrayView start)
{
    for (const PictureFormat &format : kFormats)
        if (format.recognises(start))
            return format;
    return kFormats.back();
}

} // namespace surabe
