#pragma once
// The registry of the data sets received on this workstation: the binary
// file "quarve" + yy + ".dbn" beside the program, the yearly tree
// "QVM" + yy + "/Doss" + n + "/Cons" + m (or "/Sel" + m) where each set
// lives, the one-line load journal of a set's folder, and the stop of the
// program with its closing message.
//
// A set's password stays in its registry field, as the administration's
// edition reads it, but is never shown, journaled or written anywhere else.
#include "base/listesbase.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QPixmap;

namespace qv {

// Kinds of data set.
constexpr uint8_t kGenreConseil = 0;   // council data of one synthesis, folder "Cons" + m
constexpr uint8_t kGenreSelection = 1; // a selection of syntheses, folder "Sel" + m

// Modes of MettreAJourRegistre.
constexpr int kRegistreModifier = 3;
constexpr int kRegistreAjouter = 4;
constexpr int kRegistreSupprimer = 6;

// Sizes of the registry file.
constexpr int kTailleEnteteRegistre = 12;
constexpr int kTailleEnregistrementRegistre = 73;

inline const QString kFermetureModule = QStringLiteral("Fermeture de Quarvelo Module Vurorer de classe ! ");
inline const QString kChargementEchoue = QStringLiteral(
    "Le chargement de vos données a échoué. Elles sont peut-être endommagées ou le support (disquette, clé USB "
    "ou autre) est peut-être défectueux. Vous devez demander un nouveau support contenant vos données à la "
    "personne qui gère Quarvelo dans votre établissement.");

// One registered data set.
struct TVCons
{
    TVCons(const QString& NomDossier, const QString& NomSelection, int32_t NumDossier, int32_t NumSelection,
           const QString& MotDePasse, uint8_t Genre);

    // Overwrites every field in place, with the constructor's cuts, so that
    // whoever holds this object sees the new values.
    void Create(const QString& NomDossier, const QString& NomSelection, int32_t NumDossier, int32_t NumSelection,
                const QString& MotDePasse, uint8_t Genre);

    QString NomDossier;   // text(25), the set's synthesis folder
    QString NomSelection; // text(25), the synthesis or the selection
    int32_t NumDossier = 0;
    int32_t NumSelection = 0;
    QString MotDePasse; // text(8); empty = none
    uint8_t Genre = kGenreConseil;
};

extern ListeBase<TVCons> ListeVCons;
// The set chosen in the wizard; a registry entry or an object of its own.
extern std::shared_ptr<TVCons> VConsCourant;
extern QString NomFichierRegistre; // "quarve" + yy + ".dbn"
extern QString CheminRelatifJeux;  // "QVM" + yy + "/Doss", relative to DossierEcritureProgramme()
extern QString CheminJeuDonnees;   // the chosen set's folder, without a final '/'
extern int NombreEssaisMotDePasse;

// Fixes the year's names from the clock (the school year starts in
// September), takes over the folder "Donnees" and the registry
// "quarvelo.dbn" of the older edition, and creates the yearly folder (a
// warning when it cannot be, and start-up goes on).
void PreparerDossierAnnee();

// The folder of the sets of synthesis folder NumDossier (without a final
// '/'): DossierEcritureProgramme() + CheminRelatifJeux + NumDossier.
QString CheminDossierJeux(int32_t NumDossier);

// The data folder of a set (without a final '/'), or of its previous copy
// ("ExC" + m, "ExS" + m) with AncienneCopie.
QString CheminJeu(int32_t NumDossier, int32_t NumSelection, uint8_t Genre, bool AncienneCopie = false);

// DossierEcritureProgramme() + NomFichierRegistre.
QString CheminRegistre();

// Reads the registry into ListeVCons. False, nothing read, when the file is
// missing or marked in use. A file cut short is reported and read as far as
// its records are whole; a file that cannot be read is reported and gives
// false: start-up goes on with what was read.
bool LireRegistreDonnees();

// Rewrites the registry from ListeVCons, in list order. A failure is
// reported and answers false; the old file stays whole.
bool EcrireRegistreDonnees();

// Reads the registry, or creates it empty, then runs the wizard, which
// returns once a set is chosen and CheminBase points to its folder.
void OuvrirRegistreDonnees(const std::function<void()>& MontrerAssistant);

// Changes the registry in memory (modes 3, 4 and 6; entries are found by
// their two numbers and their kind together), then always rewrites the
// file; false when the file could not be written.
bool MettreAJourRegistre(int Mode, int32_t NumDossier, int32_t NumSelection, const QString& NomDossier,
                         const QString& NomSelection, const QString& MotDePasse, uint8_t Genre);

// The first registry entry of that set, found by its two numbers and its
// kind together; none when the set is not registered.
std::shared_ptr<TVCons> ChercherVCons(int32_t NumDossier, int32_t NumSelection, uint8_t Genre);

// The load journal Dossier + "journal.qvc" (Dossier with or without its
// final '/'): the date and time the user last quit with that set open.
// Empty when the file is missing or empty.
QString LireDateDerniereUtilisation(const QString& Dossier);
// Writes the journal with the clock's date and time; a failure is reported
// and answers false.
bool EcrireDateDerniereUtilisation(const QString& Dossier);

// 2: the closing message, then the program ends at once, nothing saved.
// 3: the load-failure message; the program goes on.
void FermerModule(int Code);

// Whether the medium folder Lecteur can be read. With Demander, asks with
// Message (OK, Cancel) until a medium is found or the user cancels.
bool AttendreDisquette(bool Demander, const QString& Message, const QString& Lecteur);

// The wizard's order of the sets: their set names, ignoring case and accents.
int ComparerNomsSelections(const TVCons& Item1, const TVCons& Item2);
// Sorts ListeVCons in that order; sets of equal names keep their order.
void TrierListeVCons();

// True when some row of the grid has a non-empty cell in column 0 and,
// with Coche, carries Coche as the image of that cell, or, without it, has
// a non-empty cell in column 1. A template so that the school base does not
// depend on the grid control; Grille is a TGrilleString.
template <class Grille>
bool ExisteLigneMarquee(const Grille& G, const QPixmap* Coche)
{
    for (int ligne = 0; ligne < G.RowCount(); ++ligne) {
        if (G.Cells(0, ligne).isEmpty())
            continue;
        if (Coche ? G.GetBitmapCellule(0, ligne) == Coche : !G.Cells(1, ligne).isEmpty())
            return true;
    }
    return false;
}

} // namespace qv
