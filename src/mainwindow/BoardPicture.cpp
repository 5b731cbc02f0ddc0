// The picture of a game: read from its file, scaled to the board, or numbered tiles when it cannot be read.
#include "BoardPicture.h"

#include "BitmapHeader.h"
#include "ForeignPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace surabe {

namespace {

// The board's size in device pixels. At a fractional scale the board's edge can fall inside a
// device pixel: the picture covers that pixel too rather than leave it empty.
QSize DevicePixels(QSize size, qreal devicePixelRatio)
{
    return QSize(int(std::ceil(size.width() * devicePixelRatio - 1e-6)),
                 int(std::ceil(size.height() * devicePixelRatio - 1e-6)));
}

} // namespace

DecodedPicture DecodePicture(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {QImage(), QStringLiteral("ファイルが見つかりません。")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QImage(), QStringLiteral("ファイルを開けません。")};
    const QByteArray start = file.peek(kLongestBitmapHeader);
    if (!LooksLikeBitmap(start))
        return ReadForeignPicture(file);
    const BitmapHeaderReading reading = ReadBitmapHeader(start);
    if (!reading.header)
        return {QImage(), reading.problem};
    return ReadBitmap(file, *reading.header);
}

QPixmap ScaleToBoard(const QImage &image, QSize size, qreal devicePixelRatio)
{
    const QSize devicePixels = DevicePixels(size, devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap NumberedBoard(int boardSize, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(DevicePixels(size, devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(QColor(64, 64, 64));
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
        const QRectF piece(QPointF(size.width() * column / qreal(boardSize), size.height() * row / qreal(boardSize)),
                           QPointF(size.width() * (column + 1) / qreal(boardSize),
                                   size.height() * (row + 1) / qreal(boardSize)));
        const QRectF face = piece.adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv((tile * 360 / (boardSize * boardSize)) % 360, 70, 240));
        painter.drawRect(face);
        painter.setPen(Qt::black);
        painter.drawText(face, Qt::AlignCenter, QString::number(tile + 1));
    }
    return pixmap;
}

} // namespace surabe
