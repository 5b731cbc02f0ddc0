// The picture of a game as the board shows it: scaled to the board, or numbered tiles when it cannot be read.
#include "BoardPicture.h"

#include "AreaAverage.h"

#include <QPainter>

#include <cmath>

namespace surabe {

// Both functions that return a pixmap size it with DevicePixels and then set its device pixel
// ratio, so callers go on working in logical units. ScaleToBoard shrinks first, then blends
// through OverBackground, and enlarges last; NumberedBoard needs no image and paints its own.
// Nothing is kept between calls.
QSize DevicePixels(QSize size, qreal devicePixelRatio)
{
    // The millionth taken off keeps floating-point noise from adding a pixel: 101 at 1.5 is 151.5
    // and gives 152, but 300.0000000001 stays 300.
    return QSize(int(std::ceil(size.width() * devicePixelRatio - 1e-6)),
                 int(std::ceil(size.height() * devicePixelRatio - 1e-6)));
}

QImage OverBackground(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    // ARGB32 holds colours not yet multiplied by alpha, which the blend below relies on.
    QImage laid = image.convertToFormat(QImage::Format_ARGB32);
    const int back = qRed(kPictureBackground); // a grey: one value for the three channels
    for (int y = 0; y < laid.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(laid.scanLine(y));
        for (int x = 0; x < laid.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            // Adding 127 rounds to nearest: black at alpha 128 over 255 gives (0 + 32385 + 127) /
            // 255 = 127.
            auto over = [&](int colour) { return (colour * alpha + back * (255 - alpha) + 127) / 255; };
            line[x] = qRgb(over(qRed(line[x])), over(qGreen(line[x])), over(qBlue(line[x])));
        }
    }
    // qRgb set every alpha to 255, so the format can be relabelled without touching the pixels.
    laid.reinterpretAsFormat(QImage::Format_RGB32);
    return laid;
}

QPixmap ScaleToBoard(const QImage &image, QSize size, qreal devicePixelRatio)
{
    const QSize devicePixels = DevicePixels(size, devicePixelRatio);
    // Each side is bounded separately, so averaging never enlarges: 4000×500 for a 1000×1000 board
    // becomes 1000×500 here and is stretched below.
    QImage scaled = OverBackground(AreaAveraged(image, image.size().boundedTo(devicePixels)));
    if (scaled.size() != devicePixels) // a picture smaller than the board
        scaled = scaled.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(scaled);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap NumberedBoard(int boardSize, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(DevicePixels(size, devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(QColor(64, 64, 64));
    // The divisions below need at least one tile a side; otherwise the plain grey is returned.
    if (boardSize <= 0)
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(qMax(6, size.height() / boardSize / 2));
    font.setBold(true);
    painter.setFont(font);
    for (int tile = 0; tile < boardSize * boardSize; ++tile) {
        const int column = tile % boardSize;
        const int row = tile / boardSize;
        // Edges come from the index, not from adding up a tile width, so neighbours share them and
        // the last meets the board's: 100 across three columns gives 0, 33.3, 66.7, 100.
        const QRectF piece(QPointF(size.width() * column / qreal(boardSize), size.height() * row / qreal(boardSize)),
                           QPointF(size.width() * (column + 1) / qreal(boardSize),
                                   size.height() * (row + 1) / qreal(boardSize)));
        const QRectF face = piece.adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        // Hues are spread round the circle by tile number: of 16 tiles, tile 4 gets 90.
        painter.setBrush(QColor::fromHsv((tile * 360 / (boardSize * boardSize)) % 360, 70, 240));
        painter.drawRect(face);
        painter.setPen(Qt::black);
        painter.drawText(face, Qt::AlignCenter, QString::number(tile + 1));
    }
    return pixmap;
}

} // namespace surabe
