#pragma once
// The table lists "table.tab" of the teacher folders "Notes/Doss" + n and the
// synthesis folders "Synth/Doss" + n, the legacy "table.dat" that older lists
// took their dates from, the lookups over a folder's list, and the small
// lookups over the teaching-team and calculation lists.
//
// The lookups that take a folder read its list from disk at every call, and
// every read leaves ProchainIdListeTableaux at that folder's counter; while a
// TListesTableauxGardees lives (a print run asks for the same names
// thousands of times), they read each list once per state of its file (its
// date and size), and the counter is left as that read left it. A folder that cannot be written throws ErreurFichierBase
// to the caller; a damaged or short list does so only where said.
#include "base/fichiersbase.h"
#include "base/listesbase.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace qv {

inline const QString kNomListeTableaux = QStringLiteral("table.tab");
inline const QString kNomDatesAncienFormat = QStringLiteral("table.dat");

// DossierBase + "Synth/" or DossierBase + "Notes/", where the folders stand.
QString CheminRacineDossiersTableaux(const QString& DossierBase, bool Synthese);
// DossierBase + "Synth/Doss" + n + "/" or DossierBase + "Notes/Doss" + n + "/".
QString CheminDossierTableaux(const QString& DossierBase, bool Synthese, int32_t IdDossier);

// The folder's list of CheminBase into Liste and ProchainIdListeTableaux.
// False, with Liste empty, when the list is missing, marked in use or
// damaged; for a damaged list Erreur, when given, receives why, so the
// caller can say which folder's list it is.
bool LireFichierListeTableaux(ListeBase<TListTableaux>& Liste, bool Synthese, int32_t IdDossier,
                              QString* Erreur = nullptr);
// What a caller says of folder NomDossier whose list is damaged, before why.
QString MessageListeTableauxEndommagee(const QString& NomDossier);
// The same as LireFichierListeTableaux for the roads that must not go on over a damaged list (they
// write the list back, or stop the whole walk): a damaged list throws
// ErreurFichierBase.
bool LireFichierListeTableauxOuLever(ListeBase<TListTableaux>& Liste, bool Synthese, int32_t IdDossier);

// The date-time of a table in Dossier's "table.dat"; now when absent.
double LireDateTableauAncienFormat(const QString& Dossier, int32_t IdTableau);

// Writes the folder's list under DossierBase (newest layout) and deletes its
// "table.dat", whose dates the list now holds.
void EnregistrerFichierListeTableaux(const ListeBase<TListTableaux>& Liste, const QString& DossierBase,
                                     bool Synthese, int32_t IdDossier);

// While one lives, the read-only lookups below keep each folder's list as
// read, until its file changes; the last one gone forgets them all, so a
// later lookup sees the disk again. A list that is damaged, missing or
// marked in use is never kept.
class TListesTableauxGardees
{
public:
    TListesTableauxGardees();
    ~TListesTableauxGardees();
    TListesTableauxGardees(const TListesTableauxGardees&) = delete;
    TListesTableauxGardees& operator=(const TListesTableauxGardees&) = delete;
};

// Read the folder's list afresh (see TListesTableauxGardees).
int32_t GetIdTableauParNom(const QString& Nom, int32_t IdDossier, bool Synthese);
QString GetNomTableau(int32_t IdTableau, int32_t IdDossier, bool Synthese);
bool ExisteNomTableau(const QString& Nom, int32_t IdDossier, bool Synthese);
// Professeur when the table is not listed.
TypeTableau GetGenreTableau(int32_t IdTableau, int32_t IdDossier, bool Synthese);

std::shared_ptr<TListTableaux> ChercherTableauParNom(const ListeBase<TListTableaux>& Liste, const QString& Nom);
std::shared_ptr<TListTableaux> ChercherTableauParId(const ListeBase<TListTableaux>& Liste, int32_t IdTableau);
int ComparerTableauxParNom(const TListTableaux& A, const TListTableaux& B);
// Entree of Liste takes the name Nom, unless another table of the list
// bears it already (ignoring accents and case, as the lookups by name do):
// false then, and the entry keeps its name.
bool RenommerTableauListe(const ListeBase<TListTableaux>& Liste, TListTableaux& Entree, const QString& Nom);

// True when a table of any folder of the base is attached to that class
// (SurClasse) or grouping; a folder whose list is busy or missing holds none.
bool ExisteTableauRattache(bool SurClasse, int32_t IdRattachement);

std::shared_ptr<TPedago> ChercherPedagoParMatiere(int32_t IdMatiere, const ListeBase<TPedago>& Liste);
bool ExistePedagoEleve(int32_t IdEleve, int32_t IdMatiere, const ListeBase<TPedagoEleve>& Liste);
// Appends to ListePedagoEleves, not yet carried.
void AjouterPedagoEleve(int32_t EleveId, int32_t MatiereId, int32_t Origine, int32_t IdDossier, int32_t IdTableau,
                        int32_t Periode, const QString& Partie1, const QString& Partie2, const QString& Partie3,
                        const QString& Texte);

// Over ListeCalculMoy: both the case and the source table must match.
std::shared_ptr<TCalculMoy> ChercherCalculMoy(int32_t NumeroCas, int32_t IdTableau);
std::unique_ptr<TCalculMoy> CopierCalculMoy(int32_t NumeroCas, int32_t IdTableau);
// Over ListeCasCalcul; 0 when no case has that text.
int32_t GetNumeroChaineCas(const QString& Texte);

} // namespace qv
