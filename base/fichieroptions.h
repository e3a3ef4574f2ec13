#pragma once
// The one settings record, read and changed in place by every settings
// window and stored in the general settings file.
#include <QString>

namespace qv {

struct TFichierOptions
{
    QString DateRentree = QStringLiteral("01/08/2004");
    int NombreMaxColonnes = 100;
};

extern TFichierOptions Options;

} // namespace qv
