#pragma once
// What the table window decides from the document, the settings and the
// access state: captions, tabs, the main window's column commands, the state
// label, the cell colours of its grids, the on-screen ranks and the close
// road. Pure functions, so every rule is tested without a window.
#include "base/typetableau.h"
#include "platform/couleurs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

class TGrilleTableau;

// Row 0 of the results grid and column 0 of the statistics grid.
extern const std::array<QString, 4> TitresResultats;
extern const std::array<QString, 17> TitresStatistiques;

// The captions of the three header rows for a kind of table.
std::array<QString, 3> TitresHautGauche(TypeTableau Type);

// The window colour of a kind (separator lines, column count).
TColor CouleurTypeTableau(TypeTableau Type);

// True when a student row's status cell (column 0) holds a text that is
// not an integer: a table damaged in a way the file check cannot see,
// which the window refuses to show.
bool StatutEleveNonNumerique(const TGrilleTableau& T);
// True when a cell the window's opening reads as an integer holds a text
// that is not one: a header count or id, a period's type, or a student
// row's status. An empty cell reads as 0.
bool CelluleAffichageNonNumerique(const TGrilleTableau& T);

// The university validated-column filter of a class synthesis: the period-0
// column of the subject coded "Validé", -1 when there is none (or outside
// university mode and class syntheses).
int ColonneValideeUniversite(TGrilleTableau& T, bool ModeUniversite);

// One tab per period in period order, then the year's.
QStringList LibellesOngletsPeriodes(const TGrilleTableau& Tableau);

// The help topic of the window for a kind; Actuel for a kind that has none.
int ContexteAideTableau(TypeTableau Type, int Actuel);

// ---- The main window's column commands -------------------------------------

struct EtatCommandesTableau
{
    TypeTableau Type = TypeTableau::Professeur;
    uint8_t NiveauAcces = 0;
    bool DossierVerrouille = false;
    bool SaisieSynthesesNiveau1 = false;
    bool PeriodeVerrouillee = false;
    bool PeriodeVerrouilleeSaisie = false;
    bool BrevetActif = false;          // "Brevet" is enabled in the main menu
    bool NotesRecuperees = false;      // the current period's marks-fetched flag
    bool DernierePeriodeNormale = false; // current period = number of normal periods
    bool InsererActif = false;
    bool EffacerActif = false;
    bool SupprimerActif = false;
};

struct CommandesColonnes
{
    bool Nimpr = false;                // tbNimpr
    bool Appreciations = false;        // tbAppreciations
    bool Recupnotes = false;           // mnRecupnotes
    bool InsererColonne = false;       // mnunecolonneavantlacolonnen1
    bool EffacerColonne = false;       // mnlacolonnen1
    bool SupprimerColonne = false;     // mnlacolonnen2
};

CommandesColonnes CalculerCommandesColonnes(const EtatCommandesTableau& Etat);

// The tool buttons and menu items the period view switches off; the
// main window's own refresh decides them again.
extern const std::array<const char*, 8> CommandesEteintesParLaVue;

// ---- The state label over the names ----------------------------------------

enum class ImageVerrou { Aucune, Saisie, Classique };

struct EtiquetteEtat
{
    bool Visible = false;
    QString Texte;
    TColor Couleur = 0x0000FF;
    ImageVerrou Image = ImageVerrou::Aucune;
};

struct EtatPeriodeAffichee
{
    TypeTableau Type = TypeTableau::Professeur;
    bool Annee = false; // the current period is the year block
    bool TitresFiges = false;
    bool Verrouillee = false;
    bool VerrouilleeSaisie = false;
    bool NotesRecuperees = false;
    bool NotesModifiees = false;
    // What the label showed before, which the year view keeps.
    EtiquetteEtat Precedente;
};

EtiquetteEtat CalculerEtiquetteEtat(const EtatPeriodeAffichee& Etat);

// ---- Students ---------------------------------------------------------------

// Shown as no longer in the class: a surname starting with "*" or the class
// code "SUPPR", without regard to accents or case.
bool EleveMarqueSupprime(const QString& Nom, const QString& CodeClasse);
// A row hidden by "Masquer les élèves supprimés".
bool LigneMasquee(bool MasquerSupprimes, const QString& Nom, const QString& CodeClasse);

// Whether a table row shows the base's student, and whether the name takes
// the "* " of a student no longer in the table's class.
struct AffichageEleve
{
    bool Affiche = false;
    bool HorsClasse = false;
};
AffichageEleve DeciderAffichageEleve(TypeTableau Type, int32_t IdClasse, int32_t IdRegroupement,
                                     int32_t ClasseEleve, int32_t AncienneClasse);
// The surname shown: "* " + the surname, cut to 27 characters, when marked.
QString NomAffiche(const QString& Nom, bool Marque);
// The name cells of a row whose status names no student: "+++++" for a
// deleted row ("-1"), "*****" for any other status.
QString TexteLigneSansEleve(const QString& Statut);

// In the detailed year view each student takes K rows of the grade grid.
inline int EleveDeLigneAnnee(int Ligne, int K) { return K > 0 ? Ligne / K : Ligne; }
inline bool EstLigneAnnee(int Ligne, int K) { return K > 0 && Ligne % K == K - 1; }

// Ranks of the averages shown: empty for a text that is no number, else
// 1 + the count of strictly greater averages (equal ones share a rank).
std::vector<QString> RangsAffiches(const std::vector<QString>& Moyennes);

// ---- Header icons -------------------------------------------------------------

enum class IconeColonne {
    Aucune,
    SousMatiere,                      // SSMATTAB
    ImpressionForcee,                 // FIMPTAB
    ImpressionForceeSousMatiere,      // FIMPSSMATTAB
    ImpressionInterdite,              // NIMPTAB
    ImpressionInterditeSousMatiere,   // NIMPSMATTAB
    NotesImportantes,                 // NOTESIMP
    NotesImportantesSousMatiere,      // NOTEIMPSMAT1
    LienImport,                       // LIENIMPORT
    LienImportAppreciations,          // LIENIMPORTAPPR
    LienExamen,                       // LIENEXAM
    LienSimulation,                   // LIENSIMUL
    Professeurs,                      // several teachers share the column
};

struct MarquesColonne
{
    bool SousMatiere = false;
    bool Forcee = false;
    bool Interdite = false;
    bool Grisee = false;
    bool HorsGroupe = false;
};

// The row-0 icon of a column.
IconeColonne IconeProprieteColonne(TypeTableau Type, const MarquesColonne& Marques);
// The row-3 link icon of a column.
IconeColonne IconeLienColonne(TypeTableau Type, bool DossierLien, bool TableauLien, bool SansImport,
                              bool ControleAppreciations);
// The row-3 link icon of a subject in the year view, from period 0's links
// and the year's comments-complete mark.
IconeColonne IconeLienColonneAnnee(bool DossierLien, bool TableauLien, bool SansImport);

// ---- Cell painting ------------------------------------------------------------

enum class AlignementTexte { Centre, Gauche };

struct PeintureCellule
{
    TColor Fond = 0xFFFFFF;
    TColor Fonte = 0;
    bool Gras = false;
    AlignementTexte Alignement = AlignementTexte::Centre;
    QString Texte;
};

struct CelluleNote
{
    QString Texte;
    int Colonne = 0;
    int M = 100;
    bool Selectionnee = false;
    bool LigneImpaire = false;
    int TypePeriode = 0;        // 0 normal, 1 exam, 2 simulation
    bool PeriodeVerrouillee = false;
    bool ColonneMoyenne = false; // coefficient "M" in the header or the document
    bool LigneAnnee = false;     // the year row of the detailed year view
    bool EleveSupprime = false;
    TColor CouleurPolice = 0;    // the grid's font colour
    TColor CouleurExamens = 0;
};

// The grade cell, the steps taken in order, a later fill over an earlier one.
PeintureCellule PeindreCelluleNote(const CelluleNote& Cellule);

struct CelluleResultat
{
    QString Texte;
    int Ligne = 0; // grid row (row 0 holds the titles)
    bool Selectionnee = false;
    bool VueAnnee = false;
    int K = 1;
    bool EleveSupprime = false;
    TColor CouleurPolice = 0;
};
PeintureCellule PeindreCelluleResultat(const CelluleResultat& Cellule);

struct CelluleStatistique
{
    QString Texte;
    int Colonne = 0; // grid column (column 0 holds the titles)
    bool Selectionnee = false;
    bool ColonneMoyenne = false;
    TColor CouleurGrille = 0;
    TColor CouleurPolice = 0;
};
PeintureCellule PeindreCelluleStatistique(const CelluleStatistique& Cellule);

// A period tab: the subject-average colour when selected, grey text for a
// locked period.
PeintureCellule PeindreOnglet(const QString& Texte, bool Selectionne, bool Verrouille);

// The names grid.
PeintureCellule PeindreCelluleNom(const QString& Texte, int Colonne, int Ligne, bool Selectionnee, bool Supprime,
                                  TColor CouleurPolice);

// The orange "a" of a student who has a comment in the period, where the
// comments are checked: the table's own control in a teacher table, the
// preferences' in a class synthesis.
bool MarqueAppreciationVisible(TypeTableau Type, int IdEleve, bool AAppreciation, bool ControleTableau,
                               bool ControleOptions);

// ---- Closing the window ----------------------------------------------------------

// A class synthesis is saved at level 2, or at level 1 when main teachers
// may change syntheses; other kinds are never saved at close.
bool DroitEnregistrementFermeture(TypeTableau Type, uint8_t NiveauAcces, bool SaisieSynthesesNiveau1);

enum class ActionFermeture { Rien, Demander, Enregistrer };

// A new student-list id is a change to save for every kind: it can only be
// typed at level 2.
ActionFermeture DeciderFermeture(TypeTableau Type, uint8_t NiveauAcces, bool SaisieSynthesesNiveau1,
                                 bool DossierVerrouille, bool Modifie, bool IdListeChange);

// A student-list id typed at close: a positive whole number naming an
// existing class (SurClasse) or grouping. Id receives it.
bool LireIdListe(const QString& Texte, bool SurClasse, int32_t& Id);

} // namespace qv
