// Measures new 7×7 games with 6000×4000 and 8000×6000 pictures against a plain decode of each: the first game
// with a picture, a repeated game with the unchanged picture, and the peak memory of the new games.
#include "BitmapFixtures.h"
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

struct Figures {
    qint64 firstGame = -1, repeatedGame = -1, decode = -1;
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
    QTemporaryDir dir;
    const QList<QSize> sizes{{6000, 4000}, {8000, 6000}};
    QStringList paths;
    for (const QSize &size : sizes) {
        paths << dir.filePath(QStringLiteral("%1x%2.bmp").arg(size.width()).arg(size.height()));
        if (!WriteBigBitmap(paths.last(), size.width(), size.height())) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(paths.last()));
            return 1;
        }
    }

    surabe::GameState state;
    surabe::MainWindow window(state);
    window.show();
    QCoreApplication::processEvents();
    state.Level = 5;
    state.BlockSize = 700;
    state.LeftMargin = state.TopMargin = 120;
    QAction *newGame = window.findChild<QAction *>(QStringLiteral("GAMES"));
    const double idle = Memory::Resident();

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
    QList<Figures> figures(sizes.size());
    for (qsizetype p = 0; p < sizes.size(); ++p) {
        state.PictureFile = paths[p].toStdString();
        Memory::ResetPeak();
        for (int run = 0; run < kRuns; ++run) {
            QFile file(paths[p]);
            if (!file.open(QIODevice::ReadWrite) || !file.seek(54 + 3 * run) ||
                file.write(QByteArray(1, char(run + 1))) != 1) {
                std::fprintf(stderr, "cannot change %s\n", qPrintable(paths[p]));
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
    // refuse the larger picture.
    QImageReader::setAllocationLimit(0);
    for (qsizetype p = 0; p < sizes.size(); ++p) {
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            QImageReader reader(paths[p]);
            const QImage image = reader.read();
            const qint64 elapsed = timer.nsecsElapsed();
            if (image.isNull()) {
                std::fprintf(stderr, "Qt cannot decode %s\n", qPrintable(paths[p]));
                return 1;
            }
            figures[p].decode = Best(figures[p].decode, elapsed);
        }
    }

    for (qsizetype p = 0; p < sizes.size(); ++p) {
        const Figures &f = figures[p];
        std::printf("picture:                       %d x %d, 24-bit BMP\n", sizes[p].width(), sizes[p].height());
        std::printf("plain decode:                  %8.1f ms (best of %d)\n", f.decode / 1e6, kRuns);
        std::printf("first 7x7 game, board painted: %8.1f ms (best of %d)\n", f.firstGame / 1e6, kRuns);
        std::printf("  ratio to the decode:         %8.3f (target <= 0.3)\n", double(f.firstGame) / double(f.decode));
        std::printf("repeated game, same picture:   %8.1f ms (best of %d)\n", f.repeatedGame / 1e6, kRuns);
        std::printf("  ratio to the decode:         %8.3f (target <= 0.1)\n", double(f.repeatedGame) / double(f.decode));
        std::printf("peak memory of the new games:  %8.1f MB above the idle window (target <= 10.0 MB)\n\n", f.peak);
    }
    return 0;
}
