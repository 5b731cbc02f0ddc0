// JPEG pictures, decoded by libjpeg as the file's blocks come, at the smallest of its own scales still twice the board, and folded to the board's size.
#include "JpegReader.h"

#include "PictureBytes.h"
#include "Orientation.h"
#include "PictureMessages.h"
#include "PictureRows.h"
#include "ReadBudgets.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <vector>

namespace surabe {

namespace {

// What a read needs across libjpeg's calls. libjpeg is left by a long jump on an error, which
// skips the destructors of whatever lies in the frames it leaves: so everything that has one
// lives here, outside them.
struct JpegRead {
    JpegRead(PictureBytes &blocks, QSize wanted) : blocks(&blocks), rows(wanted, blocks.Watch()) {}
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    std::jmp_buf failed{};
    jpeg_progress_mgr progress{};
    PictureBytes *blocks = nullptr;
    bool ended = false;  // the file ended before the decoder was done with it
    JDIMENSION endedInRow = 0; // the row of blocks being read then
    bool cutOff = false; // and the picture lacked data for it
    bool tooManyScans = false;
    int scan = 0;                  // the scan the decoder reads now, from 1
    unsigned scannedComponents = 0; // a bit for each component a scan has brought
    double scanBlocks = 0;         // the blocks of every scan begun, each a pass of the decoder
    PictureRows rows;
    std::vector<uchar> row, cmykRow;
    JOCTET *profile = nullptr; // the ICC profile libjpeg gathered, in memory of its own
    unsigned profileLength = 0;
};

JpegRead &ReadOf(j_common_ptr info)
{
    return *static_cast<JpegRead *>(info->client_data);
}

[[noreturn]] void Fail(j_common_ptr info)
{
    JpegRead &read = ReadOf(info);
    const int code = info->err->msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
        read.rows.Refuse(messages::TooLarge(read.info.image_width, read.info.image_height));
    std::longjmp(read.failed, 1);
}

double BlocksOf(const jpeg_component_info &component)
{
    return double(component.width_in_blocks) * double(component.height_in_blocks);
}

double PictureBlocks(const jpeg_decompress_struct &info)
{
    double blocks = 0;
    for (int component = 0; component < info.num_components; ++component)
        blocks += BlocksOf(info.comp_info[component]);
    return blocks;
}

// Called before every row of blocks the decoder reads, and so at the start of every scan, before
// the scan costs anything.
void WatchScans(j_common_ptr common)
{
    JpegRead &read = ReadOf(common);
    if (read.blocks->Stopped())
        Fail(common);
    const auto &info = *reinterpret_cast<j_decompress_ptr>(common);
    if (info.input_scan_number == read.scan || info.comps_in_scan == 0)
        return;
    read.scan = info.input_scan_number;
    for (int i = 0; i < info.comps_in_scan; ++i) {
        read.scannedComponents |= 1u << info.cur_comp_info[i]->component_index;
        read.scanBlocks += BlocksOf(*info.cur_comp_info[i]);
    }
    // A sequential file brings each component in one scan.
    if (read.scan > kMostJpegScans || (!info.progressive_mode && read.scan > info.num_components)) {
        read.tooManyScans = true;
        Fail(common);
    }
    // Arithmetic-coded data reads on as zeros where it is missing: a picture far too large for
    // its file is refused before its first scan costs anything, its coefficients' memory too
    // where it has several scans.
    const double most = MostJpegBlocks(info.arith_code, read.blocks->Length());
    if (read.scanBlocks > most || (info.arith_code && read.scan == 1 && PictureBlocks(info) > most)) {
        read.cutOff = true;
        Fail(common);
    }
}

// Warnings are passed over, but for the data ending before the picture does: the decoder would
// make the rest grey, from a file of a few bytes as from a cut one.
void Warn(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_HIT_MARKER) {
        // The rest would be decoded as zeros, scan after scan: the read ends here.
        ReadOf(info).cutOff = true;
        Fail(info);
    }
}

void StartSource(j_decompress_ptr) {}
void EndSource(j_decompress_ptr) {}

// The file's next block; at its end, an end-of-picture mark, which many files leave out though
// their picture is whole. Where the picture then lacks data, the decoder says so (Warn).
boolean FillSource(j_decompress_ptr info)
{
    static const JOCTET kEnd[2] = {0xff, JPEG_EOI};
    JpegRead &read = ReadOf(reinterpret_cast<j_common_ptr>(info));
    const QByteArrayView block = read.blocks->Next();
    if (block.isEmpty()) {
        if (!read.ended)
            read.endedInRow = info->input_iMCU_row;
        read.ended = true;
        info->src->next_input_byte = kEnd;
        info->src->bytes_in_buffer = 2;
    } else {
        info->src->next_input_byte = reinterpret_cast<const JOCTET *>(block.data());
        info->src->bytes_in_buffer = size_t(block.size());
    }
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    while (count > long(info->src->bytes_in_buffer)) {
        count -= long(info->src->bytes_in_buffer);
        FillSource(info);
    }
    if (count > 0) {
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= size_t(count);
    }
}

// Adobe's CMYK as JPEGs carry it, each ink stored inverted: blue, green, red, where the file
// brings no profile of its inks.
void CmykToBgr(const uchar *cmyk, uchar *bgr, qint64 width)
{
    for (qint64 x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        bgr[0] = uchar((cmyk[2] * k + 127) / 255);
        bgr[1] = uchar((cmyk[1] * k + 127) / 255);
        bgr[2] = uchar((cmyk[0] * k + 127) / 255);
    }
}

// Whether every component of a file of several scans had a scan: one that never had would be
// made of zeros.
bool EveryComponentScanned(const JpegRead &read)
{
    const jpeg_decompress_struct &info = read.info;
    return !jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info)) ||
           read.scannedComponents == (1u << info.num_components) - 1;
}

// A progressive JPEG whose file ended between its scans: some coefficient never came, or came
// short of its last bits.
bool ScansMissing(const jpeg_decompress_struct &info)
{
    if (!info.progressive_mode || !info.coef_bits)
        return false;
    for (int component = 0; component < info.num_components; ++component)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[component][k] != 0)
                return true;
    return false;
}

// Decodes the picture into `read`; false where libjpeg found it broken. No object with a
// destructor may live in this frame.
bool Decode(JpegRead &read)
{
    jpeg_decompress_struct &info = read.info;
    if (setjmp(read.failed))
        return false;
    jpeg_create_decompress(&info);
    // A progressive JPEG is held whole, as its coefficients, before its first row: a header of a
    // few bytes may claim gigabytes. Beyond this the decoder gives up rather than take more.
    info.mem->max_memory_to_use = kJpegMemoryBudget;
    info.src = &read.source;
    info.progress = &read.progress;
    // The orientation (EXIF, in APP1) and the colours (an ICC profile, in APP2, maybe in pieces).
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xffff);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        const QByteArrayView data(reinterpret_cast<const char *>(marker->data), qsizetype(marker->data_length));
        if (marker->marker == JPEG_APP0 + 1 && data.startsWith(QByteArrayView("Exif\0\0", 6))) {
            read.rows.SetOrientation(ExifOrientation(data));
            break;
        }
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (jpeg_read_icc_profile(&info, &read.profile, &read.profileLength)) {
        const PixelColours colours = cmyk ? PixelColours::InvertedCmyk
                                     : info.num_components == 1 ? PixelColours::Grey
                                                                : PixelColours::Rgb;
        read.rows.SetColours(SrgbConversion::FromProfile(
            QByteArrayView(reinterpret_cast<const char *>(read.profile), qsizetype(read.profileLength)), colours));
    }
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    info.dct_method = JDCT_ISLOW;
    const QSize size(int(info.image_width), int(info.image_height));
    const int eighths = JpegEighths(size, read.rows.Target(size));
    info.scale_num = unsigned(eighths);
    info.scale_denom = 8;
    jpeg_calc_output_dimensions(&info);
    // At a reduced scale the picture's edge may fall inside the last column and row.
    const Extent extent{8, qint64(size.width()) * eighths, qint64(size.height()) * eighths};
    if (!read.rows.Start({size, info.output_width, info.output_height, RowBytes::Bgr, extent}))
        return true;
    const qint64 width = info.output_width;
    read.row.resize(size_t(width) * 3);
    if (cmyk)
        read.cmykRow.resize(size_t(width) * 4);
    jpeg_start_decompress(&info); // a picture of several scans is read whole here
    // One whose file ended before every component had its scan is cut off; one whose end mark
    // came before is broken.
    if (!EveryComponentScanned(read)) {
        read.cutOff = read.cutOff || read.ended;
        return false;
    }
    read.cutOff = read.cutOff || (read.ended && ScansMissing(info));
    while (info.output_scanline < info.output_height) {
        JSAMPROW decoded = cmyk ? read.cmykRow.data() : read.row.data();
        // A file that has ended is refused as cut off: the rows it lacks are not worth making.
        // Arithmetic coding says nothing when its data ends: it reads on as zeros. A file that
        // ended before the last row of blocks was being read is cut off; one that ends within it
        // may only lack its end mark. Its encoder leaves out the zeros its data ends with, so a
        // whole picture may meet its end mark rows early, where it ends in one colour: what is left
        // is made of zeros. (A file far too small for its picture, a few bytes that claim a huge
        // one, was refused before its first row.)
        read.cutOff = read.cutOff || (info.arith_code && read.ended && read.endedInRow + 1 < info.total_iMCU_rows);
        if (jpeg_read_scanlines(&info, &decoded, 1) != 1 || read.cutOff || read.blocks->Stopped())
            return false;
        if (cmyk && read.rows.Colours().Converts())
            read.rows.Colours().ConvertCmyk(read.cmykRow.data(), read.row.data(), width);
        else if (cmyk)
            CmykToBgr(read.cmykRow.data(), read.row.data(), width);
        read.rows.AddRow(read.row.data());
    }
    // The rest of the file, after the last row, is not needed: the read stops here.
    return true;
}

} // namespace

// Its start mark alone: the decoder finds the next marker wherever it stands, so a file with a
// stray byte after its start is read here too, with the same limits, and never by another reader.
bool LooksLikeJpeg(QByteArrayView start)
{
    return start.size() >= 2 && uchar(start[0]) == 0xff && uchar(start[1]) == 0xd8;
}

int JpegEighths(QSize size, QSize target)
{
    // Twice the target's size: the decoder's smaller scales are no exact average of the pixels,
    // and folding two or more of their pixels into each keeps what they differ by small.
    auto covers = [&](int eighths) {
        auto scaled = [eighths](int length) { return (qint64(length) * eighths + 7) / 8; };
        return scaled(size.width()) >= 2 * qint64(target.width()) && scaled(size.height()) >= 2 * qint64(target.height());
    };
    int eighths = 1;
    while (eighths < 8 && !covers(eighths))
        ++eighths;
    return eighths;
}

DecodedPicture ReadJpeg(PictureBytes &blocks, QSize wanted)
{
    JpegRead read(blocks, wanted);
    read.info.err = jpeg_std_error(&read.errors);
    read.errors.error_exit = Fail;
    read.errors.emit_message = Warn;
    read.info.client_data = &read;
    read.progress.progress_monitor = WatchScans;
    const QByteArrayView first = blocks.Current();
    read.source.next_input_byte = reinterpret_cast<const JOCTET *>(first.data());
    read.source.bytes_in_buffer = size_t(first.size());
    read.source.init_source = StartSource;
    read.source.fill_input_buffer = FillSource;
    read.source.skip_input_data = SkipSource;
    read.source.resync_to_restart = jpeg_resync_to_restart;
    read.source.term_source = EndSource;
    const bool decoded = Decode(read);
    const qsizetype used = blocks.Current().size() - qsizetype(read.source.bytes_in_buffer);
    jpeg_destroy_decompress(&read.info); // nothing where the creation itself failed
    std::free(read.profile);
    if (read.tooManyScans)
        return {QImage(), messages::NotABitmap()};
    // A file that ended where the decoder found it broken was cut rather than broken.
    return read.rows.Finish(blocks, decoded, qMax<qsizetype>(used, 0), read.cutOff || (read.ended && !decoded));
}

} // namespace surabe
