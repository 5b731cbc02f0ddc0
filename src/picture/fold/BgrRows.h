// Rows of plain blue-green-red pixels, as bitmaps, JPEGs and opaque PNGs bring them: summed cheaply before they are folded.
#pragma once

#include "AreaAverage.h"

#include <QtGlobal>

#include <vector>

namespace surabe {

// Plain blue-green-red pixels, `stride` values apart: a row's bytes, or the sums of `rows` rows.
template <typename Value>
auto BgrSums(const Value *values, qint64 stride, quint64 rows)
{
    return [=](qint64 first, qint64 n) {
        quint64 red = 0, green = 0, blue = 0;
        const Value *in = values + first * stride;
        for (qint64 k = 0; k < n; ++k, in += stride) {
            blue += in[0];
            green += in[1];
            red += in[2];
        }
        return Channels{{red, green, blue, 255 * rows * quint64(n)}};
    };
}

template <typename Value>
auto BgrPixel(const Value *values, qint64 stride, quint64 rows)
{
    return [=](qint64 i) {
        const Value *in = values + i * stride;
        return Channels{{in[2], in[1], in[0], 255 * rows}};
    };
}

// Adds a piece of a row's bytes to the sums of the rows before it, byte by byte: a loop the
// vectorizer makes cheap.
inline void StackBytes(quint16 *sums, const uchar *bytes, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        sums[i] += bytes[i];
}

// Rows summed byte by byte before they are folded: 16 bits hold 257 of them; and a row of
// more than a megabyte is folded as it comes, so that the sums stay small beside the board.
inline constexpr qint64 kMostRowsSummed = 257;
inline constexpr qint64 kLongestRowSummed = qint64(1) << 20;

// Rows of an opaque picture, `stride` bytes a pixel, blue first, folded as they come: the rows
// that fall inside one target row are summed byte by byte and folded across once.
class BgrRowFold {
public:
    BgrRowFold(AreaAverage &fold, qint64 width, int stride)
        : fold_(fold), width_(width), stride_(stride), rowBytes_(width * stride)
    {
    }

    // Whether the row about to come is to be summed (AddToSums, then EndSummedRow) rather than
    // folded as it comes; asked once at the start of each row.
    bool SumsNextRow()
    {
        if (summed_ == 0 && rowBytes_ <= kLongestRowSummed) {
            toSum_ = qMin(fold_.RowsInsideTargetRow(), kMostRowsSummed);
            // Taken at the first row summed: rows that never come cost nothing.
            if (toSum_ > 1 && sums_.empty())
                sums_.assign(size_t(rowBytes_), 0);
        }
        return toSum_ > 1;
    }
    // The row's bytes from `offset` on, or some of them.
    void AddToSums(qint64 offset, const uchar *bytes, qsizetype count) { StackBytes(sums_.data() + offset, bytes, count); }
    void EndSummedRow()
    {
        if (++summed_ >= toSum_)
            Flush();
    }

    // Folds the rows summed so far, before a row that comes another way.
    void Flush()
    {
        if (summed_ > 0) {
            const quint64 rows = quint64(summed_);
            fold_.AddSummedRows(summed_, BgrSums(sums_.data(), stride_, rows), BgrPixel(sums_.data(), stride_, rows));
            std::fill(sums_.begin(), sums_.end(), 0);
        }
        summed_ = toSum_ = 0;
    }

    // A whole row.
    void AddRow(const uchar *row)
    {
        if (SumsNextRow()) {
            AddToSums(0, row, qsizetype(rowBytes_));
            return EndSummedRow();
        }
        fold_.Add(width_, BgrSums(row, stride_, 1), BgrPixel(row, stride_, 1));
        fold_.FinishRow(Channels());
    }

private:
    AreaAverage &fold_;
    qint64 width_;
    qint64 stride_;
    qint64 rowBytes_;
    std::vector<quint16> sums_;
    qint64 summed_ = 0, toSum_ = 0;
};

} // namespace surabe
