// Pictures in the formats Qt reads whole (GIF and the rest), read by their content within a budget of memory.
#include "ForeignPicture.h"

#include "AreaAverage.h"
#include "BitmapHeader.h"
#include "GifStructure.h"
#include "PictureMessages.h"

#include <QImageReader>

#include <climits>
#include <cstdlib>

namespace surabe {

namespace {

// The budget in Qt's own unit, megabytes, for the reads whose size Qt learns only as it reads.
int BudgetInMegabytes()
{
    const int qtLimit = QImageReader::allocationLimit();
    const int budget = int(kWholeReadBudget >> 20);
    return qtLimit > 0 ? qMin(qtLimit, budget) : budget;
}

// An image of zeros whose memory is taken from the system only as the decoder writes to it: a
// file that claims a large picture and brings no pixels costs nothing.
QImage ZeroedImage(QSize size, QImage::Format format)
{
    const qsizetype bytesPerLine = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    void *zeros = std::calloc(size_t(size.height()), size_t(bytesPerLine));
    if (!zeros)
        return QImage();
    return QImage(static_cast<uchar *>(zeros), size.width(), size.height(), bytesPerLine, format, std::free, zeros);
}

} // namespace

QString WhyTooLargeToReadWhole(qint64 width, qint64 height)
{
    const qint64 limitBytes = qint64(BudgetInMegabytes()) << 20;
    const bool tooLarge = width > INT_MAX || height > INT_MAX || width > limitBytes / 4 / qMax<qint64>(height, 1);
    return tooLarge ? messages::TooLarge(width, height) : QString();
}

DecodedPicture ReadForeignPicture(QIODevice &file, QSize wanted)
{
    if (LooksLikeGif(file)) {
        const GifFirstPicture first = ReadGifFirstPicture(file);
        if (!file.seek(0))
            return {QImage(), messages::CannotRead()};
        // Its pixels are walked whole, also where they lie beyond its screen, which is all that
        // Qt's reader says the picture's size is: they are held to the same budget.
        if (const QString tooLarge = WhyTooLargeToReadWhole(first.width, first.height); !tooLarge.isEmpty())
            return {QImage(), tooLarge};
        if (!first.whole)
            return {QImage(), messages::CutOff()};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid())
        if (const QString tooLarge = WhyTooLargeToReadWhole(size.width(), size.height()); !tooLarge.isEmpty())
            return {QImage(), tooLarge};
    QImage image;
    if (size.isValid() && reader.imageFormat() != QImage::Format_Invalid)
        image = ZeroedImage(size, reader.imageFormat());
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(BudgetInMegabytes());
    const bool read = reader.read(&image);
    QImageReader::setAllocationLimit(before);
    if (!read)
        return {QImage(), messages::NotABitmap()};
    const bool indexed = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
                         image.format() == QImage::Format_MonoLSB;
    if (indexed)
        image.setColorTable(CompletedColourTable(image.colorTable(), qsizetype(1) << image.depth()));
    return {AreaAveraged(image, image.size().boundedTo(wanted)), QString()};
}

} // namespace surabe
