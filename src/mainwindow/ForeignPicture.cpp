// Pictures that are no bitmap (a PNG named ".bmp"), read by Qt's decoders by their content.
#include "ForeignPicture.h"

#include <QImageReader>

namespace surabe {

DecodedPicture ReadForeignPicture(QIODevice &file)
{
    QImageReader reader(&file);
    // An orientation stored in the file is ignored, so the image keeps the size checked below.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (const QString tooLarge = WhyTooLarge(size.width(), size.height()); !tooLarge.isEmpty())
            return {QImage(), tooLarge};
    }
    QImage image;
    // The image can be prepared only when the decoder tells both size and format before decoding;
    // otherwise the read allocates its own.
    if (size.isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(size, reader.imageFormat());
        image.fill(0);
    }
    if (!reader.read(&image))
        return {QImage(), QStringLiteral("ビットマップとして読めません。")};
    const bool indexed = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
                         image.format() == QImage::Format_MonoLSB;
    // The table must cover every index the depth allows: 2 entries at 1 bit, 256 at 8.
    if (indexed)
        image.setColorTable(CompletedColourTable(image.colorTable(), qsizetype(1) << image.depth()));
    return {image, QString()};
}

} // namespace surabe
