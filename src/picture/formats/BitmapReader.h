// The program's own bitmap reader, fed the file's bytes in one pass: every pixel it makes is set by construction.
#pragma once

#include "BitmapHeader.h"
#include "DecodedPicture.h"
#include "PictureRows.h"

#include <QByteArrayView>
#include <QString>

#include <array>

namespace surabe {

class PictureBytes;

// Whether the file's first block is a bitmap's, or the file is empty, which the bitmap reader
// answers for.
bool LooksLikeBitmapFile(QByteArrayView start);

// Reads a bitmap from the blocks, the current one its first, its blocks fed to the reader below
// as they come.
DecodedPicture ReadBitmap(PictureBytes &blocks, QSize wanted);

// Reads a bitmap from its first byte on, as the bytes come, and hands its rows as they arrive
// to the fold of the picture at the wanted size, or at the bitmap's own where that is smaller.
// The full-size picture is never held: what the reader keeps grows with the wanted size, not
// with the file.
// - Plain rows: every row must be in the file, but for the last row's padding, which carries
//   nothing; a file that ends earlier is refused as cut off.
// - Run-length rows: what the stream never reaches (it may end, or jump past pixels) is
//   palette entry 0, as is an index past the colour table.
// Time follows the file's bytes plus the wanted size, never the size the header claims.
// - Colour is weighed by alpha; an alpha channel that is 0 everywhere is no alpha: the picture
//   is shown opaque.
class BitmapReader {
public:
    BitmapReader(QSize wanted, qint64 fileLength, ReadWatch *watch);

    // The file's next bytes. The first piece holds the file's first kLongestBitmapHeader bytes,
    // or the whole file when it is shorter.
    void Feed(QByteArrayView bytes);
    // No more bytes are wanted: the picture is whole, or refused.
    bool Done() const { return stage_ == Stage::Done; }
    // How many of the file's bytes it has taken.
    qint64 Taken() const { return at_; }
    // The file ended, or no more bytes were wanted: the picture, or why there is none.
    DecodedPicture Finish(PictureBytes &blocks, qsizetype usedOfLast);

private:
    enum class Stage { Header, Skip, Plain, RunLength, Done };
    enum class Run { Command, Jump, Literal, LiteralPadding };
    // A palette entry, as the rows take it: blue, green, red.
    using Bgr = std::array<uchar, 3>;
    using Palette = std::array<Bgr, 256>;

    void ReadHeader(QByteArrayView start);
    qsizetype FeedPlain(const uchar *bytes, qsizetype size);
    qsizetype FeedRunLength(const uchar *bytes, qsizetype size);
    void AddPixels(const uchar *bytes, qint64 count);
    void Hand(const uchar *pixels, qint64 count);
    void AddIndexes(const uchar *bytes, qint64 firstPixel, qint64 count);
    template <typename MakePixel>
    void AddMade(qint64 count, MakePixel makePixel);
    void Command(uchar count, uchar value);
    void Jump(uchar right, uchar up);
    void Fill(qint64 count);
    void EndRow();
    void EndPicture();
    void Refuse(const QString &problem);
    const uchar *Unreached() const { return palette_[0].data(); }

    qint64 fileLength_ = 0;
    qint64 at_ = 0; // the file offset of the next byte
    Stage stage_ = Stage::Header;
    PictureRows rows_;
    BitmapHeader header_;
    Palette palette_{};
    // Pixels handed to the rows as they stand, or made first (from palette indexes, from masks).
    bool asTheyStand_ = false;
    int madeBytes_ = 3;
    std::array<uchar, 4096> made_{};

    // Plain rows: their pixels' bytes, padded to four; the pixel bytes of the row read so far,
    // the padding still to pass, and the bytes of a pixel that the last piece cut in two.
    qint64 paddedRow_ = 0, pixelBytes_ = 0, rowBytesRead_ = 0, paddingLeft_ = 0;
    std::array<uchar, 4> carry_{};
    int carried_ = 0;

    // Run-length rows: the command being read, the column (which may lie past the row's end)
    // and what is left of a literal run.
    Run run_ = Run::Command;
    std::array<uchar, 2> pending_{};
    int pendingCount_ = 0;
    qint64 x_ = 0;
    qint64 literalPixels_ = 0, literalBytes_ = 0;
    bool literalPadded_ = false;
};

} // namespace surabe
