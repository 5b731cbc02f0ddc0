// GIF pictures: the file's first picture, its rows taken from giflib one at a time and folded to the board's size.
#include "GifReader.h"

#include "BitmapHeader.h"
#include "PictureBytes.h"
#include "PictureMessages.h"
#include "PictureRows.h"
#include "ReadBudgets.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace surabe {

namespace {

struct GifRead {
    explicit GifRead(PictureBytes &blocks, QSize wanted) : blocks(blocks), rows(wanted, blocks.Watch()) {}
    PictureBytes &blocks;
    PictureRows rows;
    bool cutOff = false;
};

int ReadBytes(GifFileType *gif, GifByteType *out, int wanted)
{
    auto *read = static_cast<GifRead *>(gif->UserData);
    const qsizetype got = read->blocks.Read(out, wanted);
    if (got < wanted)
        read->cutOff = true;
    return int(got);
}

// giflib says the same of coded pixels that end before the picture's last one, whether by their
// end code or by the end of their blocks, as of codes that make no sense: the first is what a
// cut file gives.
bool EndsEarly(int error)
{
    return error == D_GIF_ERR_EOF_TOO_SOON || error == D_GIF_ERR_IMAGE_DEFECT;
}

// Every index's colour, blue, green, red and alpha as a row's bytes hold them: an index past a
// short table shows as entry 0; the transparent one has alpha 0.
std::vector<quint32> ColoursOf(const ColorMapObject *map, int transparent)
{
    QList<QRgb> given;
    if (map)
        for (int i = 0; i < map->ColorCount; ++i)
            given.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    const QList<QRgb> table = CompletedColourTable(given, 256);
    std::vector<quint32> colours(table.begin(), table.end());
    if (transparent >= 0 && transparent < 256)
        colours[size_t(transparent)] &= 0x00ffffffu;
    return colours;
}

// Reads the first picture's rows onto its screen; false where the file is broken or the read
// was stopped.
bool ReadRows(GifFileType *gif, GifRead &read, int &error)
{
    int transparent = -1;
    for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != IMAGE_DESC_RECORD_TYPE;) {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return error = gif->Error, false;
        if (record == TERMINATE_RECORD_TYPE) { // a file that ends before its first picture
            read.cutOff = true;
            return false;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return error = gif->Error, false;
            GraphicsControlBlock control;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                transparent = control.TransparentColor;
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return error = gif->Error, false;
        }
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return error = gif->Error, false;

    const qint64 screenWidth = gif->SWidth, screenHeight = gif->SHeight;
    const GifImageDesc &picture = gif->Image;
    const qint64 width = picture.Width, height = picture.Height, top = picture.Top;
    if (screenWidth == 0 || screenHeight == 0) {
        read.rows.Refuse(messages::NotABitmap());
        return true;
    }
    // Of a picture in rows, those below the screen are never decoded; of one in passes, all are.
    const qint64 pictureRows = std::clamp<qint64>(screenHeight - top, 0, height); // of a picture in rows
    const qint64 decoded = width * (picture.Interlace ? height : pictureRows);
    if (TooManyPixelsToDecode(read.blocks.Length(), double(decoded))) {
        read.rows.Refuse(messages::TooLarge(width, height));
        return true;
    }
    const std::vector<quint32> colours = ColoursOf(picture.ColorMap ? picture.ColorMap : gif->SColorMap, transparent);
    // Where the picture leaves the screen, Qt's reader, which read GIFs before this one, shows
    // them transparent if the picture has a transparent colour, else the screen's background.
    quint32 background = colours[size_t(transparent >= 0 ? transparent : 0)];
    if (transparent < 0)
        background = ColoursOf(gif->SColorMap ? gif->SColorMap : picture.ColorMap, -1)[size_t(gif->SBackGroundColor)];
    const RowsShape shape{QSize(int(screenWidth), int(screenHeight)), screenWidth, screenHeight,
                          transparent >= 0 ? RowBytes::Bgra : RowBytes::Bgrx, {}};
    if (!(picture.Interlace ? read.rows.StartPasses(shape) : read.rows.Start(shape)))
        return true;

    // The picture's columns on the screen, [left, right), between the background on either side.
    const qint64 left = std::min<qint64>(picture.Left, screenWidth), right = std::min(picture.Left + width, screenWidth);
    const qint64 shown = right - left;
    const auto *backgroundBytes = reinterpret_cast<const uchar *>(&background);
    std::vector<GifPixelType> indices(size_t(std::max<qint64>(width, 1)));
    std::vector<quint32> made(size_t(std::max<qint64>(shown, 1)));
    auto decodeRow = [&]() {
        if (DGifGetLine(gif, indices.data(), int(width)) == GIF_ERROR)
            return error = gif->Error, false;
        // The picture starts on the screen: its first column is the screen's column `left`.
        for (qint64 x = 0; x < shown; ++x)
            made[size_t(x)] = colours[indices[size_t(x)]];
        return true;
    };
    const auto *madeBytes = reinterpret_cast<const uchar *>(made.data());
    if (!picture.Interlace) {
        for (qint64 y = 0; y < screenHeight; ++y) {
            const bool onPicture = y >= top && y - top < pictureRows;
            if (onPicture && !decodeRow())
                return false;
            if (onPicture && shown == screenWidth) {
                read.rows.AddRow(madeBytes);
            } else {
                if (!onPicture || shown == 0) {
                    read.rows.AddRun(screenWidth, backgroundBytes);
                } else {
                    if (left > 0)
                        read.rows.AddRun(left, backgroundBytes);
                    read.rows.AddPixels(madeBytes, shown);
                    if (right < screenWidth)
                        read.rows.AddRun(screenWidth - right, backgroundBytes);
                }
                read.rows.EndRow();
            }
            if (read.blocks.Stopped())
                return false;
        }
        return true;
    }
    // Four passes: every eighth row from row 0, every eighth from 4, every fourth from 2, every
    // second from 1. The screen's rows that the picture leaves are background.
    for (qint64 y = 0; y < screenHeight; ++y)
        if (y < top || y >= top + height || shown == 0)
            read.rows.AddPassRun(y, 0, 1, screenWidth, backgroundBytes);
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (qint64 j = kStart[pass]; j < height; j += kStep[pass]) {
            if (!decodeRow())
                return false;
            const qint64 y = top + j;
            if (y < screenHeight && shown > 0) {
                if (left > 0)
                    read.rows.AddPassRun(y, 0, 1, left, backgroundBytes);
                read.rows.AddPassPixels(y, left, 1, madeBytes, shown);
                if (right < screenWidth)
                    read.rows.AddPassRun(y, right, 1, screenWidth - right, backgroundBytes);
            }
            if (read.blocks.Stopped())
                return false;
        }
    }
    return true;
}

} // namespace

bool LooksLikeGif(QByteArrayView start)
{
    return start.size() >= 4 && std::memcmp(start.data(), "GIF8", 4) == 0;
}

DecodedPicture ReadGif(PictureBytes &blocks, QSize wanted)
{
    GifRead read(blocks, wanted);
    int error = D_GIF_SUCCEEDED;
    GifFileType *gif = DGifOpen(&read, ReadBytes, &error);
    bool whole = false;
    if (gif) {
        whole = ReadRows(gif, read, error);
        int closing = D_GIF_SUCCEEDED;
        DGifCloseFile(gif, &closing);
    }
    return read.rows.Finish(blocks, whole, blocks.ReadPosition(), read.cutOff || EndsEarly(error));
}

} // namespace surabe
