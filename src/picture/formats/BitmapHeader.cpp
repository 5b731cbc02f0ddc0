// The header of a Windows or OS/2 bitmap, read once into what the program's own bitmap reader needs.
#include "BitmapHeader.h"

#include "PictureMessages.h"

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

// What the 14-byte file header and the size of the info header say.
struct FileHeader {
    qint64 declaredOffset = 0;
    quint32 infoSize = 0;
    Layout layout = Layout::Windows;
};

// The info header's fields as far as the bitmap needs them, before the masks and the table.
struct InfoFields {
    quint32 compression = kRgb;
    quint32 coloursUsed = 0;
    int colourEntrySize = 4;
};

std::optional<FileHeader> ReadFileHeader(QByteArrayView start, QString &problem)
{
    problem = messages::NotABitmap();
    if (!LooksLikeBitmap(start))
        return std::nullopt;
    if (start.size() < kFileHeaderSize + 4) {
        problem = messages::CutOff();
        return std::nullopt;
    }
    FileHeader file;
    file.declaredOffset = LittleEndian(start, 10, 4);
    file.infoSize = LittleEndian(start, 14, 4);
    const std::optional<Layout> layout = LayoutOf(file.infoSize);
    if (!layout)
        return std::nullopt;
    file.layout = *layout;
    problem.clear();
    return file;
}

// The size, depth and coding; the masks of 16 and 32 bits. Returns where the colour table
// starts (after masks that follow a 40-byte header), or nothing with `problem` set.
std::optional<qint64> ReadLayoutAndMasks(QByteArrayView start, const FileHeader &file, BitmapHeader &header,
                                         InfoFields &info, QString &problem)
{
    // A field of the info header, or zero where a short OS/2 header ends before it (or the
    // file does: that is told once the fields it holds have been weighed).
    auto field = [&](qsizetype offset, int size) {
        const bool held = offset + size <= qsizetype(file.infoSize) && kFileHeaderSize + offset + size <= start.size();
        return held ? LittleEndian(start, kFileHeaderSize + offset, size) : 0u;
    };
    if (file.layout == Layout::Core) {
        header.width = field(4, 2);
        header.height = field(6, 2);
        header.bitsPerPixel = int(field(10, 2));
        info.colourEntrySize = 3;
    } else {
        header.width = qint32(field(4, 4));
        const qint64 height = qint32(field(8, 4));
        header.topDown = height < 0;
        header.height = height < 0 ? -height : height;
        header.bitsPerPixel = int(field(14, 2));
        info.compression = field(16, 4);
        info.coloursUsed = field(32, 4);
    }
    problem = messages::NotABitmap();
    if (header.width <= 0 || header.height <= 0 || !IsPossibleDepth(header.bitsPerPixel))
        return std::nullopt;
    problem = messages::CutOff();
    if (start.size() < kFileHeaderSize + file.infoSize)
        return std::nullopt;

    qint64 tableStart = kFileHeaderSize + file.infoSize;
    const bool windowsOrOs2 = file.layout != Layout::Core;
    // Run-length streams run from the bottom row up: a top-down one has no defined order.
    if (info.compression == kRle8 && windowsOrOs2 && header.bitsPerPixel == 8 && !header.topDown) {
        header.coding = BitmapHeader::Coding::RunLength8;
    } else if (info.compression == kRle4 && windowsOrOs2 && header.bitsPerPixel == 4 && !header.topDown) {
        header.coding = BitmapHeader::Coding::RunLength4;
    } else if ((info.compression == kBitFields || info.compression == kAlphaBitFields) &&
               file.layout == Layout::Windows && (header.bitsPerPixel == 16 || header.bitsPerPixel == 32)) {
        // The masks follow a 40-byte header; the larger headers hold them.
        const int maskCount = info.compression == kAlphaBitFields ? 4 : 3;
        if (file.infoSize == 40) {
            if (start.size() < tableStart + 4 * maskCount)
                return std::nullopt;
            for (int i = 0; i < maskCount; ++i)
                header.masks[i] = LittleEndian(start, tableStart + 4 * i, 4);
            tableStart += 4 * maskCount;
        } else {
            for (int i = 0; i < 4; ++i)
                header.masks[i] = field(40 + 4 * i, 4);
        }
    } else if (info.compression != kRgb) {
        problem = messages::NotABitmap(); // JPEG or PNG inside, OS/2's Huffman or 24-bit runs
        return std::nullopt;
    } else if (header.bitsPerPixel == 16) {
        header.masks = {0x7c00, 0x03e0, 0x001f, 0};
    } else if (header.bitsPerPixel == 32) {
        header.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0};
    }
    problem.clear();
    return tableStart;
}

// How many colours the header says the table holds. An indexed picture's table has what the
// header counts, or all that its depth can index where it counts none or more than that. Beside
// true colours a table is optional and only suggests a palette; its length still tells where
// the pixels start, and no more than 256 entries are ever counted.
qint64 DeclaredColourCount(int bitsPerPixel, quint32 coloursUsed)
{
    if (bitsPerPixel > 8)
        return qMin<qint64>(coloursUsed, 256);
    const qint64 depthColours = qint64(1) << bitsPerPixel;
    return coloursUsed == 0 || coloursUsed > depthColours ? depthColours : coloursUsed;
}

// The colour table: as many entries as the header says, fewer when the pixels are said to start
// inside it, as some tools write short tables. Pixels said to start inside the headers start
// after the table.
bool ReadColourTable(QByteArrayView start, const FileHeader &file, const InfoFields &info, qint64 tableStart,
                     BitmapHeader &header)
{
    const bool indexed = header.bitsPerPixel <= 8;
    qint64 colourCount = DeclaredColourCount(header.bitsPerPixel, info.coloursUsed);
    if (file.declaredOffset >= tableStart) {
        colourCount = qMin(colourCount, (file.declaredOffset - tableStart) / info.colourEntrySize);
        header.pixelOffset = file.declaredOffset;
    } else {
        header.pixelOffset = tableStart + colourCount * info.colourEntrySize;
    }
    if (!indexed)
        colourCount = 0; // a table beside true colours only suggests a palette; the pixels skip it
    if (start.size() < tableStart + colourCount * info.colourEntrySize)
        return false;
    header.colours.reserve(colourCount);
    for (qint64 i = 0; i < colourCount; ++i) {
        const qsizetype entry = tableStart + i * info.colourEntrySize;
        header.colours.append(qRgb(quint8(start[entry + 2]), quint8(start[entry + 1]), quint8(start[entry])));
    }
    return true;
}

} // namespace

bool LooksLikeBitmap(QByteArrayView start)
{
    return start.size() >= 2 && start[0] == 'B' && start[1] == 'M';
}

QList<QRgb> CompletedColourTable(const QList<QRgb> &colours, qsizetype entries)
{
    QList<QRgb> table = colours.mid(0, entries);
    const QRgb first = table.isEmpty() ? qRgb(0, 0, 0) : table.first();
    while (table.size() < entries)
        table.append(first);
    return table;
}

BitmapHeaderReading ReadBitmapHeader(QByteArrayView start)
{
    QString problem;
    const std::optional<FileHeader> file = ReadFileHeader(start, problem);
    if (!file)
        return {std::nullopt, problem};
    BitmapHeader header;
    InfoFields info;
    const std::optional<qint64> tableStart = ReadLayoutAndMasks(start, *file, header, info, problem);
    if (!tableStart)
        return {std::nullopt, problem};
    if (!ReadColourTable(start, *file, info, *tableStart, header))
        return {std::nullopt, messages::CutOff()};
    return {header, QString()};
}

} // namespace surabe
