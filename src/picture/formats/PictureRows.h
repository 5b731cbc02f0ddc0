// What every format's reader hands its rows to: they are folded to the board's size, and the read ends the one way.
#pragma once

#include "AreaAverage.h"
#include "BgrRows.h"
#include "DecodedPicture.h"
#include "Orientation.h"
#include "ScatterFold.h"
#include "SrgbConversion.h"

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace surabe {

class PictureBytes;
struct ReadWatch;

// A row's bytes: blue, green and red a pixel; the same and a fourth byte that is no alpha;
// blue, green, red and alpha; or the same where alpha 0 in every pixel means no alpha at all,
// as some programs write 32-bit bitmaps.
enum class RowBytes { Bgr, Bgrx, Bgra, BgraUnlessNone };

// The rows a decoder makes of a picture stored `size` large: `width` × `height` of them, which
// a decoder working at a reduced scale makes fewer, the picture's edge then given by `extent`.
// `bottomUp`: the first row to come is the picture's bottom row.
struct RowsShape {
    QSize size;
    qint64 width = 0, height = 0;
    RowBytes bytes = RowBytes::Bgr;
    Extent extent;
    bool bottomUp = false;
};

// A format's reader says what its file tells of the picture (its orientation, its colours),
// starts the rows, adds them first to last, and ends with Finish: the picture at the wanted
// size in sRGB and turned to be seen as the camera held it, or why there is none.
class PictureRows {
public:
    // With `watch`, the rows made are counted into it as they come.
    explicit PictureRows(QSize wanted, ReadWatch *watch = nullptr) : wanted_(wanted), watch_(watch) {}

    // The EXIF orientation, 1 to 8. May come after the rows, as a WebP's does.
    void SetOrientation(int orientation) { orientation_ = orientation; }
    void SetColours(SrgbConversion colours) { colours_ = std::move(colours); }
    const SrgbConversion &Colours() const { return colours_; }

    // The size at which a picture stored `size` large is folded: turned, it is the wanted size
    // or its own where that is smaller.
    QSize Target(QSize size) const { return StoredTarget(size, wanted_, orientation_); }

    // False where the picture is too large to make: Refused then says so.
    bool Start(const RowsShape &shape);
    void AddRow(const uchar *row);
    // A row in pieces, from its first pixel to its last, for a reader that finds the runs in its
    // rows: pixels as they stand; `count` pixels of one colour; `count` pixels that repeat the
    // `period` pixels given. Then the row's end.
    void AddPixels(const uchar *pixels, qint64 count);
    void AddRun(qint64 count, const uchar *pixel);
    void AddPattern(qint64 count, const uchar *pixels, int period);
    // The row's end, the pixels it still lacks of the colour of `fill` (none: transparent black).
    void EndRow(const uchar *fill = nullptr);
    // `count` whole rows of the colour of `pixel`, after a finished row.
    void AddRows(qint64 count, const uchar *pixel);
    // A row that comes whole but in pieces, as a file's blocks cut it: its pixels from the first
    // on, whole pixels each piece; the row ends with its last pixel, pixels past it are dropped.
    // A row comes either so or as the pieces and runs above, never both.
    void AddRowPiece(const uchar *pixels, qint64 count);
    // Whether every row is in.
    bool Complete() const { return fold_.Complete(); }

    // For a picture whose rows come in passes over it, each pass a few of its rows and columns
    // (an interlaced PNG or GIF), its top row first and its alpha weighed wherever it is: started
    // so, then the pieces of a pass's row y, its pixels from column `first` on, one every `step`
    // columns.
    bool StartPasses(const RowsShape &shape);
    void AddPassPixels(qint64 y, qint64 first, qint64 step, const uchar *pixels, qint64 count);
    void AddPassRun(qint64 y, qint64 first, qint64 step, qint64 count, const uchar *pixel);

    // The read gives no picture, for this reason.
    void Refuse(const QString &problem) { problem_ = problem; }
    bool Refused() const { return !problem_.isEmpty(); }

    // The end of the decoder's read of the blocks: `whole` false where the decoder found the file
    // broken, `cutOff` where it ran out of bytes for the picture. Only a read that went through
    // leaves its fingerprints for the next, up to the `usedOfLast` bytes of the last block taken.
    DecodedPicture Finish(PictureBytes &blocks, bool whole, qsizetype usedOfLast, bool cutOff);

private:
    QSize wanted_;
    ReadWatch *watch_;
    int orientation_ = 1;
    SrgbConversion colours_;
    QSize size_;
    qint64 width_ = 0;
    bool alpha_ = false;
    int bytesPerPixel_ = 3;
    AreaAverage fold_;
    std::optional<ScatterFold> passes_;
    std::optional<BgrRowFold> opaqueRows_;
    qint64 pieceColumn_ = 0; // where the next piece of a row in pieces starts
    bool summingRow_ = false;
    std::vector<uchar> converted_; // a row made sRGB
    void CountRow();
    // What every start takes from the rows' shape, and the colours made ready for them.
    void TakeShape(const RowsShape &shape);
    // The pixels made sRGB where the picture's colours are not.
    const uchar *Converted(const uchar *pixels, qint64 count);
    Channels FillOf(const uchar *pixel) { return pixel ? ChannelsOf(Converted(pixel, 1)) : Channels(); }
    Channels ChannelsOf(const uchar *pixel) const
    {
        return {{pixel[2], pixel[1], pixel[0], bytesPerPixel_ == 4 && alpha_ ? pixel[3] : 255u}};
    }
    QString problem_;
};

} // namespace surabe
