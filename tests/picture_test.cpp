// Reading a picture file: cut-off and lying headers, run-length streams that end early, scaling to the board.
#include "BitmapFixtures.h"
#include "BoardPicture.h"
#include "ContentHash.h"
#include "PictureCache.h"
#include "PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace surabe {

using namespace fixtures;

namespace {

DecodedPicture DecodeBytes(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test picture");
    file.close();
    // Larger than any picture here: what is kept is the picture at its own size.
    return ReadPictureFile(path, QSize(256, 256));
}

// Every pixel of the picture as the board shows it, at its own size.
QImage AsShown(const QImage &decoded)
{
    return ScaleToBoard(decoded, decoded.size(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class PictureTest : public QObject {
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
    }

    void everyKindOfBitmapReadsPixelForPixel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QList<QRgb>, pixels);
        const DecodedPicture decoded = DecodeBytes(bytes);
        QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
        QCOMPARE(decoded.image.size(), size);
        const QImage argb = decoded.image.convertToFormat(QImage::Format_ARGB32);
        QList<QRgb> read;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                read << argb.pixel(x, y);
        QCOMPARE(read, pixels);
    }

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

    // XXH64's published values.
    void theContentHashIsXxh64_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint64>("hash");
        QTest::newRow("empty") << QByteArray() << Q_UINT64_C(0xEF46DB3751D8E999);
        QTest::newRow("a") << QByteArray("a") << Q_UINT64_C(0xD24EC4F1A98C6E5B);
        QTest::newRow("abc") << QByteArray("abc") << Q_UINT64_C(0x44BC2CF5AD770999);
        QTest::newRow("39 bytes") << QByteArray("Nobody inspects the spammish repetition") << Q_UINT64_C(0xFBCEA83C8A378BF1);
    }

    void theContentHashIsXxh64()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint64, hash);
        QCOMPARE(Fingerprint(bytes), hash);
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

    // A new game reads the picture file again unless its bytes are the same; the game in
    // progress keeps the picture it started with at any scale.
    void aPictureIsReadAgainOnlyWhenItsContentChanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("auto.bmp"));
        auto write = [&path](const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        };
        auto colourOf = [](const QPixmap &pixmap) { return pixmap.toImage().pixel(0, 0); };
        const QByteArray red = BitmapFile(2, 2, 24, kRgb, {}, QByteArray::fromHex("0000ff0000ff0000" "0000ff0000ff0000"));
        const QByteArray blue = BitmapFile(2, 2, 24, kRgb, {}, QByteArray::fromHex("ff0000ff00000000" "ff0000ff00000000"));
        BoardPictureCache cache;
        write(red);
        const BoardPictureCache::Picture first = cache.Get(path, 3, QSize(30, 30), 1.0);
        QVERIFY(first.problem.isEmpty());
        QCOMPARE(colourOf(first.pixmap), qRgb(255, 0, 0));

        // The same bytes, board and scale: the very same pixmap, no decode.
        QCOMPARE(cache.Get(path, 3, QSize(30, 30), 1.0).pixmap.cacheKey(), first.pixmap.cacheKey());
        // Another board size or scale: made anew.
        QCOMPARE(cache.Get(path, 4, QSize(40, 40), 1.0).pixmap.size(), QSize(40, 40));
        QCOMPARE(cache.Get(path, 3, QSize(30, 30), 2.0).pixmap.size(), QSize(60, 60));

        // Replaced at once by a file of the same size and the same modification time, as a copy
        // that keeps times does: the bytes tell.
        const QDateTime modified = QFileInfo(path).lastModified();
        write(blue);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        QCOMPARE(colourOf(cache.Get(path, 3, QSize(30, 30), 1.0).pixmap), qRgb(0, 0, 255));

        // The game in progress keeps its picture at another scale, though the file changed or went.
        write(red);
        const BoardPictureCache::Picture rescaled = cache.Rescale(3, QSize(30, 30), 1.5);
        QVERIFY(rescaled.problem.isEmpty());
        QCOMPARE(rescaled.pixmap.size(), QSize(45, 45));
        QCOMPARE(colourOf(rescaled.pixmap), qRgb(0, 0, 255));
        QVERIFY(QFile::remove(path));
        QCOMPARE(colourOf(cache.Rescale(3, QSize(30, 30), 2.0).pixmap), qRgb(0, 0, 255));
        // But a new game does not show it from memory.
        QVERIFY(cache.Get(path, 3, QSize(30, 30), 1.0).problem.contains(QStringLiteral("見つかりません")));

        // A file that cannot be read gives numbered tiles, at any scale, and is tried again at
        // the next game.
        write("not a picture");
        const BoardPictureCache::Picture numbered = cache.Get(path, 3, QSize(30, 30), 1.0);
        QVERIFY(!numbered.problem.isEmpty());
        const BoardPictureCache::Picture numberedRescaled = cache.Rescale(3, QSize(30, 30), 2.0);
        QCOMPARE(numberedRescaled.problem, numbered.problem);
        QCOMPARE(numberedRescaled.pixmap.toImage(), NumberedBoard(3, QSize(30, 30), 2.0).toImage());
        write(red);
        const BoardPictureCache::Picture mended = cache.Get(path, 3, QSize(30, 30), 1.0);
        QVERIFY(mended.problem.isEmpty());
        QCOMPARE(colourOf(mended.pixmap), qRgb(255, 0, 0));
    }
};

} // namespace surabe

QTEST_MAIN(surabe::PictureTest)
#include "picture_test.moc"
