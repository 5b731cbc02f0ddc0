// Reading a picture file whatever its format: the picture by its content, alpha weighed alike, the
// exact average and the same pixels on every system, cut and broken files, files that claim much,
// paths that name no regular file, reads that fail part way, and the bar that follows the work.
#include "AreaAverage.h"
#include "BitmapFixtures.h"
#include "BitmapSamples.h"
#include "BoardPicture.h"
#include "CostlyFiles.h"
#include "PictureCache.h"
#include "PictureChecks.h"
#include "PictureFile.h"
#include "PictureFingerprint.h"
#include "PictureMessages.h"
#include "ReadWatch.h"
#include "RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace surabe {

using namespace fixtures;

namespace {

// A GIF of a row of two pixels, the first one transparent.
QByteArray TwoPixelGif(const QImage &picture)
{
    QByteArray table;
    for (const int x : {0, 1})
        table += char(qRed(picture.pixel(x, 0))) + QByteArray(1, char(qGreen(picture.pixel(x, 0)))) + char(qBlue(picture.pixel(x, 0)));
    // Codes of three bits: clear, 0, 1, end.
    return QByteArray("GIF89a") + QByteArray::fromHex("020001008000 00") + table + QByteArray::fromHex("21f9040100000000") +
           QByteArray::fromHex("2c000000000200010000" "02" "02440a00" "3b");
}

// An RGB PNG whose transparent colour (tRNS) is that of its first pixel of alpha 0.
QByteArray RgbPngWithKey(const QImage &picture)
{
    QByteArray rows, key;
    for (int y = 0; y < picture.height(); ++y) {
        rows += '\0';
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const QByteArray rgb = QByteArray(1, char(qRed(p))) + char(qGreen(p)) + char(qBlue(p));
            rows += rgb;
            if (qAlpha(p) == 0 && key.isEmpty())
                key = Be(quint32(qRed(p)), 2) + Be(quint32(qGreen(p)), 2) + Be(quint32(qBlue(p)), 2);
        }
    }
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", Be(quint32(picture.width()), 4) + Be(quint32(picture.height()), 4) + QByteArray::fromHex("0802000000")) +
           PngChunk("tRNS", key) + PngChunk("IDAT", qCompress(rows).mid(4)) + PngChunk("IEND", {});
}

// A PNG written by libpng itself, of any colour type, depth and interlacing, of `image`: the
// channels are taken to the depth by dropping their low bits (grey is the red channel), a
// palette holds the image's colours with their alpha.
QByteArray PngOf(const QImage &image, int colourType, int depth, bool interlaced)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        qFatal("libpng could not write the test picture");
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<QByteArray *>(png_get_io_ptr(p))->append(reinterpret_cast<const char *>(data), qsizetype(n));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    QList<QRgb> palette;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!palette.contains(image.pixel(x, y)))
                    palette << image.pixel(x, y);
        std::vector<png_color> colours;
        std::vector<png_byte> alphas;
        for (QRgb colour : palette) {
            colours.push_back({png_byte(qRed(colour)), png_byte(qGreen(colour)), png_byte(qBlue(colour))});
            alphas.push_back(png_byte(qAlpha(colour)));
        }
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    const int channels = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_PALETTE ? 1
                         : colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                 ? 2
                         : colourType == PNG_COLOR_TYPE_RGB                                        ? 3
                                                                                                   : 4;
    std::vector<QByteArray> rows;
    for (int y = 0; y < image.height(); ++y) {
        QByteArray row;
        quint32 bits = 0;
        int used = 0;
        // An image of 16 bits a channel gives its own samples to a 16-bit PNG.
        const bool wide = depth == 16 && image.depth() == 64;
        auto put = [&](int value) { // `value` of 8 bits (or 16 from a wide image), or the palette index
            const quint32 sample = colourType == PNG_COLOR_TYPE_PALETTE ? quint32(value)
                                   : wide                               ? quint32(value)
                                   : depth == 16                        ? quint32(value) * 257
                                                                        : quint32(value) >> (8 - depth);
            bits = (bits << depth) | sample;
            used += depth;
            while (used >= 8) {
                row += char(bits >> (used - 8));
                used -= 8;
            }
        };
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const QRgba64 w = image.pixelColor(x, y).rgba64();
            const std::array<int, 4> all = wide ? std::array<int, 4>{w.red(), w.green(), w.blue(), w.alpha()}
                                                : std::array<int, 4>{qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
            if (colourType == PNG_COLOR_TYPE_PALETTE)
                put(int(palette.indexOf(p)));
            else if (channels <= 2)
                put(all[0]);
            if (channels == 2)
                put(all[3]);
            for (int k = 0; k < (channels >= 3 ? channels : 0); ++k)
                put(all[k]);
        }
        if (used > 0)
            row += char(bits << (8 - used));
        rows.push_back(row);
    }
    std::vector<png_bytep> starts;
    for (QByteArray &row : rows)
        starts.push_back(reinterpret_cast<png_bytep>(row.data()));
    png_write_image(png, starts.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// What packs small in a PNG, over noise: rows of one colour, long runs within rows, and rows
// that repeat four pixels (the levels 0, 64, 128 and 192; 0, 128, 0, 128 at one bit).
QImage WithRuns(const QImage &noise, QRgb run)
{
    QImage image = noise;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (y % 7 == 0 || (x >= 100 && x < 400 && y % 3 == 0))
                line[x] = run;
            else if (y % 5 == 1)
                line[x] = qRgba((x % 4) * 64, (x % 4) * 64, 192 - (x % 4) * 64, qAlpha(run) == 255 ? 255 : 255 - (x % 2) * 100);
        }
    }
    return image;
}

// The picture a grey PNG of `depth` bits holds of `image`: its red channel's top bits, spread
// over 0 to 255.
QImage GreyOfDepth(const QImage &image, int depth)
{
    QImage grey(image.size(), QImage::Format_RGB32);
    const int spread = 255 / ((1 << depth) - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int level = (qRed(image.pixel(x, y)) >> (8 - depth)) * spread;
            grey.setPixel(x, y, qRgb(level, level, level));
        }
    return grey;
}

void PatchBigEndian16(QByteArray &bytes, qsizetype at, quint16 value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value & 0xff);
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;

private slots:
    // A picture that is no bitmap is read by its content, whatever its name.
    void otherFormatsAreReadByTheirContent()
    {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        image.setPixel(2, 1, qRgb(200, 0, 100));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(image.save(&buffer, "PNG"));
        const DecodedPicture decoded = DecodeBytes(png);
        QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
        QCOMPARE(decoded.image.convertToFormat(QImage::Format_RGB32), image);
    }

    // What shows of a picture is weighed by its alpha, whatever the format: a colour under alpha
    // 0 shows nowhere. A bitmap whose alpha is 0 everywhere has none and shows opaque; any other
    // picture so is wholly transparent. On the board a translucent picture is laid over white.
    void colourIsWeighedByAlpha_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QByteArray>("format"); // "BMP" as the bitmap of a 108-byte header, or Qt's name
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRgb>("read");  // the top-left pixel of the picture as read
        QTest::addColumn<QRgb>("shown"); // and as the board shows it
        auto picture = [](QSize size, std::initializer_list<QRgb> pixels) {
            QImage image(size, QImage::Format_ARGB32);
            auto pixel = pixels.begin();
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, *pixel++);
            return image;
        };
        const QImage hiddenRed = picture({2, 1}, {qRgba(255, 0, 0, 0), qRgb(0, 0, 255)});
        const QImage noAlpha = picture({2, 1}, {qRgba(255, 0, 0, 0), qRgba(0, 0, 255, 0)});
        const QImage threeQuarters = picture({2, 2}, {qRgba(255, 0, 0, 191), qRgba(255, 0, 0, 191),
                                                      qRgba(255, 0, 0, 191), qRgba(255, 0, 0, 191)});
        const QImage lastHidden = picture({2, 2}, {qRgba(200, 0, 0, 100), qRgba(0, 200, 0, 100), qRgba(0, 0, 255, 0),
                                                   qRgba(0, 0, 255, 0)});
        const QImage midGrey = picture({1, 1}, {qRgba(128, 128, 128, 128)});
        for (const char *format : {"BMP", "PNG", "PNG palette"}) {
            auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QLatin1String(format) + QLatin1String(", ") + QLatin1String(what)));
            };
            row("red under alpha 0 beside opaque blue, halved") << hiddenRed << QByteArray(format) << QSize(1, 1)
                                                               << qRgba(0, 0, 255, 128) << qRgb(127, 127, 255);
            row("red under alpha 0 beside opaque blue, whole") << hiddenRed << QByteArray(format) << QSize(2, 1)
                                                              << qRgba(0, 0, 0, 0) << qRgb(255, 255, 255);
            const bool bitmap = qstrcmp(format, "BMP") == 0;
            row("alpha 0 everywhere, halved") << noAlpha << QByteArray(format) << QSize(1, 1)
                                             << (bitmap ? qRgb(128, 0, 128) : qRgba(0, 0, 0, 0))
                                             << (bitmap ? qRgb(128, 0, 128) : qRgb(255, 255, 255));
            row("alpha 0 everywhere, whole") << noAlpha << QByteArray(format) << QSize(2, 1)
                                            << (bitmap ? qRgb(255, 0, 0) : qRgba(0, 0, 0, 0))
                                            << (bitmap ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
            row("red at three quarters") << threeQuarters << QByteArray(format) << QSize(1, 1) << qRgba(255, 0, 0, 191)
                                        << qRgb(255, 64, 64);
            // Alpha 0 to the end after translucent pixels is no picture without alpha.
            row("translucent, then alpha 0 to the end") << lastHidden << QByteArray(format) << QSize(1, 1)
                                                        << qRgba(100, 100, 0, 50) << qRgb(225, 225, 205);
            // 128 of grey at 128 of alpha over white: 128 × 128 / 255 + 255 × 127 / 255 = 191.25.
            row("mid-grey at mid alpha") << midGrey << QByteArray(format) << QSize(1, 1) << qRgba(128, 128, 128, 128)
                                        << qRgb(191, 191, 191);
        }
        // A GIF's transparent entry and a PNG's transparent colour: alpha 0, as any other.
        QTest::newRow("GIF, red transparent beside blue, halved") << hiddenRed << QByteArray("GIF") << QSize(1, 1)
                                                                  << qRgba(0, 0, 255, 128) << qRgb(127, 127, 255);
        QTest::newRow("GIF, red transparent beside blue, whole") << hiddenRed << QByteArray("GIF") << QSize(2, 1)
                                                                 << qRgba(0, 0, 0, 0) << qRgb(255, 255, 255);
        QTest::newRow("RGB PNG, its transparent colour beside a near one")
            << picture({2, 1}, {qRgba(10, 20, 30, 0), qRgb(10, 20, 99)}) << QByteArray("PNG key") << QSize(2, 1)
            << qRgba(0, 0, 0, 0) << qRgb(255, 255, 255);
    }

    void colourIsWeighedByAlpha()
    {
        QFETCH(QImage, picture);
        QFETCH(QByteArray, format);
        QFETCH(QSize, wanted);
        QFETCH(QRgb, read);
        QFETCH(QRgb, shown);
        QByteArray bytes;
        if (format == "BMP") {
            QByteArray info108 = Info40(picture.width(), -picture.height(), 32, kBitFields).mid(4) + Le(0x00ff0000, 4) +
                                 Le(0x0000ff00, 4) + Le(0x000000ff, 4) + Le(0xff000000u, 4) + QByteArray(108 - 56, '\0');
            info108.prepend(Le(108, 4));
            bytes = Bitmap(info108, {}, QByteArray(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()));
        } else if (format == "PNG palette") {
            bytes = PngOf(picture, PNG_COLOR_TYPE_PALETTE, 8, false);
        } else if (format == "GIF") {
            bytes = TwoPixelGif(picture);
        } else if (format == "PNG key") {
            bytes = RgbPngWithKey(picture);
        } else {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, format.constData()));
        }
        QTemporaryDir dir;
        const DecodedPicture decoded = ReadPictureFile(WriteTemporary(dir, bytes), wanted);
        QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
        QCOMPARE(decoded.image.size(), wanted);
        const QRgb word = reinterpret_cast<const QRgb *>(decoded.image.constScanLine(0))[0];
        QCOMPARE(QString::number(word, 16), QString::number(read, 16));
        // The same from the kept picture at another scale, and on the board.
        if (wanted.width() > 1) {
            const QImage halved = AreaAveraged(decoded.image, QSize(1, 1));
            const QImage meant = decoded.image.hasAlphaChannel() ? picture : picture.convertToFormat(QImage::Format_RGB32);
            const QImage fromPicture = AreaAveraged(meant, QSize(1, 1));
            QCOMPARE(QString::number(halved.pixel(0, 0), 16), QString::number(fromPicture.pixel(0, 0), 16));
        }
        const QImage board = ScaleToBoard(decoded.image, wanted, 1.0).toImage();
        QCOMPARE(QString::number(board.pixel(0, 0), 16), QString::number(shown, 16));
    }

    // Every format goes through the same exact average: its rows as its own library decodes
    // them (libpng, libjpeg, giflib), or, for the formats Qt reads whole, Qt's picture. The reference is
    // the picture the file holds, averaged exactly. A JPEG decoded at a smaller scale of its own
    // is held to its full decode within 8 a channel, what the decoder's scaling may move the
    // edges of a noisy picture by; at its own size it is exact.
    void everyFormatIsTheExactAreaAverage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QImage>("full"); // what the file holds, at its own size
        QTest::addColumn<int>("tolerance");
        const QImage checkerboard = TestPattern(true, 1, false);
        const QImage noise = TestPattern(false, 1, false), noiseWithAlpha = TestPattern(false, 1, true);
        const QImage coarse = TestPattern(false, 64, false), coarseWithAlpha = TestPattern(false, 64, true);
        auto qtDecoded = [](const QByteArray &file) { return QImage::fromData(file).convertToFormat(QImage::Format_RGB32); };
        QTest::newRow("checkerboard, palette PNG")
            << SavedByQt(checkerboard.convertToFormat(QImage::Format_Indexed8), "PNG") << checkerboard << 1;
        QTest::newRow("checkerboard, grey PNG") << SavedByQt(checkerboard.convertToFormat(QImage::Format_Grayscale8), "PNG")
                                                << checkerboard << 1;
        QTest::newRow("checkerboard, RGB PNG") << SavedByQt(checkerboard, "PNG") << checkerboard << 1;
        QTest::newRow("checkerboard, RGBA PNG") << SavedByQt(checkerboard.convertToFormat(QImage::Format_ARGB32), "PNG")
                                                << checkerboard << 1;
        QTest::newRow("noise, RGBA PNG") << SavedByQt(noiseWithAlpha, "PNG") << noiseWithAlpha << 1;
        QTest::newRow("noise, interlaced RGB PNG") << PngOf(noise, PNG_COLOR_TYPE_RGB, 8, true) << noise << 1;
        QTest::newRow("noise, interlaced RGBA PNG") << PngOf(noiseWithAlpha, PNG_COLOR_TYPE_RGB_ALPHA, 8, true)
                                                    << noiseWithAlpha << 1;
        QTest::newRow("noise, 16-bit RGBA PNG") << PngOf(noiseWithAlpha, PNG_COLOR_TYPE_RGB_ALPHA, 16, false)
                                                << noiseWithAlpha << 1;
        QImage twoBitGrey = coarse; // the writer's grey is the red channel, and 2 bits of it mean 0, 85, 170 or 255
        for (int y = 0; y < twoBitGrey.height(); ++y)
            for (int x = 0; x < twoBitGrey.width(); ++x) {
                const int grey = qRed(coarse.pixel(x, y)) / 64 * 85;
                twoBitGrey.setPixel(x, y, qRgb(grey, grey, grey));
            }
        QTest::newRow("2-bit grey PNG") << PngOf(coarse, PNG_COLOR_TYPE_GRAY, 2, false) << twoBitGrey << 1;
        QImage greyAndAlpha = coarseWithAlpha;
        for (int y = 0; y < greyAndAlpha.height(); ++y)
            for (int x = 0; x < greyAndAlpha.width(); ++x) {
                const QRgb p = coarseWithAlpha.pixel(x, y);
                greyAndAlpha.setPixel(x, y, qRgba(qRed(p), qRed(p), qRed(p), qAlpha(p)));
            }
        QTest::newRow("grey and alpha PNG") << PngOf(greyAndAlpha, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false) << greyAndAlpha << 1;
        QImage fewColours(640, 420, QImage::Format_ARGB32);
        const QRgb four[] = {qRgba(255, 0, 0, 0), qRgba(0, 0, 255, 255), qRgba(0, 200, 0, 128), qRgba(250, 250, 250, 255)};
        for (int y = 0; y < fewColours.height(); ++y)
            for (int x = 0; x < fewColours.width(); ++x)
                fewColours.setPixel(x, y, four[(x * 7 + y * 3 + x * y) % 4]);
        QTest::newRow("palette PNG with transparent entries") << PngOf(fewColours, PNG_COLOR_TYPE_PALETTE, 2, false)
                                                              << fewColours << 1;
        QImage fewColoursWithRuns = fewColours;
        for (int y = 0; y < fewColours.height(); ++y)
            for (int x = 0; x < fewColours.width(); ++x)
                if (y % 4 == 0 || (x < 300 && y % 3 == 0)) // a byte of four indices, then runs of one
                    fewColoursWithRuns.setPixel(x, y, four[y % 4 == 0 ? x % 4 : 2]);
        // Runs are folded before their pixels are made: whole rows, stretches, repeated bytes.
        const QImage runs = WithRuns(noise, qRgb(200, 40, 90)), runsWithAlpha = WithRuns(noiseWithAlpha, qRgba(200, 40, 90, 140));
        const QImage coarseRuns = WithRuns(coarse, qRgb(192, 64, 128));
        for (const bool interlaced : {false, true}) {
            const char *kind = interlaced ? "interlaced " : "";
            for (const int depth : {1, 2, 4, 8})
                QTest::addRow("runs, %s%d-bit grey PNG", kind, depth)
                    << PngOf(coarseRuns, PNG_COLOR_TYPE_GRAY, depth, interlaced) << GreyOfDepth(coarseRuns, depth) << 1;
            QTest::addRow("runs, %sRGB PNG", kind) << PngOf(runs, PNG_COLOR_TYPE_RGB, 8, interlaced) << runs << 1;
            QTest::addRow("runs, %s16-bit RGBA PNG", kind) << PngOf(runsWithAlpha, PNG_COLOR_TYPE_RGB_ALPHA, 16, interlaced)
                                                         << runsWithAlpha << 1;
            QTest::addRow("runs, %spalette PNG", kind) << PngOf(coarseRuns, PNG_COLOR_TYPE_PALETTE, 8, interlaced) << coarseRuns << 1;
        }
        QTest::newRow("runs, palette PNG of 2 bits with transparent entries")
            << PngOf(fewColoursWithRuns, PNG_COLOR_TYPE_PALETTE, 2, false) << fewColoursWithRuns << 1;
        QTest::newRow("runs, interlaced palette PNG of 2 bits with transparent entries")
            << PngOf(fewColoursWithRuns, PNG_COLOR_TYPE_PALETTE, 2, true) << fewColoursWithRuns << 1;
        QTest::newRow("noise, PPM, read whole") << SavedByQt(noise, "PPM") << noise << 1;
        // GIF: a palette of 256 colours, with and without a transparent entry, in rows and in passes.
        QImage noiseIndexed(noise.size(), QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table << qRgb(i, (i * 7) % 256, 255 - i);
        noiseIndexed.setColorTable(table);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noiseIndexed.setPixel(x, y, qRed(noise.pixel(x, y)) ^ qGreen(noise.pixel(x, y)));
        QImage noiseIndexedWithAlpha = noiseIndexed;
        noiseIndexedWithAlpha.setColor(7, qRgba(255, 0, 0, 0));
        for (const bool interlaced : {false, true}) {
            const char *kind = interlaced ? ", in passes" : "";
            QTest::addRow("noise, GIF%s", kind) << GifOf(noiseIndexed, interlaced)
                                                << noiseIndexed.convertToFormat(QImage::Format_RGB32) << 1;
            QTest::addRow("noise, GIF with a transparent entry%s", kind)
                << GifOf(noiseIndexedWithAlpha, interlaced) << noiseIndexedWithAlpha.convertToFormat(QImage::Format_ARGB32) << 1;
        }
        const QByteArray photo = SavedByQt(noise, "JPEG", 90);
        QTest::newRow("noise, JPEG") << photo << qtDecoded(photo) << 8;
        const QByteArray greyPhoto = SavedByQt(noise.convertToFormat(QImage::Format_Grayscale8), "JPEG", 90);
        QTest::newRow("noise, grey JPEG") << greyPhoto << qtDecoded(greyPhoto) << 8;
    }

    void everyFormatIsTheExactAreaAverage()
    {
        QFETCH(QByteArray, file);
        QFETCH(QImage, full);
        QFETCH(int, tolerance);
        QTemporaryDir dir;
        const QString path = WriteTemporary(dir, file);
        for (const QSize wanted : {QSize(327, 327), QSize(60, 60), QSize(1000, 1000)}) {
            const DecodedPicture read = ReadPictureFile(path, wanted);
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            QCOMPARE(read.image.size(), full.size().boundedTo(wanted));
            const QString difference = DifferenceFromAverage(read.image, full, tolerance);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("at %1 px: ").arg(wanted.width()) + difference));
        }
    }

    // What a picture file shows is the same on every system the game is built for: each format
    // read at the board's size and at its own, known by the fingerprint of its pixels, as the
    // Linux game reads them. The Windows build runs this test under Wine.
    void theSamePicturesOnEverySystem_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shrunk"); // at 60 × 60
        QTest::addColumn<QString>("whole");  // at its own size
        const QImage noise = TestPattern(false, 1, false, QSize(120, 90));
        const QImage noiseWithAlpha = TestPattern(false, 1, true, QSize(120, 90));
        QTest::newRow("24-bit bitmap") << SampleBitmap(QStringLiteral("24-bit"), 120, 90).file
                                       << "60x60 501248ab6b1d7d67" << "120x90 3baf65079c36d539";
        QTest::newRow("RLE8 bitmap") << SampleBitmap(QStringLiteral("RLE8 short rows"), 120, 90).file
                                     << "60x60 1cbd95e1ca624e82" << "120x90 347888c3cf9a25df";
        QTest::newRow("32-bit bitmap with alpha") << SampleBitmap(QStringLiteral("32-bit alpha"), 120, 90).file
                                                  << "60x60 6fc39f42b37de962" << "120x90 2537cf57c836cb5d";
        QTest::newRow("RGB PNG") << PngOf(noise, PNG_COLOR_TYPE_RGB, 8, false) << "60x60 279610fb3623fe8c"
                                 << "120x90 88e6d47d0a027a3d";
        QTest::newRow("RGBA PNG, interlaced") << PngOf(noiseWithAlpha, PNG_COLOR_TYPE_RGB_ALPHA, 8, true)
                                              << "60x60 c30950c999bf4f1f" << "120x90 dbec0d3e0008cbea";
        QTest::newRow("palette PNG") << PngOf(TestPattern(false, 64, true, QSize(120, 90)), PNG_COLOR_TYPE_PALETTE, 8, false)
                                     << "60x60 042d508247b86746" << "120x90 c21a29f19e48b4fe";
        QTest::newRow("JPEG") << LibjpegJpeg(noise, false, false) << "60x60 b5f5d4756a296b64" << "120x90 ae41e070f61230e9";
        QTest::newRow("grey JPEG") << LibjpegJpeg(noise, false, false, true) << "60x60 e36b4cb522ec52c3" << "120x90 9541f58166c8d1e4";
        // The same pixels as the RGB PNG's.
        QTest::newRow("PPM") << SavedByQt(noise, "PPM") << "60x60 279610fb3623fe8c" << "120x90 88e6d47d0a027a3d";
        // A red pixel at (1, 1) of a canvas of 3 × 2.
        const QByteArray gif = QByteArray("GIF89a") + QByteArray::fromHex("03000200800000ff0000ffffff"
                                                                          "2c010001000100010000" "0202440100" "3b");
        QTest::newRow("GIF") << gif << "3x2 d1becac737ad2830" << "3x2 d1becac737ad2830";
    }

    void theSamePicturesOnEverySystem()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, shrunk);
        QFETCH(QString, whole);
        QTemporaryDir dir;
        const QString path = WriteTemporary(dir, file);
        auto fingerprint = [&path](QSize wanted) { return PictureFingerprint(ReadPictureFile(path, wanted)); };
        QCOMPARE(fingerprint(QSize(60, 60)), shrunk);
        QCOMPARE(fingerprint(QSize(1000, 1000)), whole);
    }

    // A folder, a device or a pipe typed as the picture is refused before anything is read:
    // a device would be read without end, a pipe block in its opening.
    void pathsThatNameNoRegularFileAreRefusedBeforeAnyRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("answers"); // the messages that may refuse it
        const QStringList notRegular{messages::NotARegularFile()};
        QTest::newRow("folder") << scratch_.path() << notRegular;
        for (const char *device : {"/dev/zero", "/dev/urandom"})
            if (QFileInfo::exists(QString::fromLatin1(device)))
                QTest::newRow(device) << QString::fromLatin1(device) << notRegular;
#ifdef Q_OS_WIN
        // Windows' device names, in every folder: the console would wait for the keyboard. The
        // system may tell of them as devices or as no file at all.
        for (const char *device : {"CON", "CONIN$", "NUL", "COM1", "C:\\AUX.bmp"})
            QTest::newRow(device) << QString::fromLatin1(device)
                                  << notRegular + QStringList{messages::NotFound(), messages::CannotOpen()};
#endif
        const QString pipe = scratch_.filePath(QStringLiteral("pipe.bmp"));
        const QByteArray makePipe = "mkfifo '" + QFile::encodeName(pipe) + "' 2>/dev/null";
        if (std::system(makePipe.constData()) == 0) // where there are named pipes and a command to make one
            QTest::newRow("named pipe") << pipe << notRegular;
    }

    void pathsThatNameNoRegularFileAreRefusedBeforeAnyRead()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, answers);
        BoardPictureCache cache;
        BoardPictureCache::Picture shown;
        {
            const Deadline deadline("reading a path that names no regular file");
            shown = cache.Get(path, 3, QSize(30, 30), 1.0);
        }
        QVERIFY2(answers.contains(shown.problem), qPrintable(shown.problem));
        QCOMPARE(shown.pixmap.toImage(), NumberedBoard(3, QSize(30, 30), 1.0).toImage());

        // The open alone, as when the path is given to a pipe or a device after it was looked
        // at: it refuses without waiting, and leaves nothing open.
        QFile file;
        QString problem;
        {
            const Deadline deadline("opening a path that names no regular file");
            problem = OpenRegularFile(path, file);
        }
        QVERIFY2(answers.contains(problem), qPrintable(problem));
        QVERIFY(!file.isOpen());
    }

    // A photo whose file is cut or broken is refused with the reason, never shown half made; one
    // whose file only lacks its end mark is shown.
    void brokenPhotosAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        const QImage picture = TestPattern(false, 1, false);
        const QByteArray png = SavedByQt(picture, "PNG"), jpeg = SavedByQt(picture, "JPEG", 90);
        const QString cutOff = messages::CutOff(), notABitmap = messages::NotABitmap();
        QTest::newRow("PNG, cut in its rows") << png.left(png.size() / 2) << cutOff;
        QTest::newRow("PNG, its signature alone") << png.left(8) << cutOff;
        QByteArray badHeader = png;
        badHeader[20] = char(0x7f); // the width beyond PNG's limit, and the header's checksum wrong
        QTest::newRow("PNG, a broken header") << badHeader << notABitmap;
        QByteArray badData = png;
        for (qsizetype at = 100; at < 400; ++at)
            badData[at] = char(at);
        QTest::newRow("PNG, broken data") << badData << notABitmap;
        QTest::newRow("JPEG, cut in its rows") << jpeg.left(jpeg.size() / 2) << cutOff;
        QTest::newRow("JPEG, its first marker alone") << jpeg.left(3) << cutOff;
        QTest::newRow("JPEG, no picture after the start") << QByteArray::fromHex("ffd8ffd9") << notABitmap;
        // A few hundred bytes that claim 65000 × 65000: their rows end at once, or, progressive,
        // would be held whole.
        auto claimingHuge = [](bool progressive) {
            QImage small(16, 16, QImage::Format_RGB32);
            small.fill(Qt::red);
            QByteArray bytes = SavedByQt(small, "JPEG", -1, progressive);
            const qsizetype frame = bytes.indexOf(progressive ? "\xff\xc2" : "\xff\xc0");
            PatchBigEndian16(bytes, frame + 5, 65000);
            PatchBigEndian16(bytes, frame + 7, 65000);
            return bytes;
        };
        QTest::newRow("JPEG, 65000 × 65000 claimed, its data ending at once") << claimingHuge(false) << cutOff;
        // Many files leave out the end mark though their picture is whole; a progressive file cut
        // between its scans lacks what the later scans bring.
        const QByteArray progressive = SavedByQt(picture, "JPEG", -1, true);
        QTest::newRow("JPEG without its end mark") << jpeg.chopped(2) << QString();
        QTest::newRow("progressive JPEG without its end mark") << progressive.chopped(2) << QString();
        QTest::newRow("progressive JPEG cut between its scans")
            << progressive.left(progressive.indexOf("\xff\xda", progressive.indexOf("\xff\xda") + 2)) << cutOff;
        // Each scan is a pass over the whole picture: a file of a few hundred scans would hold the game.
        // Its first scan, of the coarse colours, again and again: the encoder's ten, then more.
        const qsizetype firstScan = progressive.indexOf("\xff\xda");
        const QByteArray scan = progressive.mid(firstScan, progressive.indexOf("\xff\xda", firstScan + 2) - firstScan);
        auto withScans = [&scan](const QByteArray &jpeg, int scans) {
            return jpeg.chopped(2) + scan.repeated(scans - 10) + QByteArray("\xff\xd9");
        };
        QTest::newRow("progressive JPEG of 100 scans") << withScans(progressive, 100) << QString();
        QTest::newRow("progressive JPEG of 101 scans") << withScans(progressive, 101) << notABitmap;
        QTest::newRow("progressive JPEG of 300 scans") << withScans(progressive, 300) << notABitmap;
        QTest::newRow("JPEG, progressive, 65000 × 65000 claimed") << claimingHuge(true) << messages::TooLarge(65000, 65000);
        // A stray byte before its first marker makes no other reader of it: its limits hold.
        const QByteArray stray = progressive.left(2) + QByteArray(1, '\0') + progressive.mid(2);
        QTest::newRow("JPEG, a byte before its first marker, whole") << stray << QString();
        QTest::newRow("JPEG, a byte before its first marker, cut between its scans")
            << stray.left(stray.indexOf("\xff\xda", stray.indexOf("\xff\xda") + 2)) << cutOff;
        // Arithmetic coding reads on as zeros where its data ends.
        const QByteArray arithmetic = LibjpegJpeg(picture, false, true);
        QTest::newRow("arithmetic JPEG, whole") << arithmetic << QString();
        QTest::newRow("arithmetic JPEG without its end mark") << arithmetic.chopped(2) << QString();
        QTest::newRow("arithmetic JPEG, cut in its rows") << arithmetic.left(arithmetic.size() / 2) << cutOff;
        // Its encoder leaves out the zeros its data ends with: a picture that ends in one colour
        // meets its end mark rows early, and is whole.
        QImage whiteBelow = TestPattern(false, 1, false, QSize(256, 512));
        for (int y = 300; y < whiteBelow.height(); ++y)
            for (int x = 0; x < whiteBelow.width(); ++x)
                whiteBelow.setPixel(x, y, qRgb(255, 255, 255));
        QTest::newRow("arithmetic JPEG, white below, whole") << LibjpegJpeg(whiteBelow, false, true) << QString();
        const QByteArray arithmeticProgressive = LibjpegJpeg(picture, true, true);
        const qsizetype lastScanData = arithmeticProgressive.lastIndexOf("\xff\xda") + 20;
        QTest::newRow("arithmetic progressive JPEG, cut in its last scan")
            << arithmeticProgressive.left(lastScanData + (arithmeticProgressive.size() - lastScanData) / 3) << cutOff;
        QTest::newRow("JPEG, a byte before its first marker, 300 scans") << withScans(stray, 300) << notABitmap;
        // A sequential file may bring each component in a scan of its own, once: cut before its
        // later components came, it lacks their colours; a scan again is no picture.
        const QByteArray threeScans = LibjpegJpeg(picture, false, false, false, true);
        const qsizetype secondScan = threeScans.indexOf("\xff\xda", threeScans.indexOf("\xff\xda") + 2);
        QTest::newRow("JPEG in three scans, whole") << threeScans << QString();
        QTest::newRow("JPEG in three scans, cut before its second") << threeScans.left(secondScan) << cutOff;
        QTest::newRow("JPEG in three scans, its end mark after the second")
            << threeScans.left(threeScans.lastIndexOf("\xff\xda")) + QByteArray("\xff\xd9") << notABitmap;
        QTest::newRow("JPEG in three scans, the last again")
            << threeScans.chopped(2) + threeScans.mid(threeScans.lastIndexOf("\xff\xda")) << notABitmap;
        const QByteArray arithmeticThreeScans = LibjpegJpeg(picture, false, true, false, true);
        QTest::newRow("arithmetic JPEG in three scans, cut before its third")
            << arithmeticThreeScans.left(arithmeticThreeScans.lastIndexOf("\xff\xda")) << cutOff;
    }

    void brokenPhotosAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const DecodedPicture read = ReadPictureFile(WriteTemporary(dir, file), QSize(60, 60));
        QCOMPARE(read.problem, problem);
        QCOMPARE(read.image.isNull(), !problem.isEmpty());
    }

    // Files of a few bytes that claim much: each is answered by what it holds, at once, and a
    // picture of runs costs its runs. (The benchmark reads them as large as they come.)
    void filesThatClaimMuchAreAnsweredByWhatTheyHold_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QRgb>("middle"); // the shown picture's middle pixel
        const QString cutOff = messages::CutOff();
        // Rows that would inflate to a gigabyte: refused from the header alone, before their data.
        const QByteArray dataStart = PngChunk("IDAT", QByteArray::fromHex("78da")) + PngEnd();
        QTest::newRow("PNG, 1-bit grey 1000000 × 8000") << PngHeader(1000000, 8000, 1, PNG_COLOR_TYPE_GRAY, false) + dataStart
                                                       << messages::TooLarge(1000000, 8000) << QRgb(0);
        QTest::newRow("PNG, 8-bit RGB 100000 × 3000") << PngHeader(100000, 3000, 8, PNG_COLOR_TYPE_RGB, false) + dataStart
                                                     << messages::TooLarge(100000, 3000) << QRgb(0);
        // Billions of pixels from a few bytes repeated: refused from the header alone too.
        QTest::newRow("PNG, 1-bit grey 20000 × 20000") << PngHeader(20000, 20000, 1, PNG_COLOR_TYPE_GRAY, false) + dataStart
                                                      << messages::TooLarge(20000, 20000) << QRgb(0);
        QTest::newRow("PNG, Adam7, 1-bit grey 9000 × 9000") << PngHeader(9000, 9000, 1, PNG_COLOR_TYPE_GRAY, true) + dataStart
                                                           << messages::TooLarge(9000, 9000) << QRgb(0);
        // Passed-over chunks are bytes of the file too, but bring no pixel.
        QTest::newRow("PNG, Adam7, 1-bit grey 10000 × 10000, 1.6 MB of a private chunk")
            << PngHeader(10000, 10000, 1, PNG_COLOR_TYPE_GRAY, true) + PngChunk("prIv", QByteArray(1600000, '\0')) + dataStart
            << messages::TooLarge(10000, 10000) << QRgb(0);
        // Rows of 320 MB, though only 40 million pixels.
        QTest::newRow("PNG, 16-bit RGBA 8000 × 5000") << PngHeader(8000, 5000, 16, PNG_COLOR_TYPE_RGB_ALPHA, false) + dataStart
                                                     << messages::TooLarge(8000, 5000) << QRgb(0);
        QTest::newRow("PNG, 1-bit grey 11000 × 11000 of zeros") << ZeroPng(11000, 11000, 1, PNG_COLOR_TYPE_GRAY, false)
                                                               << QString() << qRgb(0, 0, 0);
        QTest::newRow("PNG, Adam7, 1-bit palette 4096 × 4096 of zeros") << ZeroPng(4096, 4096, 1, PNG_COLOR_TYPE_PALETTE, true)
                                                                       << QString() << qRgb(0x20, 0xa0, 0x40);
        const QByteArray arithmetic = LibjpegJpeg(TestPattern(false, 1, false, QSize(64, 48)), false, true);
        const QByteArray progressive = LibjpegJpeg(TestPattern(false, 1, false, QSize(64, 48)), true, false);
        QTest::newRow("JPEG, arithmetic, 65500 × 65500 claimed, no data")
            << WithEmptyScans(ClaimingSize(arithmetic, 65500, 65500), 1) << cutOff << QRgb(0);
        // Sixteen blocks a byte: its 9.4 million blocks are too many for 400 KB.
        QTest::newRow("JPEG, arithmetic, 20000 × 20000 claimed, one empty scan, 400 KB after its end")
            << WithEmptyScans(ClaimingSize(arithmetic, 20000, 20000), 1) + QByteArray(400000, '\0') << cutOff << QRgb(0);
        QTest::newRow("JPEG, progressive 9000 × 9000, 100 empty scans")
            << WithEmptyScans(ClaimingSize(progressive, 9000, 9000), 100) << cutOff << QRgb(0);
        // Arithmetic coding reads empty scans as zeros: each would be a pass over every block.
        const QByteArray arithmeticProgressive = LibjpegJpeg(TestPattern(false, 1, false, QSize(64, 48)), true, true);
        QTest::newRow("JPEG, arithmetic progressive 9000 × 9000, 100 empty scans")
            << WithEmptyScans(ClaimingSize(arithmeticProgressive, 9000, 9000), 100) << cutOff << QRgb(0);
        // Some ten million blocks in all: beyond what arithmetic-coded scans may cost.
        QTest::newRow("JPEG, arithmetic progressive 4000 × 4000, 40 empty scans")
            << WithEmptyScans(ClaimingSize(arithmeticProgressive, 4000, 4000), 40) << cutOff << QRgb(0);
        const QByteArray arithmeticThreeScans = LibjpegJpeg(TestPattern(false, 1, false, QSize(64, 48)), false, true, false, true);
        QTest::newRow("JPEG, arithmetic, a scan a component, 8000 × 8000, 2000 empty scans")
            << WithEmptyScans(ClaimingSize(arithmeticThreeScans, 8000, 8000), 2000) << cutOff << QRgb(0);
        QByteArray stray = WithEmptyScans(ClaimingSize(progressive, 4000, 1000), 1000);
        stray.insert(2, '\0');
        QTest::newRow("JPEG, a 00 after its start, 4000 × 1000, 1000 scans") << stray << cutOff << QRgb(0);
        QTest::newRow("GIF, 4096 × 4096 screen, no pixel data") << GifWithoutPixels(4096) << cutOff << QRgb(0);
        // Only the picture's rows on its screen are decoded, and they have no coded pixels.
        QTest::newRow("GIF, 300 × 300 screen, its picture 65535 × 65535")
            << GifWithoutPixels(300, 65535) << cutOff << QRgb(0);
        // The screen's rows beyond the picture are runs of its background: one pixel of 35 bytes
        // on the largest screen there is.
        QByteArray onePixel = QByteArray("GIF89a") + QByteArray::fromHex("ffffffff800000000000ffffff"
                                                                         "2c000000000100010000" "0202440100" "3b");
        QTest::newRow("GIF, a screen of 65535 × 65535 holding one pixel") << onePixel << QString() << qRgb(0, 0, 0);
        QTest::newRow("PPM, its header alone") << QByteArray("P6\n4000 4000\n255\n") << messages::NotABitmap() << QRgb(0);
        // Two colours taking turns: the board shows them mixed.
        QTest::newRow("RLE4, 2000 × 3000, runs of two colours taking turns") << AlternatingRle4(2000, 3000) << QString()
                                                                            << qRgb(20, 135, 135);
    }

    void filesThatClaimMuchAreAnsweredByWhatTheyHold()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        QFETCH(QRgb, middle);
        QTemporaryDir dir;
        const Deadline deadline("a file that claims much");
        const DecodedPicture read = ReadPictureFile(WriteTemporary(dir, file), QSize(60, 60));
        QCOMPARE(read.problem, problem);
        QCOMPARE(read.image.isNull(), !problem.isEmpty());
        if (read.image.isNull())
            return;
        const QRgb shown = read.image.pixel(read.image.width() / 2, read.image.height() / 2);
        for (const int shift : {0, 8, 16})
            QVERIFY2(std::abs(int((shown >> shift) & 0xff) - int((middle >> shift) & 0xff)) <= 4, qPrintable(QString::number(shown, 16)));
    }

    // The bar of a long read moves with the work: a decoder that makes its rows as its bytes come
    // moves past half while it reads; one that decodes after its bytes stands at half at most
    // until its rows come; none stands full before the read is done.
    void progressFollowsTheWork_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("rowsAfterBytes"); // its rows are made after its last byte is read
        QTest::addColumn<int>("done");            // how far the read says it came, at its end
        // Noise, which no format packs much: several blocks of the file.
        QImage noise(2000, 1500, QImage::Format_RGB32);
        QRandomGenerator random(3);
        for (int y = 0; y < noise.height(); ++y)
            random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
        QTest::newRow("bitmap") << SavedByQt(noise, "BMP") << false << 1000;
        QTest::newRow("PNG") << SavedByQt(noise, "PNG") << false << 1000;
        QTest::newRow("JPEG") << SavedByQt(noise, "JPEG", 100) << false << 1000;
        QTest::newRow("progressive JPEG") << SavedByQt(noise, "JPEG", 100, true) << true << 1000;
        QImage noiseIndexed = noise.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        QTest::newRow("GIF") << GifOf(noiseIndexed, false) << false << 1000;
        // Decoded whole by Qt, and its one step done as the read ends.
        QTest::newRow("PPM") << SavedByQt(noise, "PPM") << true << 500;
    }

    void progressFollowsTheWork()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, rowsAfterBytes);
        QFETCH(int, done);
        // How far the read says it has come, each time its reader asks for bytes.
        class Sampled : public QIODevice {
        public:
            Sampled(QIODevice &inner, const ReadWatch &watch) : inner_(inner), watch_(watch) { open(QIODevice::ReadOnly); }
            bool isSequential() const override { return false; }
            qint64 size() const override { return inner_.size(); }
            bool seek(qint64 position) override { return inner_.seek(position) && QIODevice::seek(position); }
            QList<int> samples;

        protected:
            qint64 readData(char *data, qint64 wanted) override
            {
                samples << watch_.Permille();
                return inner_.read(data, wanted);
            }
            qint64 writeData(const char *, qint64) override { return -1; }

        private:
            QIODevice &inner_;
            const ReadWatch &watch_;
        };
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ReadWatch watch;
        WatchedDevice watched(buffer, watch);
        Sampled sampled(watched, watch);
        const DecodedPicture read = ReadPicture(sampled, file.size(), QSize(60, 60), nullptr, &watch);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QVERIFY(sampled.samples.size() > 3);
        QVERIFY2(std::is_sorted(sampled.samples.begin(), sampled.samples.end()), qPrintable(QString::number(sampled.samples.size())));
        const int most = *std::max_element(sampled.samples.begin(), sampled.samples.end());
        if (rowsAfterBytes)
            QVERIFY2(most <= 500, qPrintable(QString::number(most)));
        else
            QVERIFY2(most > 500 && most < 1000, qPrintable(QString::number(most)));
        QCOMPARE(watch.Permille(), done);
    }

    // Rows that fall into one board row are summed byte by byte before they are folded: hundreds
    // of white ones must stay white.
    void manyBrightRowsToOneBoardRowStayBright_data()
    {
        QTest::addColumn<QByteArray>("file");
        QImage white(3, 600, QImage::Format_RGB32);
        white.fill(qRgb(255, 254, 253));
        QTest::newRow("24-bit bitmap") << SavedByQt(white, "BMP");
        QTest::newRow("RGB PNG") << PngOf(white, PNG_COLOR_TYPE_RGB, 8, false);
    }

    void manyBrightRowsToOneBoardRowStayBright()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = WriteTemporary(dir, file);
        for (const QSize wanted : {QSize(1, 1), QSize(3, 2)}) {
            const DecodedPicture read = ReadPictureFile(path, wanted);
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            for (int y = 0; y < read.image.height(); ++y)
                for (int x = 0; x < read.image.width(); ++x)
                    QCOMPARE(read.image.pixel(x, y) & 0xffffff, QRgb(0xfffefd));
        }
    }

    // A read that fails part way, as a disk's may, is a file that cannot be read: neither cut off
    // nor half a picture.
    void aReadThatFailsPartWayCannotRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("PNG") << PngOf(TestPattern(false, 1, false), PNG_COLOR_TYPE_RGB, 8, false);
        QTest::newRow("24-bit bitmap") << SampleBitmap(QStringLiteral("24-bit"), 640, 420).file;
        QTest::newRow("RLE8 bitmap") << SampleBitmap(QStringLiteral("RLE8"), 640, 420).file;
        QTest::newRow("JPEG") << LibjpegJpeg(TestPattern(false, 1, false), false, false);
    }

    void aReadThatFailsPartWayCannotRead()
    {
        QFETCH(QByteArray, file);
        for (const qint64 failAt : {file.size() / 3, file.size() - 1}) {
            TrickleDevice failing(file, 4096, failAt);
            const DecodedPicture read = ReadPicture(failing, file.size(), QSize(60, 60));
            QCOMPARE(read.problem, messages::CannotRead());
            QVERIFY(read.image.isNull());
        }
    }

    // Samples of 16 bits are rounded to the nearest of the 256 levels, each on its own.
    void sixteenBitSamplesAreRoundedToTheNearestLevel()
    {
        QImage wide(256, 64, QImage::Format_RGBA64);
        for (int y = 0; y < wide.height(); ++y)
            for (int x = 0; x < wide.width(); ++x) {
                const int k = y * wide.width() + x; // every sample value, a few times over
                wide.setPixelColor(x, y, QColor::fromRgba64(quint16(k * 7 + 3), quint16(k * 13 + 128), quint16(65535 - k * 3), 65535));
            }
        for (const bool interlaced : {false, true}) {
            QTemporaryDir dir;
            const QString path = WriteTemporary(dir, PngOf(wide, PNG_COLOR_TYPE_RGB_ALPHA, 16, interlaced));
            const DecodedPicture read = ReadPictureFile(path, wide.size());
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            QCOMPARE(read.image.size(), wide.size());
            auto level = [](int sample) { return int(std::lround(sample * 255.0 / 65535.0)); };
            for (int y = 0; y < wide.height(); ++y)
                for (int x = 0; x < wide.width(); ++x) {
                    const QRgba64 want = wide.pixelColor(x, y).rgba64();
                    const QRgb got = read.image.pixel(x, y);
                    if (qRed(got) != level(want.red()) || qGreen(got) != level(want.green()) || qBlue(got) != level(want.blue()))
                        QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3").arg(x).arg(y).arg(got, 8, 16)));
                }
        }
    }

    // A picture in another format whose size Qt or the game's budget would refuse is refused
    // before an image of that size is made; the message is the one Qt's own refusal gets.
    void otherFormatsTooLargeForQtAreRefusedBeforeTheirImageIsMade_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("limit"); // Qt's allocation limit, in megabytes; 0 for none
        QTest::addColumn<QString>("problem");
        const QString tooLarge = QStringLiteral("大きすぎ");
        QTest::newRow("PPM, 2000 × 1000") << QByteArray("P6\n2000 1000\n255\n") << 4 << tooLarge;
        QTest::newRow("PGM, 3000 × 3000") << QByteArray("P5\n3000 3000\n255\n") << 4 << tooLarge;
        QTest::newRow("PGM, 3000 × 3000, no limit") << QByteArray("P5\n3000 3000\n255\n") + QByteArray(3000 * 3000, '\x40')
                                                   << 0 << QString();
        QTest::newRow("PGM, 5000 × 5000, no limit, beyond the budget") << QByteArray("P5\n5000 5000\n255\n") << 0 << tooLarge;
        QTest::newRow("PGM, 5000 × 5000, within Qt's own limit, beyond the budget")
            << QByteArray("P5\n5000 5000\n255\n") << 256 << tooLarge;
    }

    void otherFormatsTooLargeForQtAreRefusedBeforeTheirImageIsMade()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, limit);
        QFETCH(QString, problem);
        const int before = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(limit);
        const DecodedPicture decoded = DecodeBytes(bytes);
        QImageReader::setAllocationLimit(before);
        QVERIFY2(problem.isEmpty() ? decoded.problem.isEmpty() : decoded.problem.contains(problem), qPrintable(decoded.problem));
        QCOMPARE(decoded.image.isNull(), !problem.isEmpty());
    }
};

} // namespace surabe

QTEST_MAIN(surabe::PictureTest)
#include "picture_test.moc"
