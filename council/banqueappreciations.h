#pragma once
// The comment bank of a teacher folder or a synthesis folder: ready-made
// comments in up to four lists, kept in the folder's "Appr.txt"
// (Windows-1252, one comment a line, CR LF). Each comment is written with
// the number of its list and "~" after it; a line without that suffix
// belongs to list 1, and an empty line to the list of the line before it,
// so older banks without suffixes read whole into list 1.
//
// The bank window and the comment-entry windows each load the bank of the
// open table's folder when they need it, change it and write it back at
// once: nothing of it is kept between two commands.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace qv {

class TGrilleTableau;

class TBanqueAppreciations
{
public:
    static constexpr int NombreListes = 4;

    // Lists 1..4 at indices 0..3, each in its sorted order.
    std::array<QStringList, NombreListes> Listes;

    void Vider();
    // The lists from a bank file's bytes, the lists emptied first.
    void Lire(const QByteArray& Contenu);
    // The bank file's bytes: list 1 with "1~" after each comment, then
    // lists 2, 3 and 4.
    QByteArray Contenu() const;

    // List Liste (1..4) holds Texte (exact comparison).
    bool ContientAppreciation(const QString& Texte, int Liste) const;
    // Texte into list Liste (1..4) at its sorted place, duplicates kept as
    // a sorted list box keeps them.
    void Ajouter(int Liste, const QString& Texte);
    // Texte into list Liste unless it holds it already; true when added.
    bool AjouterSiAbsente(int Liste, const QString& Texte);

    // "Appr.txt" of the folder Dossier (a synthesis folder's name with
    // Synthese, else a teacher folder's caption) under the data folder;
    // empty when the folder is not in the base.
    static QString CheminBanque(bool Synthese, const QString& Dossier);
    // The bank of that folder; a missing file gives four empty lists.
    // Throws ErreurFichierBase when the file cannot be read, or the folder
    // is unknown.
    void Charger(bool Synthese, const QString& Dossier);
    // Writes the lists over that folder's bank; throws ErreurFichierBase
    // when it cannot, the old file left whole.
    void Enregistrer(bool Synthese, const QString& Dossier) const;

    // Every part of every non-empty comment of Periode in Tableau into the
    // list of its place (part k into list k, k = 1..3, an empty part before
    // a separator included, parts past the third dropped), when the list
    // does not hold it yet.
    void AjouterAppreciationsPeriode(const TGrilleTableau& Tableau, int Periode);
};

// The parts of a stored comment as the bank's save-all cuts it: what
// precedes each "/ -- /", then what follows the last one when it is not
// empty.
QStringList PartiesAppreciation(const QString& Texte);

} // namespace qv
