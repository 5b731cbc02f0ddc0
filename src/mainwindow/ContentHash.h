// A fast 64-bit fingerprint of a file's bytes, to tell a replaced picture from the one already shown.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace surabe {

// The XXH64 algorithm, fed in pieces of any size: a file is hashed as it is read, in a fixed
// buffer, so a large picture costs no copy of its own.
class ContentHash {
public:
    ContentHash();
    void Add(QByteArrayView bytes);
    quint64 Value() const;

private:
    void Stripe(const uchar *bytes);

    std::array<quint64, 4> lanes_;
    std::array<uchar, 32> pending_{}; // the start of a stripe that a piece left unfinished
    qsizetype pendingSize_ = 0;
    quint64 total_ = 0;
};

// The fingerprint of the file's whole content, or nothing when it cannot be read.
std::optional<quint64> HashOfFile(const QString &path);

} // namespace surabe
