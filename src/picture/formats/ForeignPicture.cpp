// Pictures in the formats Qt reads whole (PPM, ICO, XPM and the rest), read by their content within a budget of memory.
#include "ForeignPicture.h"

#include "AreaAverage.h"
#include "BitmapHeader.h"
#include "PictureBytes.h"
#include "PictureMessages.h"
#include "ReadBudgets.h"

#include <QImageReader>

#include <cstdlib>

namespace surabe {

namespace {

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

// The file as Qt's readers want it: a read asked of it gives all it asks for unless the file
// ends, where a file on some volumes may give less (Qt's readers take a short read as the end).
class WholeReads : public QIODevice {
public:
    explicit WholeReads(QIODevice &inner) : inner_(inner) { QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return inner_.isSequential(); }
    qint64 size() const override { return inner_.size(); }
    bool seek(qint64 position) override { return inner_.seek(position) && QIODevice::seek(position); }

protected:
    qint64 readData(char *data, qint64 wanted) override
    {
        qint64 got = 0;
        while (got < wanted) {
            const qint64 n = inner_.read(data + got, wanted - got);
            if (n < 0)
                return got > 0 ? got : -1;
            if (n == 0)
                break;
            got += n;
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &inner_;
};

} // namespace

DecodedPicture ReadForeignPicture(PictureBytes &blocks, QSize wanted)
{
    // Qt's readers read the device themselves: there are no blocks to remember. They decode the
    // picture whole after its bytes: one step of work, done at the end.
    QIODevice *rewound = blocks.Rewound();
    if (!rewound)
        return {QImage(), messages::CannotRead()};
    WholeReads file(*rewound);
    if (ReadWatch *watch = blocks.Watch())
        watch->rowsTotal = 1;
    QImageReader reader(&file);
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
    if (!reader.read(&image)) // a read that was stopped fails as if the file could not be read
        return {QImage(), blocks.Stopped() ? messages::CannotRead() : messages::NotABitmap()};
    const bool indexed = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
                         image.format() == QImage::Format_MonoLSB;
    if (indexed)
        image.setColorTable(CompletedColourTable(image.colorTable(), qsizetype(1) << image.depth()));
    return {AreaAveraged(image, image.size().boundedTo(wanted)), QString()};
}

} // namespace surabe
