// A picture file read in one pass through a fixed buffer: fingerprinted, its header read and its rows folded as they come.
#pragma once

#include "DecodedPicture.h"
#include "ReadMemory.h"
#include "ReadWatch.h"

#include <QSize>
#include <QString>

class QIODevice;

namespace surabe {

// Reads the picture at `path`, at most `wanted` pixels large. A path that names no regular file
// (a folder, a device, a pipe) is refused before anything is read. With `memory`, what an
// earlier read of the same size left is used and replaced. With `watch`, another thread may
// follow the read and stop it: a stopped read fails as one that could not read the file.
DecodedPicture ReadPictureFile(const QString &path, QSize wanted, ReadMemory *memory = nullptr,
                               ReadWatch *watch = nullptr);

// The same from a device open at its start, `length` bytes long.
DecodedPicture ReadPicture(QIODevice &device, qint64 length, QSize wanted, ReadMemory *memory = nullptr,
                           ReadWatch *watch = nullptr);

} // namespace surabe
