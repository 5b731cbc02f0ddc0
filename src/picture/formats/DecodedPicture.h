// A picture as read from its file: the image, or why there is none.
#pragma once

#include <QImage>
#include <QString>

namespace surabe {

struct DecodedPicture {
    QImage image;    // null when the file could not be read
    QString problem; // why, in Japanese, for the player
};

} // namespace surabe
