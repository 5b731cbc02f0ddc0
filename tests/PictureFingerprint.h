// A read picture as the tests that compare systems name it: its size and the hash of its pixels, or why it was refused.
#pragma once

#include "ContentHash.h"
#include "DecodedPicture.h"

#include <QString>

namespace surabe::fixtures {

inline QString PictureFingerprint(const DecodedPicture &read)
{
    if (!read.problem.isEmpty())
        return QStringLiteral("refused: ") + read.problem;
    const QImage &image = read.image;
    return QStringLiteral("%1x%2 %3").arg(image.width()).arg(image.height())
        .arg(Fingerprint(QByteArrayView(image.constBits(), image.sizeInBytes())), 16, 16, QLatin1Char('0'));
}

} // namespace surabe::fixtures
