// What the game remembers of a picture, and the board's picture it keeps: the content hash of its
// bytes, the blocks of an earlier read gone through again, and the board's picture made at any
// size and scale, kept for the game in progress.
#include "BitmapFixtures.h"
#include "BitmapSamples.h"
#include "BoardPicture.h"
#include "ContentHash.h"
#include "PictureCache.h"
#include "PictureChecks.h"
#include "PictureFile.h"
#include "ReadMemory.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace surabe {

using namespace fixtures;

class CacheTest : public QObject {
    Q_OBJECT

private slots:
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

    // The board's size in device pixels covers its edge at any scale, and adds no pixel where
    // the scale meets a whole number that binary fractions only come near.
    void theBoardInDevicePixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("devicePixels");
        QTest::newRow("scale 1") << QSize(100, 60) << qreal(1) << QSize(100, 60);
        QTest::newRow("scale 1.1, whole") << QSize(100, 100) << qreal(1.1) << QSize(110, 110);
        QTest::newRow("scale 1.25, an edge inside a pixel") << QSize(101, 33) << qreal(1.25) << QSize(127, 42);
        QTest::newRow("scale 1.75") << QSize(560, 4) << qreal(1.75) << QSize(980, 7);
    }

    void theBoardInDevicePixels()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(QSize, devicePixels);
        QCOMPARE(DevicePixels(size, scale), devicePixels);
    }

    // On the board a picture smaller than the board is enlarged smoothly: black to white by way
    // of many greys, not in two steps.
    void aPictureSmallerThanTheBoardIsEnlargedSmoothly()
    {
        QTemporaryDir dir;
        const QString path = WriteTemporary(dir, BitmapFile(2, 1, 24, kRgb, {}, QByteArray::fromHex("000000ffffff0000")));
        BoardPictureCache cache;
        const BoardPictureCache::Picture shown = cache.Get(path, 3, QSize(60, 30), 1.0);
        QVERIFY2(shown.problem.isEmpty(), qPrintable(shown.problem));
        QCOMPARE(cache.Kept().size(), QSize(2, 1)); // never larger than the picture itself
        const QImage board = shown.pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        QSet<int> greys;
        for (int x = 1; x < board.width(); ++x) {
            QVERIFY(qRed(board.pixel(x, 15)) >= qRed(board.pixel(x - 1, 15)));
            greys.insert(qRed(board.pixel(x, 15)));
        }
        QVERIFY2(greys.size() >= 10, qPrintable(QString::number(greys.size())));
    }

    // A file read again goes through its unchanged blocks without decoding them; where a block
    // differs it gives what a fresh read gives: the same picture, or the same refusal.
    void aChangedFileGivesWhatAFreshReadGives_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("unchanged");
        const QByteArray plain = SampleBitmap(QStringLiteral("24-bit"), 700, 700).file;
        auto changedAt = [](QByteArray bytes, qsizetype at) {
            bytes[at] = char(bytes[at] ^ 0x5a);
            return bytes;
        };
        QTest::newRow("unchanged") << plain << plain << true;
        QTest::newRow("a pixel in the first block") << plain << changedAt(plain, 1000) << false;
        QTest::newRow("a pixel in the second block") << plain << changedAt(plain, kReadBlock + 1000) << false;
        QTest::newRow("the header") << plain << changedAt(plain, 18) << false;
        QTest::newRow("cut in the second block") << plain << plain.left(kReadBlock + 5000) << false;
        QTest::newRow("bytes after the last row") << plain << plain + QByteArray(3 << 20, '\x33') << true;
        const QByteArray runLength = SampleBitmap(QStringLiteral("RLE8"), 1100, 1000).file;
        const QByteArray endless = runLength.left(kReadBlock + 30000); // no end mark: the rest is entry 0
        QTest::newRow("a run-length stream that goes on") << endless << runLength << false;
        QTest::newRow("a run-length stream cut short") << runLength << endless << false;
        QTest::newRow("a run-length stream that goes on past a block's end") << runLength.left(kReadBlock) << runLength << false;
        QTest::newRow("a run-length stream without end, unchanged") << endless << endless << true;
        // A stream that ends its picture: the bytes after the end mark are no part of it.
        const QByteArray endsEarly = BitmapFile(1000, 10, 8, kRle8, Palette(2), QByteArray::fromHex("05010001"));
        QTest::newRow("spare bytes after the end mark, then none") << endsEarly + QByteArray(100, '\x07') << endsEarly << true;
        QTest::newRow("a small picture, then a run-length one") << SampleBitmap(QStringLiteral("24-bit"), 2, 2).file
                                                                << runLength << false;
        // Alpha 0 everywhere at first (shown opaque), then real alpha in the second block only.
        const QByteArray alpha = SampleBitmap(QStringLiteral("32-bit alpha"), 700, 700).file;
        const qsizetype pixelsAt = qFromLittleEndian<quint32>(alpha.constData() + 10);
        QByteArray noAlpha = alpha, laterAlpha = alpha;
        for (qsizetype at = pixelsAt + 3; at < alpha.size(); at += 4) {
            noAlpha[at] = 0;
            if (at < kReadBlock)
                laterAlpha[at] = 0;
        }
        QTest::newRow("no alpha, then alpha further on") << noAlpha << laterAlpha << false;
        // Photos (of more than a block), their rows from their own libraries, across blocks too.
        QImage large(1200, 1000, QImage::Format_RGB32); // noise of every level, which packs badly
        QRandomGenerator random(3);
        for (int y = 0; y < large.height(); ++y)
            random.fillRange(reinterpret_cast<quint32 *>(large.scanLine(y)), large.width());
        const QByteArray png = SavedByQt(large, "PNG"), jpeg = SavedByQt(large, "JPEG", 100);
        if (png.size() < kReadBlock + 2000 || jpeg.size() < kReadBlock + 2000)
            qFatal("the test photos are meant to be longer than a block");
        QTest::newRow("PNG, unchanged") << png << png << true;
        QTest::newRow("PNG, a pixel in the second block") << png << changedAt(png, kReadBlock + 1000) << false;
        QTest::newRow("PNG, bytes after its end") << png << png + QByteArray(100, '\x33') << true;
        QTest::newRow("JPEG, unchanged") << jpeg << jpeg << true;
        QTest::newRow("JPEG, a pixel in the second block") << jpeg << changedAt(jpeg, kReadBlock + 1000) << false;
        QTest::newRow("JPEG, cut") << jpeg << jpeg.left(kReadBlock + 1000) << false;
        QTest::newRow("JPEG, bytes after its end mark changed") << jpeg + QByteArray(100, '\x33') << jpeg + QByteArray(100, '\x44')
                                                               << true;
        QTest::newRow("a bitmap, then a PNG") << plain << png << false;
    }

    void aChangedFileGivesWhatAFreshReadGives()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, unchanged);
        QTemporaryDir dir;
        const QSize wanted(50, 40);
        ReadMemory memory;
        const DecodedPicture first = ReadPictureFile(WriteTemporary(dir, before), wanted, &memory);
        QVERIFY2(first.problem.isEmpty(), qPrintable(first.problem));
        const QString path = WriteTemporary(dir, after);
        const DecodedPicture again = ReadPictureFile(path, wanted, &memory);
        QCOMPARE(memory.unchanged, unchanged);
        const DecodedPicture fresh = ReadPictureFile(path, wanted);
        QCOMPARE(again.problem, fresh.problem);
        QCOMPARE(again.image, fresh.image);
        if (!fresh.image.isNull()) { // and once more, now unchanged
            const DecodedPicture third = ReadPictureFile(path, wanted, &memory);
            QVERIFY(memory.unchanged);
            QCOMPARE(third.image, fresh.image);
        }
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

QTEST_MAIN(surabe::CacheTest)
#include "cache_test.moc"
