// Writes the fuzzers' seed corpora: settings files, typed numbers, and pictures of every depth
// and compression, valid and slightly broken.
#include "BitmapFixtures.h"
#include "CostlyFiles.h"
#include "PhotoFixtures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace surabe::fixtures;

namespace {

// Puts one seed in its folder, making the folder if needed and replacing a file of the same name.
// The bytes go out untranslated, so line ends and zeros stay as given. Failure ends the whole
// program with 1, so a corpus missing a seed never passes for a finished one.
void Write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Red grows with the column, green with the row. The division keeps both below 255: at width 9 the
// last column gives 8 * 255 / 9 = 226. It is drawn as RGB32 because setPixel takes a palette index
// in indexed images; the conversion comes last.
QImage Gradient(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xff));
    return image.convertToFormat(format);
}

} // namespace

// Fills three folders below the one given, a corpus each for settings, numbers and pictures. Seed
// names serve people only: the fuzz targets receive just the bytes.
int main(int argc, char **argv)
{
    // Must precede the application, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);

    const QString settings = root + QStringLiteral("/settings");
    Write(settings, QStringLiteral("written"),
          "29999\r\n120\r\n29999\r\n-5\r\n29999\r\n\"\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\"\r\n"
          "\"\x8e\x52\x93\x63\"\r\n\"\xc0\xdb\xb3\"\r\n\"a,b\"\r\n\"\"\r\n600\r\n120\r\n-15\r\n3\r\n");
    // Text after a closing quote, a quote inside a bare field, an empty field and a last line
    // without its line end.
    Write(settings, QStringLiteral("bare-and-commas"), "1,2,3,4,5,ab,\"c d\" x,e\"f,,g\n700,97,97,5");
    // The first two values lie one past either end of 16 bits; the last quote is still open when
    // the file ends.
    Write(settings, QStringLiteral("broken"), "32768\r\n-32769\r\n1.5\r\n\"x\r\n\"\x81\x20\"\r\n\"never closed");

    const QString numbers = root + QStringLiteral("/number");
    // 1e-400 is too small for a double and 1e999 too large. 32767.5 rounds half to even, to 32768,
    // just outside a 16-bit setting.
    const char *typed[] = {"120", "-15", "2.5", "1e2", " +7x", "1e-400", "1e999", ".5", "32767.5", "abc"};
    int count = 0;
    for (const char *text : typed)
        Write(numbers, QString::number(++count), text);
    // Stored as UTF-8, which the number fuzzer decodes; its ASCII twin is 120.5e1, or 1205.
    Write(numbers, QStringLiteral("full-width"), QStringLiteral("１２０．５ｅ１").toUtf8());

    const QString pictures = root + QStringLiteral("/picture");
    Write(pictures, QStringLiteral("rgb32.bmp"), SavedByQt(Gradient(9, 7, QImage::Format_RGB32), "BMP"));
    Write(pictures, QStringLiteral("argb32.bmp"), SavedByQt(Gradient(5, 3, QImage::Format_ARGB32), "BMP"));
    Write(pictures, QStringLiteral("indexed8.bmp"), SavedByQt(Gradient(11, 5, QImage::Format_Indexed8), "BMP"));
    Write(pictures, QStringLiteral("mono.bmp"), SavedByQt(Gradient(13, 4, QImage::Format_Mono), "BMP"));
    Write(pictures, QStringLiteral("rgb24.bmp"), TrueColourBitmap(5, 6));
    Write(pictures, QStringLiteral("rgb24-top-down.bmp"), TrueColourBitmap(5, 6, true));
    Write(pictures, QStringLiteral("rgb24-cut.bmp"), TrueColourBitmap(5, 6).chopped(20));
    QByteArray fourBits;
    // Seven 4-bit pixels need 3.5 bytes, padded to 4: indexes 0 to 6, then a spare nibble.
    for (int row = 0; row < 3; ++row)
        fourBits += QByteArray::fromHex("01234560");
    Write(pictures, QStringLiteral("indexed4.bmp"), BitmapFile(7, 3, 4, kRgb, Palette(7), fourBits));
    QByteArray sixteen;
    // Eight times 4 bytes is 32: four rows of four 2-byte pixels.
    for (int i = 0; i < 4 * 2; ++i)
        sixteen += QByteArray::fromHex("1f7ce003");
    Write(pictures, QStringLiteral("rgb16.bmp"), BitmapFile(4, 4, 16, kRgb, {}, sixteen));
    // Four pixels of index 1, then a jump 5 right and 2 rows on, from column 4 to 9, leaving the
    // pixels between without data. Two of index 3, a line end, three of index 1 and the end mark
    // follow.
    Write(pictures, QStringLiteral("rle8.bmp"),
          BitmapFile(16, 8, 8, kRle8, Palette(4), QByteArray::fromHex("0401000205020203000003010001")));
    // The second row has five literal pixels, whose 3 bytes are padded to 4, then a run of 12: it
    // reaches 17 in a row of 12.
    Write(pictures, QStringLiteral("rle4.bmp"),
          BitmapFile(12, 4, 4, kRle4, Palette(12), QByteArray::fromHex("0c1200000005012340000cba00000001")));
    // A full row of index 13, beyond a 12-colour palette, then ten pixels and no end mark.
    Write(pictures, QStringLiteral("rle4-ends-early.bmp"),
          BitmapFile(127, 64, 4, kRle4, Palette(12), QByteArray::fromHex("7fdd00000a12")));
    // Photos, whatever their name: PNGs of several colour types, JPEGs in colour and grey.
    Write(pictures, QStringLiteral("rgb.png"), SavedByQt(Gradient(9, 7, QImage::Format_RGB32), "PNG"));
    Write(pictures, QStringLiteral("rgba.png"), SavedByQt(Gradient(5, 3, QImage::Format_ARGB32), "PNG"));
    Write(pictures, QStringLiteral("palette.png"), SavedByQt(Gradient(11, 5, QImage::Format_Indexed8), "PNG"));
    Write(pictures, QStringLiteral("grey.png"), SavedByQt(Gradient(6, 6, QImage::Format_Grayscale8), "PNG"));
    Write(pictures, QStringLiteral("mono.png"), SavedByQt(Gradient(13, 4, QImage::Format_Mono), "PNG"));
    Write(pictures, QStringLiteral("colour.jpg"), SavedByQt(Gradient(17, 9, QImage::Format_RGB32), "JPEG"));
    Write(pictures, QStringLiteral("grey.jpg"), SavedByQt(Gradient(8, 8, QImage::Format_Grayscale8), "JPEG"));
    Write(pictures, QStringLiteral("progressive.jpg"), SavedByQt(Gradient(20, 12, QImage::Format_RGB32), "JPEG", -1, true));
    // The last chunk, IEND, takes 12 bytes, so a cut of 30 also reaches into the one before.
    Write(pictures, QStringLiteral("cut.png"), SavedByQt(Gradient(9, 7, QImage::Format_RGB32), "PNG").chopped(30));
    Write(pictures, QStringLiteral("cut.jpg"), SavedByQt(Gradient(17, 9, QImage::Format_RGB32), "JPEG").chopped(40));
    // Photos as phones and browsers write them: turned by EXIF, in Display P3, WebP of each kind.
    const QByteArray p3 = Saved(DisplayP3());
    const QByteArray exif = ExifBlock(6, false);
    const QImage photo = Gradient(12, 10, QImage::Format_RGB32);
    const QImage translucent = Gradient(6, 4, QImage::Format_ARGB32);
    // The lengths are explicit because a QByteArray made from a bare literal stops at its first
    // zero. The profile's 14 bytes are the name, its zero, and "part 1 of 1".
    Write(pictures, QStringLiteral("phone.jpg"),
          JpegWith(photo, {{0xe1, QByteArray("Exif\0\0", 6) + exif}, {0xe2, QByteArray("ICC_PROFILE\0\1\1", 14) + p3}}));
    // A PNG's eXIf chunk holds the block bare, without the "Exif" prefix a JPEG needs.
    Write(pictures, QStringLiteral("phone.png"), PngWith(photo, IccpChunk(p3) + PngChunk("eXIf", ExifBlock(8, true))));
    // gAMA stores the gamma times 100000, so this is 1.0.
    Write(pictures, QStringLiteral("gamma.png"), PngWith(photo, PngChunk("gAMA", Be(100000, 4))));
    Write(pictures, QStringLiteral("lossy.webp"), Riff(WebpImageChunks(photo, false)));
    Write(pictures, QStringLiteral("lossless.webp"), Riff(WebpImageChunks(photo, true)));
    Write(pictures, QStringLiteral("phone.webp"), WebpWith(translucent, false, p3, exif));
    // The 6×4 frame at (2, 2) ends exactly at the canvas's 8×6 corner. WebP stores frame offsets
    // halved, so they must be even.
    Write(pictures, QStringLiteral("animation.webp"), WebpAnimation(QSize(8, 6), translucent, QPoint(2, 2), photo.copy(0, 0, 8, 6)));
    Write(pictures, QStringLiteral("cut.webp"), Riff(WebpImageChunks(photo, false)).chopped(20));
    // Runs, passes and claims: rows of zeros of small pixels, interlaced; a transparent grey; runs
    // of two colours taking turns; scans and screens without data.
    Write(pictures, QStringLiteral("zeros-adam7.png"), ZeroPng(40, 30, 1, PNG_COLOR_TYPE_PALETTE, true));
    Write(pictures, QStringLiteral("zeros-2-bit.png"), ZeroPng(50, 9, 2, PNG_COLOR_TYPE_GRAY, false));
    const QByteArray grey16 = ZeroPng(9, 5, 16, PNG_COLOR_TYPE_GRAY, false);
    // 8 bytes of signature and 25 of IHDR put tRNS right after the header, ahead of the pixel data
    // as PNG requires. It names grey 0, the value of all these pixels.
    Write(pictures, QStringLiteral("transparent-grey.png"), QByteArray(grey16).insert(8 + 25, PngChunk("tRNS", Be(0, 2))));
    Write(pictures, QStringLiteral("alternating.bmp"), AlternatingRle4(300, 20));
    Write(pictures, QStringLiteral("empty-scans.jpg"),
          WithEmptyScans(ClaimingSize(LibjpegJpeg(photo, true, false), 900, 900), 12));
    Write(pictures, QStringLiteral("no-pixels.gif"), GifWithoutPixels(64));
    // GIFs as giflib writes them: in rows, in passes with a transparent entry, on a larger screen.
    QImage indexed = photo.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    Write(pictures, QStringLiteral("rows.gif"), GifOf(indexed, false));
    // Changed only after rows.gif is written, so that one stays opaque.
    indexed.setColor(0, qRgba(0, 0, 0, 0));
    // The 12×10 frame at (5, 3) ends at (17, 13), leaving bare screen on every side.
    Write(pictures, QStringLiteral("passes.gif"), GifOf(indexed, true, QSize(20, 16), QPoint(5, 3)));
    return 0;
}
