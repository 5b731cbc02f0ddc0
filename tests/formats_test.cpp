// Every format of the table held to the same rules: the exact area average at any size, the same pixels whatever pieces the bytes come in and on a second read, cut files refused, a stopped read giving nothing.
#include "BitmapFixtures.h"
#include "PhotoFixtures.h"
#include "PictureChecks.h"
#include "PictureFile.h"
#include "PictureFormats.h"
#include "PictureMessages.h"
#include "ReadWatch.h"

#include <QBuffer>
#include <QTest>

namespace surabe {

using namespace fixtures;

namespace {

// A file of the format holding noise, which no format packs much, and the picture it holds as
// the format's own decoder makes it: a lossy JPEG is held to its full decode, within what the
// decoder's smaller scales may move a noisy picture by.
struct Sample {
    QByteArray file;
    QImage holds;
    int tolerance = 1;
};

Sample SampleOf(const QString &format)
{
    const QImage noise = TestPattern(false, 1, false);
    if (format == QLatin1String("PNG"))
        return {SavedByQt(noise, "PNG"), noise};
    if (format == QLatin1String("JPEG")) {
        const QByteArray jpeg = SavedByQt(noise, "JPEG", 90);
        return {jpeg, QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32), 8};
    }
    if (format == QLatin1String("WebP"))
        return {Riff(WebpImageChunks(noise, true)), noise};
    if (format == QLatin1String("GIF")) {
        const QImage indexed = noise.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        return {GifOf(indexed, false), indexed.convertToFormat(QImage::Format_RGB32)};
    }
    if (format == QLatin1String("bitmap"))
        return {SavedByQt(noise, "BMP"), noise};
    if (format == QLatin1String("Qt's other formats"))
        return {SavedByQt(noise, "PPM"), noise};
    return {};
}

DecodedPicture ReadFrom(QIODevice &device, qint64 length, QSize wanted, ReadMemory *memory = nullptr, ReadWatch *watch = nullptr)
{
    const Deadline deadline("a read of a sample");
    return ReadPicture(device, length, wanted, memory, watch);
}

DecodedPicture ReadBytes(const QByteArray &bytes, QSize wanted, ReadMemory *memory = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadFrom(buffer, bytes.size(), wanted, memory);
}

} // namespace

class FormatsTest : public QObject {
    Q_OBJECT

private slots:
    // One row a format of the table: a format added to it without a sample here fails.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("format");
        for (const PictureFormat &format : PictureFormats())
            QTest::newRow(format.name) << QString::fromLatin1(format.name);
    }

    void init()
    {
        QFETCH_GLOBAL(QString, format);
        const Sample sample = SampleOf(format);
        QVERIFY2(!sample.file.isEmpty(), qPrintable(QStringLiteral("no sample of %1").arg(format)));
        QCOMPARE(QString::fromLatin1(FormatOf(QByteArrayView(sample.file).first(qMin<qsizetype>(sample.file.size(), kReadBlock))).name), format);
    }

    void theExactAreaAverageAtAnySize()
    {
        QFETCH_GLOBAL(QString, format);
        const Sample sample = SampleOf(format);
        for (const QSize wanted : {QSize(327, 327), QSize(60, 60), QSize(1, 1), QSize(1000, 1000)}) {
            const DecodedPicture read = ReadBytes(sample.file, wanted);
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            QCOMPARE(read.image.size(), sample.holds.size().boundedTo(wanted));
            const QString difference = DifferenceFromAverage(read.image, sample.holds, sample.tolerance);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("at %1 px: ").arg(wanted.width()) + difference));
        }
    }

    void theSamePixelsWhateverPiecesTheBytesComeIn()
    {
        QFETCH_GLOBAL(QString, format);
        const Sample sample = SampleOf(format);
        const DecodedPicture whole = ReadBytes(sample.file, QSize(60, 60));
        QVERIFY2(whole.problem.isEmpty(), qPrintable(whole.problem));
        for (const qint64 piece : {1, 7, 4099}) {
            TrickleDevice pieces(sample.file, piece);
            const DecodedPicture read = ReadFrom(pieces, sample.file.size(), QSize(60, 60));
            QVERIFY2(read.problem.isEmpty(), qPrintable(read.problem));
            QCOMPARE(read.image, whole.image);
        }
    }

    void theSamePixelsOnASecondRead()
    {
        QFETCH_GLOBAL(QString, format);
        const Sample sample = SampleOf(format);
        ReadMemory memory;
        const DecodedPicture first = ReadBytes(sample.file, QSize(60, 60), &memory);
        const DecodedPicture second = ReadBytes(sample.file, QSize(60, 60), &memory);
        QVERIFY2(second.problem.isEmpty(), qPrintable(second.problem));
        QCOMPARE(second.image, first.image);
    }

    void aCutFileIsRefused()
    {
        QFETCH_GLOBAL(QString, format);
        const Sample sample = SampleOf(format);
        for (const qsizetype kept : {sample.file.size() / 2, sample.file.size() * 3 / 4}) {
            const DecodedPicture read = ReadBytes(sample.file.left(kept), QSize(60, 60));
            QVERIFY2(read.image.isNull(), qPrintable(QStringLiteral("shown, cut at %1").arg(kept)));
            QVERIFY(!read.problem.isEmpty());
        }
    }

    // The thread that waits asks the read to stop part way: it fails as if the file could not be read.
    void aStoppedReadGivesNoPicture()
    {
        QFETCH_GLOBAL(QString, format);
        const Sample sample = SampleOf(format);
        class StoppingHalfWay : public TrickleDevice {
        public:
            StoppingHalfWay(const QByteArray &bytes, ReadWatch &watch) : TrickleDevice(bytes, 4096), watch_(watch) {}

        protected:
            qint64 readData(char *data, qint64 wanted) override
            {
                if (pos() >= size() / 2)
                    watch_.stop = true;
                return TrickleDevice::readData(data, wanted);
            }

        private:
            ReadWatch &watch_;
        };
        ReadWatch watch;
        StoppingHalfWay stopping(sample.file, watch);
        WatchedDevice watched(stopping, watch);
        const DecodedPicture read = ReadFrom(watched, sample.file.size(), QSize(60, 60), nullptr, &watch);
        QVERIFY(watch.stop);
        QVERIFY(read.image.isNull());
        QCOMPARE(read.problem, messages::CannotRead());
    }
};

} // namespace surabe

QTEST_MAIN(surabe::FormatsTest)
#include "formats_test.moc"
