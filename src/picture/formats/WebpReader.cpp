// WebP pictures, decoded by libwebp a band of rows at a time as the file's blocks come, and folded to the board's size.
#include "WebpReader.h"

#include "PictureBytes.h"
#include "Orientation.h"
#include "PictureMessages.h"
#include "PictureRows.h"
#include "ReadBudgets.h"

#include <QByteArray>

#include <webp/decode.h>

#include <memory>
#include <vector>

namespace surabe {

namespace {

quint32 LittleEndian(const uchar *bytes, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The most of a profile or an EXIF block that is read: larger ones are passed over.
constexpr quint32 kLongestProfile = 16u << 20;
constexpr quint32 kLongestExif = 1u << 20;
// The decoder is handed the picture's bytes in pieces of this size.
constexpr qsizetype kPiece = 256 << 10;

// The picture's chunks, as the file brings them: the picture itself (a still picture's ALPH and
// VP8 or VP8L chunks, or the same inside an animation's first frame) goes to libwebp; what
// surrounds it (VP8X's flags and canvas, ICCP, EXIF) is read here.
class WebpRead {
public:
    WebpRead(PictureBytes &blocks, QSize wanted) : blocks_(blocks), rows_(wanted, blocks.Watch()) {}

    DecodedPicture Read()
    {
        const bool whole = ReadChunks();
        if (idec_) {
            decoder_.reset();
            WebPFreeDecBuffer(&config_.output);
        }
        return rows_.Finish(blocks_, whole, blocks_.ReadPosition(), cutOff_);
    }

private:
    // Reads `count` bytes into `out`, or passes over them where it is null; false at the file's
    // end, which cuts the picture off if it comes before the picture is whole.
    bool Take(void *out, qint64 count)
    {
        std::vector<uchar> scratch(out ? 0 : size_t(qMin<qint64>(count, kPiece)));
        for (qint64 left = count; left > 0;) {
            const qsizetype n = qsizetype(qMin<qint64>(left, kPiece));
            uchar *into = out ? static_cast<uchar *>(out) + (count - left) : scratch.data();
            if (blocks_.Read(into, n) != n) {
                cutOff_ = !done_;
                return false;
            }
            left -= n;
        }
        return true;
    }

    bool ReadChunks()
    {
        uchar header[12];
        if (!Take(header, 12))
            return false;
        bool extended = false, animated = false, exifComes = false;
        for (;;) {
            uchar chunk[8];
            if (!Take(chunk, 8)) // the file's end: whole once the picture is
                return done_;
            const QByteArrayView tag(reinterpret_cast<const char *>(chunk), 4);
            const quint32 size = LittleEndian(chunk + 4, 4);
            const qint64 padded = qint64(size) + (size & 1);
            if (tag == "VP8X" && size >= 10 && !extended) {
                uchar flags[10];
                if (!Take(flags, 10) || !Take(nullptr, padded - 10))
                    return done_;
                extended = true;
                animated = flags[0] & 0x02;
                exifComes = flags[0] & 0x08;
                canvas_ = QSize(int(LittleEndian(flags + 4, 3)) + 1, int(LittleEndian(flags + 7, 3)) + 1);
            } else if (tag == "ICCP" && size <= kLongestProfile && !started_) {
                QByteArray profile(size, Qt::Uninitialized);
                if (!Take(profile.data(), size) || !Take(nullptr, padded - size))
                    return false;
                rows_.SetColours(SrgbConversion::FromProfile(profile, PixelColours::Rgb));
            } else if (tag == "EXIF" && size <= kLongestExif) {
                QByteArray exif(size, Qt::Uninitialized);
                if (!Take(exif.data(), size))
                    return done_;
                rows_.SetOrientation(ExifOrientation(exif));
                if (done_)
                    return true;
                if (!Take(nullptr, padded - size))
                    return false;
            } else if (tag == "ANMF" && animated && !started_ && size >= 16) {
                uchar frame[16];
                if (!Take(frame, 16))
                    return false;
                offset_ = QPoint(int(LittleEndian(frame, 3)) * 2, int(LittleEndian(frame + 3, 3)) * 2);
                if (!Decode(padded - 16, true))
                    return false;
            } else if ((tag == "ALPH" || tag == "VP8 " || tag == "VP8L") && !animated && !done_) {
                if (!Decode(padded, false, chunk))
                    return false;
            } else if (!Take(nullptr, padded)) {
                return done_;
            }
            if (done_ && !exifComes)
                return true;
        }
    }

    // Hands the decoder `count` bytes of the file (after the chunk header `chunk`, if given).
    bool Decode(qint64 count, bool frame, const uchar *chunk = nullptr)
    {
        if (chunk)
            pending_.append(reinterpret_cast<const char *>(chunk), 8);
        qint64 left = count;
        while (left > 0 && !done_) {
            const qsizetype n = qsizetype(qMin<qint64>(left, kPiece));
            const qsizetype before = pending_.size();
            pending_.resize(before + n);
            if (!Take(pending_.data() + before, n))
                return false;
            left -= n;
            if (!Feed(frame))
                return false;
        }
        // What follows the picture in its chunk, where the chunk claims more than it needed.
        return left == 0 || Take(nullptr, left) || done_;
    }

    // Gives the decoder what has come; starts it once the picture's size is known. False where
    // the picture is broken or cannot be made.
    bool Feed(bool frame)
    {
        if (!idec_ && !StartDecoder(frame))
            return !failed_;
        const VP8StatusCode status =
            WebPIAppend(idec_, reinterpret_cast<const uint8_t *>(pending_.constData()), size_t(pending_.size()));
        pending_.clear();
        if (status != VP8_STATUS_OK && status != VP8_STATUS_SUSPENDED)
            return false;
        int decoded = 0, width = 0, height = 0, stride = 0;
        const uint8_t *pixels = WebPIDecGetRGB(idec_, &decoded, &width, &height, &stride);
        for (; pixels && folded_ < decoded; ++folded_)
            AddRow(pixels + qsizetype(folded_) * stride);
        done_ = status == VP8_STATUS_OK;
        if (done_)
            FinishCanvas();
        return true;
    }

    bool StartDecoder(bool frame)
    {
        if (!WebPInitDecoderConfig(&config_))
            return Failed();
        const VP8StatusCode status = WebPGetFeatures(reinterpret_cast<const uint8_t *>(pending_.constData()),
                                                     size_t(pending_.size()), &config_.input);
        if (status == VP8_STATUS_NOT_ENOUGH_DATA)
            return false; // more bytes first
        if (status != VP8_STATUS_OK)
            return Failed();
        const QSize size(config_.input.width, config_.input.height);
        if (!frame || !canvas_.isValid())
            canvas_ = size;
        frame_ = QRect(offset_, size);
        // An animation's first frame is laid on its canvas, where nothing else shows: it is made
        // at its own size, within the budget of pictures read whole, with alpha whatever it covers.
        alpha_ = frame || config_.input.has_alpha;
        QSize made = size;
        bool shrunk = false;
        if (frame) {
            // The animation's canvas holds its frames: one that does not lie inside it is damaged.
            if (!QRect(QPoint(), canvas_).contains(frame_))
                return Failed();
            if (const QString tooLarge = WhyTooLargeToReadWhole(canvas_.width(), canvas_.height()); !tooLarge.isEmpty()) {
                rows_.Refuse(tooLarge);
                return Failed();
            }
        } else {
            const QSize target = rows_.Target(size);
            made = size.boundedTo(target * 2);
            shrunk = made != size;
            // libwebp shrinks a lossy picture's colour without weighing it by its alpha, and the
            // colour under its transparent pixels would show: such a picture is made at its own
            // size where that fits the budget of pictures read whole, and the fold weighs it.
            // (Its lossless pictures it shrinks weighed.)
            if (config_.input.has_alpha && config_.input.format != 2 &&
                WhyTooLargeToReadWhole(size.width(), size.height()).isEmpty())
                made = size;
            frame_ = QRect(QPoint(), made);
        }
        config_.output.colorspace = alpha_ ? MODE_BGRA : MODE_BGR;
        config_.options.use_scaling = made != size;
        // Shrunk, by the decoder or by the fold, the picture shows nothing of the smoothing of its
        // blocks' edges and of its colour planes, and the decoder is spared them; a second thread
        // does what is left of the filtering.
        config_.options.bypass_filtering = shrunk;
        config_.options.no_fancy_upsampling = shrunk;
        config_.options.use_threads = 1;
        config_.options.scaled_width = made.width();
        config_.options.scaled_height = made.height();
        const QSize rowsSize = frame ? canvas_ : made;
        if (!rows_.Start({canvas_, rowsSize.width(), rowsSize.height(), alpha_ ? RowBytes::Bgra : RowBytes::Bgr, {}}))
            return Failed();
        started_ = true;
        if (frame) {
            canvasRow_.assign(size_t(canvas_.width()) * 4, 0);
            for (int y = 0; y < frame_.top() && y < canvas_.height(); ++y)
                rows_.AddRow(canvasRow_.data());
            canvasRowsDone_ = qMin(frame_.top(), canvas_.height());
        }
        idec_ = WebPIDecode(nullptr, 0, &config_);
        if (!idec_)
            return Failed();
        decoder_.reset(idec_);
        return true;
    }
    bool Failed()
    {
        failed_ = true;
        return false;
    }

    void AddRow(const uint8_t *row)
    {
        if (canvasRow_.empty())
            return rows_.AddRow(row);
        // A frame's row on its canvas, where the frame lies inside it.
        if (canvasRowsDone_ >= canvas_.height())
            return;
        const int left = qMin(frame_.left(), canvas_.width());
        const int width = qMin(frame_.width(), canvas_.width() - left);
        std::fill(canvasRow_.begin(), canvasRow_.end(), 0);
        if (width > 0)
            std::copy(row, row + qsizetype(width) * 4, canvasRow_.begin() + qsizetype(left) * 4);
        rows_.AddRow(canvasRow_.data());
        ++canvasRowsDone_;
    }
    void FinishCanvas()
    {
        if (canvasRow_.empty())
            return;
        std::fill(canvasRow_.begin(), canvasRow_.end(), 0);
        for (; canvasRowsDone_ < canvas_.height(); ++canvasRowsDone_)
            rows_.AddRow(canvasRow_.data());
    }

    PictureBytes &blocks_;
    PictureRows rows_;
    WebPDecoderConfig config_{};
    WebPIDecoder *idec_ = nullptr;
    std::unique_ptr<WebPIDecoder, decltype(&WebPIDelete)> decoder_{nullptr, WebPIDelete};
    QByteArray pending_;
    QSize canvas_;
    QPoint offset_;
    QRect frame_;
    bool alpha_ = false;
    std::vector<uchar> canvasRow_;
    int canvasRowsDone_ = 0;
    int folded_ = 0;
    bool started_ = false, done_ = false, cutOff_ = false, failed_ = false;
};

} // namespace

bool LooksLikeWebp(QByteArrayView start)
{
    return start.size() >= 12 && start.startsWith("RIFF") && start.sliced(8, 4) == "WEBP";
}

DecodedPicture ReadWebp(PictureBytes &blocks, QSize wanted)
{
    WebpRead read(blocks, wanted);
    return read.Read();
}

} // namespace surabe
