// Japanese letter forms for Han characters whatever the default font: the system's Japanese UI faces, preferred.
#pragma once

#include <QStringList>

namespace surabe {

// The installed faces this system offers for Japanese text, best first: on Windows its Japanese UI
// faces (or the faces its font substitutes name for them);
// elsewhere the face fontconfig gives for the Japanese language. Empty when there is none.
QStringList JapaneseFaces();

// Every font falls back on the Japanese faces, before the toolkit's own fallbacks, for the
// characters it lacks itself: a Han character is then drawn in its Japanese form, not in the
// form of whichever CJK face the toolkit finds first. Call once, after the application exists
// and before any window.
void PreferJapaneseFaces();

} // namespace surabe
