#pragma once
// The global lists of the school base, the counters new numbers are drawn
// from, and the loading and emptying of the whole base.
//
// A list holds shared references: emptying a list (a reader before it
// reads, ViderBase) drops the list's hold only, so the current teacher, the
// current synthesis folder, the selected table and the selected students
// stay usable until they are replaced, and nothing outlives its last user.
#include "base/modele.h"
#include "platform/couleurs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

template <class T>
using ListeBase = std::vector<std::shared_ptr<T>>;

extern ListeBase<TClasse> ListeClasses;             // "Quarvelo.db0"
extern ListeBase<TEleve> ListeEleves;               // "Quarvelo.db1" and "Quarvelo.db1u"
extern ListeBase<TProfesseur> ListeProfesseurs;     // "Quarvelo.db2"
extern ListeBase<TMatiere> ListeMatieres;           // "Quarvelo.db3" and "Quarvelo.db3u"
extern ListeBase<TDossSynth> ListeDossSynth;        // "Quarvelo.db4"
extern ListeBase<TParent> ListeParents;             // "Quarvelo.db5"
extern ListeBase<TRgpment> ListeRgpments;           // "Quarvelo.db6"
extern ListeBase<TEleveRgr> ListeElevesRgr;         // "Quarvelo.db7"
extern ListeBase<TELSupprcla> ListeElSupprCla;      // "Quarvelo.db8"
extern ListeBase<TNiveau> ListeNiveaux;             // "Quarvelo.db9"
extern ListeBase<TSynth> ListeSynth;                // "Quarvelo.dba"
extern ListeBase<TRedoublement> ListeRedoublements; // "Quarvelo.dbb"
extern ListeBase<TListTableaux> ListeTableaux;      // "table.tab" of the folder chosen last
extern ListeBase<TPedago> ListePedago;              // "pedago." file of one synthesis
extern ListeBase<TPedagoEleve> ListePedagoEleves;   // memory only, around a change of class
extern ListeBase<TCalculMoy> ListeCalculMoy;        // calculation file of the open table
extern ListeBase<TChaineCas> ListeCasCalcul;        // built with ListeCalculMoy
extern ListeBase<TEleve> ElevesSelectionnes;        // students marked in the students editor
extern ListeBase<TEleve> ElevesImpression;          // students of the table being printed

// True while a change of class is carried into the tables of the former
// class with the choice to carry the marks; set and cleared by the students
// editor around the run.
extern bool ChangementClasseNotes;

// Subject colours 0x00BBGGRR, from the header of "Quarvelo.db3".
extern std::array<TColor, 32> CouleursMatieres;

// The last number handed out for each kind.
extern int32_t ProchainIdClasse;
extern int32_t ProchainIdEleve;
extern int32_t ProchainIdProfesseur;
extern int32_t ProchainIdMatiere;
extern int32_t ProchainIdDossSynth;
extern int32_t ProchainIdRgpment;
extern int32_t ProchainIdNiveau;
extern int32_t ProchainIdListeTableaux;
extern int32_t CompteurRedoublements;

// The folder and table chosen in the folder windows; they keep their object
// alive when the list they came from is reloaded.
extern std::shared_ptr<TProfesseur> ProfesseurCourant;
extern std::shared_ptr<TDossSynth> DossSynthCourant;
extern std::shared_ptr<TListTableaux> TableauSelectionne;

// The file numbers CalculerProchainId reads the numbers of.
enum : int {
    FichierClasses = 0,
    FichierEleves = 1,
    FichierProfesseurs = 2,
    FichierMatieres = 3,
    FichierDossiersSynthese = 4,
    FichierRegroupements = 6,
    FichierNiveaux = 9,
    FichierListeTableaux = 10,
};

// The number for a new object of Liste, once the caller has added 1 to
// Compteur: Compteur itself, raised above every number of the list when it
// lags behind (a base edited elsewhere), so no number is handed out twice.
template <class T>
int32_t CalculerProchainId(int TypeFichier, const ListeBase<T>& Liste, int32_t& Compteur)
{
    if (Liste.empty())
        return Compteur;
    int32_t plusGrand = 1;
    const bool numerote = (TypeFichier >= 0 && TypeFichier <= 4) || TypeFichier == 6 || TypeFichier == 9
                          || TypeFichier == 10;
    if constexpr (requires(const T& objet) { objet.Id; }) {
        if (numerote)
            for (const auto& objet : Liste)
                plusGrand = std::max(plusGrand, static_cast<int32_t>(objet->Id));
    }
    if (Compteur <= plusGrand)
        Compteur = plusGrand + 1;
    return Compteur;
}

// The first object of Liste for which Condition holds; null when none.
template <class T, class Condition>
std::shared_ptr<T> ChercherPremier(const ListeBase<T>& Liste, Condition&& condition)
{
    const auto it = std::find_if(Liste.begin(), Liste.end(), [&](const auto& objet) { return condition(*objet); });
    return it == Liste.end() ? nullptr : *it;
}

// The object of Liste with that number; null when absent.
template <class T>
std::shared_ptr<T> ChercherParId(const ListeBase<T>& Liste, int32_t Id)
{
    return ChercherPremier(Liste, [Id](const T& objet) { return objet.Id == Id; });
}

// The uniqueness walk of the Existe… tests. Strict: any object for which
// Correspond holds counts (one about to be added); otherwise only one whose
// number is not Id (Id being the object under edit).
template <class T, class Correspond>
bool ExisteDansListe(const ListeBase<T>& Liste, bool Strict, int32_t Id, Correspond&& correspond)
{
    for (const auto& objet : Liste) {
        if (!correspond(*objet))
            continue;
        if (Strict || objet->Id != Id)
            return true;
    }
    return false;
}

// Drops a list's hold on its objects and its storage; the objects live on
// while someone else holds them. A null list is ignored.
template <class T>
void LibererListe(ListeBase<T>* Liste)
{
    if (Liste)
        ListeBase<T>().swap(*Liste);
}

// Creates the lists, empty, once at start-up before any file is read.
void InitialiserListesBase();
// Drops every list at shut-down; objects still referred to elsewhere live on
// until their last holder lets go.
void LibererListesBase();

// Reads every base file into its list, in the order the files depend on one
// another; a missing or busy file leaves its list as its reader leaves it.
// An input or output failure of "Quarvelo.db8" is reported with
// kErreurLectureElevesSupprimes, and the files after it are still read.
void ChargerBase();
// Writes every list ChargerBase reads that has a writer, as one whole: the
// files are replaced only once all are written, so a failure leaves the old
// base. False when a writer failed (it said so with its message); a failure
// of "Quarvelo.db8" or of the replacement itself reaches the caller as
// ErreurFichierBase.
bool EnregistrerBase();
// Empties the lists of the base before another school year is loaded; the
// counters, the colours, the repeat labels and the folder lists stay.
void ViderBase();

} // namespace qv
