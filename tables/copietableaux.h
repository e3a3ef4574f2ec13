#pragma once
// Copying or moving the tables of a folder into other folders of the same
// kind: grade tables between teacher folders, syntheses between synthesis
// folders. A copy or a move is a new table of the destination (a new
// number, a name it does not hold yet); a moved grade table takes the
// import links of the syntheses that read it along to its new place, and a
// moved table every file that goes with it (a synthesis's council, teaching
// team and university parameters, a recap table's calculation file).
#include "base/listesbase.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qv {

// The numbered names a copy tries run from "-1" to "-999".
constexpr int kDernierNumeroCopie = 999;

// The name a table takes in folder IdDossier: for a copy the name + " (bis)",
// for a move the name, cut to 25 characters; when the folder holds it
// already, its first characters + "-" + the smallest n from 1 it accepts,
// still within 25 characters. Empty when every number up to
// kDernierNumeroCopie is taken. The folder's list is read once; a damaged
// list throws ErreurFichierBase.
QString NomTableauDestination(const QString& Nom, bool Copie, bool Synthese, int32_t IdDossier);

enum class EtatCopie {
    Copie,
    Endommage,      // the source would not read whole: nothing done
    EnUsage,        // marked in use by another workstation: nothing done
    EchecEcriture,  // a file of the new table could not be written: nothing of it
                    // stays, a move keeps its source whole
    ListeIllisible, // the destination's list cannot be read: nothing done
    SansNomLibre,   // every numbered name is taken in the destination: nothing done
};

// "Impossible de récupérer le tableau <folder>/<table> car ..." for
// Endommage, EnUsage and SansNomLibre, empty otherwise.
QString TexteRefusCopie(EtatCopie Etat, const QString& Dossier, const QString& Tableau);

// One source table. The folders are given by caption and number; the
// source's number is IdTableau. A move deletes the source only once the new
// table and every file that goes with it are written and, for a grade
// table, re-points the syntheses' links; syntheses it could not re-point
// join NonMisesAJour. Each refusal and failure is reported here, the file
// that could not be copied named. A source list that cannot be written
// once the source's files are gone ends the move all the same (links
// re-pointed, Copie returned) and is reported with
// TexteListeSourceNonMiseAJour. The failures of the destination list's
// write (ErreurFichierBase) reach the caller, the source left whole.
EtatCopie CopierDeplacerTableau(bool Synthese, bool Deplacer, const QString& DossierSource, int32_t IdDossierSource,
                                const QString& Nom, int32_t IdTableau, const QString& DossierDestination,
                                int32_t IdDossierDestination, QStringList& NonMisesAJour);

// After the move of a grade or recap table from teacher AncienProfesseur
// (table number AncienTableau) to teacher NouveauProfesseur (entry
// Nouveau): every synthesis of every synthesis folder but "Brevet" whose
// teaching team imports the old table is re-pointed. The syntheses that
// could not be loaded or saved are named in NonMisesAJour ("folder/name").
void MettreAJourLiensSyntheses(int32_t AncienProfesseur, int32_t NouveauProfesseur, const TListTableaux& Nouveau,
                               int32_t AncienTableau, QStringList& NonMisesAJour);

// One synthesis: the columns of its examined periods that import the old
// table take the new teacher in their teacher list and the new link; the
// teaching team is rebuilt and the synthesis saved. False when it could not
// be loaded or saved.
bool MettreAJourLiensSynthese(int32_t IdDossier, int32_t IdSynthese, int32_t NouveauTableau,
                              int32_t NouveauProfesseur, int32_t AncienTableau, int32_t AncienProfesseur);

// What is left of a move whose source list could not be written after the
// source's files were deleted: with EncoreListe the list still names the
// table, which the user must delete from the folder; otherwise only the
// list's side file (the legacy dates) stayed.
QString TexteListeSourceNonMiseAJour(const QString& DossierSource, const QString& Nom,
                                     const QString& DossierDestination, const QString& NouveauNom, bool EncoreListe);

// "Liens d'importation non mis à jour ..." naming the syntheses, empty when none.
QString TexteLiensNonMisAJour(const QStringList& NonMisesAJour);

} // namespace qv
