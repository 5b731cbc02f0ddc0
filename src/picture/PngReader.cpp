// PNG pictures, their rows taken from libpng as the file's blocks come and folded to the board's size.
#include "PngReader.h"

#include "AreaAverage.h"
#include "BgrRows.h"
#include "FileBlocks.h"
#include "ForeignPicture.h"
#include "PictureMessages.h"

#include <png.h>

#include <csetjmp>
#include <optional>
#include <vector>

namespace surabe {

namespace {

// What a read needs across libpng's calls. libpng leaves a failing call by a long jump, which
// skips the destructors of whatever lies in the frames it leaves: so everything that has one
// lives here, outside them.
struct PngRead {
    FileBlocks *blocks = nullptr;
    QSize wanted;
    AreaAverage fold;
    std::optional<BgrRowFold> opaqueRows;
    std::vector<uchar> row;
    QImage whole; // an interlaced picture
    std::vector<png_bytep> rowStarts;
    QString problem;
    bool cutOff = false;
};

void ReadBytes(png_structp png, png_bytep out, size_t wanted)
{
    auto *read = static_cast<PngRead *>(png_get_io_ptr(png));
    if (read->blocks->Read(out, qsizetype(wanted)) != qsizetype(wanted)) {
        read->cutOff = true;
        png_error(png, "cut off");
    }
}

[[noreturn]] void Fail(png_structp png, png_const_charp)
{
    std::longjmp(png_jmpbuf(png), 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void FoldRow(PngRead &read, const uchar *row, qint64 width)
{
    if (read.opaqueRows)
        return read.opaqueRows->AddRow(row);
    // Blue, green, red, alpha: a QRgb in memory.
    const auto *pixels = reinterpret_cast<const QRgb *>(row);
    read.fold.Add(width, [pixels](qint64 i) { return OfRgb(pixels[i]); });
    read.fold.FinishRow(Channels());
}

// Reads the picture into `read`; false where libpng found the file broken. No object with a
// destructor may live in this frame.
bool ReadRows(png_structp png, png_infop info, PngRead &read)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &read, ReadBytes);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    const bool interlaced = interlace != PNG_INTERLACE_NONE;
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

    const QSize target(int(qMin<qint64>(read.wanted.width(), width)), int(qMin<qint64>(read.wanted.height(), height)));
    read.fold = AreaAverage(width, height, target, false, alpha ? Weighting::ByAlpha : Weighting::Plain);
    if (!read.fold.Made()) {
        read.problem = messages::TooLarge(width, height);
        return true;
    }
    if (!alpha)
        read.opaqueRows.emplace(read.fold, width, interlaced ? 4 : 3);
    if (passes > 1) {
        read.problem = WhyTooLargeToReadWhole(width, height);
        if (!read.problem.isEmpty())
            return true;
        read.whole = QImage(int(width), int(height), QImage::Format_ARGB32);
        if (read.whole.isNull()) {
            read.problem = messages::TooLarge(width, height);
            return true;
        }
        read.rowStarts.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            read.rowStarts[y] = read.whole.scanLine(int(y));
        png_read_image(png, read.rowStarts.data());
        for (png_uint_32 y = 0; y < height; ++y)
            FoldRow(read, read.whole.constScanLine(int(y)), width);
        return true;
    }
    read.row.resize(rowBytes);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, read.row.data(), nullptr);
        FoldRow(read, read.row.data(), width);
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
    PngRead read;
    read.blocks = &blocks;
    read.wanted = wanted;
    const bool whole = ReadRows(png, info, read);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read.cutOff && !blocks.Failed())
        return {QImage(), messages::CutOff()};
    return FinishedRead(blocks, whole, blocks.ReadPosition(), read.fold, read.problem);
}

} // namespace surabe
