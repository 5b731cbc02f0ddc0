// The picture of the game in progress, read once per new game and kept at any scale.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

namespace surabe {

// A new game reads the picture file; the game then keeps what it read. The decoded picture
// is kept while the file's content stays the same, so a new game with an unchanged picture
// costs a read of its bytes but no decode, and the scaled picture while the board's size and
// the display's scale stay the same too.
class BoardPictureCache {
public:
    struct Picture {
        QPixmap pixmap;  // the picture scaled to the board, or numbered tiles
        QString problem; // why the file could not be shown, in Japanese; empty when it was
    };

    // For a new game: the picture in the file now.
    Picture Get(const QString &path, int boardSize, QSize size, qreal devicePixelRatio);

    // For the game in progress at another size or scale: the picture it started with, never
    // the file again (which may have been replaced or removed since).
    Picture Rescale(int boardSize, QSize size, qreal devicePixelRatio);

private:
    QPixmap Scaled(QSize size, qreal devicePixelRatio);

    std::optional<quint64> contentHash_; // of the file that `decoded_` was read from
    QImage decoded_;                     // null while the game shows numbered tiles
    QString problem_;                    // why it does
    QPixmap scaled_;
    QSize scaledSize_; // in logical pixels
};

} // namespace surabe
