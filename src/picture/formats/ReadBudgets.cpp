// What a read may cost, for every format in one place: the pixels a decoder may make of a file, the memory of a picture decoded whole, libjpeg's work and memory.
#include "ReadBudgets.h"

#include "PictureMessages.h"

#include <QImageReader>

#include <algorithm>
#include <climits>

namespace surabe {

namespace {

constexpr double kMegapixel = 1 << 20;

// The budget of a picture decoded whole, in Qt's own unit, megabytes: no more than Qt itself
// allows.
int WholeReadMegabytes()
{
    const int qtLimit = QImageReader::allocationLimit();
    const int budget = int(kWholeReadBudget >> 20);
    return qtLimit > 0 ? qMin(qtLimit, budget) : budget;
}

} // namespace

bool TooManyPixelsToDecode(qint64 fileBytes, double pixels, PixelPlacing placing)
{
    const double bytes = double(fileBytes);
    const double most = placing == PixelPlacing::OverPasses ? std::max(64 * kMegapixel, 50 * bytes)
                                                            : std::max(128 * kMegapixel, 100 * bytes);
    return pixels > most;
}

bool TooManyBytesToInflate(qint64 fileBytes, double bytes)
{
    return bytes > std::max(256 * kMegapixel, 100 * double(fileBytes));
}

QString WhyTooLargeToReadWhole(qint64 width, qint64 height)
{
    const qint64 limitBytes = qint64(WholeReadMegabytes()) << 20;
    const bool tooLarge = width > INT_MAX || height > INT_MAX || width > limitBytes / 4 / qMax<qint64>(height, 1);
    return tooLarge ? messages::TooLarge(width, height) : QString();
}

double MostJpegBlocks(bool arithmeticCoded, qint64 bytes)
{
    return arithmeticCoded ? std::max(1.0e6, 16.0 * double(bytes)) : std::max(16.0e6, 32.0 * double(bytes));
}

} // namespace surabe
