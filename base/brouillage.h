#pragma once
// The character scrambler of the settings and school-header files: one call
// scrambles, the same call on the result gives the plain text back.
#include <QString>

namespace qv {

// The first (length modulo 256) characters go through a fixed substitution
// that is its own inverse; the rest are copied unchanged, so a text of
// exactly 256 characters comes out as it went in. Control characters and
// DEL map to themselves: a scrambled line never holds CR, LF or NUL.
QString BrouillerTexte(const QString& Texte);

} // namespace qv
