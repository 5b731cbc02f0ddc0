// A fast 64-bit fingerprint of a file's bytes, to tell a replaced picture from the one already shown.
#include "ContentHash.h"

#include <QFile>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace surabe {

namespace {

constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ull;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ull;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr quint64 kPrime5 = 0x27D4EB2F165667C5ull;

// Unsigned arithmetic wraps modulo 2^64 here and throughout, which the algorithm relies on.
quint64 Round(quint64 lane, quint64 input)
{
    return std::rotl(lane + input * kPrime2, 31) * kPrime1;
}

quint64 Merge(quint64 hash, quint64 lane)
{
    return (hash ^ Round(0, lane)) * kPrime1 + kPrime4;
}

} // namespace

// The four lanes start as XXH64 sets them for seed 0; the last wraps round to 2^64 minus prime 1.
ContentHash::ContentHash() : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

// Takes exactly 32 bytes, one 8-byte word per lane, read as little-endian so that the value is the
// same on every machine.
void ContentHash::Stripe(const uchar *bytes)
{
    for (int i = 0; i < 4; ++i)
        lanes_[i] = Round(lanes_[i], qFromLittleEndian<quint64>(bytes + 8 * i));
}

// Leaves fewer than 32 bytes pending on return, so the result doesn't depend on how the input was
// cut. With 20 bytes pending, a piece of 50 gives 12 to complete that stripe, 32 go straight from
// the piece, and 6 are kept.
void ContentHash::Add(QByteArrayView piece)
{
    const auto *bytes = reinterpret_cast<const uchar *>(piece.data());
    qsizetype size = piece.size();
    total_ += quint64(size);
    if (pendingSize_ > 0) {
        const qsizetype taken = qMin(size, qsizetype(pending_.size()) - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, bytes, size_t(taken));
        pendingSize_ += taken;
        bytes += taken;
        size -= taken;
        // The piece ran out before the stripe was full: going on would reset the pending size to 0
        // and lose these bytes.
        if (pendingSize_ < qsizetype(pending_.size()))
            return;
        Stripe(pending_.data());
        pendingSize_ = 0;
    }
    for (; size >= qsizetype(pending_.size()); bytes += pending_.size(), size -= pending_.size())
        Stripe(bytes);
    std::memcpy(pending_.data(), bytes, size_t(size));
    pendingSize_ = size;
}

// Changes no state, so more pieces may be added after a call.
quint64 ContentHash::Value() const
{
    quint64 hash;
    // The total tells whether a stripe has gone into the lanes; the pending size can't, being 0
    // after exactly 32 bytes.
    if (total_ >= pending_.size()) {
        hash = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
        for (quint64 lane : lanes_)
            hash = Merge(hash, lane);
    } else {
        hash = lanes_[2] + kPrime5; // the seed, 0, plus prime 5
    }
    hash += total_;
    const uchar *tail = pending_.data();
    qsizetype left = pendingSize_;
    // The bytes left over go in by falling width: 15 of them make one word of 8, one of 4 and
    // three single bytes.
    for (; left >= 8; tail += 8, left -= 8)
        hash = std::rotl(hash ^ Round(0, qFromLittleEndian<quint64>(tail)), 27) * kPrime1 + kPrime4;
    if (left >= 4) {
        hash = std::rotl(hash ^ (quint64(qFromLittleEndian<quint32>(tail)) * kPrime1), 23) * kPrime2 + kPrime3;
        tail += 4;
        left -= 4;
    }
    for (; left > 0; ++tail, --left)
        hash = std::rotl(hash ^ (*tail * kPrime5), 11) * kPrime1;
    // The last shifts and multiplications let every input bit affect the whole result.
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return hash;
}

std::optional<quint64> HashOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    ContentHash hash;
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        // A read error partway gives no value, rather than the hash of a part.
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        hash.Add(QByteArrayView(buffer.constData(), got));
    }
    return hash.Value();
}

} // namespace surabe
