// Photos as a viewer shows them: turned as the camera held them, in their true colours, WebP among them, and
// exact where the decoder works at a reduced scale.
#include "AreaAverage.h"
#include "BoardPicture.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <lcms2.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>

namespace surabe {

namespace {

QByteArray Le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

QByteArray Be(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

DecodedPicture Read(const QByteArray &bytes, QSize wanted)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPicture(buffer, bytes.size(), wanted);
}

QByteArray SavedByQt(const QImage &image, const char *format, int quality = 100)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A TIFF block as EXIF brings it, its first directory holding the orientation alone.
QByteArray ExifBlock(int orientation, bool bigEndian)
{
    auto n = [bigEndian](quint32 value, int bytes) { return bigEndian ? Be(value, bytes) : Le(value, bytes); };
    return QByteArray(bigEndian ? "MM" : "II") + n(42, 2) + n(8, 4) + n(1, 2) + n(0x0112, 2) + n(3, 2) + n(1, 4) +
           n(quint32(orientation), 2) + n(0, 2) + n(0, 4);
}

// A JPEG with marker segments of its own put right after its start.
QByteArray JpegWith(const QImage &image, const QList<QPair<int, QByteArray>> &segments)
{
    QByteArray jpeg = SavedByQt(image, "JPEG");
    QByteArray inserted;
    for (const auto &[marker, data] : segments)
        inserted += char(0xff) + QByteArray(1, char(marker)) + Be(quint32(data.size() + 2), 2) + data;
    return jpeg.insert(2, inserted);
}

QByteArray PngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()));
    return Be(quint32(data.size()), 4) + body + Be(quint32(crc), 4);
}

// A PNG with chunks of its own put right after its header.
QByteArray PngWith(const QImage &image, const QByteArray &chunks)
{
    QByteArray png = SavedByQt(image, "PNG");
    return png.insert(8 + 25, chunks);
}

QByteArray IccpChunk(const QByteArray &profile)
{
    uLongf size = compressBound(uLong(profile.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(profile.constData()),
             uLong(profile.size()));
    return PngChunk("iCCP", QByteArray("P3", 3) + QByteArray(1, '\0') + packed.left(qsizetype(size)));
}

QByteArray RiffChunk(const QByteArray &tag, const QByteArray &data)
{
    return tag + Le(quint32(data.size()), 4) + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// The chunks of libwebp's picture (what follows RIFF, its size, WEBP and any VP8X).
QByteArray WebpImageChunks(const QImage &image, bool lossless)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    uint8_t *out = nullptr;
    const size_t size = lossless ? WebPEncodeLosslessBGRA(argb.constBits(), argb.width(), argb.height(), int(argb.bytesPerLine()), &out)
                                 : WebPEncodeBGRA(argb.constBits(), argb.width(), argb.height(), int(argb.bytesPerLine()), 95, &out);
    QByteArray chunks(reinterpret_cast<const char *>(out), qsizetype(size));
    WebPFree(out);
    chunks.remove(0, 12);
    if (chunks.startsWith("VP8X"))
        chunks.remove(0, 18);
    return chunks;
}

QByteArray Riff(const QByteArray &chunks)
{
    return "RIFF" + Le(quint32(chunks.size() + 4), 4) + "WEBP" + chunks;
}

// A WebP in the extended format: its canvas, its profile before the picture, its EXIF after.
QByteArray WebpWith(const QImage &image, bool lossless, const QByteArray &profile, const QByteArray &exif)
{
    const quint32 flags = (profile.isEmpty() ? 0 : 0x20) | (image.hasAlphaChannel() ? 0x10 : 0) | (exif.isEmpty() ? 0 : 0x08);
    QByteArray chunks = RiffChunk("VP8X", Le(flags, 4) + Le(quint32(image.width() - 1), 3) + Le(quint32(image.height() - 1), 3));
    if (!profile.isEmpty())
        chunks += RiffChunk("ICCP", profile);
    chunks += WebpImageChunks(image, lossless);
    if (!exif.isEmpty())
        chunks += RiffChunk("EXIF", exif);
    return Riff(chunks);
}

// An animation of two frames on its canvas: the first at `place`, the second over all of it.
QByteArray WebpAnimation(QSize canvas, const QImage &first, QPoint place, const QImage &second)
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

QByteArray Saved(const Profile &profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile.get(), nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

// Display P3 as phones embed it: P3's primaries, D65, sRGB's curve.
Profile DisplayP3()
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
QImage InDisplayP3(const QImage &srgb)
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

QImage Filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The largest difference of any channel of any pixel, alpha included.
int Difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

QString Colour(QRgb colour)
{
    return QStringLiteral("%1,%2,%3,%4").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour)).arg(qAlpha(colour));
}

} // namespace

class PhotoTest : public QObject {
    Q_OBJECT

private slots:
    // The picture as seen has four quarters, red, green / blue, white; it is stored as the camera
    // wrote it, its quarters where the table says, and the file's EXIF orientation says how to
    // turn it back. Read at its own size and at a size that is not square.
    void photosStandAsTheCameraHeldThem_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<int>("tolerance");
        const QRgb r = qRgb(255, 0, 0), g = qRgb(0, 255, 0), b = qRgb(0, 0, 255), w = qRgb(255, 255, 255);
        // Quarters as stored: top left, top right, bottom left, bottom right.
        const QList<std::array<QRgb, 4>> stored = {
            {r, g, b, w}, {g, r, w, b}, {w, b, g, r}, {b, w, r, g}, // 1 to 4: as seen, mirrored, half round, upside down
            {r, b, g, w}, {g, w, r, b}, {w, g, b, r}, {b, r, w, g}, // 5 to 8: across, a quarter, across the other way, three quarters
        };
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const QSize size = orientation >= 5 ? QSize(16, 32) : QSize(32, 16);
            QImage picture(size, QImage::Format_RGB32);
            const std::array<QRgb, 4> &quarters = stored[orientation - 1];
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    picture.setPixel(x, y, quarters[(y >= size.height() / 2) * 2 + (x >= size.width() / 2)]);
            const bool big = orientation % 2 == 0; // both byte orders
            const QByteArray exif = ExifBlock(orientation, big);
            for (const QSize wanted : {QSize(100, 100), QSize(16, 4)}) {
                const QString suffix = QStringLiteral(" %1, at %2x%3").arg(orientation).arg(wanted.width()).arg(wanted.height());
                QTest::newRow(qPrintable("JPEG" + suffix))
                    << JpegWith(picture, {{0xe1, QByteArray("Exif\0\0", 6) + exif}}) << wanted << 24;
                QTest::newRow(qPrintable("PNG" + suffix)) << PngWith(picture, PngChunk("eXIf", exif)) << wanted << 0;
                QTest::newRow(qPrintable("WebP" + suffix)) << WebpWith(picture, true, {}, exif) << wanted << 0;
            }
        }
        // What cannot be used is passed over.
        const QImage asSeen = [&] {
            QImage picture(32, 16, QImage::Format_RGB32);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; ++x)
                    picture.setPixel(x, y, std::array<QRgb, 4>{r, g, b, w}[(y >= 8) * 2 + (x >= 16)]);
            return picture;
        }();
        QByteArray nine = ExifBlock(9, false);
        QTest::newRow("orientation 9") << PngWith(asSeen, PngChunk("eXIf", nine)) << QSize(100, 100) << 0;
        QTest::newRow("EXIF cut inside its directory") << PngWith(asSeen, PngChunk("eXIf", ExifBlock(6, false).left(20))) << QSize(100, 100) << 0;
        QByteArray farDirectory = ExifBlock(6, false);
        farDirectory.replace(4, 4, Le(0xfffffff0u, 4));
        QTest::newRow("directory beyond the block") << PngWith(asSeen, PngChunk("eXIf", farDirectory)) << QSize(100, 100) << 0;
    }

    void photosStandAsTheCameraHeldThem()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, wanted);
        QFETCH(int, tolerance);
        const DecodedPicture read = Read(file, wanted);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        const QSize seen = QSize(32, 16).boundedTo(wanted);
        QCOMPARE(read.image.size(), seen);
        const QImage shown = OverBackground(read.image);
        const QRgb quarters[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
        const QPoint centres[4] = {{seen.width() / 4, seen.height() / 4},
                                   {seen.width() * 3 / 4, seen.height() / 4},
                                   {seen.width() / 4, seen.height() * 3 / 4},
                                   {seen.width() * 3 / 4, seen.height() * 3 / 4}};
        for (int q = 0; q < 4; ++q) {
            const QRgb pixel = shown.pixel(centres[q]);
            const int off = std::max({std::abs(qRed(pixel) - qRed(quarters[q])), std::abs(qGreen(pixel) - qGreen(quarters[q])),
                                      std::abs(qBlue(pixel) - qBlue(quarters[q]))});
            QVERIFY2(off <= tolerance, qPrintable(QStringLiteral("quarter %1: %2").arg(q).arg(Colour(pixel))));
        }
    }

    // An embedded profile turns the stored numbers back into the colours meant: sRGB colours
    // stored as Display P3 numbers read as the sRGB colours again. A profile that cannot be
    // used leaves the numbers as they are.
    void colourProfilesAreHonoured_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRgb>("stored"); // the numbers in the file
        QTest::addColumn<QRgb>("meant");  // the colour shown
        QTest::addColumn<int>("tolerance");
        const QRgb green = qRgb(0, 200, 0), orange = qRgb(240, 120, 20);
        const QByteArray p3 = Saved(DisplayP3());
        for (const QRgb colour : {green, orange}) {
            const QImage stored = InDisplayP3(Filled(QSize(32, 32), colour));
            const QRgb numbers = stored.pixel(0, 0);
            const QString name = Colour(colour);
            const QByteArray marker = QByteArray("ICC_PROFILE\0", 12);
            // Within what 8-bit numbers carry across: near 0 a level of P3 is several of sRGB.
            QTest::newRow(qPrintable("JPEG, Display P3, " + name))
                << JpegWith(stored, {{0xe2, marker + char(1) + char(1) + p3}}) << numbers << colour << 8;
            const qsizetype half = p3.size() / 2;
            QTest::newRow(qPrintable("JPEG, Display P3 in two markers out of order, " + name))
                << JpegWith(stored, {{0xe2, marker + char(2) + char(2) + p3.mid(half)}, {0xe2, marker + char(1) + char(2) + p3.left(half)}})
                << numbers << colour << 8;
            QTest::newRow(qPrintable("PNG, Display P3, " + name)) << PngWith(stored, IccpChunk(p3)) << numbers << colour << 3;
            QTest::newRow(qPrintable("WebP, Display P3, " + name)) << WebpWith(stored, true, p3, {}) << numbers << colour << 3;
            // P3's primaries said as cHRM, with sRGB's curve (a gamma of 1/2.2 is taken as sRGB's).
            const QByteArray chrm = PngChunk("cHRM", Be(31270, 4) + Be(32900, 4) + Be(68000, 4) + Be(32000, 4) + Be(26500, 4) +
                                                         Be(69000, 4) + Be(15000, 4) + Be(6000, 4));
            QTest::newRow(qPrintable("PNG, P3 primaries as cHRM, " + name))
                << PngWith(stored, PngChunk("gAMA", Be(45455, 4)) + chrm) << numbers << colour << 2;
        }
        // A linear grey: stored 128 is half the light, which sRGB writes 188.
        const Profile linearGrey = [] {
            cmsToneCurve *linear = cmsBuildGamma(nullptr, 1.0);
            Profile profile(cmsCreateGrayProfile(cmsD50_xyY(), linear), cmsCloseProfile);
            cmsFreeToneCurve(linear);
            return profile;
        }();
        const QImage grey = Filled(QSize(16, 16), qRgb(128, 128, 128)).convertToFormat(QImage::Format_Grayscale8);
        QTest::newRow("grey JPEG, linear grey profile")
            << JpegWith(grey, {{0xe2, QByteArray("ICC_PROFILE\0", 12) + char(1) + char(1) + Saved(linearGrey)}})
            << qRgb(128, 128, 128) << qRgb(188, 188, 188) << 2;
        QTest::newRow("PNG, gamma 1") << PngWith(Filled(QSize(8, 8), qRgb(128, 128, 128)), PngChunk("gAMA", Be(100000, 4)))
                                      << qRgb(128, 128, 128) << qRgb(188, 188, 188) << 2;
        // sRGB said outright outweighs a gamma beside it.
        QTest::newRow("PNG, sRGB beside gamma 1")
            << PngWith(Filled(QSize(8, 8), qRgb(128, 128, 128)), PngChunk("sRGB", QByteArray(1, '\0')) + PngChunk("gAMA", Be(100000, 4)))
            << qRgb(128, 128, 128) << qRgb(128, 128, 128) << 0;
        // Unusable: not a profile; a profile of grey on a colour picture.
        const QImage plain = Filled(QSize(16, 16), orange);
        QTest::newRow("JPEG, broken profile")
            << JpegWith(plain, {{0xe2, QByteArray("ICC_PROFILE\0", 12) + char(1) + char(1) + QByteArray(300, 'x')}})
            << orange << orange << 3;
        QTest::newRow("PNG, grey profile on colours") << PngWith(plain, IccpChunk(Saved(linearGrey))) << orange << orange << 0;
        QByteArray truncated = p3.left(p3.size() - 40);
        QTest::newRow("WebP, profile cut short") << WebpWith(plain, true, truncated, {}) << orange << orange << 0;
    }

    void colourProfilesAreHonoured()
    {
        QFETCH(QByteArray, file);
        QFETCH(QRgb, stored);
        QFETCH(QRgb, meant);
        QFETCH(int, tolerance);
        // The file's own numbers, shown as they are, would be wrong.
        if (stored != meant)
            QVERIFY(Difference(Filled(QSize(1, 1), stored), Filled(QSize(1, 1), meant)) > 3 * tolerance);
        for (const QSize wanted : {QSize(100, 100), QSize(3, 3)}) {
            const DecodedPicture read = Read(file, wanted);
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            const QImage expected = Filled(read.image.size(), meant);
            QVERIFY2(Difference(OverBackground(read.image), expected) <= tolerance,
                     qPrintable(Colour(read.image.pixel(1, 1)) + " for " + Colour(meant)));
        }
    }

    // WebP of every kind, folded like the other formats; the first frame of an animation on its
    // canvas; cut-off and broken files refused as for the other photos.
    void webpPicturesAreRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("expected"); // null where refused
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("tolerance");
        QImage pattern(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                pattern.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
        // Red nobody sees beside a mid-grey at a mid alpha, above blue; in blocks of a lossy
        // coder's own size, so that its colours stay apart.
        QImage translucent(16, 16, QImage::Format_ARGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                translucent.setPixel(x, y, y >= 8 ? qRgb(0, 0, 255) : x < 8 ? qRgba(255, 0, 0, 0) : qRgba(128, 128, 128, 128));
        const QByteArray lossless = Riff(WebpImageChunks(pattern, true));
        const QByteArray lossy = Riff(WebpImageChunks(pattern, false));
        QTest::newRow("lossless") << lossless << pattern << QString() << 0;
        QTest::newRow("lossy") << lossy << pattern << QString() << 6;
        QTest::newRow("lossless with alpha") << WebpWith(translucent, true, {}, {}) << translucent << QString() << 0;
        QTest::newRow("lossy with alpha") << WebpWith(translucent, false, {}, {}) << translucent << QString() << 6;
        QImage red(6, 4, QImage::Format_RGB32), blue(8, 8, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        blue.fill(qRgb(0, 0, 255));
        QImage firstFrame(8, 8, QImage::Format_ARGB32);
        firstFrame.fill(0);
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 8; ++x)
                firstFrame.setPixel(x, y, qRgb(255, 0, 0));
        QTest::newRow("animation: its first frame on its canvas") << WebpAnimation(QSize(8, 8), red, QPoint(2, 2), blue)
                                                                  << firstFrame << QString() << 0;
        QTest::newRow("lossy, cut in half") << lossy.left(lossy.size() / 2) << QImage() << QStringLiteral("途中で切れて") << 0;
        QTest::newRow("lossless, cut in half") << lossless.left(lossless.size() / 2) << QImage() << QStringLiteral("途中で切れて") << 0;
        QTest::newRow("header alone") << lossy.left(12) << QImage() << QStringLiteral("途中で切れて") << 0;
        QByteArray broken = lossy;
        broken[12 + 8 + 3] = 0; // the frame's start code
        QTest::newRow("broken frame") << broken << QImage() << QStringLiteral("読めません") << 0;
        QByteArray claims = lossless;
        claims.replace(16, 4, Le(0x7ffffff0u, 4)); // its chunk claims two gigabytes
        QTest::newRow("chunk longer than the file") << claims << QImage() << QStringLiteral("途中で切れて") << 0;
    }

    void webpPicturesAreRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QImage, expected);
        QFETCH(QString, problem);
        QFETCH(int, tolerance);
        const DecodedPicture read = Read(file, QSize(100, 100));
        if (expected.isNull()) {
            QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
            QVERIFY(read.image.isNull());
            return;
        }
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.image.size(), expected.size());
        // Hidden colours aside, the picture as the board shows it: pixel for pixel where the coding
        // is lossless; where it is lossy, as the average of each part, its edges' ringing aside.
        if (tolerance == 0)
            QCOMPARE(Difference(OverBackground(read.image), OverBackground(expected)), 0);
        const DecodedPicture small = Read(file, QSize(2, 2));
        const int off = Difference(OverBackground(small.image), OverBackground(AreaAveraged(expected, QSize(2, 2))));
        QVERIFY2(off <= qMax(tolerance, 1), qPrintable(QString::number(off)));
    }

    // A photo many times the board is decoded at a reduced scale, whose last column and row may
    // stand for part of a pixel: they weigh by that part, and the board is the exact average of
    // the picture's true extent.
    void aReducedScaleKeepsThePicturesTrueExtent_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<int>("tolerance");
        auto stripe = [](int size, int blackTo) {
            QImage image(size, size, QImage::Format_RGB32);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    image.setPixel(x, y, x < blackTo && y < blackTo ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            return image;
        };
        // 249 at a half is 124½ pixels: the last one is half a pixel.
        QTest::newRow("249 square, black to 240, at 60") << stripe(249, 240) << QSize(60, 60) << 6;
        QTest::newRow("9 square, black to 8, at 2") << stripe(9, 8) << QSize(2, 2) << 6;
        QImage photo(1283, 961, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 255) / 1282, (y * 255) / 960, ((x / 40 + y / 40) % 2) * 255));
        QTest::newRow("1283 x 961 at 60") << photo << QSize(60, 60) << 6;
    }

    void aReducedScaleKeepsThePicturesTrueExtent()
    {
        QFETCH(QImage, picture);
        QFETCH(QSize, wanted);
        QFETCH(int, tolerance);
        const QByteArray jpeg = SavedByQt(picture, "JPEG");
        const DecodedPicture whole = Read(jpeg, picture.size());
        const DecodedPicture reduced = Read(jpeg, wanted);
        QVERIFY2(reduced.problem.isEmpty(), qPrintable(reduced.problem));
        const QImage exact = AreaAveraged(whole.image, wanted);
        QVERIFY2(Difference(reduced.image, exact) <= tolerance,
                 qPrintable(QStringLiteral("%1 from the full decode's average").arg(Difference(reduced.image, exact))));
    }

    // The rule that alpha 0 everywhere means no alpha is a bitmap's alone: a PNG or a GIF so is
    // transparent, and the board shows the white it lies on.
    void transparentPhotosShowTheWhiteTheyLieOn_data()
    {
        QTest::addColumn<QByteArray>("file");
        QImage hidden(4, 4, QImage::Format_ARGB32);
        hidden.fill(qRgba(200, 0, 0, 0));
        QTest::newRow("PNG, alpha 0") << SavedByQt(hidden, "PNG");
        // 16-bit alpha 1 of 65535 rounds to 0.
        QByteArray rgba16;
        for (int i = 0; i < 16; ++i)
            rgba16 += Be(50000, 2) + Be(0, 2) + Be(0, 2) + Be(1, 2);
        QByteArray raw;
        for (int y = 0; y < 4; ++y)
            raw += QByteArray(1, '\0') + rgba16.mid(y * 32, 32);
        uLongf size = compressBound(uLong(raw.size()));
        QByteArray packed(qsizetype(size), '\0');
        compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()));
        QTest::newRow("PNG, 16-bit alpha that rounds to 0")
            << QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", Be(4, 4) + Be(4, 4) + QByteArray::fromHex("1006000000")) +
                   PngChunk("IDAT", packed.left(qsizetype(size))) + PngChunk("IEND", {});
        // A GIF of one pixel, of its transparent colour.
        QTest::newRow("GIF, its transparent colour everywhere")
            << QByteArray("GIF89a") + QByteArray::fromHex("01000100800000c80000ffffff" "21f9040100000000"
                                                          "2c00000000010001000002024401003b");
        QTest::newRow("WebP, alpha 0") << WebpWith(hidden, true, {}, {});
    }

    void transparentPhotosShowTheWhiteTheyLieOn()
    {
        QFETCH(QByteArray, file);
        const DecodedPicture read = Read(file, QSize(100, 100));
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        const QImage board = ScaleToBoard(read.image, QSize(8, 8), 1.0).toImage();
        QCOMPARE(Colour(board.pixel(4, 4)), Colour(qRgb(255, 255, 255)));
    }
};

} // namespace surabe

QTEST_MAIN(surabe::PhotoTest)
#include "photo_test.moc"
