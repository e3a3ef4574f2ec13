#pragma once
// Text files of a data set: Windows-1252, one value per line, CR LF written,
// CR LF or bare LF read, no byte-order mark.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv {

// Replaces the file as a whole: written to a temporary file in the same
// folder, flushed, then renamed over the old one, so a failure leaves the old
// file intact. On failure Erreur receives the system's text (French).
bool RemplacerFichier(const QString& chemin, const QByteArray& contenu, QString* erreur = nullptr);

// Whole-file read; false with the system's text when it cannot be opened.
bool LireFichierOctets(const QString& chemin, QByteArray& contenu, QString* erreur = nullptr);

// The lines of a text. A last line without an end of line counts; a final
// end of line does not add an empty line.
QStringList DecouperLignes(const QByteArray& contenu);
QByteArray JoindreLignes(const QStringList& lignes);

bool LireLignesTexte(const QString& chemin, QStringList& lignes, QString* erreur = nullptr);
bool EcrireLignesTexte(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);

} // namespace qv
