/*
 * Joins path and system text into a UTF-8 what().
 */
#include "platform/erreurentreesortie.h"

namespace qv {

// Both parts are also kept apart, so Texte() comes without the path.
ErreurEntreeSortie::ErreurEntreeSortie(const QString& Chemin, const QString& TexteSysteme)
    : std::runtime_error((Chemin + QStringLiteral(" : ") + TexteSysteme).toStdString())
    , chemin_(Chemin)
    , texte_(TexteSysteme)
{
}

} // namespace qv
