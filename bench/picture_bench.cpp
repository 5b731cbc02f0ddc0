// Measures new 7×7 games against the floor of each picture, one read of its bytes through the game's buffer: the
// first game with a picture, a repeated game with the unchanged picture, and the peak memory of the new games;
// for photos, the first game against a plain decode of the same file too.
#include "AreaAverage.h"
#include "BitmapFixtures.h"
#include "CostlyFiles.h"
#include "GameState.h"
#include "JpegReader.h"
#include "MainWindow.h"
#include "PhotoFixtures.h"
#include "PictureFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QColorSpace>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <webp/decode.h>
#include <png.h>

#include <csetjmp>
#include <vector>

#include <algorithm>
#ifdef __linux__
#include <malloc.h>
#endif
#include <cstdio>
#include <functional>

namespace {

using namespace surabe::fixtures;

constexpr int kRuns = 5;

// A 24-bit bitmap written row by row, so the benchmark itself never holds the whole picture.
bool WriteBigBitmap(const QString &path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 rowBytes = (qint64(width) * 3 + 3) / 4 * 4;
    const QByteArray info = Info40(width, height, 24, kRgb, 0, quint32(rowBytes * height));
    file.write(FileHeader(info.size(), rowBytes * height) + info);
    QByteArray row(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[3 * x] = char((x * 255) / width);
            row[3 * x + 1] = char((y * 255) / height);
            row[3 * x + 2] = char((x ^ y) & 0xff);
        }
        if (file.write(row) != row.size())
            return false;
    }
    return true;
}

// The run-length picture whose every row costs two commands: 4368 × 1048576, each row one pixel
// and an end of row (`01 01 00 00`), then the end mark; 4 MB.
bool WriteShortRowsBitmap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    constexpr int kWidth = 4368, kHeight = 1 << 20;
    QByteArray stream;
    stream.reserve(4 * kHeight + 2);
    for (int row = 0; row < kHeight; ++row)
        stream += QByteArray::fromRawData("\x01\x01\x00\x00", 4);
    stream += QByteArray::fromRawData("\x00\x01", 2);
    const QByteArray bytes = BitmapFile(kWidth, kHeight, 8, kRle8, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, stream);
    return file.write(bytes) == bytes.size();
}

constexpr char kChangeable[] = "surabe-benchmark-photo-bytes-change";

// A photo-like picture: smooth light, fine grain.
QImage Photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator grain(1);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int noise = int(grain.bounded(16));
            line[x] = qRgb((x * 200 / size.width() + noise) % 256, (y * 200 / size.height() + noise) % 256,
                           ((x + y) * 100 / size.width() + 2 * noise) % 256);
        }
    }
    return image;
}

// The photo saved by Qt as a JPEG or a PNG, with a comment near its start whose place is returned:
// a byte there changes the file but not the picture (short enough to stay uncompressed in a PNG).
qsizetype WritePhoto(const QString &path, QSize size, const char *format, bool progressive = false)
{
    {
        QImage image = Photo(size);
        image.setText(QStringLiteral("Comment"), QString::fromLatin1(kChangeable));
        QImageWriter writer(path, format);
        writer.setQuality(90);
        writer.setProgressiveScanWrite(progressive);
        if (!writer.write(image))
            return -1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.read(1 << 16).indexOf("surabe-benchmark-photo");
}

// The photo as an interlaced PNG (Adam7), written by libpng with the comment.
qsizetype WriteInterlacedPhoto(const QString &path, QSize size)
{
    const QImage photo = Photo(size);
    std::FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> pixels(size_t(size.width()) * size_t(size.height()) * 3);
    std::vector<png_bytep> rows(size_t(size.height()));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return -1;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text comment{};
    comment.compression = PNG_TEXT_COMPRESSION_NONE;
    comment.key = const_cast<png_charp>("Comment");
    comment.text = const_cast<png_charp>(kChangeable);
    png_set_text(png, info, &comment, 1);
    for (int y = 0; y < size.height(); ++y) {
        rows[size_t(y)] = pixels.data() + size_t(y) * size_t(size.width()) * 3;
        const auto *line = reinterpret_cast<const QRgb *>(photo.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            rows[size_t(y)][3 * x] = png_byte(qRed(line[x]));
            rows[size_t(y)][3 * x + 1] = png_byte(qGreen(line[x]));
            rows[size_t(y)][3 * x + 2] = png_byte(qBlue(line[x]));
        }
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.read(1 << 16).indexOf("surabe-benchmark-photo");
}

qsizetype WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return -1;
    return bytes.indexOf("surabe-benchmark-photo");
}

// The photo as a phone writes it: stored on its side (EXIF orientation 6) in Display P3's numbers,
// with the profile that says so, and a comment.
qsizetype WritePhonePhoto(const QString &path, QSize seen)
{
    const QImage stored = InDisplayP3(Photo(seen).transformed(QTransform().rotate(-90)));
    return WriteBytes(path, JpegWith(stored, {{0xe1, QByteArray("Exif\0\0", 6) + ExifBlock(6, false)},
                                              {0xe2, QByteArray("ICC_PROFILE\0\1\1", 14) + Saved(DisplayP3())},
                                              {0xfe, kChangeable}}, 90));
}

// The photo as a lossy WebP, an XMP chunk of its own before the picture.
qsizetype WriteWebpPhoto(const QString &path, QSize size)
{
    const QImage photo = Photo(size);
    return WriteBytes(path, Riff(RiffChunk("VP8X", Le(0x04, 4) + Le(quint32(size.width() - 1), 3) + Le(quint32(size.height() - 1), 3)) +
                                 RiffChunk("XMP ", kChangeable) + WebpImageChunks(photo, false, 90)));
}

// A plain decode of the whole WebP by libwebp, as Qt's readers decode the other formats.
QImage DecodedWebp(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    int width = 0, height = 0;
    uint8_t *pixels = WebPDecodeBGRA(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), &width, &height);
    if (!pixels)
        return QImage();
    return QImage(pixels, width, height, QImage::Format_ARGB32, WebPFree, pixels);
}

bool DecodeWebp(const QString &path)
{
    return !DecodedWebp(path).isNull();
}

// What the game's reader of a lossy WebP cannot spare: libwebp's decode of the whole picture to its
// own colour planes, without their upsampling, their conversion and the edges' smoothing, with a
// second thread as the game's. Its best time.
qint64 WebpDecodeAlone(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    qint64 best = -1;
    for (int run = 0; run < kRuns; ++run) {
        WebPDecoderConfig config;
        WebPInitDecoderConfig(&config);
        config.output.colorspace = MODE_YUV;
        config.options.bypass_filtering = 1;
        config.options.use_threads = 1;
        QElapsedTimer timer;
        timer.start();
        const VP8StatusCode status = WebPDecode(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), &config);
        const qint64 elapsed = timer.nsecsElapsed();
        WebPFreeDecBuffer(&config.output);
        if (status != VP8_STATUS_OK)
            return -1;
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

// How far the game's picture at `wanted` stands from the exact area average of the full decode,
// made sRGB and turned at its full size: the largest and the mean difference of a channel.
void PrintAccuracy(const char *what, const QString &path, QSize wanted)
{
    // Made sRGB before it is turned: a turned image keeps no colour space.
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QImage full = path.endsWith(QStringLiteral(".webp")) ? DecodedWebp(path) : reader.read();
    if (full.colorSpace().isValid() && full.colorSpace() != QColorSpace(QColorSpace::SRgb))
        full.convertToColorSpace(QColorSpace::SRgb);
    const QImageIOHandler::Transformations turns = reader.transformation();
    full = full.mirrored(turns & QImageIOHandler::TransformationMirror, turns & QImageIOHandler::TransformationFlip);
    if (turns & QImageIOHandler::TransformationRotate90)
        full = full.transformed(QTransform().rotate(90));
    const QImage exact = surabe::AreaAveraged(full.convertToFormat(QImage::Format_RGB32), wanted);
    const QImage game = surabe::ReadPictureFile(path, wanted).image;
    if (exact.size() != game.size()) {
        std::printf("%s: sizes differ\n", what);
        return;
    }
    int most = 0;
    double sum = 0;
    for (int y = 0; y < game.height(); ++y)
        for (int x = 0; x < game.width(); ++x)
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(int((game.pixel(x, y) >> shift) & 0xff) - int((exact.pixel(x, y) >> shift) & 0xff));
                most = std::max(most, d);
                sum += d;
            }
    std::printf("%-58s largest %3d, mean %.2f levels\n", what, most, sum / (3.0 * game.width() * game.height()));
}

// The floor: the file's bytes read once, from first to last, through a buffer of the game's.
qint64 ReadThrough(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    QByteArray buffer(surabe::kReadBlock, Qt::Uninitialized);
    while (file.read(buffer.data(), buffer.size()) > 0) {
    }
    return timer.nsecsElapsed();
}

// The resident memory now, and its peak since the last reset, in megabytes (Linux only).
struct Memory {
#ifdef __linux__
    static double Field(const char *name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').first().toDouble() / 1024.0;
        return 0;
    }
    static double Resident() { return Field("VmRSS:"); }
    static double Peak() { return Field("VmHWM:"); }
    static void ResetPeak()
    {
        // What an earlier picture freed is handed back first, so that it counts for none after it.
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
#else
    static double Resident() { return 0; }
    static double Peak() { return 0; }
    static void ResetPeak() {}
#endif
};

// The files that claim much: each must be answered in time that follows its bytes and the board,
// not what it claims, or be refused at once. Read as a new game reads them, at a board of
// 1200 x 1200.
struct CostlyFile {
    const char *what;
    QByteArray bytes;
};

// An animated WebP on a canvas of one pixel whose first frame, of one colour, claims `side`
// square: a frame of one pixel, its sizes made to claim more (a one-colour lossless picture costs
// no bits a pixel, whatever its size).
QByteArray WebpFrameBeyondItsCanvas(int side)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(qRgb(200, 0, 0));
    QByteArray file = WebpAnimation(QSize(1, 1), pixel, QPoint(), pixel);
    const qsizetype frame = file.indexOf("ANMF");
    file.replace(frame + 14, 6, Le(quint32(side - 1), 3) + Le(quint32(side - 1), 3));
    const qsizetype header = file.indexOf("VP8L", frame) + 9; // past the chunk's size and signature
    const quint32 kept = qFromLittleEndian<quint32>(file.constData() + header) & 0xf0000000u;
    file.replace(header, 4, Le(kept | quint32(side - 1) | (quint32(side - 1) << 14), 4));
    return file;
}

// A JPEG of three scans, one a component, cut before its second.
QByteArray CutBeforeSecondScan(const QByteArray &jpeg)
{
    return jpeg.left(jpeg.indexOf("\xff\xda", jpeg.indexOf("\xff\xda") + 2));
}

// A GIF whose screen is `side` square and holds one pixel, the rest its background.
QByteArray OnePixelGif(int side)
{
    return QByteArray("GIF89a") + Le(quint32(side), 2) + Le(quint32(side), 2) +
           QByteArray::fromHex("800000" "000000ffffff" "2c000000000100010000" "0202440100" "3b");
}

QList<CostlyFile> CostlyFiles()
{
    const QImage small = Photo(QSize(800, 600));
    const QByteArray arithmetic = LibjpegJpeg(small, false, true);
    const QByteArray progressive = LibjpegJpeg(Photo(QSize(64, 64)), true, false);
    QByteArray stray = WithEmptyScans(ClaimingSize(progressive, 4000, 1000), 1000);
    stray.insert(2, '\0');
    return {
        {"PNG, 1-bit grey 1000000 x 8000, rows of zeros", ZeroPng(1000000, 8000, 1, PNG_COLOR_TYPE_GRAY, false)},
        {"PNG, 1-bit palette 1000000 x 8000, rows of zeros", ZeroPng(1000000, 8000, 1, PNG_COLOR_TYPE_PALETTE, false)},
        {"PNG, 8-bit RGB 100000 x 3000, rows of zeros", ZeroPng(100000, 3000, 8, PNG_COLOR_TYPE_RGB, false)},
        {"PNG, Adam7, 1-bit palette 4096 x 4096, zeros", ZeroPng(4096, 4096, 1, PNG_COLOR_TYPE_PALETTE, true)},
        {"JPEG, arithmetic, 65500 x 65500 claimed, no data", WithEmptyScans(ClaimingSize(arithmetic, 65500, 65500), 1)},
        {"JPEG, arithmetic 800 x 600 cut in half", arithmetic.left(arithmetic.size() / 2)},
        {"JPEG, progressive 9000 x 9000, 100 empty scans", WithEmptyScans(ClaimingSize(progressive, 9000, 9000), 100)},
        {"JPEG, a 00 after its start, 4000 x 1000, 1000 scans", stray},
        {"JPEG, arithmetic progressive 9000 x 9000, 100 empty scans",
         WithEmptyScans(ClaimingSize(LibjpegJpeg(Photo(QSize(64, 64)), true, true), 9000, 9000), 100)},
        {"JPEG, arithmetic, a scan a component, 8000 x 8000, 2000 empty scans",
         WithEmptyScans(ClaimingSize(LibjpegJpeg(Photo(QSize(64, 64)), false, true, false, true), 8000, 8000), 2000)},
        {"JPEG, three scans, cut before its second", CutBeforeSecondScan(LibjpegJpeg(Photo(QSize(256, 256)), false, false, false, true))},
        {"GIF, 4096 x 4096 screen, no pixel data", GifWithoutPixels(4096)},
        {"GIF, 300 x 300 screen, its picture 65535 x 65535", GifWithoutPixels(300, 65535)},
        {"GIF, 4096 x 4096 screen holding one pixel", OnePixelGif(4096)},
        {"GIF, 65535 x 65535 screen holding one pixel", OnePixelGif(65535)},
        {"WebP, animation on a 1 x 1 canvas, first frame 16383 x 16383", WebpFrameBeyondItsCanvas(16383)},
        {"PPM, its header alone", QByteArray("P6\n4000 4000\n255\n")},
        {"RLE4 bitmap 2000 x 300000, runs of two colours taking turns", AlternatingRle4(2000, 300000)},
    };
}

void PrintCostlyFiles(const QString &folder)
{
    const QSize board(1200, 1200);
    std::printf("files that claim much, read for a board of %d x %d (target: under 0.5 s per MB of file\n"
                "plus the board's area in megapixels, or refused at once):\n",
                board.width(), board.height());
    for (const CostlyFile &costly : CostlyFiles()) {
        const QString path = folder + QStringLiteral("/costly");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(costly.bytes) != costly.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return;
        }
        file.close();
        Memory::ResetPeak();
        const double before = Memory::Resident();
        QElapsedTimer timer;
        timer.start();
        const surabe::DecodedPicture read = surabe::ReadPictureFile(path, board);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double limit = 0.5 * (costly.bytes.size() / 1e6 + board.width() * board.height() / 1e6);
        std::printf("  %-60s %9.1f KB %7.3f s (limit %.2f s) %s %+7.1f MB  %s\n", costly.what, costly.bytes.size() / 1024.0,
                    seconds, limit, seconds < limit ? "yes" : "NO ", Memory::Peak() - before,
                    read.problem.isEmpty() ? "shown" : qPrintable(read.problem));
    }
    std::printf("\n");
}

// The board of a 7×7 game of blocks of 700 twips, in pixels: what the game's reader folds to.
constexpr QSize kBoard(327, 327);

// libjpeg's own decode of a JPEG file, its bytes read and decoded to rows of pixels at the scale
// the game's reader picks for the board, as the reader asks for them: what no reader of it spares.
bool DecodeJpegAtTheReadersScale(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors); // a broken file ends the benchmark: its files are its own
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = unsigned(surabe::JpegEighths(QSize(int(info.image_width), int(info.image_height)), kBoard));
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGR;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(size_t(info.output_width) * 3);
    JSAMPROW rows[] = {row.data()};
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct Picture {
    QString path;
    QString what;
    int blockSize = 700; // twips
    qsizetype changedAt = 0; // each first game finds the byte 4 × its run after it changed
    double firstGameTarget = 0, repeatedGameTarget = 0; // ratios to the floor
    double decodeTarget = 0; // the first game's ratio to a plain decode
    std::function<bool(const QString &)> plainDecode; // Qt's reader where not set
    // Its own library's decode at the scale the game's reader picks, where the format has one,
    // and the first game's ratio to it.
    std::function<bool(const QString &)> ownDecode = {};
    double ownDecodeTarget = 0;
};

struct Figures {
    qint64 floor = -1, firstGame = -1, repeatedGame = -1, decode = -1, ownDecode = -1;
    double peak = 0;
};

qint64 Best(qint64 best, qint64 elapsed)
{
    return best < 0 ? elapsed : std::min(best, elapsed);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // `--pictures FOLDER` writes the pictures into a folder of one's own and stops there, to play
    // them by hand; `--costly` reads the files that claim much and stops.
    const QStringList arguments = app.arguments();
    const qsizetype picturesAt = arguments.indexOf(QStringLiteral("--pictures"));
    const bool picturesOnly = picturesAt > 0 && picturesAt + 1 < arguments.size();
    QTemporaryDir temporary;
    const QDir dir(picturesOnly ? arguments[picturesAt + 1] : temporary.path());
    if (!picturesOnly) {
        PrintCostlyFiles(dir.path());
        if (arguments.contains(QStringLiteral("--costly")))
            return 0;
    }
    QList<Picture> pictures;
    for (const QSize size : {QSize(6000, 4000), QSize(8000, 6000), QSize(10240, 6840)}) {
        const QString path = dir.filePath(QStringLiteral("%1x%2.bmp").arg(size.width()).arg(size.height()));
        if (!WriteBigBitmap(path, size.width(), size.height())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        pictures << Picture{path, QStringLiteral("%1 x %2, 24-bit BMP").arg(size.width()).arg(size.height()), 700, 54, 2.5, 1.5, 0, {}};
    }
    const QString shortRows = dir.filePath(QStringLiteral("short-rows.bmp"));
    if (!WriteShortRowsBitmap(shortRows)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(shortRows));
        return 1;
    }
    for (const char *format : {"jpg", "png"}) {
        const QString path = dir.filePath(QStringLiteral("photo.") + QLatin1String(format));
        const qsizetype changedAt = WritePhoto(path, QSize(6000, 4000), format);
        if (changedAt < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const bool jpeg = qstrcmp(format, "jpg") == 0;
        pictures << Picture{path, QStringLiteral("6000 x 4000 photo, %1 (%2 MB)").arg(jpeg ? "JPEG" : "PNG").arg(QFileInfo(path).size() / 1e6, 0, 'f', 1),
                            700, changedAt, 0, 0, jpeg ? 0.3 : 1.0, {}};
        if (jpeg) {
            pictures.last().ownDecode = DecodeJpegAtTheReadersScale;
            pictures.last().ownDecodeTarget = 1.1;
        }
    }
    // Read whole before their first row: the progressive JPEG's coefficients are held, the
    // interlaced PNG's passes folded as they come.
    const QString progressive = dir.filePath(QStringLiteral("progressive.jpg"));
    const QString interlaced = dir.filePath(QStringLiteral("interlaced.png"));
    const qsizetype progressiveChangedAt = WritePhoto(progressive, QSize(6000, 4000), "jpg", true);
    const qsizetype interlacedChangedAt = WriteInterlacedPhoto(interlaced, QSize(6000, 4000));
    if (progressiveChangedAt < 0 || interlacedChangedAt < 0) {
        std::fprintf(stderr, "cannot write the progressive and interlaced photos\n");
        return 1;
    }
    pictures << Picture{progressive, QStringLiteral("6000 x 4000 photo, progressive JPEG (%1 MB)").arg(QFileInfo(progressive).size() / 1e6, 0, 'f', 1),
                        700, progressiveChangedAt, 0, 0, 0, {}};
    pictures << Picture{interlaced, QStringLiteral("6000 x 4000 photo, interlaced PNG (%1 MB)").arg(QFileInfo(interlaced).size() / 1e6, 0, 'f', 1),
                        700, interlacedChangedAt, 0, 0, 0, {}};
    const QString phone = dir.filePath(QStringLiteral("phone.jpg"));
    const QString webp = dir.filePath(QStringLiteral("photo.webp"));
    const qsizetype phoneChangedAt = WritePhonePhoto(phone, QSize(4000, 6000));
    const qsizetype webpChangedAt = WriteWebpPhoto(webp, QSize(6000, 4000));
    if (phoneChangedAt < 0 || webpChangedAt < 0) {
        std::fprintf(stderr, "cannot write the phone's photos\n");
        return 1;
    }
    pictures << Picture{phone, QStringLiteral("6000 x 4000 JPEG, Display P3, on its side (orientation 6) (%1 MB)").arg(QFileInfo(phone).size() / 1e6, 0, 'f', 1),
                        700, phoneChangedAt, 0, 0, 0.3, {}};
    pictures << Picture{webp, QStringLiteral("6000 x 4000 photo, lossy WebP (%1 MB); plain decode by libwebp").arg(QFileInfo(webp).size() / 1e6, 0, 'f', 1),
                        700, webpChangedAt, 0, 0, 0.3, DecodeWebp};
    // A PNG of one pixel after 60 chunks of compressed text, each 7.9 MB once inflated.
    const QString text = dir.filePath(QStringLiteral("text.png"));
    qsizetype textChangedAt = -1;
    {
        const QByteArray inflated(7900000, 'a');
        uLongf packedSize = compressBound(uLong(inflated.size()));
        QByteArray packed(qsizetype(packedSize), '\0');
        compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>(inflated.constData()),
                 uLong(inflated.size()));
        const QByteArray chunk = PngChunk("zTXt", QByteArray("Comment\0\0", 9) + packed.left(qsizetype(packedSize)));
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(qRgb(10, 200, 30));
        textChangedAt = WriteBytes(text, PngWith(pixel, chunk.repeated(60) + PngChunk("tEXt", kChangeable)));
        if (textChangedAt < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(text));
            return 1;
        }
    }
    pictures << Picture{text, QStringLiteral("1 x 1 PNG after 60 zTXt chunks of 7.9 MB inflated (%1 KB)").arg(QFileInfo(text).size() / 1024),
                        700, textChangedAt, 0, 0, 0, {}};
    // At the largest board anyone plays: 7 blocks of 4000 twips.
    pictures << Picture{shortRows, QStringLiteral("4368 x 1048576, RLE8, a pixel and an end of row each row (4 MB), blocks of 4000 twips"),
                        4000, 54 + 8 + 1, 0, 0, 0, {}};

    if (picturesOnly) {
        for (const Picture &picture : pictures)
            std::printf("%s: %s\n", qPrintable(picture.path), qPrintable(picture.what));
        return 0;
    }

    surabe::GameState state;
    surabe::MainWindow window(state);
    window.show();
    QCoreApplication::processEvents();
    state.Level = 5;
    state.LeftMargin = state.TopMargin = 120;
    QAction *newGame = window.findChild<QAction *>(QStringLiteral("GAMES"));

    // New game to the board on screen. A first game reads the picture: one pixel of the file is
    // changed before each, as if it had been replaced by another picture (the game knows a
    // picture by its bytes).
    auto timeGame = [&] {
        QElapsedTimer timer;
        timer.start();
        newGame->trigger();
        window.centralWidget()->repaint();
        return timer.nsecsElapsed();
    };
    QList<Figures> figures(pictures.size());
    for (qsizetype p = 0; p < pictures.size(); ++p) {
        const Picture &picture = pictures[p];
        state.PictureFile = picture.path.toStdString();
        state.BlockSize = surabe::Int16(picture.blockSize);
        for (int run = 0; run < kRuns; ++run)
            figures[p].floor = Best(figures[p].floor, ReadThrough(picture.path));
        // The window at rest, what earlier pictures freed handed back first: the idle window.
        Memory::ResetPeak();
        const double idle = Memory::Resident();
        for (int run = 0; run < kRuns; ++run) {
            QFile file(picture.path);
            if (!file.open(QIODevice::ReadWrite) || !file.seek(picture.changedAt + 4 * run) ||
                file.write(QByteArray(1, char(run + 1))) != 1) {
                std::fprintf(stderr, "cannot change %s\n", qPrintable(picture.path));
                return 1;
            }
            file.close();
            figures[p].firstGame = Best(figures[p].firstGame, timeGame());
        }
        for (int run = 0; run < kRuns; ++run)
            figures[p].repeatedGame = Best(figures[p].repeatedGame, timeGame());
        figures[p].peak = Memory::Peak() - idle;
    }

    // The plain decodes last: their memory would hide the games' own peak. Qt's own limit would
    // refuse the larger pictures.
    QImageReader::setAllocationLimit(0);
    for (qsizetype p = 0; p < pictures.size(); ++p) {
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            bool decoded = false;
            if (pictures[p].plainDecode) {
                decoded = pictures[p].plainDecode(pictures[p].path);
            } else {
                QImageReader reader(pictures[p].path);
                decoded = !reader.read().isNull();
            }
            const qint64 elapsed = timer.nsecsElapsed();
            if (!decoded)
                break; // Qt's own reader refuses what a run-length stream covers in two bytes
            figures[p].decode = Best(figures[p].decode, elapsed);
        }
        for (int run = 0; run < kRuns && pictures[p].ownDecode; ++run) {
            QElapsedTimer timer;
            timer.start();
            if (!pictures[p].ownDecode(pictures[p].path))
                break;
            figures[p].ownDecode = Best(figures[p].ownDecode, timer.nsecsElapsed());
        }
    }

    auto target = [](double ratio) {
        return ratio > 0 ? QStringLiteral(" (target <= %1)").arg(ratio) : QString();
    };
    for (qsizetype p = 0; p < pictures.size(); ++p) {
        const Figures &f = figures[p];
        const Picture &picture = pictures[p];
        std::printf("picture:                       %s\n", qPrintable(picture.what));
        std::printf("floor, one read of its bytes:  %8.1f ms (best of %d)\n", f.floor / 1e6, kRuns);
        if (f.decode >= 0)
            std::printf("plain Qt decode:               %8.1f ms (best of %d)\n", f.decode / 1e6, kRuns);
        else
            std::printf("plain Qt decode:               refused\n");
        std::printf("first 7x7 game, board painted: %8.1f ms (best of %d)\n", f.firstGame / 1e6, kRuns);
        if (picture.decodeTarget > 0 && f.decode > 0)
            std::printf("  ratio to the plain decode: %.2f (target <= %.1f)\n", double(f.firstGame) / double(f.decode),
                        picture.decodeTarget);
        if (f.ownDecode > 0)
            std::printf("  its library's own decode at the reader's scale: %.1f ms, ratio %.2f%s\n", f.ownDecode / 1e6,
                        double(f.firstGame) / double(f.ownDecode), qPrintable(target(picture.ownDecodeTarget)));
        std::printf("  ratio to the floor: %.2f%s\n", double(f.firstGame) / double(f.floor), qPrintable(target(picture.firstGameTarget)));
        std::printf("repeated game, same picture:   %8.1f ms (best of %d)\n", f.repeatedGame / 1e6, kRuns);
        std::printf("  ratio to the floor: %.2f%s\n", double(f.repeatedGame) / double(f.floor),
                    qPrintable(target(picture.repeatedGameTarget)));
        if (picture.firstGameTarget == 0 && picture.decodeTarget == 0)
            std::printf("  first game under 500 ms:     %s\n", f.firstGame < 500'000'000 ? "yes" : "NO");
        // At blocks of 4000 twips the board alone is 1866 pixels square, 14 MB an image.
        std::printf("peak memory of the new games:  %8.1f MB above the idle window%s\n\n", f.peak,
                    picture.blockSize == 700 ? " (target <= 10.0 MB)" : "");
    }

    const qint64 webpAlone = WebpDecodeAlone(webp);
    std::printf("libwebp's own decode of the WebP photo to colour planes, unsmoothed: %.1f ms (best of %d),\n"
                "  what no reader of it spares\n\n", webpAlone / 1e6, kRuns);

    // How near the board of a reduced decode, made sRGB at the board's size, stands to the full
    // decode made sRGB at its own: at the 7x7 board of blocks of 700 twips.
    const QSize board = kBoard;
    std::printf("the board against the full decode's exact average, at %dx%d:\n", board.width(), board.height());
    PrintAccuracy("6000 x 4000 JPEG photo", dir.filePath(QStringLiteral("photo.jpg")), board);
    PrintAccuracy("the same in Display P3 on its side, made sRGB as its rows come", phone, board);
    QImage stripes(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, (x / 2) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString stripesPath = dir.filePath(QStringLiteral("stripes.jpg"));
    stripes.save(stripesPath, "JPEG", 90);
    PrintAccuracy("6000 x 4000 JPEG of stripes two pixels wide", stripesPath, board);
    PrintAccuracy("6000 x 4000 lossy WebP, shrunk by libwebp to twice the board", webp, board);
    QImage odd = Photo(QSize(1283, 961));
    const QString oddPath = dir.filePath(QStringLiteral("odd.jpg"));
    odd.save(oddPath, "JPEG", 90);
    PrintAccuracy("1283 x 961 JPEG photo (a quarter is 320.75 pixels wide)", oddPath, QSize(60, 60));
    return 0;
}
