// A fast 64-bit fingerprint of bytes, to tell a replaced picture from the one already shown.
#include "ContentHash.h"

// The library as a header of inline functions: the same code in every build, the Windows one
// included, with no library to link.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace surabe {

quint64 Fingerprint(QByteArrayView bytes)
{
    return XXH64(bytes.data(), size_t(bytes.size()), 0);
}

} // namespace surabe
