#pragma once
// Text files of a data set: Windows-1252, one value per line, CR LF written,
// CR LF or bare LF read, no byte-order mark.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv {

// Replaces the file as a whole: written unbuffered to a temporary file in the
// same folder, synced to the disk, then renamed over the old one, so a short
// write, a full disk or a failed sync leaves the old file intact. On failure
// Erreur receives the system's text (French). While a TGroupeEcritures is
// alive the rename waits for its Valider.
bool RemplacerFichier(const QString& chemin, const QByteArray& contenu, QString* erreur = nullptr);

// The temporary files of the program's writers are hidden and named so that
// no mask of a data set's files takes them: they never travel in an archive.
// After the prefix each names its workstation and process (MarqueProcessus).
inline const QString kPrefixeFichierTemporaire = QStringLiteral(".~qvtmp-");
bool EstFichierTemporaire(const QString& nom);

// The system calls under the writer, for tests that make the disk fail: a
// null pointer puts the system's own back. Each returns what the system call
// does and sets errno on failure.
using EcritureDisque = long (*)(int descripteur, const char* octets, unsigned long taille);
using SynchronisationDisque = int (*)(int descripteur);
void DefinirEcritureDisque(EcritureDisque ecriture);
void DefinirSynchronisationDisque(SynchronisationDisque synchronisation);
// The sync of the writers, files and folders alike (the test's when set).
int SynchroniserDisque(int descripteur);

// Whole-file read; false with the system's text when it cannot be opened.
bool LireFichierOctets(const QString& chemin, QByteArray& contenu, QString* erreur = nullptr);

// The lines of a text. A last line without an end of line counts; a final
// end of line does not add an empty line.
QStringList DecouperLignes(const QByteArray& contenu);
QByteArray JoindreLignes(const QStringList& lignes);

bool LireLignesTexte(const QString& chemin, QStringList& lignes, QString* erreur = nullptr);
bool EcrireLignesTexte(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);

} // namespace qv
