// Photos as a viewer shows them: turned as the camera held them, in their true colours, WebP among them, and
// exact where the decoder works at a reduced scale.
#include "AreaAverage.h"
#include "BoardPicture.h"
#include "JpegReader.h"
#include "PhotoFixtures.h"
#include "PictureFingerprint.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

#include <cstdlib>

namespace surabe {

namespace {

using namespace fixtures;

DecodedPicture Read(const QByteArray &bytes, QSize wanted)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadPicture(buffer, bytes.size(), wanted);
}

// A printer's profile of an odd press, whose cyan ink takes green away and magenta red (the other
// way round from what a JPEG's inks mean without a profile): its colour at every corner of the
// inks, for Little CMS to interpolate between.
Profile SwappedInks()
{
    Profile profile(cmsCreateProfilePlaceholder(nullptr), cmsCloseProfile);
    cmsSetProfileVersion(profile.get(), 4.3);
    cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
    cmsSetColorSpace(profile.get(), cmsSigCmykData);
    cmsSetPCS(profile.get(), cmsSigLabData);
    const Profile srgb(cmsCreate_sRGBProfile(), cmsCloseProfile);
    const Profile lab(cmsCreateLab4Profile(nullptr), cmsCloseProfile);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb.get(), TYPE_RGB_DBL, lab.get(), TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    cmsUInt16Number table[16 * 3];
    for (int corner = 0; corner < 16; ++corner) { // cyan varies slowest
        const int c = corner >> 3 & 1, m = corner >> 2 & 1, y = corner >> 1 & 1, k = corner & 1;
        const double rgb[3] = {double((1 - m) * (1 - k)), double((1 - c) * (1 - k)), double((1 - y) * (1 - k))};
        cmsCIELab colour;
        cmsDoTransform(toLab, rgb, &colour, 1);
        cmsFloat2LabEncoded(table + 3 * corner, &colour);
    }
    cmsDeleteTransform(toLab);
    cmsPipeline *pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    // As an A-to-B table holds it: curves (here none), the table, curves.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, table));
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile.get(), cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    return profile;
}

// A CMYK JPEG of one colour as Adobe's programs write it, each ink stored inverted; or YCCK, its
// inks turned as YCbCr turns colours.
QByteArray CmykJpeg(QSize size, const std::array<uchar, 4> &inks, const QByteArray &profile, bool ycck = false)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &out, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_start_compress(&info, TRUE);
    if (!profile.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET *>(profile.constData()), unsigned(profile.size()));
    std::vector<JSAMPLE> row(size_t(size.width()) * 4);
    for (int x = 0; x < size.width(); ++x)
        for (int k = 0; k < 4; ++k)
            row[size_t(4 * x + k)] = JSAMPLE(255 - inks[size_t(k)]);
    for (int y = 0; y < size.height(); ++y) {
        JSAMPROW start = row.data();
        jpeg_write_scanlines(&info, &start, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(length));
    std::free(out);
    return bytes;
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

// The read of the row's file at 100 × 100: refused with its problem, or the expected picture
// as the board shows it: pixel for pixel where the coding is lossless; where it is lossy, as
// the average of each part, its edges' ringing aside. Hidden colours never count.
void ReadsAsExpected()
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
    if (tolerance == 0)
        QCOMPARE(Difference(OverBackground(read.image), OverBackground(expected)), 0);
    const DecodedPicture small = Read(file, QSize(2, 2));
    const int off = Difference(OverBackground(small.image), OverBackground(AreaAveraged(expected, QSize(2, 2))));
    QVERIFY2(off <= qMax(tolerance, 1), qPrintable(QString::number(off)));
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
        // The orientation is a SHORT: the same bytes said to be a LONG are no orientation.
        QByteArray asLong = ExifBlock(6, false);
        asLong.replace(12, 2, Le(4, 2));
        QTest::newRow("orientation as a LONG") << PngWith(asSeen, PngChunk("eXIf", asLong)) << QSize(100, 100) << 0;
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
        // Full cyan ink: cyan without a profile, what the press's profile says with one.
        const QByteArray cyan = CmykJpeg(QSize(16, 16), {255, 0, 0, 0}, {});
        QTest::newRow("CMYK JPEG without a profile") << cyan << qRgb(0, 255, 255) << qRgb(0, 255, 255) << 2;
        // Each ink its own: (255 - ink) × (255 - black) / 255, red from cyan, green from magenta, blue from yellow.
        QTest::newRow("CMYK JPEG, unequal inks") << CmykJpeg(QSize(16, 16), {40, 90, 160, 30}, {}) << qRgb(190, 146, 84)
                                                 << qRgb(190, 146, 84) << 2;
        QTest::newRow("YCCK JPEG, unequal inks") << CmykJpeg(QSize(16, 16), {40, 90, 160, 30}, {}, true) << qRgb(190, 146, 84)
                                                 << qRgb(190, 146, 84) << 3;
        QTest::newRow("CMYK JPEG, the press's profile")
            << CmykJpeg(QSize(16, 16), {255, 0, 0, 0}, Saved(SwappedInks())) << qRgb(0, 255, 255) << qRgb(255, 0, 255) << 4;
        // Gamma 1/2.8: stored 128 is (128 / 255)^2.8 of the light, which sRGB writes 106.
        QTest::newRow("PNG, gamma 1/2.8") << PngWith(Filled(QSize(8, 8), qRgb(128, 128, 128)), PngChunk("gAMA", Be(35714, 4)))
                                         << qRgb(128, 128, 128) << qRgb(106, 106, 106) << 2;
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
        QTest::newRow("animation: an opaque first frame over all its canvas")
            << WebpAnimation(QSize(8, 8), blue, QPoint(), red) << blue << QString() << 0;
        // Red kept under transparent pixels in every other column: libwebp would shrink a lossy
        // picture's colour unweighed, and show it.
        QImage hiddenStripes(32, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                hiddenStripes.setPixel(x, y, x % 2 ? qRgba(255, 0, 0, 0) : y < 16 ? qRgb(0, 0, 255) : qRgb(0, 200, 0));
        QTest::newRow("lossy with alpha, red kept under transparent columns")
            << WebpWith(hiddenStripes, false, {}, {}, true) << hiddenStripes << QString() << 6;
        QTest::newRow("lossless with alpha, red kept under transparent columns")
            << WebpWith(hiddenStripes, true, {}, {}, true) << hiddenStripes << QString() << 0;
        QTest::newRow("animation: its first frame beyond its canvas")
            << WebpAnimation(QSize(8, 8), red, QPoint(4, 6), blue) << QImage() << QStringLiteral("読めません") << 0;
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

    void webpPicturesAreRead() { ReadsAsExpected(); }

    // GIF's first picture on its screen, in rows or in passes, what it leaves of the screen
    // transparent or the background; cut-off files refused.
    void gifPicturesAreRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("expected"); // null where refused
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("tolerance");
        QImage indexed(40, 30, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 64; ++i)
            table << qRgb(i * 4, 255 - i * 4, i * 37 % 256);
        indexed.setColorTable(table);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                indexed.setPixel(x, y, uint(x * 3 + y * 5 + x * y) % 64);
        QImage hiding = indexed;
        hiding.setColor(5, qRgba(255, 0, 0, 0));
        const QByteArray rows = GifOf(indexed, false);
        QTest::newRow("in rows") << rows << indexed.convertToFormat(QImage::Format_RGB32) << QString() << 0;
        QTest::newRow("in four passes") << GifOf(indexed, true) << indexed.convertToFormat(QImage::Format_RGB32) << QString() << 0;
        QTest::newRow("a transparent entry") << GifOf(hiding, false) << hiding.convertToFormat(QImage::Format_ARGB32) << QString() << 0;
        QTest::newRow("a transparent entry, in four passes")
            << GifOf(hiding, true) << hiding.convertToFormat(QImage::Format_ARGB32) << QString() << 0;
        // A red picture, 6 × 4, on a screen of 8 × 8 whose background is blue.
        QImage red(6, 4, QImage::Format_Indexed8);
        red.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
        red.fill(0);
        QImage hiddenRed = red;
        hiddenRed.setColorTable({qRgb(255, 0, 0), qRgba(0, 0, 255, 0)});
        auto onScreen = [](QPoint at, QRgb around) {
            QImage screen(8, 8, QImage::Format_ARGB32);
            screen.fill(around);
            for (int y = at.y(); y < qMin(8, at.y() + 4); ++y)
                for (int x = at.x(); x < qMin(8, at.x() + 6); ++x)
                    screen.setPixel(x, y, qRgb(255, 0, 0));
            return screen;
        };
        for (const bool interlaced : {false, true}) {
            const char *kind = interlaced ? ", in four passes" : "";
            QTest::addRow("on its screen's background%s", kind)
                << GifOf(red, interlaced, QSize(8, 8), QPoint(2, 2), 1) << onScreen(QPoint(2, 2), qRgb(0, 0, 255)) << QString() << 0;
            QTest::addRow("partly beyond its screen%s", kind)
                << GifOf(red, interlaced, QSize(8, 8), QPoint(4, 6), 1) << onScreen(QPoint(4, 6), qRgb(0, 0, 255)) << QString() << 0;
            // With a transparent entry, what the picture leaves is transparent, whatever the background.
            QTest::addRow("with a transparent entry, partly beyond its screen%s", kind)
                << GifOf(hiddenRed, interlaced, QSize(8, 8), QPoint(4, 6), 0) << onScreen(QPoint(4, 6), qRgba(0, 0, 255, 0))
                << QString() << 0;
        }
        QTest::newRow("wholly beyond its screen") << GifOf(red, false, QSize(8, 8), QPoint(8, 0), 1)
                                                  << onScreen(QPoint(8, 8), qRgb(0, 0, 255)) << QString() << 0;
        const QString cutOff = QStringLiteral("途中で切れて");
        QTest::newRow("cut in its rows") << rows.left(rows.size() / 2) << QImage() << cutOff << 0;
        QTest::newRow("in four passes, cut in its last pass") << GifOf(indexed, true).chopped(40) << QImage() << cutOff << 0;
        QTest::newRow("its screen alone") << rows.left(13) << QImage() << cutOff << 0;
        QTest::newRow("its signature alone") << rows.left(6) << QImage() << cutOff << 0;
        // The coded pixels end, by their own end code, a row before the picture does.
        QByteArray taller = GifOf(red, false);
        taller[8] = taller[13 + 6 + 1 + 6] = char(5); // the screen's height and the picture's: 5 rows
        QTest::newRow("its coded pixels end before its last row") << taller << QImage() << cutOff << 0;
        QByteArray noScreen = rows;
        noScreen[6] = noScreen[7] = 0;
        QTest::newRow("a screen 0 wide") << noScreen << QImage() << QStringLiteral("読めません") << 0;
    }

    void gifPicturesAreRead() { ReadsAsExpected(); }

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
        QImage tall(250, 1000, QImage::Format_RGB32);
        for (int y = 0; y < tall.height(); ++y)
            for (int x = 0; x < tall.width(); ++x)
                tall.setPixel(x, y, qRgb((x * 255) / 249, (y * 255) / 999, ((x / 40 + y / 40) % 2) * 255));
        // The decoder's smaller scales are a low-pass of each block, not its average, and its colours
        // are made after it: sharp edges of strong colour stand further off, here 16 levels at a
        // scale of a half (at an eighth, with finer checks of pure red and blue, some 45). The same
        // edges in one brightness stay within 6.
        QTest::newRow("250 x 1000, edges of strong colour every 40 pixels, at 60") << tall << QSize(60, 60) << 20;
        QImage greyTall = tall;
        for (int y = 0; y < tall.height(); ++y)
            for (int x = 0; x < tall.width(); ++x)
                greyTall.setPixel(x, y, qRgb(qBlue(tall.pixel(x, y)), qBlue(tall.pixel(x, y)), qBlue(tall.pixel(x, y))));
        QTest::newRow("250 x 1000, grey edges every 40 pixels, at 60") << greyTall << QSize(60, 60) << 6;
    }

    // The smallest of the decoder's scales, in eighths, still twice the board each way.
    void aJpegIsDecodedAtTheSmallestScaleTwiceTheBoard_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<int>("eighths");
        QTest::newRow("6000 x 4000 for a 7 x 7 board of 327 pixels") << QSize(6000, 4000) << QSize(327, 327) << 2;
        QTest::newRow("250 x 1000 for 60 x 60: the narrow side decides") << QSize(250, 1000) << QSize(60, 60) << 4;
        QTest::newRow("1283 x 961 for 60 x 60: an eighth, 161 x 121") << QSize(1283, 961) << QSize(60, 60) << 1;
        QTest::newRow("960 x 960 for 60 x 60: an eighth is exactly twice") << QSize(960, 960) << QSize(60, 60) << 1;
        QTest::newRow("959 x 959 for 60 x 60: an eighth rounds up to 120") << QSize(959, 959) << QSize(60, 60) << 1;
        QTest::newRow("951 x 951 for 60 x 60: an eighth is 119") << QSize(951, 951) << QSize(60, 60) << 2;
        QTest::newRow("100 x 100 for 60 x 60: whole") << QSize(100, 100) << QSize(60, 60) << 8;
    }

    void aJpegIsDecodedAtTheSmallestScaleTwiceTheBoard()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, target);
        QFETCH(int, eighths);
        QCOMPARE(JpegEighths(size, target), eighths);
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

    // A GIF whose first picture's coded pixels end before its last pixel, or whose file ends
    // before them, is refused as cut off.
    void cutGifsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem"); // empty where it is read
        const QByteArray screen = QByteArray("GIF89a") + QByteArray::fromHex("00100010800000" "ff0000ffffff");
        const QByteArray whole = QByteArray("GIF89a") + QByteArray::fromHex("01000100800000c80000ffffff"
                                                                            "21f9040000000000" "2c00000000010001000002024401003b");
        QTest::newRow("whole") << whole << QString();
        QTest::newRow("without its end mark") << whole.chopped(1) << QString();
        QTest::newRow("its coded pixels cut") << whole.chopped(4) << QStringLiteral("途中で切れて");
        QTest::newRow("cut in an extension") << whole.left(20) << QStringLiteral("途中で切れて");
        // Code size 2: codes of three bits at first. Six bytes of codes are 16, which stand for
        // 136 pixels at most; a picture of 6 × 6 pixels of one colour codes in three.
        auto withData = [](int side, const QByteArray &data) {
            return QByteArray("GIF89a") + Le(quint32(side), 2) + Le(quint32(side), 2) + QByteArray::fromHex("800000c80000ffffff") +
                   QByteArray::fromHex("2c00000000") + Le(quint32(side), 2) + Le(quint32(side), 2) + QByteArray::fromHex("0002") +
                   char(data.size()) + data + QByteArray::fromHex("003b");
        };
        QTest::newRow("16 × 16, six bytes of codes") << withData(16, QByteArray::fromHex("040000000000")) << QStringLiteral("途中で切れて");
        QImage red(6, 6, QImage::Format_Indexed8);
        red.setColorTable({qRgb(200, 0, 0), qRgb(255, 255, 255)});
        red.fill(0);
        const QByteArray six = GifOf(red, false);
        QTest::newRow("6 × 6, made by giflib") << six << QString();
        QTest::newRow("6 × 6, a byte of its codes lost") << six.left(six.size() - 4) + six.right(3) << QStringLiteral("途中で切れて");
        QTest::newRow("a 4096 × 4096 screen and no picture") << screen << QStringLiteral("途中で切れて");
        QTest::newRow("a 4096 × 4096 screen and its end mark") << screen + ";" << QStringLiteral("途中で切れて");
    }

    void cutGifsAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        const DecodedPicture read = Read(file, QSize(100, 100));
        if (problem.isEmpty()) {
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            QCOMPARE(Colour(read.image.pixel(0, 0)), Colour(qRgb(200, 0, 0)));
        } else {
            QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
        }
    }

    void transparentPhotosShowTheWhiteTheyLieOn()
    {
        QFETCH(QByteArray, file);
        const DecodedPicture read = Read(file, QSize(100, 100));
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        const QImage board = ScaleToBoard(read.image, QSize(8, 8), 1.0).toImage();
        QCOMPARE(Colour(board.pixel(4, 4)), Colour(qRgb(255, 255, 255)));
    }

    // The same pixels from the same file on every system the game is built for: the decoders,
    // the colour conversion and the turns are the same code everywhere.
    void theSamePhotosOnEverySystem_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shrunk"); // at 60 × 60
        QTest::addColumn<QString>("whole");  // at its own size
        QImage photo(150, 100, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5 + x * x / 40) % 256, (x * y / 30) % 256));
        QImage translucent = photo.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < translucent.height(); ++y)
            for (int x = 0; x < translucent.width(); ++x)
                translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xffffff) | (quint32((x + y) % 256) << 24));
        const QByteArray p3 = Saved(DisplayP3());
        QTest::newRow("JPEG, Display P3, orientation 6")
            << JpegWith(photo, {{0xe1, QByteArray("Exif\0\0", 6) + ExifBlock(6, false)},
                               {0xe2, QByteArray("ICC_PROFILE\0\1\1", 14) + p3}}, 90)
            << "60x60 e0f1ae3c2f83ac49" << "100x150 3f05a3f57108dc83";
        QTest::newRow("PNG, Display P3, orientation 7") << PngWith(photo, IccpChunk(p3) + PngChunk("eXIf", ExifBlock(7, true)))
                                                        << "60x60 4bb8aedbdd2f73d0" << "100x150 6f7962ea92387cc0";
        // Lossy pictures as a file of their own, not made here: another version of the encoder
        // would code them otherwise. 48 × 32, translucent, coded by libwebp 1.2.4 at quality 60.
        const QByteArray lossyWithAlpha = QByteArray::fromHex(
            "524946462a02000057454250565038580a000000100000002f00001f0000414c50481f000000091f201020439cb81311"
            "8107336ddb58e5188d3fa39d11fd0fae1aa00a3c1a0056503820e4010000100c009d012a300020003eb14a9a49a72422"
            "21301aad50e016096c00ac32848457aaf98253bae245c6101b713c5cbd703a203fa0758ef3eefb12fed97a30561042ce"
            "c40f682f626a830e807cb0c2b293bd641e684bfc2ecac8e13c0a39a429b069b3758b3d316f2a0800feff3a41f8318acf"
            "0f77e0f7a75f964da4377d7c5d05ddd62c049176cf0068d3a335b99fe5d18ca80af33ccdf23f6336834f38d2bd222b18"
            "e737a907715515067fa8873294099bba9919ca13c81702b06e40ad9688cd5d63c7104048df5ae04a9b00f6ae15e3e772"
            "2cd98a1543d972c4bc81ec13622f07e5136393b3a35141797cb5dd29c4003fd2d056c8a50e139613e29ff7d553b3b417"
            "9f1f223b5e4fa4bec37f6dae8eabdedfd82fc14c7fc63c1e4cf80a8d0ed61bd9b1c5fec661ebbeb5a2ea4e52960183ef"
            "864306a5138ff3026a193c7491f1a85f567946835a3229da7c9856140069f8ff340e23602a48ecee177c733a8b3f54d2"
            "e490e4af96955205090b3ffea0b756e7b805b34463c689ea5c1fc4a3d82606569d4f2a87150e1e4f28aff45dd4cdc3c0"
            "97210094c3f0536b5441c306d09cec98bd005a4204a06ff5290dc0b03c4ed31dc8ec892b45e3b2a19b49a48d5ea654aa"
            "df8eb1ef1883643d48ad6106f642ff9aa08f6e6e36c8116ebf45245f6ad9a7ca0000");
        QTest::newRow("WebP, lossy with alpha") << lossyWithAlpha << "48x32 7f3420c531828641" << "48x32 7f3420c531828641";
        QTest::newRow("WebP, lossless with alpha, orientation 8") << WebpWith(translucent, true, {}, ExifBlock(8, false))
                                                                  << "60x60 a2b67389b049b427" << "100x150 74098446f77105a8";
    }

    void theSamePhotosOnEverySystem()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shrunk);
        QFETCH(QString, whole);
        auto fingerprint = [&file](QSize wanted) { return PictureFingerprint(Read(file, wanted)); };
        QCOMPARE(fingerprint(QSize(60, 60)), shrunk);
        QCOMPARE(fingerprint(QSize(1000, 1000)), whole);
    }
};

} // namespace surabe

QTEST_MAIN(surabe::PhotoTest)
#include "photo_test.moc"
