#pragma once
// Data sets come from Windows media, where file names ignore case. Inside
// the program paths use '/' and a folder path ends with '/'.
#include <QString>

namespace qv {

// The path of an existing file or folder whose name differs only in case
// ("QUARVELO.DB0" finds "Quarvelo.db0"), component by component. Components
// that do not exist keep the spelling asked for, so the result also serves
// to create a file.
QString ResoudreChemin(const QString& chemin);

// Exists, ignoring case of every component.
bool ExisteFichier(const QString& chemin);
bool ExisteDossier(const QString& chemin);

// A path as stored in settings files (backslashes, maybe a drive letter)
// and back. Drive letters are kept as they are: they only mean something
// to the Windows edition that shares the file.
QString CheminDepuisWindows(const QString& chemin);
QString CheminVersWindows(const QString& chemin);

// The folder path with exactly one '/' at its end.
QString AvecSeparateurFinal(const QString& dossier);

} // namespace qv
