// The header of a Windows or OS/2 bitmap, read once into what the program's own bitmap reader needs.
#include "BitmapHeader.h"

namespace surabe {

namespace {

quint32 LittleEndian(QByteArrayView bytes, qsizetype offset, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

constexpr qint64 kFileHeaderSize = 14;
constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

enum class Layout { Core, Windows, Os2 };

QString NotABitmap()
{
    return QStringLiteral("ビットマップとして読めません。");
}

QString CutOff()
{
    return QStringLiteral("ファイルが途中で切れています。");
}

bool IsPossibleDepth(int bitsPerPixel)
{
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
           bitsPerPixel == 24 || bitsPerPixel == 32;
}

// Windows' headers have these sizes; OS/2's second header any size from 16 to 64 (its
// fields past the given size count as zero); the 12-byte one is the first OS/2 header.
std::optional<Layout> LayoutOf(quint32 infoSize)
{
    if (infoSize == 12)
        return Layout::Core;
    if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124)
        return Layout::Windows;
    if (infoSize >= 16 && infoSize <= 64)
        return Layout::Os2;
    return std::nullopt;
}

} // namespace

bool LooksLikeBitmap(QByteArrayView start)
{
    return start.size() >= 2 && start[0] == 'B' && start[1] == 'M';
}

BitmapHeaderReading ReadBitmapHeader(QByteArrayView start)
{
    if (!LooksLikeBitmap(start))
        return {std::nullopt, NotABitmap()};
    if (start.size() < kFileHeaderSize + 4)
        return {std::nullopt, CutOff()};
    const qint64 declaredOffset = LittleEndian(start, 10, 4);
    const quint32 infoSize = LittleEndian(start, 14, 4);
    const std::optional<Layout> layout = LayoutOf(infoSize);
    if (!layout)
        return {std::nullopt, NotABitmap()};
    // A field of the info header, or zero where a short OS/2 header ends before it (or the
    // file does: that is told once the fields it holds have been weighed).
    auto field = [&](qsizetype offset, int size) {
        const bool held = offset + size <= qsizetype(infoSize) && kFileHeaderSize + offset + size <= start.size();
        return held ? LittleEndian(start, kFileHeaderSize + offset, size) : 0u;
    };

    BitmapHeader header;
    quint32 compression = kRgb;
    quint32 coloursUsed = 0;
    int colourEntrySize = 4;
    if (*layout == Layout::Core) {
        header.width = field(4, 2);
        header.height = field(6, 2);
        header.bitsPerPixel = int(field(10, 2));
        colourEntrySize = 3;
    } else {
        header.width = qint32(field(4, 4));
        const qint64 height = qint32(field(8, 4));
        header.topDown = height < 0;
        header.height = height < 0 ? -height : height;
        header.bitsPerPixel = int(field(14, 2));
        compression = field(16, 4);
        coloursUsed = field(32, 4);
    }
    if (header.width <= 0 || header.height <= 0 || !IsPossibleDepth(header.bitsPerPixel))
        return {std::nullopt, NotABitmap()};
    if (start.size() < kFileHeaderSize + infoSize)
        return {std::nullopt, CutOff()};

    qint64 tableStart = kFileHeaderSize + infoSize;
    const bool indexed = header.bitsPerPixel <= 8;
    if (compression == kRle8 && *layout != Layout::Core && header.bitsPerPixel == 8 && !header.topDown) {
        header.coding = BitmapHeader::Coding::RunLength8;
    } else if (compression == kRle4 && *layout != Layout::Core && header.bitsPerPixel == 4 && !header.topDown) {
        header.coding = BitmapHeader::Coding::RunLength4;
    } else if ((compression == kBitFields || compression == kAlphaBitFields) && *layout == Layout::Windows &&
               (header.bitsPerPixel == 16 || header.bitsPerPixel == 32)) {
        // The masks follow a 40-byte header; the larger headers hold them.
        const int maskCount = compression == kAlphaBitFields ? 4 : 3;
        if (infoSize == 40) {
            if (start.size() < tableStart + 4 * maskCount)
                return {std::nullopt, CutOff()};
            for (int i = 0; i < maskCount; ++i)
                header.masks[i] = LittleEndian(start, tableStart + 4 * i, 4);
            tableStart += 4 * maskCount;
        } else {
            for (int i = 0; i < 4; ++i)
                header.masks[i] = field(40 + 4 * i, 4);
        }
    } else if (compression != kRgb) {
        return {std::nullopt, NotABitmap()}; // JPEG or PNG inside, OS/2's Huffman or 24-bit runs
    } else if (header.bitsPerPixel == 16) {
        header.masks = {0x7c00, 0x03e0, 0x001f, 0};
    } else if (header.bitsPerPixel == 32) {
        header.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0};
    }

    // The colour table: as many entries as the header says (all that the depth can index when
    // it says none or too many), fewer when the pixels are said to start inside it, as some
    // tools write short tables. Pixels said to start inside the headers start after the table.
    const qint64 depthColours = indexed ? qint64(1) << header.bitsPerPixel : 0;
    qint64 colourCount = indexed ? (coloursUsed == 0 || coloursUsed > depthColours ? depthColours : coloursUsed)
                                 : qMin<qint64>(coloursUsed, 256);
    if (declaredOffset >= tableStart) {
        colourCount = qMin(colourCount, (declaredOffset - tableStart) / colourEntrySize);
        header.pixelOffset = declaredOffset;
    } else {
        header.pixelOffset = tableStart + colourCount * colourEntrySize;
    }
    if (!indexed)
        colourCount = 0; // a table beside true colours only suggests a palette; the pixels skip it
    if (start.size() < tableStart + colourCount * colourEntrySize)
        return {std::nullopt, CutOff()};
    header.colours.reserve(colourCount);
    for (qint64 i = 0; i < colourCount; ++i) {
        const qsizetype entry = tableStart + i * colourEntrySize;
        header.colours.append(qRgb(quint8(start[entry + 2]), quint8(start[entry + 1]), quint8(start[entry])));
    }
    return {header, QString()};
}

} // namespace surabe
