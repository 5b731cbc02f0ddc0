// Pictures that are no bitmap (a PNG named ".bmp"), read by Qt's decoders by their content.
#include "ForeignPicture.h"

#include "AreaAverage.h"
#include "BitmapHeader.h"
#include "PictureMessages.h"

#include <QImageIOHandler>
#include <QImageReader>

#include <climits>

namespace surabe {

QString WhyTooLarge(qint64 width, qint64 height)
{
    // Qt's own limit, at four bytes a pixel whatever the format's depth.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) << 20;
    const bool tooLarge = width > INT_MAX || height > INT_MAX ||
                          (limitBytes > 0 && width > limitBytes / 4 / qMax<qint64>(height, 1));
    return tooLarge ? messages::TooLarge(width, height) : QString();
}

DecodedPicture ReadForeignPicture(QIODevice &file, QSize wanted)
{
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    const QSize target = size.isValid() ? size.boundedTo(wanted) : QSize();
    const bool scaledRead = target != size && reader.supportsOption(QImageIOHandler::ScaledSize);
    const QString tooLarge = size.isValid() ? WhyTooLarge(size.width(), size.height()) : QString();
    // Read whole, the picture must fit Qt's limit before its image is made.
    if (!scaledRead && !tooLarge.isEmpty())
        return {QImage(), tooLarge};
    QImage image;
    if (size.isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(scaledRead ? target : size, reader.imageFormat());
        image.fill(0);
    }
    if (scaledRead)
        reader.setScaledSize(target);
    if (!reader.read(&image)) // a scaled read may still need the whole picture, and be refused its size
        return {QImage(), scaledRead && !tooLarge.isEmpty() ? tooLarge : messages::NotABitmap()};
    const bool indexed = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
                         image.format() == QImage::Format_MonoLSB;
    if (indexed)
        image.setColorTable(CompletedColourTable(image.colorTable(), qsizetype(1) << image.depth()));
    return {AreaAveraged(image, image.size().boundedTo(wanted)), QString()};
}

} // namespace surabe
