#pragma once
// The action journal: an append-only, tab-separated log in the data folder
// for the school's administration. Nothing in the program reads it back.
// Callers never pass a password in any field.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace qv {

// Kinds of the journal family, "actionQV" + the kind's extension.
enum : uint8_t {
    JournalGenre2 = 2, // ".QV1"
    JournalGenre3 = 3, // ".QV8"
    JournalGenre4 = 4, // ".QV2"
    JournalTransferts = 5, // ".QV6", converted teacher-data transfers
    JournalActions = 6, // ".qva", written for every reported error and deletion
};

// Column titles under which the administration reads the two journals.
inline const QStringList kTitresJournalTransferts = {
    QStringLiteral("Date"), QStringLiteral("Nom"), QStringLiteral("Action"),
    QStringLiteral("Fichier"), QStringLiteral("Type"), QStringLiteral("Détail")};
inline const QStringList kTitresJournalActions = {
    QStringLiteral("Date"), QStringLiteral("Machine (login)"), QStringLiteral("Description de l'action"),
    QStringLiteral("Résultat"), QStringLiteral("Détail")};

// Titles of the codes of a transfer line, empty for an unknown code:
// action 1 to 4, file 1 to 2, medium 1 to 3.
QString LibelleActionTransfert(int Code);
QString LibelleFichierTransfert(int Code);
QString LibelleSupportTransfert(int Code);

// "actionQV" + extension of the kind, empty for an unknown kind.
QString NomFichierJournal(uint8_t TypeJournal);

// Appends one line: date and time, "20"+P3+" - 20"+P4, P5 (description),
// P6 (result), P7 (detail), two empty fields, the role of NiveauAcces.
// P8 to P10 are not written. Any failure loses the line silently.
void EcrireLigneJournal(int Inutilise, uint8_t TypeJournal, const QString& P3, const QString& P4,
                        const QString& P5, const QString& P6, const QString& P7, const QString& P8 = QString(),
                        const QString& P9 = QString(), const QString& P10 = QString());

// Takes over the journals of the older edition, named after the school code
// CodeEtablissement: Code + ".QV1", ".QV8", ".QV2" are renamed to
// "actionQV" + the same extension (never over a journal already there), and
// Code + ".QV6", the old transfer log, is converted. Called once the base
// files are read. A code that is no plain file name is ignored. False, with
// the system's text, when the conversion could not read or write: the
// command that loaded the school year reports it.
bool RenommerFichiersJournal(QString* Erreur = nullptr);

// Appends the entries of the old transfer log Code + ".QV6" to
// "actionQV.QV6", then deletes the old log; it stays when anything failed.
bool ConvertirJournalTransferts(QString* Erreur = nullptr);

} // namespace qv
