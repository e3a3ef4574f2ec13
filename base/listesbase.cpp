#include "base/listesbase.h"

#include "base/fichiereleves.h"
#include "base/fichiermatieres.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/reprisedonnees.h"
#include "base/synthclasses.h"

namespace qv {

ListeBase<TClasse> ListeClasses;
ListeBase<TEleve> ListeEleves;
ListeBase<TProfesseur> ListeProfesseurs;
ListeBase<TMatiere> ListeMatieres;
ListeBase<TDossSynth> ListeDossSynth;
ListeBase<TParent> ListeParents;
ListeBase<TRgpment> ListeRgpments;
ListeBase<TEleveRgr> ListeElevesRgr;
ListeBase<TELSupprcla> ListeElSupprCla;
ListeBase<TNiveau> ListeNiveaux;
ListeBase<TSynth> ListeSynth;
ListeBase<TRedoublement> ListeRedoublements;
ListeBase<TListTableaux> ListeTableaux;
ListeBase<TPedago> ListePedago;
ListeBase<TPedagoEleve> ListePedagoEleves;
ListeBase<TCalculMoy> ListeCalculMoy;
ListeBase<TChaineCas> ListeCasCalcul;
ListeBase<TEleve> ElevesSelectionnes;
ListeBase<TEleve> ElevesImpression;
bool ChangementClasseNotes = false;

std::array<TColor, 32> CouleursMatieres{};

int32_t ProchainIdClasse = 0;
int32_t ProchainIdEleve = 0;
int32_t ProchainIdProfesseur = 0;
int32_t ProchainIdMatiere = 0;
int32_t ProchainIdDossSynth = 0;
int32_t ProchainIdRgpment = 0;
int32_t ProchainIdNiveau = 0;
int32_t ProchainIdListeTableaux = 0;
int32_t CompteurRedoublements = 0;

std::shared_ptr<TProfesseur> ProfesseurCourant;
std::shared_ptr<TDossSynth> DossSynthCourant;
std::shared_ptr<TListTableaux> TableauSelectionne;

namespace {

void ToutesLesListes(auto&& action)
{
    action(ListeProfesseurs);
    action(ListeMatieres);
    action(ListeClasses);
    action(ListeEleves);
    action(ListeParents);
    action(ListeDossSynth);
    action(ListeRgpments);
    action(ListeElevesRgr);
    action(ListeTableaux);
    action(ListePedago);
    action(ListeElSupprCla);
    action(ElevesSelectionnes);
    action(ElevesImpression);
    action(ListeNiveaux);
    action(ListeSynth);
    action(ListeRedoublements);
}

} // namespace

void InitialiserListesBase()
{
    // The five shared table documents belong to the grade tables, which
    // create them beside this call.
    ToutesLesListes([](auto& liste) { liste.clear(); });
}

void LibererListesBase()
{
    ToutesLesListes([](auto& liste) {
        liste.clear();
        liste.shrink_to_fit();
    });
}

void ChargerBase()
{
    ReprendreDossierDonnees(CheminBase);
    // Results are ignored on purpose: a missing or busy file leaves its list
    // as its reader leaves it, and the next file is read all the same.
    LireFichierClasses(ListeClasses);
    LireFichierMatieres(ListeMatieres, CheminBase);
    LireFichierProfesseurs(ListeProfesseurs);
    LireFichierEleves(ListeEleves);
    LireFichierResponsables(ListeParents);
    LireFichierDossiersSynthese(ListeDossSynth);
    LireFichierRegroupements(ListeRgpments);
    LireFichierElevesRegroupements(ListeElevesRgr);
    try {
        LireFichierElevesSupprimes();
    } catch (const ErreurFichierBase& erreur) {
        // Said, and the files after it are read all the same.
        SignalerErreur(kErreurLectureElevesSupprimes, erreur.Texte());
    }
    LireFichierNiveaux(ListeNiveaux);
    LireFichierSynthesesClasses(ListeSynth);
}

bool EnregistrerBase()
{
    // All new files are written before the first rename: a save cut short
    // leaves the old base, or the marker that lets the next opening finish.
    TGroupeEcritures groupe(CheminBase);
    if (!EnregistrerFichierClasses(ListeClasses) || !EnregistrerFichierMatieres(ListeMatieres)
        || !EnregistrerFichierProfesseurs(ListeProfesseurs) || !EnregistrerFichierEleves(ListeEleves)
        || !EnregistrerFichierResponsables(ListeParents) || !EnregistrerFichierDossiersSynthese(ListeDossSynth)
        || !EnregistrerFichierRegroupements(ListeRgpments) || !EnregistrerFichierElevesRegroupements(ListeElevesRgr))
        return false;
    EnregistrerFichierElevesSupprimes();
    if (!EnregistrerFichierSynthesesClasses(ListeSynth))
        return false;
    QString erreur;
    if (!groupe.Valider(&erreur))
        throw ErreurFichierBase(erreur);
    return true;
}

void ViderBase()
{
    ListeClasses.clear();
    ListeEleves.clear();
    ListeParents.clear();
    ListeRgpments.clear();
    ListeElevesRgr.clear();
    ListeMatieres.clear();
    ListeProfesseurs.clear();
    ListeDossSynth.clear();
    ListeElSupprCla.clear();
    ListeNiveaux.clear();
    ListeSynth.clear();
}

} // namespace qv
