// Small files that claim much, for the tests (small) and the benchmark (as large as they come): pictures whose
// rows are runs of zeros, scans without data, screens without pixels, headers alone.
#pragma once

#include "PhotoFixtures.h"

#include <QByteArray>
#include <QImage>

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace surabe::fixtures {

// A PNG's signature and header, and its palette (two colours) where it has one.
inline QByteArray PngHeader(quint32 width, quint32 height, int depth, int colourType, bool adam7)
{
    const QByteArray header = Be(width, 4) + Be(height, 4) + char(depth) + char(colourType) + char(0) + char(0) + char(adam7 ? 1 : 0);
    QByteArray palette;
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        palette = PngChunk("PLTE", QByteArray::fromHex("20a040f0f0f0"));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + palette;
}

inline QByteArray PngEnd()
{
    return PngChunk("IEND", {});
}

// A PNG of `width` × `height` whose every row is zeros (the first palette entry, or black),
// `depth` bits a sample of `colourType`, interlaced or not. Its data is packed as it is made,
// so a gigabyte of rows never stands whole.
inline QByteArray ZeroPng(quint32 width, quint32 height, int depth, int colourType, bool adam7)
{
    const int channels = colourType == PNG_COLOR_TYPE_RGB         ? 3
                         : colourType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
    auto rowBytes = [&](quint64 pixels) { return (pixels * quint64(channels * depth) + 7) / 8; };
    // Each row's filter byte and its packed samples, pass by pass.
    quint64 raw = 0;
    if (!adam7) {
        raw = height * (1 + rowBytes(width));
    } else {
        static const int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        static const int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (int pass = 0; pass < 7; ++pass) {
            const quint64 across = width > quint32(start[pass][0]) ? (width - start[pass][0] + step[pass][0] - 1) / step[pass][0] : 0;
            const quint64 down = height > quint32(start[pass][1]) ? (height - start[pass][1] + step[pass][1] - 1) / step[pass][1] : 0;
            if (across > 0)
                raw += down * (1 + rowBytes(across));
        }
    }
    z_stream zip{};
    deflateInit(&zip, Z_BEST_COMPRESSION);
    const std::vector<Bytef> zeros(1 << 20, 0);
    std::vector<Bytef> packed(1 << 16);
    QByteArray chunks;
    QByteArray data;
    auto flushChunk = [&](bool last) {
        if (data.size() >= (1 << 20) || (last && !data.isEmpty())) {
            chunks += PngChunk("IDAT", data);
            data.clear();
        }
    };
    for (quint64 left = raw;;) {
        const uInt now = uInt(std::min<quint64>(left, zeros.size()));
        zip.next_in = const_cast<Bytef *>(zeros.data());
        zip.avail_in = now;
        left -= now;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            zip.next_out = packed.data();
            zip.avail_out = uInt(packed.size());
            status = deflate(&zip, flush);
            data.append(reinterpret_cast<const char *>(packed.data()), qsizetype(packed.size() - zip.avail_out));
            flushChunk(false);
        } while (zip.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        if (left == 0)
            break;
    }
    deflateEnd(&zip);
    flushChunk(true);
    return PngHeader(width, height, depth, colourType, adam7) + chunks + PngEnd();
}

// A JPEG written by libjpeg itself at quality 90, baseline, progressive or arithmetic-coded, in
// colour or grey (the red channel): the same bytes whatever Qt's writer does. Sequential in colour,
// it may bring each component in a scan of its own.
inline QByteArray LibjpegJpeg(const QImage &image, bool progressive, bool arithmetic, bool grey = false,
                              bool scanPerComponent = false)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.arith_code = arithmetic;
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_scan_info scans[3]{};
    if (scanPerComponent && !progressive && !grey) {
        for (int component = 0; component < 3; ++component) {
            scans[component].comps_in_scan = 1;
            scans[component].component_index[0] = component;
            scans[component].Se = 63;
        }
        info.scan_info = scans;
        info.num_scans = 3;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(image.width()) * 3);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (grey) {
                row[size_t(x)] = JSAMPLE(qRed(p));
            } else {
                row[size_t(3 * x)] = JSAMPLE(qRed(p));
                row[size_t(3 * x + 1)] = JSAMPLE(qGreen(p));
                row[size_t(3 * x + 2)] = JSAMPLE(qBlue(p));
            }
        }
        JSAMPROW start = row.data();
        jpeg_write_scanlines(&info, &start, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// The JPEG's frame made to claim `width` × `height`.
inline QByteArray ClaimingSize(QByteArray jpeg, int width, int height)
{
    for (const char *frame : {"\xff\xc0", "\xff\xc2", "\xff\xc9", "\xff\xca"}) {
        if (const qsizetype at = jpeg.indexOf(frame); at >= 0) {
            jpeg.replace(at + 5, 4, Be(quint32(height), 2) + Be(quint32(width), 2));
            break;
        }
    }
    return jpeg;
}

// The JPEG's scan headers alone, their entropy-coded data left out: every marker segment as it
// stands, then `scans` scan headers in turn from those the file has, then the end mark.
inline QByteArray WithEmptyScans(const QByteArray &jpeg, int scans)
{
    QByteArray headers;
    QList<QByteArray> scanHeaders;
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        if (uchar(jpeg[at]) != 0xff)
            break;
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xd9)
            break;
        const qsizetype length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        const QByteArray segment = jpeg.mid(at, 2 + length);
        if (marker == 0xda)
            scanHeaders << segment;
        else if (scanHeaders.isEmpty())
            headers += segment;
        at += 2 + length;
        if (marker == 0xda) { // past the scan's data to the next marker
            while (at + 1 < jpeg.size() && !(uchar(jpeg[at]) == 0xff && uchar(jpeg[at + 1]) != 0 &&
                                              (uchar(jpeg[at + 1]) < 0xd0 || uchar(jpeg[at + 1]) > 0xd7)))
                ++at;
        }
    }
    QByteArray out = jpeg.left(2) + headers;
    for (int scan = 0; scan < scans; ++scan)
        out += scanHeaders[scan % scanHeaders.size()];
    return out + QByteArray("\xff\xd9", 2);
}

// A GIF whose screen is `side` square and whose one picture (`pictureSide` square, or the
// screen's size) has no pixel data: its code size, and then the file's end mark.
inline QByteArray GifWithoutPixels(int side, int pictureSide = 0)
{
    const quint32 picture = quint32(pictureSide > 0 ? pictureSide : side);
    return QByteArray("GIF89a") + Le(quint32(side), 2) + Le(quint32(side), 2) + QByteArray::fromHex("800000" "000000ffffff") +
           QByteArray::fromHex("2c00000000") + Le(picture, 2) + Le(picture, 2) + QByteArray::fromHex("00" "02" "00" "3b");
}

// A run-length bitmap of 4 bits a pixel whose rows are runs of two colours taking turns, 255
// pixels each (`FF 12`), then the end of the row.
inline QByteArray AlternatingRle4(int width, int height)
{
    QByteArray row;
    for (int x = 0; x < width; x += 255)
        row += char(std::min(255, width - x)) + QByteArray("\x12", 1);
    row += QByteArray("\x00\x00", 2);
    QByteArray stream = row.repeated(height);
    stream += QByteArray("\x00\x01", 2);
    return BitmapFile(width, height, 4, kRle4, {qRgb(250, 20, 20), qRgb(20, 20, 250), qRgb(20, 250, 20)}, stream);
}

} // namespace surabe::fixtures
