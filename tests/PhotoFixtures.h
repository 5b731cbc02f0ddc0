// Photos as cameras and browsers write them, for the tests and the benchmark: EXIF blocks, JPEG marker
// segments, PNG chunks, WebP's RIFF chunks and animations, GIFs, and the Display P3 profile of phones.
#pragma once

#include "BitmapFixtures.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>

#include <gif_lib.h>
#include <lcms2.h>
#include <webp/encode.h>
#include <zlib.h>

#include <memory>
#include <utility>
#include <vector>

namespace surabe::fixtures {

inline QByteArray Be(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

// A TIFF block as EXIF brings it, its first directory holding the orientation alone.
inline QByteArray ExifBlock(int orientation, bool bigEndian)
{
    auto n = [bigEndian](quint32 value, int bytes) { return bigEndian ? Be(value, bytes) : Le(value, bytes); };
    return QByteArray(bigEndian ? "MM" : "II") + n(42, 2) + n(8, 4) + n(1, 2) + n(0x0112, 2) + n(3, 2) + n(1, 4) +
           n(quint32(orientation), 2) + n(0, 2) + n(0, 4);
}

// A JPEG with marker segments of its own put right after its start.
inline QByteArray JpegWith(const QImage &image, const QList<QPair<int, QByteArray>> &segments, int quality = 100)
{
    QByteArray jpeg = SavedByQt(image, "JPEG", quality);
    QByteArray inserted;
    for (const auto &[marker, data] : segments)
        inserted += char(0xff) + QByteArray(1, char(marker)) + Be(quint32(data.size() + 2), 2) + data;
    return jpeg.insert(2, inserted);
}

inline QByteArray PngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()));
    return Be(quint32(data.size()), 4) + body + Be(quint32(crc), 4);
}

// A PNG with chunks of its own put right after its header.
inline QByteArray PngWith(const QImage &image, const QByteArray &chunks)
{
    QByteArray png = SavedByQt(image, "PNG");
    return png.insert(8 + 25, chunks);
}

inline QByteArray IccpChunk(const QByteArray &profile)
{
    uLongf size = compressBound(uLong(profile.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(profile.constData()),
             uLong(profile.size()));
    return PngChunk("iCCP", QByteArray("P3", 3) + QByteArray(1, '\0') + packed.left(qsizetype(size)));
}

inline QByteArray RiffChunk(const QByteArray &tag, const QByteArray &data)
{
    return tag + Le(quint32(data.size()), 4) + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// The chunks of libwebp's picture (what follows RIFF, its size, WEBP and any VP8X). Its encoder
// evens out the colour under transparent pixels unless told to keep it, as some encoders do.
inline QByteArray WebpImageChunks(const QImage &image, bool lossless, float quality = 95, bool keepHiddenColour = false)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray chunks;
    if (keepHiddenColour) {
        WebPConfig config;
        WebPConfigInit(&config);
        config.lossless = lossless;
        config.quality = quality;
        config.exact = 1;
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.use_argb = 1;
        picture.width = argb.width();
        picture.height = argb.height();
        WebPPictureImportBGRA(&picture, argb.constBits(), int(argb.bytesPerLine()));
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        WebPEncode(&config, &picture);
        chunks = QByteArray(reinterpret_cast<const char *>(writer.mem), qsizetype(writer.size));
        WebPMemoryWriterClear(&writer);
        WebPPictureFree(&picture);
    } else {
        uint8_t *out = nullptr;
        const size_t size = lossless ? WebPEncodeLosslessBGRA(argb.constBits(), argb.width(), argb.height(), int(argb.bytesPerLine()), &out)
                                     : WebPEncodeBGRA(argb.constBits(), argb.width(), argb.height(), int(argb.bytesPerLine()), quality, &out);
        chunks = QByteArray(reinterpret_cast<const char *>(out), qsizetype(size));
        WebPFree(out);
    }
    chunks.remove(0, 12);
    if (chunks.startsWith("VP8X"))
        chunks.remove(0, 18);
    return chunks;
}

inline QByteArray Riff(const QByteArray &chunks)
{
    return "RIFF" + Le(quint32(chunks.size() + 4), 4) + "WEBP" + chunks;
}

// A WebP in the extended format: its canvas, its profile before the picture, its EXIF after.
inline QByteArray WebpWith(const QImage &image, bool lossless, const QByteArray &profile, const QByteArray &exif,
                           bool keepHiddenColour = false)
{
    const quint32 flags = (profile.isEmpty() ? 0 : 0x20) | (image.hasAlphaChannel() ? 0x10 : 0) | (exif.isEmpty() ? 0 : 0x08);
    QByteArray chunks = RiffChunk("VP8X", Le(flags, 4) + Le(quint32(image.width() - 1), 3) + Le(quint32(image.height() - 1), 3));
    if (!profile.isEmpty())
        chunks += RiffChunk("ICCP", profile);
    chunks += WebpImageChunks(image, lossless, 95, keepHiddenColour);
    if (!exif.isEmpty())
        chunks += RiffChunk("EXIF", exif);
    return Riff(chunks);
}

// An animation of two frames on its canvas: the first at `place`, the second over all of it.
inline QByteArray WebpAnimation(QSize canvas, const QImage &first, QPoint place, const QImage &second)
{
    auto frame = [](const QImage &image, QPoint at) {
        return RiffChunk("ANMF", Le(quint32(at.x() / 2), 3) + Le(quint32(at.y() / 2), 3) + Le(quint32(image.width() - 1), 3) +
                                     Le(quint32(image.height() - 1), 3) + Le(100, 3) + QByteArray(1, '\0') +
                                     WebpImageChunks(image, true));
    };
    return Riff(RiffChunk("VP8X", Le(0x12, 4) + Le(quint32(canvas.width() - 1), 3) + Le(quint32(canvas.height() - 1), 3)) +
                RiffChunk("ANIM", Le(0xff00ff00u, 4) + Le(0, 2)) + frame(first, place) + frame(second, QPoint()));
}

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

// A GIF made by giflib's encoder of `indexed` (Format_Indexed8: its colour table is the GIF's, its
// first entry of alpha 0 the transparent one), at `at` on a screen `screen` large (the picture's
// own size where empty) whose background is entry `background`; its rows in four passes where
// `interlaced`.
inline QByteArray GifOf(const QImage &indexed, bool interlaced, QSize screen = {}, QPoint at = {}, int background = 0)
{
    QByteArray out;
    auto write = [](GifFileType *gif, const GifByteType *bytes, int count) {
        static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), count);
        return count;
    };
    int error = 0;
    GifFileType *gif = EGifOpen(&out, write, &error);
    const QList<QRgb> table = indexed.colorTable();
    int bits = 1;
    while ((qsizetype(1) << bits) < table.size())
        ++bits;
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    int transparent = -1;
    for (qsizetype i = 0; i < table.size(); ++i) {
        colours[size_t(i)] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
        if (qAlpha(table[i]) == 0 && transparent < 0)
            transparent = int(i);
    }
    ColorMapObject *map = GifMakeMapObject(1 << bits, colours.data());
    if (screen.isEmpty())
        screen = indexed.size();
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, screen.width(), screen.height(), 8, background, map);
    if (transparent >= 0) {
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, at.x(), at.y(), indexed.width(), indexed.height(), interlaced, nullptr);
    std::vector<int> order;
    for (const auto &[start, step] : interlaced ? std::vector<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}}
                                                : std::vector<std::pair<int, int>>{{0, 1}})
        for (int y = start; y < indexed.height(); y += step)
            order.push_back(y);
    for (const int y : order)
        EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width());
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

inline QByteArray Saved(const Profile &profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

// Display P3 as phones embed it: P3's primaries, D65, sRGB's curve.
inline Profile DisplayP3()
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number srgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve *curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve *curves[3] = {curve, curve, curve};
    Profile profile(cmsCreateRGBProfile(&white, &primaries, curves), cmsCloseProfile);
    cmsFreeToneCurve(curve);
    return profile;
}

// sRGB colours as Display P3 stores them.
inline QImage InDisplayP3(const QImage &srgb)
{
    const Profile from(cmsCreate_sRGBProfile(), cmsCloseProfile);
    const Profile to = DisplayP3();
    cmsHTRANSFORM transform = cmsCreateTransform(from.get(), TYPE_BGRA_8, to.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    QImage stored = srgb.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y)
        cmsDoTransform(transform, stored.scanLine(y), stored.scanLine(y), cmsUInt32Number(stored.width()));
    cmsDeleteTransform(transform);
    return stored;
}

} // namespace surabe::fixtures
