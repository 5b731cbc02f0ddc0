// For an end-to-end test: reads a 3×3 board off a screen dump (xwd) by matching each cell against
// the preview's pieces, and prints the cells to click, one a line, that slide it back to solved.
// Usage: solve_board SCREEN.xwd BOARD_X BOARD_Y PREVIEW_X PREVIEW_Y TILE_SIDE
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 3;

quint32 BigEndian(const QByteArray &bytes, qsizetype offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// An xwd dump of a 24- or 32-bit screen, as Xvfb's root window gives it.
QImage ReadScreenDump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return {};
    const quint32 headerSize = BigEndian(bytes, 0);
    const int width = int(BigEndian(bytes, 16)), height = int(BigEndian(bytes, 20));
    const quint32 byteOrder = BigEndian(bytes, 28), bitsPerPixel = BigEndian(bytes, 44);
    const quint32 bytesPerLine = BigEndian(bytes, 48), colours = BigEndian(bytes, 76);
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    const int pixelBytes = int(bitsPerPixel / 8);
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || start + qint64(bytesPerLine) * height > bytes.size())
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const uchar *>(bytes.constData() + start + qint64(y) * bytesPerLine);
        for (int x = 0; x < width; ++x) {
            const uchar *p = row + pixelBytes * x;
            image.setPixel(x, y, byteOrder == 0 ? qRgb(p[2], p[1], p[0]) : qRgb(p[pixelBytes - 3], p[pixelBytes - 2], p[pixelBytes - 1]));
        }
    }
    return image;
}

// How unlike two squares of the screen are, over their inner part (edges may blend).
qint64 Distance(const QImage &screen, QPoint a, QPoint b, int side)
{
    qint64 sum = 0;
    const int margin = side / 8;
    for (int y = margin; y < side - margin; ++y)
        for (int x = margin; x < side - margin; ++x) {
            const QRgb p = screen.pixel(a + QPoint(x, y)), q = screen.pixel(b + QPoint(x, y));
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s SCREEN.xwd BOARD_X BOARD_Y PREVIEW_X PREVIEW_Y TILE_SIDE\n", argv[0]);
        return 2;
    }
    const QImage screen = ReadScreenDump(QString::fromLocal8Bit(argv[1]));
    const QPoint board(std::atoi(argv[2]), std::atoi(argv[3])), preview(std::atoi(argv[4]), std::atoi(argv[5]));
    const int side = std::atoi(argv[6]);
    // Beside the dump, the screen as a picture to look at when the board cannot be read.
    if (!screen.isNull())
        screen.save(QString::fromLocal8Bit(argv[1]) + QStringLiteral(".png"));
    if (screen.isNull() || !screen.rect().contains(QRect(board, QSize(3 * side, 3 * side))) ||
        !screen.rect().contains(QRect(preview, QSize(3 * side, 3 * side)))) {
        std::fprintf(stderr, "no board on the screen dump\n");
        return 1;
    }

    // Each cell shows the piece it is most like; the blank's cell is like none of them.
    const int cells = kSide * kSide, blank = cells - 1;
    std::string state(cells, '?');
    qint64 worst = -1;
    int blankCell = -1;
    std::vector<int> best(cells);
    for (int cell = 0; cell < cells; ++cell) {
        const QPoint at = board + QPoint(cell % kSide, cell / kSide) * side;
        qint64 nearest = -1;
        for (int tile = 0; tile < blank; ++tile) {
            const qint64 d = Distance(screen, at, preview + QPoint(tile % kSide, tile / kSide) * side, side);
            if (nearest < 0 || d < nearest) {
                nearest = d;
                best[cell] = tile;
            }
        }
        if (nearest > worst) {
            worst = nearest;
            blankCell = cell;
        }
    }
    for (int cell = 0; cell < cells; ++cell)
        state[cell] = char('0' + (cell == blankCell ? blank : best[cell]));
    std::string sorted = state;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != "012345678") {
        std::fprintf(stderr, "the board read is no arrangement of the tiles: %s\n", state.c_str());
        return 1;
    }
    std::fprintf(stderr, "board read: %s\n", state.c_str());

    // Breadth first over the arrangements: the shortest series of slides.
    const std::string solved = "012345678";
    std::map<std::string, std::pair<std::string, int>> cameFrom{{state, {"", -1}}};
    std::queue<std::string> open;
    open.push(state);
    while (!open.empty() && !cameFrom.count(solved)) {
        const std::string now = open.front();
        open.pop();
        const int gap = int(now.find(char('0' + blank)));
        for (const int step : {-kSide, kSide, -1, 1}) {
            const int from = gap + step;
            if (from < 0 || from >= cells || ((step == -1 || step == 1) && from / kSide != gap / kSide))
                continue;
            std::string next = now;
            std::swap(next[gap], next[from]);
            if (cameFrom.emplace(next, std::pair(now, from)).second)
                open.push(next);
        }
    }
    if (!cameFrom.count(solved)) {
        std::fprintf(stderr, "no way to the solved board\n");
        return 1;
    }
    std::vector<int> clicks;
    for (std::string at = solved; at != state; at = cameFrom[at].first)
        clicks.push_back(cameFrom[at].second + 1);
    for (auto it = clicks.rbegin(); it != clicks.rend(); ++it)
        std::printf("%d\n", *it);
    return 0;
}
