// The picture of a game: read from its file, scaled to the board, or numbered tiles when it cannot be read.
#pragma once

#include "BitmapReader.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace surabe {

// Reads the picture file: a bitmap with the program's own reader, any other format Qt
// recognises by its content with Qt's.
DecodedPicture DecodePicture(const QString &path);

// The picture stretched to `size` logical pixels at the given device pixel ratio.
QPixmap ScaleToBoard(const QImage &image, QSize size, qreal devicePixelRatio);

// A stand-in picture: an N×N grid with each piece's tile number, so a board stays playable.
QPixmap NumberedBoard(int boardSize, QSize size, qreal devicePixelRatio);

} // namespace surabe
