// Pictures in the formats Qt reads whole (PPM, ICO, XPM and the rest), read by their content within a budget of memory.
#include "ForeignPicture.h"

#include "AreaAverage.h"
#include "BitmapHeader.h"
#include "FileBlocks.h"
#include "PictureMessages.h"

#include <QImageReader>

#include <climits>
#include <cstdlib>

namespace surabe {

namespace {

// The budget of a picture read whole, in Qt's own unit, megabytes: no more than Qt itself allows.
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

DecodedPicture ReadForeignPicture(FileBlocks &blocks, QSize wanted)
{
    // Qt's readers read the device themselves: there are no blocks to remember. They decode the
    // picture whole after its bytes: one step of work, done at the end.
    QIODevice *file = blocks.Rewound();
    if (!file)
        return {QImage(), messages::CannotRead()};
    if (ReadWatch *watch = blocks.Watch())
        watch->rowsTotal = 1;
    QImageReader reader(file);
    reader.setAutoTransform(false);
    // Every format Qt reads says its size from its header: a file that does not is no picture.
    // The budget then holds for this read alone, before its memory is taken (Qt's own limit, for
    // the whole program, is left as it is).
    const QSize size = reader.size();
    if (!size.isValid())
        return {QImage(), messages::NotABitmap()};
    if (const QString tooLarge = WhyTooLargeToReadWhole(size.width(), size.height()); !tooLarge.isEmpty())
        return {QImage(), tooLarge};
    // Where the header says its pixel format too, the memory is taken only as
    // the decoder writes to it.
    QImage image;
    if (reader.imageFormat() != QImage::Format_Invalid)
        image = ZeroedImage(size, reader.imageFormat());
    if (!reader.read(&image))
        return {QImage(), messages::NotABitmap()};
    const bool indexed = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
                         image.format() == QImage::Format_MonoLSB;
    if (indexed)
        image.setColorTable(CompletedColourTable(image.colorTable(), qsizetype(1) << image.depth()));
    return {AreaAveraged(image, image.size().boundedTo(wanted)), QString()};
}

} // namespace surabe
