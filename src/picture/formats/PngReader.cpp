// PNG pictures, their rows taken from libpng as the file's blocks come and folded to the board's size.
#include "PngReader.h"

#include "PictureBytes.h"
#include "Orientation.h"
#include "PictureMessages.h"
#include "PictureRows.h"
#include "PngSamples.h"
#include "ReadBudgets.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <optional>
#include <vector>

namespace surabe {

namespace {

// What a read needs across libpng's calls. libpng leaves a failing call by a long jump, which
// skips the destructors of whatever lies in the frames it leaves: so everything that has one
// lives here, outside them.
struct PngRead {
    explicit PngRead(PictureBytes &blocks, QSize wanted) : blocks(blocks), rows(wanted, blocks.Watch()) {}
    PictureBytes &blocks;
    PictureRows rows;
    std::optional<PngSamples> samples;
    std::vector<uchar> packed, made; // a row as the file packs it, and pixels made of it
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

// The palette's colours with the alpha of its entries, where the picture has a palette.
std::vector<QRgb> PaletteOf(png_structp png, png_infop info)
{
    png_colorp colours = nullptr;
    int count = 0;
    std::vector<QRgb> palette;
    if (png_get_PLTE(png, info, &colours, &count) == 0)
        return palette;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p unused = nullptr;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, &unused) == 0 || !alphas)
        alphaCount = 0;
    for (int i = 0; i < count; ++i)
        palette.push_back(qRgba(colours[i].red, colours[i].green, colours[i].blue, i < alphaCount ? alphas[i] : 255));
    return palette;
}

// The samples of the one colour that stands for a transparent pixel, where the file names one.
std::vector<quint16> TransparentOf(png_structp png, png_infop info, int colourType)
{
    png_bytep alphas = nullptr;
    int count = 0;
    png_color_16p colour = nullptr;
    if (colourType == PNG_COLOR_TYPE_PALETTE || png_get_tRNS(png, info, &alphas, &count, &colour) == 0 || !colour)
        return {};
    if (colourType == PNG_COLOR_TYPE_GRAY)
        return {colour->gray};
    return {colour->red, colour->green, colour->blue};
}

// A row of zeros packs a thousand to one: a file of a megabyte may hold a gigabyte of rows,
// seconds of inflating whatever is done with them, and a few bytes repeated billions of pixels
// to be made one by one. A picture whose rows or pixels are far more than its file can carry is
// refused at once.
bool TooMuchToInflate(qint64 fileBytes, png_uint_32 width, png_uint_32 height, const PngSamples &samples, bool interlaced)
{
    const double rows = double(height) * double(1 + samples.RowBytes(width));
    const double pixels = double(width) * double(height);
    return TooManyBytesToInflate(fileBytes, rows) ||
           TooManyPixelsToDecode(fileBytes, pixels, interlaced ? PixelPlacing::OverPasses : PixelPlacing::InRows);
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
    png_uint_32 exifLength = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) != 0)
        read.rows.SetOrientation(ExifOrientation(QByteArrayView(reinterpret_cast<const char *>(exif), qsizetype(exifLength))));
    read.rows.SetColours(ColoursOf(png, info, colourType));
    read.samples.emplace(depth, colourType, PaletteOf(png, info), TransparentOf(png, info, colourType));
    const PngSamples &samples = *read.samples;
    const bool interlaced = interlace != PNG_INTERLACE_NONE;
    // libpng has refused sides beyond a million (its default limit).
    const RowsShape shape{QSize(int(width), int(height)), width, height, samples.Alpha() ? RowBytes::Bgra : RowBytes::Bgr, {}};
    if (TooMuchToInflate(read.blocks.Length(), width, height, samples, interlaced)) {
        read.rows.Refuse(messages::TooLarge(width, height));
        return true;
    }
    if (!(interlaced ? read.rows.StartPasses(shape) : read.rows.Start(shape)))
        return true;
    // The rows as the file packs them: every run in them is folded before a pixel of it is made.
    read.packed.resize(size_t(samples.RowBytes(width)));
    read.made.resize(size_t(width) * size_t(samples.PixelBytes()));
    uchar *packed = read.packed.data(), *made = read.made.data();
    if (!interlaced) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, packed, nullptr);
            bool whole = false;
            samples.Walk(
                packed, width,
                [&](qint64 first, qint64 count) {
                    samples.Expand(packed, first, count, made);
                    if (count == qint64(width))
                        whole = true;
                    else
                        read.rows.AddPixels(made, count);
                },
                [&](qint64, qint64 count, const uchar *pixel) { read.rows.AddRun(count, pixel); },
                [&](qint64, qint64 count, const uchar *pixels, int period) { read.rows.AddPattern(count, pixels, period); });
            if (whole)
                read.rows.AddRow(made);
            else
                read.rows.EndRow();
            if (read.blocks.Stopped())
                return false;
        }
        return true;
    }
    // Seven passes, each every so many rows and columns from a place of its own; each pass's rows
    // come packed by themselves.
    for (int pass = 0; pass < 7; ++pass) {
        const qint64 columns = PNG_PASS_COLS(width, pass), passRows = PNG_PASS_ROWS(height, pass);
        if (columns == 0 || passRows == 0)
            continue;
        const qint64 first = PNG_PASS_START_COL(pass), step = qint64(1) << PNG_PASS_COL_SHIFT(pass);
        for (qint64 j = 0; j < passRows; ++j) {
            png_read_row(png, packed, nullptr);
            const qint64 y = PNG_PASS_START_ROW(pass) + (j << PNG_PASS_ROW_SHIFT(pass));
            samples.Walk(
                packed, columns,
                [&](qint64 at, qint64 count) {
                    samples.Expand(packed, at, count, made);
                    read.rows.AddPassPixels(y, first + at * step, step, made, count);
                },
                [&](qint64 at, qint64 count, const uchar *pixel) { read.rows.AddPassRun(y, first + at * step, step, count, pixel); },
                [&](qint64 at, qint64 count, const uchar *pixels, int period) {
                    for (qint64 k = 0; k < count; k += period) {
                        const qint64 n = qMin<qint64>(period, count - k);
                        read.rows.AddPassPixels(y, first + (at + k) * step, step, pixels, n);
                    }
                });
            if (read.blocks.Stopped())
                return false;
        }
    }
    return true;
}

} // namespace

bool LooksLikePng(QByteArrayView start)
{
    return start.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(start.data()), 0, 8) == 0;
}

DecodedPicture ReadPng(PictureBytes &blocks, QSize wanted)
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
