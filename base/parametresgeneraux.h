#pragma once
// The general settings file "quarvelg.env".
#include <QString>

namespace qv {

bool LireParametresGeneraux(const QString& Dossier);
bool EnregistrerParametresGeneraux();

} // namespace qv
