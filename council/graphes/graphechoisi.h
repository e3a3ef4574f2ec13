#pragma once
// The eight chart kinds as the charts window and the print dialog ask for
// them: their title, the check that there is something to draw, the drawing
// itself on the screen image or on the printed page, and the state of the
// charts window's legend panel, which only shows what is decided here.
#include "platform/couleurs.h"

#include <QSize>
#include <QString>

#include <array>
#include <optional>

namespace qv {

class TCanevas;
class TGrilleTableau;

// Kinds 1, 2, 3 and 5: folder - table - Nom1 Nom2 - period; kind 4 the
// same without the period; kinds 6 to 8 the table's caption; any other
// kind leaves Titre as it was.
void GetTitreGraphe(TGrilleTableau& Tableau, int Periode, int TypeGraphe, const QString& Nom1, const QString& Nom2,
                    QString& Titre);
// A student with an average in Periode, or a class with columns and a
// general average; otherwise a warning says there is nothing to draw.
bool VerifierDonneesGraphe(bool PourEleve, TGrilleTableau& Tableau, int IdEleve, int Periode);
// The evolution over the year is titled for a student but checked for the class.
bool VerificationPourEleve(int TypeGraphe);

// The students of the current period whose general average is below 8,
// from 8 to below 12, and 12 or more; averages that are no number ignored.
std::array<int, 3> CompterLivrets(TGrilleTableau& Tableau);

// Draws kind TypeGraphe: on the screen image of size Image, or on the page
// of the print run when Impression. The student kinds take LigneEleve and
// Titre, kinds 6 and 7 Titre; the averages chart titles itself. False when
// it draws nothing (an unknown kind; the report-book kind without any
// average, after its warning on the screen).
bool DessinerGraphe(int TypeGraphe, const QSize& Image, TCanevas& Canevas, int LigneEleve, const QString& Titre,
                    TGrilleTableau& Tableau, bool Impression);
// One chart on the printer's canvas, for the print dialog's chart kind: the
// document is open and the page set up beforehand.
void ImprimerGraphe(int TypeGraphe, int LigneEleve, const QString& Titre, TGrilleTableau& Tableau);

// ---- The legend panel of the charts window ----

struct TLigneLegendeGraphe
{
    QString Libelle;
    QString Texte;
    TColor Couleur = 0;
    bool LibelleVisible = false;
    bool CouleurVisible = false;
    bool TexteVisible = false;
    bool TexteCentre = true;
    int GaucheTexte = 53;
};

struct TEtatLegendeGraphe
{
    QString MoyenneEleve; // pnElMoy
    QString MoyenneClasse; // pnClaMoy
    // pnEl and lbEl; lbCla and pnCla; pnElMoy and lbElMoy.
    bool EleveVisible = true;
    bool ClasseVisible = true;
    bool MoyenneEleveVisible = true;
    bool NotesVisible = false;  // pnNotes, lbNotes
    bool DisqueVisible = false; // lbDisque, pnCoulDisque, udDisque, edDisque
    bool BarresVisibles = false; // rbHist, rbBarre
    // A swatch keeps its colour where a kind sets none.
    TColor CouleurEleve = 0;
    TColor CouleurClasse = 0;
    TColor CouleurNotes = 0;
    TColor CouleurDisque = 0;
    QString TitreNiveaux = QStringLiteral("Niveaux"); // lbNiveaux
    bool TitreNiveauxVisible = false;
    std::array<TLigneLegendeGraphe, 10> Lignes;
};

// The three legend routines, in the order each kind calls them.
// Style 1 to 5: which of the averages, keys, disk and bar choice show.
void AfficherLegendeMoyennes(TEtatLegendeGraphe& Etat, int Style, TGrilleTableau& Tableau, int LigneEleve);
// Mode 0 hides the level rows, 1 shows the levels, 2 with their colours.
void AfficherLegendeNiveaux(TEtatLegendeGraphe& Etat, int Mode, TGrilleTableau& Tableau);
// Mode 0 hides the rows, 1 shows the periods up to the current one (every
// period for the evolution), 2 the ten averages bins.
void AfficherLegendePeriodes(TEtatLegendeGraphe& Etat, int Mode, int TypeGraphe, TGrilleTableau& Tableau);
// The whole legend of kind TypeGraphe; AvecPeriodes is the window's
// "Ajouter les périodes précédentes".
void PreparerLegendeGraphe(TEtatLegendeGraphe& Etat, int TypeGraphe, bool AvecPeriodes, TGrilleTableau& Tableau,
                           int LigneEleve);

enum class PastilleGraphe { Eleve, Classe, Notes, Disque, Ligne };
// The entry of Options.CouleursGraphiques a double-clicked swatch stores
// its colour in (Ligne: the legend row of a Ligne swatch); -1 for none.
int IndiceCouleurPastille(int TypeGraphe, PastilleGraphe Pastille, int Ligne, int PeriodeCourante, bool AvecPeriodes);

// "Ajouter les périodes précédentes" shows for kinds 3, 5, 7 and 8 past the first period.
bool PeriodesPrecedentesProposees(int TypeGraphe, int PeriodeCourante);

} // namespace qv
