// What a read may cost, for every format in one place: the pixels a decoder may make of a file, the memory of a picture decoded whole, libjpeg's work and memory.
#pragma once

#include <QString>
#include <QtGlobal>

namespace surabe {

// A file is refused from its header, before its first row, where decoding it would make far
// more pixels than its bytes can carry: a row of zeros packs a thousand to one, and LZW codes
// stand for some 2,000 pixels a byte. The decoded pixels allowed are as many as a large photo
// has (128 megapixels), or a hundred a byte of the file where that is more. Pixels placed one by
// one over passes (an interlaced picture) cost four times as much, and half as many are allowed.
enum class PixelPlacing { InRows, OverPasses };
bool TooManyPixelsToDecode(qint64 fileBytes, double pixels, PixelPlacing placing = PixelPlacing::InRows);

// The same for the bytes a decompressor inflates before they are pixels (a PNG's rows): as many
// as a large photo's rows hold (256 MB), or a hundred times the file's bytes.
bool TooManyBytesToInflate(qint64 fileBytes, double bytes);

// What a picture decoded whole at its own size may take, at four bytes a pixel: 16 megapixels.
// Whatever its file's size, no picture decoded whole takes more.
inline constexpr qint64 kWholeReadBudget = qint64(64) << 20;

// Why a picture of `width` × `height` cannot be decoded whole (beyond the budget, or Qt's own
// limit where that is lower), or an empty string when it can.
QString WhyTooLargeToReadWhole(qint64 width, qint64 height);

// What libjpeg may take at most: enough for the coefficients of a progressive photo of some 90
// megapixels, which it holds whole before its first row.
inline constexpr long kJpegMemoryBudget = 256L << 20;

// A JPEG whose picture comes in several scans (progressive, or sequential with its components in
// scans of their own) is held whole, as its coefficients, and each scan is a pass over its
// blocks: nothing but these limits bounds their number. Encoders write about ten scans.
inline constexpr int kMostJpegScans = 100;

// The blocks libjpeg may pass over, all scans together, for a file of `bytes`. Huffman-coded data
// costs bits for every run of blocks and says when it is missing: a picture of some 150
// megapixels in one colour, or 32 blocks a byte of its file. Arithmetic-coded data may stop long
// before its picture does, the decoder reading on as zeros, a pass of real work over every block
// of every scan, while its encoder leaves out the zeros a picture in one colour ends with: one
// million blocks (some 40 megapixels in colour), or 16 a byte.
double MostJpegBlocks(bool arithmeticCoded, qint64 bytes);

} // namespace surabe
