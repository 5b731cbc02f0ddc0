// Opening a picture file only when it is a regular file, without ever waiting in the open.
#pragma once

#include <QString>

class QFile;

namespace surabe {

// Opens `path` into `file` for reading when it names a regular file; otherwise says why, in
// Japanese. Nothing in it can wait: a pipe without a writer, a device or a file swapped for one
// since it was looked at is opened without blocking and refused by what was opened, before a
// byte is read.
QString OpenRegularFile(const QString &path, QFile &file);

} // namespace surabe
