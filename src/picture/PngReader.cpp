// PNG pictures, their rows taken from libpng as the file's blocks come and folded to the board's size.
#include "PngReader.h"

#include "FileBlocks.h"
#include "ForeignPicture.h"
#include "Orientation.h"
#include "PictureMessages.h"
#include "PictureRows.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <vector>

namespace surabe {

namespace {

// What a read needs across libpng's calls. libpng leaves a failing call by a long jump, which
// skips the destructors of whatever lies in the frames it leaves: so everything that has one
// lives here, outside them.
struct PngRead {
    explicit PngRead(FileBlocks &blocks, QSize wanted) : blocks(blocks), rows(wanted) {}
    FileBlocks &blocks;
    PictureRows rows;
    std::vector<uchar> row;
    QImage whole; // an interlaced picture
    std::vector<png_bytep> rowStarts;
    bool cutOff = false;
};

void ReadBytes(png_structp png, png_bytep out, size_t wanted)
{
    auto *read = static_cast<PngRead *>(png_get_io_ptr(png));
    if (read->blocks.Read(out, qsizetype(wanted)) != qsizetype(wanted)) {
        read->cutOff = true;
        png_error(png, "cut off");
    }
}

[[noreturn]] void Fail(png_structp png, png_const_charp)
{
    std::longjmp(png_jmpbuf(png), 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The colours the file says its pixels are in: an ICC profile first, then sRGB itself, then
// its gamma and primaries. A gamma of 1/2.2 alone is how many programs say sRGB.
SrgbConversion ColoursOf(png_structp png, png_infop info, int colourType)
{
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) != 0) {
        const auto colours = (colourType & PNG_COLOR_MASK_COLOR) ? PixelColours::Rgb : PixelColours::Grey;
        return SrgbConversion::FromProfile(
            QByteArrayView(reinterpret_cast<const char *>(profile), qsizetype(profileLength)), colours);
    }
    int intent = 0;
    if (png_get_sRGB(png, info, &intent) != 0)
        return {};
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma) != 0 && std::abs(gamma - 1 / 2.2) < 0.005)
        gamma = 0;
    double primaries[8] = {};
    const bool chromaticities = png_get_cHRM(png, info, &primaries[0], &primaries[1], &primaries[2], &primaries[3],
                                             &primaries[4], &primaries[5], &primaries[6], &primaries[7]) != 0;
    return SrgbConversion::FromGammaAndPrimaries(gamma, chromaticities ? primaries : nullptr);
}

// Reads the picture into `read`; false where libpng found the file broken. No object with a
// destructor may live in this frame.
bool ReadRows(png_structp png, png_infop info, PngRead &read)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &read, ReadBytes);
    // Text and the chunks the game has no use for are passed over unread rather than kept: a
    // file of a few hundred kilobytes may hold gigabytes of compressed text.
    static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0sPLT\0hIST\0tIME\0pCAL\0sCAL\0oFFs\0pHYs\0sBIT\0bKGD";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, int(sizeof kUnused / 5));
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    const bool interlaced = interlace != PNG_INTERLACE_NONE;
    png_uint_32 exifLength = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) != 0)
        read.rows.SetOrientation(ExifOrientation(QByteArrayView(reinterpret_cast<const char *>(exif), qsizetype(exifLength))));
    read.rows.SetColours(ColoursOf(png, info, colourType));
    // Every kind of PNG as 8-bit blue, green, red (and alpha, or a filler where it is read whole).
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!alpha && interlaced)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);

    const RowBytes bytes = alpha ? RowBytes::Bgra : interlaced ? RowBytes::Bgrx : RowBytes::Bgr;
    // libpng refuses sides beyond 2^31 - 1.
    if (!read.rows.Start({QSize(int(width), int(height)), width, height, bytes, {}}))
        return true;
    if (passes > 1) {
        if (const QString tooLarge = WhyTooLargeToReadWhole(width, height); !tooLarge.isEmpty()) {
            read.rows.Refuse(tooLarge);
            return true;
        }
        read.whole = QImage(int(width), int(height), QImage::Format_ARGB32);
        if (read.whole.isNull()) {
            read.rows.Refuse(messages::TooLarge(width, height));
            return true;
        }
        read.rowStarts.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            read.rowStarts[y] = read.whole.scanLine(int(y));
        png_read_image(png, read.rowStarts.data());
        for (png_uint_32 y = 0; y < height; ++y)
            read.rows.AddRow(read.whole.constScanLine(int(y)));
        return true;
    }
    read.row.resize(rowBytes);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, read.row.data(), nullptr);
        read.rows.AddRow(read.row.data());
    }
    return true;
}

} // namespace

bool LooksLikePng(QByteArrayView start)
{
    return start.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(start.data()), 0, 8) == 0;
}

DecodedPicture ReadPng(FileBlocks &blocks, QSize wanted)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {QImage(), messages::CannotRead()};
    }
    PngRead read(blocks, wanted);
    const bool whole = ReadRows(png, info, read);
    png_destroy_read_struct(&png, &info, nullptr);
    return read.rows.Finish(blocks, whole, blocks.ReadPosition(), read.cutOff);
}

} // namespace surabe
