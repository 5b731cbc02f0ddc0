// A sans face for the interface whatever fonts the system has: the Japanese UI faces, else any sans face installed.
#pragma once

#include <QFont>
#include <QStringList>

namespace surabe {

// Whether the face that draws this font is a proportional sans serif face, as its OS/2 table
// classifies it. A face that says nothing of its kind is not taken for one.
bool DrawnSans(const QFont &font);

// The installed sans faces, best first: the Japanese faces, then the sans faces the system names
// for its own interface, then every other proportional sans face it has. Empty when there is none.
QStringList SansFaces();

// Where the default font is not drawn by a sans face (a Windows without the face it names for its
// dialogs falls back on any face, a serif one as likely as not), the whole interface takes the
// sans faces instead, at the default's size. Call once, after the application exists and before
// any window.
void PreferSansFaces();

} // namespace surabe
