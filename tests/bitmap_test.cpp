// The bitmap reader: headers of every kind, cut and lying ones, every depth and coding, run-length
// streams that end early or run short, and bitmaps whose bytes come in pieces.
#include "AreaAverage.h"
#include "BitmapFixtures.h"
#include "BitmapSamples.h"
#include "BoardPicture.h"
#include "PictureChecks.h"
#include "PictureFile.h"
#include "ReadMemory.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

namespace surabe {

using namespace fixtures;

namespace {

// Every pixel of the picture as the board shows it, at its own size.
QImage AsShown(const QImage &decoded)
{
    return ScaleToBoard(decoded, decoded.size(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class BitmapTest : public QObject {
    Q_OBJECT

private slots:
    void headersThatPromiseMoreThanTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem"); // empty when the picture reads whole

        const QByteArray bottomUp = TrueColourBitmap(5, 6);
        const QByteArray topDown = TrueColourBitmap(5, 6, true);
        QTest::newRow("whole") << bottomUp << QString();
        QTest::newRow("whole, top-down") << topDown << QString();
        // A row of five 24-bit pixels is 15 bytes and one byte of padding.
        QTest::newRow("last row lacks only its padding") << bottomUp.chopped(1) << QString();
        QTest::newRow("top-down, last row lacks only its padding") << topDown.chopped(1) << QString();
        QTest::newRow("last row lacks a pixel byte") << bottomUp.chopped(2) << QStringLiteral("途中で切れて");
        QTest::newRow("cut to half") << bottomUp.left(bottomUp.size() / 2) << QStringLiteral("途中で切れて");
        QTest::newRow("top-down, cut to half") << topDown.left(topDown.size() / 2) << QStringLiteral("途中で切れて");

        // Where the pixels start is read the one way the reader reads them: an offset of 0 or
        // inside the headers means right after the colour table; an OS/2 header of 16 bytes.
        QByteArray offsetZero = bottomUp;
        PatchLittleEndian(offsetZero, 10, 0, 4);
        QTest::newRow("pixel offset 0, cut to half") << offsetZero.left(offsetZero.size() / 2) << QStringLiteral("途中で切れて");
        const QByteArray os2 = Le(16, 4) + Le(64, 4) + Le(64, 4) + Le(1, 2) + Le(24, 2);
        const QByteArray os2Picture = Bitmap(os2, {}, QByteArray(64 * 64 * 3, '\x55'));
        QTest::newRow("16-byte OS/2 header, cut to a quarter")
            << os2Picture.left(30 + 64 * 64 * 3 / 4) << QStringLiteral("途中で切れて");
        QTest::newRow("colour table cut off") << BitmapFile(2, 2, 8, kRgb, Palette(200), QByteArray(8, '\0')).left(54 + 100)
                                              << QStringLiteral("途中で切れて");

        // Header fields at their extremes must not overflow the arithmetic of the check.
        QByteArray widest = TrueColourBitmap(1, 1);
        PatchLittleEndian(widest, 18, 0x7fffffff, 4);
        PatchLittleEndian(widest, 28, 32, 2);
        PatchLittleEndian(widest, 22, 0x80000000, 4); // height -2^31: top-down
        QTest::newRow("2^31-1 wide, 2^31 rows") << widest << QStringLiteral("途中で切れて");
        QByteArray depth = TrueColourBitmap(1, 1).left(34);
        PatchLittleEndian(depth, 18, 0x7fffffff, 4);
        PatchLittleEndian(depth, 22, 0x7fffffff, 4);
        PatchLittleEndian(depth, 28, 65535, 2);
        QTest::newRow("65535 bits a pixel, 34 bytes") << depth << QStringLiteral("ビットマップとして読めません");
        QByteArray twoBits = TrueColourBitmap(4, 4);
        PatchLittleEndian(twoBits, 28, 2, 2);
        QTest::newRow("2 bits a pixel") << twoBits << QStringLiteral("ビットマップとして読めません");
        QByteArray infoSize = TrueColourBitmap(4, 4);
        PatchLittleEndian(infoSize, 14, 0xffffffff, 4);
        PatchLittleEndian(infoSize, 18, 0x7fffffff, 4);
        QTest::newRow("info header of 2^32-1 bytes") << infoSize << QStringLiteral("ビットマップとして読めません");

        // A run-length stream has no top-down order.
        QTest::newRow("run-length, top-down") << BitmapFile(4, -2, 8, kRle8, Palette(2), QByteArray::fromHex("04010000"))
                                              << QStringLiteral("ビットマップとして読めません");
        QTest::newRow("run-length, no stream at all") << BitmapFile(4, 2, 8, kRle8, Palette(2), QByteArray())
                                                      << QStringLiteral("途中で切れて");
    }

    void headersThatPromiseMoreThanTheFileHolds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const DecodedPicture decoded = DecodeBytes(bytes);
        if (problem.isEmpty()) {
            QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
            QCOMPARE(decoded.image.size(), QSize(5, 6));
            // The last row read is whole: its last pixel has its own colour, not black.
            const QImage shown = AsShown(decoded.image);
            const bool topDown = QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).startsWith("top-down");
            const int lastRow = topDown ? 5 : 0; // the file's last row
            QCOMPARE(shown.pixel(4, lastRow), qRgb(4, lastRow, 4 ^ lastRow));
            QCOMPARE(shown.pixel(2, 3), qRgb(2, 3, 2 ^ 3));
        } else {
            QVERIFY2(decoded.problem.contains(problem), qPrintable(decoded.problem));
            QVERIFY(decoded.image.isNull());
        }
    }

    // The program's own reader: every depth, coding and header the file may have, pixel for pixel.
    void everyKindOfBitmapReadsPixelForPixel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRgb>>("pixels"); // top row first, as ARGB

        const QRgb a = qRgb(10, 20, 30), b = qRgb(200, 100, 50), c = qRgb(0, 255, 0);
        const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
        auto h = [](const char *hex) { return QByteArray::fromHex(hex); };

        QTest::newRow("1-bit") << Bitmap(Info40(3, 2, 1), Colours({a, b}), h("a0000000" "60000000")) << QSize(3, 2)
                               << QList<QRgb>{a, b, b, b, a, b};
        // Index 7 lies past the table of three: entry 0.
        QTest::newRow("4-bit, index past the table")
            << Bitmap(Info40(3, 2, 4, kRgb, 3), Colours({a, b, c}), h("27100000" "01200000")) << QSize(3, 2)
            << QList<QRgb>{a, b, c, c, a, b};
        QTest::newRow("8-bit, top-down") << Bitmap(Info40(3, -2, 8, kRgb, 3), Colours({a, b, c}), h("02010000" "ff000100"))
                                         << QSize(3, 2) << QList<QRgb>{c, b, a, a, a, b};
        QTest::newRow("16-bit, 5-5-5") << Bitmap(Info40(3, 1, 16), {}, h("007ce00310000000")) << QSize(3, 1)
                                       << QList<QRgb>{red, green, qRgb(0, 0, 132)};
        QTest::newRow("16-bit, 5-6-5 masks") << Bitmap(Info40(2, 1, 16, 3), Le(0xf800, 4) + Le(0x07e0, 4) + Le(0x001f, 4),
                                                       h("10841f00"))
                                             << QSize(2, 1) << QList<QRgb>{qRgb(132, 130, 132), blue};
        QTest::newRow("32-bit, the fourth byte unused") << Bitmap(Info40(2, 1, 32), {}, h("30201099" "ffffff00"))
                                                        << QSize(2, 1) << QList<QRgb>{qRgb(0x10, 0x20, 0x30), qRgb(255, 255, 255)};
        QByteArray info108 = Info40(1, 1, 32, 3).mid(4) + Le(0x00ff0000, 4) + Le(0x0000ff00, 4) + Le(0x000000ff, 4) +
                             Le(0xff000000, 4) + QByteArray(108 - 56, '\0');
        info108.prepend(Le(108, 4));
        QTest::newRow("32-bit, alpha mask in a 108-byte header")
            << Bitmap(info108, {}, h("30201080")) << QSize(1, 1) << QList<QRgb>{qRgba(0x10, 0x20, 0x30, 0x80)};
        // Some tools write an OS/2 bitmap's colour table short, with the pixels right after it.
        const QByteArray core8 = Le(12, 4) + Le(2, 2) + Le(2, 2) + Le(1, 2) + Le(8, 2);
        QTest::newRow("OS/2, 8-bit, a table of three") << Bitmap(core8, Colours({a, b, c}, 3), h("02010000" "00020000"))
                                                       << QSize(2, 2) << QList<QRgb>{a, c, c, b};
        const QByteArray twoByTwo = h("302010" "0000ff" "0000" "ff0000" "00ff00" "0000");
        const QList<QRgb> twoByTwoPixels{blue, green, qRgb(0x10, 0x20, 0x30), red};
        const QByteArray os2Short = Le(16, 4) + Le(2, 4) + Le(2, 4) + Le(1, 2) + Le(24, 2);
        QTest::newRow("OS/2, 16-byte header") << Bitmap(os2Short, {}, twoByTwo) << QSize(2, 2) << twoByTwoPixels;
        QTest::newRow("pixel offset 0") << Bitmap(Info40(2, 2, 24), {}, twoByTwo, 0) << QSize(2, 2) << twoByTwoPixels;
        QTest::newRow("pixel offset inside the header") << Bitmap(Info40(2, 2, 24), {}, twoByTwo, 20) << QSize(2, 2)
                                                        << twoByTwoPixels;
        // The other headers Windows writes, and OS/2's largest; pixels after a table whose start
        // says nothing; alpha masks after a 40-byte header.
        auto infoOfSize = [](int size, qint32 width, qint32 height, int bitsPerPixel, quint32 compression = kRgb) {
            QByteArray info = Info40(width, height, bitsPerPixel, compression) + QByteArray(size - 40, '\0');
            PatchLittleEndian(info, 0, quint32(size), 4);
            return info;
        };
        QByteArray info52 = infoOfSize(52, 2, 1, 16, kBitFields);
        PatchLittleEndian(info52, 40, 0xf800, 4), PatchLittleEndian(info52, 44, 0x07e0, 4), PatchLittleEndian(info52, 48, 0x001f, 4);
        QTest::newRow("52-byte header, its masks inside") << Bitmap(info52, {}, h("10841f00")) << QSize(2, 1)
                                                          << QList<QRgb>{qRgb(132, 130, 132), blue};
        QByteArray info56 = infoOfSize(56, 1, 1, 32, kBitFields);
        PatchLittleEndian(info56, 40, 0xff0000, 4), PatchLittleEndian(info56, 44, 0xff00, 4);
        PatchLittleEndian(info56, 48, 0xff, 4), PatchLittleEndian(info56, 52, 0xff000000u, 4);
        QTest::newRow("56-byte header, its alpha mask inside") << Bitmap(info56, {}, h("30201080")) << QSize(1, 1)
                                                               << QList<QRgb>{qRgba(0x10, 0x20, 0x30, 0x80)};
        QTest::newRow("OS/2, 64-byte header") << Bitmap(infoOfSize(64, 2, 2, 24), {}, twoByTwo) << QSize(2, 2)
                                              << twoByTwoPixels;
        QTest::newRow("8-bit, pixel offset 0 after a table of three")
            << Bitmap(Info40(2, 1, 8, kRgb, 3), Colours({a, b, c}), h("02010000"), 0) << QSize(2, 1) << QList<QRgb>{c, b};
        QTest::newRow("32-bit, four masks after a 40-byte header")
            << Bitmap(Info40(2, 1, 32, kAlphaBitFields), Le(0xff00, 4) + Le(0xff0000, 4) + Le(0xff000000u, 4) + Le(0xff, 4),
                      h("80102030" "ff405060"))
            << QSize(2, 1) << QList<QRgb>{qRgba(0x10, 0x20, 0x30, 0x80), qRgba(0x40, 0x50, 0x60, 0xff)};
        QTest::newRow("32-bit, masks of the other byte order")
            << Bitmap(Info40(1, 1, 32, kBitFields), Le(0xff, 4) + Le(0xff00, 4) + Le(0xff0000, 4), h("10203000"))
            << QSize(1, 1) << QList<QRgb>{qRgb(0x10, 0x20, 0x30)};
        QTest::newRow("32-bit, four masks after a 40-byte header, pixel offset 0")
            << Bitmap(Info40(2, 1, 32, kAlphaBitFields), Le(0xff00, 4) + Le(0xff0000, 4) + Le(0xff000000u, 4) + Le(0xff, 4),
                      h("80102030" "ff405060"), 0)
            << QSize(2, 1) << QList<QRgb>{qRgba(0x10, 0x20, 0x30, 0x80), qRgba(0x40, 0x50, 0x60, 0xff)};
        // A colour count past what the depth can index counts what it can index; a count beside
        // true colours with pixels right after the header means no table.
        QTest::newRow("1-bit, three colours counted, a table of two, pixel offset 0")
            << Bitmap(Info40(1, 1, 1, kRgb, 3), Colours({a, b}), h("80000000"), 0) << QSize(1, 1) << QList<QRgb>{b};
        QTest::newRow("24-bit, one colour counted, no table, pixels after the header")
            << Bitmap(Info40(1, 1, 24, kRgb, 1), {}, h("30201000"), 54) << QSize(1, 1) << QList<QRgb>{qRgb(0x10, 0x20, 0x30)};
        // Alpha 0 everywhere, as some programs write it, is no alpha.
        QTest::newRow("32-bit, alpha mask, alpha 0 everywhere")
            << Bitmap(info108, {}, h("30201000")) << QSize(1, 1) << QList<QRgb>{qRgb(0x10, 0x20, 0x30)};
        QTest::newRow("16-bit, alpha mask, alpha 0 everywhere")
            << Bitmap(Info40(2, 1, 16, kAlphaBitFields), Le(0x7c00, 4) + Le(0x03e0, 4) + Le(0x001f, 4) + Le(0x8000, 4),
                      h("007c1f00"))
            << QSize(2, 1) << QList<QRgb>{red, blue};
    }

    void everyKindOfBitmapReadsPixelForPixel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QList<QRgb>, pixels);
        const DecodedPicture decoded = DecodeBytes(bytes);
        QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
        QCOMPARE(decoded.image.size(), size);
        const QImage &image = decoded.image;
        QVERIFY(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
        // The words as they stand: an RGB32 pixel's alpha byte too, which pixel() would hide.
        QList<QRgb> read;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                read << reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
        QCOMPARE(read, pixels);
    }

    void runLengthStreamsThatEndEarlyShowPaletteEntryZero_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("colours"); // in the file's table
        QTest::addColumn<QList<QPoint>>("reached"); // the pixels the stream sets, with their index
        QTest::addColumn<QList<int>>("indexes");

        // 127 × 64, 4 bits a pixel, 12 colours: the bottom row in colour 13 (past the table),
        // ten pixels of the next row alternating 1 and 2, then the file ends.
        QByteArray rle4;
        rle4 += char(127), rle4 += char(0xdd);
        rle4 += char(0), rle4 += char(0);
        rle4 += char(10), rle4 += char(0x12);
        QList<QPoint> reached4;
        QList<int> indexes4;
        for (int x = 0; x < 127; ++x)
            reached4 << QPoint(x, 63), indexes4 << 13;
        for (int x = 0; x < 10; ++x)
            reached4 << QPoint(x, 62), indexes4 << (x % 2 ? 2 : 1);
        QTest::newRow("4-bit, stream ends") << BitmapFile(127, 64, 4, kRle4, Palette(12), rle4) << QSize(127, 64)
                                            << 12 << reached4 << indexes4;

        // 16 × 8, 8 bits a pixel, 4 colours: four pixels, a jump of 5 right and 3 up, two more,
        // and the end-of-picture mark long before the last row.
        QByteArray rle8;
        rle8 += char(4), rle8 += char(1);
        rle8 += char(0), rle8 += char(2), rle8 += char(5), rle8 += char(3);
        rle8 += char(2), rle8 += char(3);
        rle8 += char(0), rle8 += char(1);
        QList<QPoint> reached8{{0, 7}, {1, 7}, {2, 7}, {3, 7}, {9, 4}, {10, 4}};
        QList<int> indexes8{1, 1, 1, 1, 3, 3};
        QTest::newRow("8-bit, jump and early end") << BitmapFile(16, 8, 8, kRle8, Palette(4), rle8) << QSize(16, 8)
                                                   << 4 << reached8 << indexes8;

        // 4 × 2, 8 bits: a run of six in the bottom row, whose last two show nowhere (not on the
        // row above); then an end of row, and three pixels as they stand, padded to four bytes,
        // before a run of one.
        const QByteArray longRun = QByteArray::fromHex("0601" "0000" "0003020302" "00" "0101" "0001");
        QTest::newRow("8-bit, a run past its row, an odd literal run")
            << BitmapFile(4, 2, 8, kRle8, Palette(4), longRun) << QSize(4, 2) << 4
            << QList<QPoint>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}
            << QList<int>{1, 1, 1, 1, 2, 3, 2, 1};
        // An end mark covers any size in two bytes.
        QTest::newRow("8-bit, 300 × 1, only an end mark")
            << BitmapFile(300, 1, 8, kRle8, Palette(2), QByteArray::fromHex("0001")) << QSize(300, 1) << 2
            << QList<QPoint>{} << QList<int>{};
        // 4 bits: five pixels as they stand (three bytes, padded to four), then a run of two.
        const QByteArray oddNibbles = QByteArray::fromHex("0005" "123450" "00" "0231" "0001");
        QTest::newRow("4-bit, an odd literal run")
            << BitmapFile(8, 1, 4, kRle4, Palette(6), oddNibbles) << QSize(8, 1) << 6
            << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}
            << QList<int>{1, 2, 3, 4, 5, 3, 1};
    }

    void runLengthStreamsThatEndEarlyShowPaletteEntryZero()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(int, colours);
        QFETCH(QList<QPoint>, reached);
        QFETCH(QList<int>, indexes);
        const DecodedPicture decoded = DecodeBytes(bytes);
        QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem)); // still shown
        QCOMPARE(decoded.image.size(), size);

        // What the board shows is defined: reached pixels in their colour (past the table:
        // entry 0), the rest in entry 0.
        const QList<QRgb> fileColours = Palette(colours);
        const QImage shown = AsShown(decoded.image);
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(fileColours[0]);
        for (qsizetype i = 0; i < reached.size(); ++i) {
            const int index = indexes[i];
            expected.setPixel(reached[i], index < fileColours.size() ? fileColours[index] : fileColours[0]);
        }
        QCOMPARE(shown, expected);
    }

    // Rows the stream covers in two bytes (ended, empty, jumped over, after the end mark) count
    // in the board's rows by their height like any other, whatever size the header claims.
    void runLengthRowsFoldByTheirHeight_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QImage>("expected");
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128);
        auto picture = [](QSize size, const QList<QRgb> &rows) {
            QImage image(size, QImage::Format_RGB32);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, rows[y * rows.size() / size.height()]);
            return image;
        };
        QTest::newRow("an empty bottom row under three white rows, halved")
            << BitmapFile(4, 4, 8, kRle8, {black, white}, QByteArray::fromHex("0000" "04010000" "04010000" "04010000" "0001"))
            << QSize(2, 2) << picture(QSize(2, 2), {white, grey});
        QTest::newRow("the same, the empty row jumped over")
            << BitmapFile(4, 4, 8, kRle8, {black, white}, QByteArray::fromHex("00020001" "04010000" "04010000" "04010000"))
            << QSize(2, 2) << picture(QSize(2, 2), {white, grey});
        QTest::newRow("100000 × 100000 in 30 bytes")
            << BitmapFile(100000, 100000, 8, kRle8, {black, white}, QByteArray(28, '\x01') + QByteArray::fromHex("0001"))
            << QSize(64, 64) << picture(QSize(64, 64), {black});
        // A pixel at the start of each of 4096 rows of 4368: 1/273 of each board pixel of the
        // first column is white, which rounds to 1.
        QByteArray shortRows;
        for (int row = 0; row < 4096; ++row)
            shortRows += QByteArray::fromHex("01010000");
        QImage firstColumn = picture(QSize(16, 64), {black});
        for (int y = 0; y < 64; ++y)
            firstColumn.setPixel(0, y, qRgb(1, 1, 1));
        QTest::newRow("4368 × 4096, a pixel a row") << BitmapFile(4368, 4096, 8, kRle8, {black, white}, shortRows)
                                                    << QSize(16, 64) << firstColumn;
    }

    void runLengthRowsFoldByTheirHeight()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, wanted);
        QFETCH(QImage, expected);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const DecodedPicture read = ReadPicture(buffer, bytes.size(), wanted);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.image, expected);
    }

    // The picture the game keeps, made in one pass as the rows arrive, is the exact area
    // average of the bitmap at the board's size, or the bitmap itself where it is smaller.
    void theOnePassPictureIsTheExactAreaAverage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("wanted");
        const QStringList kinds{"1-bit", "4-bit", "8-bit", "16-bit", "24-bit", "32-bit", "32-bit alpha", "RLE8", "RLE4",
                                "RLE8 short rows", "RLE4 short rows"};
        for (const QString &kind : kinds) {
            auto row = [&](const char *what, QSize size, QSize wanted) {
                QTest::newRow(qPrintable(kind + QStringLiteral(", ") + QLatin1String(what))) << kind << size << wanted;
            };
            row("shrunk at odd ratios", QSize(37, 23), QSize(10, 7));
            row("shrunk by a ratio just above 1", QSize(41, 29), QSize(40, 27));
            row("smaller than the board", QSize(7, 5), QSize(100, 100));
            row("wider than the board, lower", QSize(50, 9), QSize(13, 40));
        }
        // Across the end of the first block of the file: a pixel, a run, a command cut in two.
        QTest::newRow("24-bit, two blocks") << QStringLiteral("24-bit") << QSize(640, 600) << QSize(97, 89);
        QTest::newRow("16-bit, two blocks") << QStringLiteral("16-bit") << QSize(800, 700) << QSize(59, 61);
        QTest::newRow("RLE8, two blocks") << QStringLiteral("RLE8") << QSize(1100, 1000) << QSize(61, 53);
        // Many short rows to each row of the board, and jumps across many of its columns.
        QTest::newRow("RLE8 short rows, many to a row") << QStringLiteral("RLE8 short rows") << QSize(900, 5000) << QSize(61, 53);
        QTest::newRow("RLE4 short rows, many to a row") << QStringLiteral("RLE4 short rows") << QSize(300, 3000) << QSize(7, 11);
        // A row of four bits a pixel read in two pieces, at full size: pixels from the middle of a row.
        QTest::newRow("4-bit, rows across a block, full size") << QStringLiteral("4-bit") << QSize(2048, 1100)
                                                                << QSize(2048, 1100);
    }

    void theOnePassPictureIsTheExactAreaAverage()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QSize, wanted);
        const Sample sample = SampleBitmap(kind, size.width(), size.height());
        QTemporaryDir dir;
        const DecodedPicture read = ReadPictureFile(WriteTemporary(dir, sample.file), wanted);
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.image.size(), size.boundedTo(wanted));
        QString difference = DifferenceFromAverage(read.image, sample.pixels);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // The same fold in memory, as a move to another screen makes it from the kept picture;
        // enlarging too.
        if (size.width() * size.height() < 10000) {
            difference = DifferenceFromAverage(AreaAveraged(sample.pixels, QSize(2 * size.width() + 1, 3 * size.height() - 1)),
                                               sample.pixels);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    }

    // A run-length stream is read in pieces, and no further than the picture uses: not the
    // bytes after its end mark, nor those after its last row.
    void aRunLengthStreamIsReadNoFurtherThanThePictureUses_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("pastTheLength"); // `after` lies past the length the file is said to have
        const QByteArray stream = QByteArray::fromHex("0401" "00020503" "0203" "0001");
        QTest::newRow("end mark, then 8 MB") << BitmapFile(16, 8, 8, kRle8, Palette(4), stream)
                                             << QByteArray(8 << 20, '\xff') << false;
        QByteArray rows;
        for (int row = 0; row < 8; ++row)
            rows += QByteArray::fromHex("10020000");
        QTest::newRow("no end mark, its last row ended, then 8 MB")
            << BitmapFile(16, 8, 8, kRle8, Palette(4), rows) << QByteArray(8 << 20, '\x01') << false;
        // A file that grew after its length was taken: what it grew by is not read.
        QByteArray grown;
        for (int row = 0; row < 8; ++row)
            grown += QByteArray::fromHex("1003");
        QTest::newRow("three rows of eight, then runs past the length")
            << BitmapFile(16, 8, 8, kRle8, Palette(4), rows.left(12)) << grown << true;
    }

    void aRunLengthStreamIsReadNoFurtherThanThePictureUses()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QByteArray, after);
        QFETCH(bool, pastTheLength);
        TrickleDevice alone(picture, 1 << 16);
        const DecodedPicture expected = ReadPicture(alone, picture.size(), QSize(64, 64));
        QVERIFY2(expected.problem.isEmpty(), qPrintable(expected.problem));
        TrickleDevice followed(picture + after, 1 << 16);
        const DecodedPicture read =
            ReadPicture(followed, picture.size() + (pastTheLength ? 0 : after.size()), QSize(64, 64));
        QCOMPARE(read.problem, QString());
        QCOMPARE(read.image, expected.image);
        QVERIFY2(followed.HandedOut() <= kReadBlock, qPrintable(QString::number(followed.HandedOut())));
    }

    // The progress bar counts each row once, however a run-length stream reaches its rows: by
    // ending them, jumping over them, or ending the picture early.
    void aRunLengthStreamsRowsAreEachCountedOnce_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::newRow("the end mark at once") << QByteArray::fromHex("0001");
        QTest::newRow("a jump past the top") << QByteArray::fromHex("0302" "0002" "00ff");
        QTest::newRow("a jump within, then the end mark") << QByteArray::fromHex("0302" "0002" "0103" "0001");
        QTest::newRow("every row ended, then more") << QByteArray::fromHex("0000").repeated(12) + QByteArray::fromHex("0001");
    }

    void aRunLengthStreamsRowsAreEachCountedOnce()
    {
        QFETCH(QByteArray, stream);
        const QByteArray file = BitmapFile(16, 8, 8, kRle8, Palette(4), stream);
        QBuffer buffer;
        buffer.setData(file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ReadWatch watch;
        const DecodedPicture read = ReadPicture(buffer, file.size(), QSize(4, 4), nullptr, &watch);
        QCOMPARE(read.problem, QString());
        QCOMPARE(watch.rowsTotal.load(), 8);
        QCOMPARE(watch.rowsMade.load(), 8);
    }

    // The same picture whatever pieces the device hands the bytes out in.
    void theSamePictureWhateverPiecesTheBytesComeIn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("piece");
        for (qint64 piece : {1, 7, 4096}) {
            QTest::newRow(qPrintable(QStringLiteral("24-bit, pieces of %1").arg(piece))) << QStringLiteral("24-bit") << QSize(31, 17) << piece;
            QTest::newRow(qPrintable(QStringLiteral("RLE4, pieces of %1").arg(piece))) << QStringLiteral("RLE4") << QSize(300, 9) << piece;
            QTest::newRow(qPrintable(QStringLiteral("RLE8 short rows, pieces of %1").arg(piece)))
                << QStringLiteral("RLE8 short rows") << QSize(200, 90) << piece;
        }
        QTest::newRow("24-bit, two blocks, pieces of 4099") << QStringLiteral("24-bit") << QSize(640, 600) << qint64(4099);
    }

    void theSamePictureWhateverPiecesTheBytesComeIn()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(qint64, piece);
        const Sample sample = SampleBitmap(kind, size.width(), size.height());
        TrickleDevice whole(sample.file, sample.file.size());
        TrickleDevice pieces(sample.file, piece);
        const DecodedPicture expected = ReadPicture(whole, sample.file.size(), QSize(23, 13));
        const DecodedPicture read = ReadPicture(pieces, sample.file.size(), QSize(23, 13));
        QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
        QCOMPARE(read.image, expected.image);
    }
};

} // namespace surabe

QTEST_MAIN(surabe::BitmapTest)
#include "bitmap_test.moc"
