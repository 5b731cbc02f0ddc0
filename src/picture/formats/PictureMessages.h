// What the player is told when a picture file cannot be shown: every such message, in one place.
#pragma once

#include <QString>

namespace surabe::messages {

QString NotFound();
QString NotARegularFile();
QString CannotOpen();
QString CannotRead();
QString NotABitmap();
QString CutOff();
QString TooLarge(qint64 width, qint64 height);

} // namespace surabe::messages
