// The picture of the game in progress, read once per new game and kept at any scale.
#pragma once

#include "PictureFile.h"
#include "ReadWatch.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace surabe {

// A new game reads the picture file; the game then keeps what it read, at the board's size for
// the highest scale among the screens, never larger than the picture itself. A new game with
// an unchanged picture costs a read of its bytes but no decode, and keeps the scaled picture
// while the board's size and the display's scale stay the same too.
class BoardPictureCache {
public:
    struct Picture {
        QPixmap pixmap;  // the picture scaled to the board, or numbered tiles
        QString problem; // why the file could not be shown, in Japanese; empty when it was
    };

    // For a new game: the picture in the file now.
    Picture Get(const QString &path, int boardSize, QSize size, qreal devicePixelRatio);

    // The same in three steps, so that the read may be made on another thread while the window
    // goes on: what the read needs, taken on the window's thread; the read itself, on any thread,
    // followed and maybe stopped through `watch`; and what it brought, kept on the window's
    // thread. A read that is not kept leaves the game's picture as it was.
    struct Read {
        QSize wanted;
        ReadMemory memory;
        DecodedPicture picture;
    };
    Read StartRead(QSize size, qreal devicePixelRatio) const;
    static void ReadFile(const QString &path, Read &read, ReadWatch *watch);
    void Keep(Read read);

    // For the game in progress at another size or scale: the picture it started with, never
    // the file again (which may have been replaced or removed since).
    Picture Rescale(int boardSize, QSize size, qreal devicePixelRatio);

    // What the game keeps of its picture; null while it shows numbered tiles.
    const QImage &Kept() const { return kept_; }

private:
    ReadMemory memory_; // of the last read, for the next
    QImage kept_;
    QString problem_; // why the game shows numbered tiles
    QPixmap scaled_;
    QSize scaledSize_; // in logical pixels
};

} // namespace surabe
