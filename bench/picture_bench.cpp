// Measures new 7×7 games with a 6000×4000 picture against a plain decode of that picture: the first game
// with a picture, a repeated game with the unchanged picture, and the peak memory.
#include "GameState.h"
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#ifdef __linux__
#include <sys/resource.h>
#endif

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kRuns = 5;

// A 24-bit bitmap written row by row, so the benchmark itself never holds the whole picture.
bool WriteBigBitmap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const quint32 rowBytes = (kWidth * 3 + 3) / 4 * 4;
    const quint32 pixelBytes = rowBytes * kHeight;
    auto le = [](QByteArray &out, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            out += char((value >> (8 * i)) & 0xff);
    };
    QByteArray header("BM");
    le(header, 54 + pixelBytes, 4);
    le(header, 0, 4);
    le(header, 54, 4);
    le(header, 40, 4);
    le(header, kWidth, 4);
    le(header, kHeight, 4);
    le(header, 1, 2);
    le(header, 24, 2);
    le(header, 0, 4);
    le(header, pixelBytes, 4);
    le(header, 2835, 4);
    le(header, 2835, 4);
    le(header, 0, 4);
    le(header, 0, 4);
    file.write(header);
    QByteArray row(rowBytes, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = char((x * 255) / kWidth);
            row[3 * x + 1] = char((y * 255) / kHeight);
            row[3 * x + 2] = char((x ^ y) & 0xff);
        }
        file.write(row);
    }
    return true;
}

double PeakMegabytes()
{
#ifdef __linux__
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
#else
    return 0;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bmp"));
    if (!WriteBigBitmap(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    surabe::GameState state;
    surabe::MainWindow window(state);
    window.show();
    QCoreApplication::processEvents();
    state.PictureFile = path.toStdString();
    state.Level = 5;
    state.BlockSize = 700;
    state.LeftMargin = state.TopMargin = 120;
    QAction *newGame = window.findChild<QAction *>(QStringLiteral("GAMES"));
    const double baseline = PeakMegabytes();

    // New game to the board on screen, first, so that the peak it reaches is its own. A first
    // game reads the picture: one pixel of the file is changed before each, as if it had been
    // replaced by another picture (the game knows a picture by its bytes).
    auto timeGame = [&] {
        QElapsedTimer timer;
        timer.start();
        newGame->trigger();
        window.centralWidget()->repaint();
        return timer.nsecsElapsed();
    };
    qint64 bestFirstGame = -1;
    for (int run = 0; run < kRuns; ++run) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(54 + 3 * run) || file.write(QByteArray(1, char(run + 1))) != 1) {
            std::fprintf(stderr, "cannot change %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        const qint64 elapsed = timeGame();
        bestFirstGame = bestFirstGame < 0 ? elapsed : std::min(bestFirstGame, elapsed);
    }
    qint64 bestRepeatedGame = -1;
    for (int run = 0; run < kRuns; ++run) {
        const qint64 elapsed = timeGame();
        bestRepeatedGame = bestRepeatedGame < 0 ? elapsed : std::min(bestRepeatedGame, elapsed);
    }
    const double gamePeak = PeakMegabytes() - baseline;

    qint64 bestDecode = -1;
    qint64 decodedBytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        QImageReader reader(path);
        const QImage image = reader.read();
        const qint64 elapsed = timer.nsecsElapsed();
        decodedBytes = image.sizeInBytes();
        bestDecode = bestDecode < 0 ? elapsed : std::min(bestDecode, elapsed);
    }

    const double decodedMegabytes = decodedBytes / (1024.0 * 1024.0);
    std::printf("picture:                       %d x %d, 24-bit BMP\n", kWidth, kHeight);
    std::printf("plain decode:                  %8.1f ms (best of %d)\n", bestDecode / 1e6, kRuns);
    std::printf("first 7x7 game, board painted: %8.1f ms (best of %d)\n", bestFirstGame / 1e6, kRuns);
    std::printf("  ratio to the decode:         %8.2f (target <= 1.3)\n", double(bestFirstGame) / double(bestDecode));
    std::printf("repeated game, same picture:   %8.1f ms (best of %d)\n", bestRepeatedGame / 1e6, kRuns);
    std::printf("  ratio to the decode:         %8.3f (target <= 0.1)\n", double(bestRepeatedGame) / double(bestDecode));
    std::printf("decoded picture:               %8.1f MB\n", decodedMegabytes);
    std::printf("peak memory of the new games:  %8.1f MB above the idle window (target <= %.1f MB)\n", gamePeak,
                decodedMegabytes + 20);
    return 0;
}
