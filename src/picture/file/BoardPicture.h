// The picture of a game as the board shows it: scaled to the board, or numbered tiles when it cannot be read.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace surabe {

// The board's size in device pixels. At a fractional scale the board's edge can fall inside a
// device pixel: the picture covers that pixel too rather than leave it empty.
QSize DevicePixels(QSize size, qreal devicePixelRatio);

// What shows through where a picture is translucent, on the board and in the preview alike:
// white, as on a page.
inline constexpr QRgb kPictureBackground = 0xffffffffu;

// The picture laid over that background, opaque; the picture as it is where it is opaque already.
QImage OverBackground(const QImage &image);

// The picture stretched to `size` logical pixels at the given device pixel ratio: shrunk by
// exact area averaging, enlarged smoothly; translucent pictures laid over the background.
QPixmap ScaleToBoard(const QImage &image, QSize size, qreal devicePixelRatio);

// A stand-in picture: an N×N grid with each piece's tile number, so a board stays playable.
QPixmap NumberedBoard(int boardSize, QSize size, qreal devicePixelRatio);

} // namespace surabe
