// A fast 64-bit fingerprint of bytes, to tell a replaced picture from the one already shown.
#pragma once

#include <QByteArrayView>

namespace surabe {

// XXH3's 64-bit hash, from the xxHash library: twice as fast as XXH64 on a picture's blocks.
quint64 Fingerprint(QByteArrayView bytes);

} // namespace surabe
