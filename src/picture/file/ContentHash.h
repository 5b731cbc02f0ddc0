// A fast 64-bit fingerprint of bytes, to tell a replaced picture from the one already shown.
#pragma once

#include <QByteArrayView>

namespace surabe {

// XXH64 with seed 0, from the xxHash library. XXH3, faster on a buffer of its own, made the game's
// repeated read of a picture slower, as measured by the benchmark.
quint64 Fingerprint(QByteArrayView bytes);

} // namespace surabe
