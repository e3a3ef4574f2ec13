#pragma once
// What the students editor's list shows and how it is sorted and filtered:
// the texts of a student's row, the sort by any column, the filters of the
// choice columns and the students they let through. The window only draws
// what these give; the students themselves stay in ListeEleves, whose order
// the sort changes (and with it the order of the next students file).
#include "base/comparateurseleves.h"
#include "base/listesbase.h"
#include "platform/couleurs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

// The list's columns; the last one exists only with the second student code.
enum : int {
    ColNomEleve = 0,
    ColPrenomEleve = 1,
    ColDateNaissEleve = 2,
    ColClasseEleve = 3,
    ColCodeEleve = 4,
    ColOption1Eleve = 5, // to 10
    ColSexeEleve = 11,
    ColRegimeEleve = 12,
    ColRedoublementEleve = 13,
    ColDeuxAdressesEleve = 14,
    ColINEEleve = 15,
    ColIdEleve = 16,
    ColLieuNaissEleve = 17,
    ColCodeEleve2 = 18,
    NombreMaxColonnesEleves = 19,
};

// 18 columns, or 19 with the second student code.
int NombreColonnesEleves();
// The column titles: the shared list titles for 0 to 15, then the window's own.
QStringList TitresColonnesEleves();
// The design widths of the columns, in pixels.
int LargeurColonneEleve(int Colonne);

// The eight regime texts a student's regime box offers, "Ext." to "Autre".
const QStringList& LibellesRegimeSaisie();
// A regime as the list shows it: codes 0..6 by name, no regime (255) empty,
// any other code "Autre".
QString LibelleRegimeListe(uint8_t Regime);
// A regime box's text stored as a code: its position among the eight texts
// (ignoring case and accents), "Autre" 7, an empty or unknown text 255.
uint8_t CodeRegimeSaisi(const QString& Texte);

// The texts of a student's row, one per column. A sex stored "G" reads
// "M", and is corrected in the student as the row is written.
QStringList TextesLigneEleve(TEleve& Eleve);
// The options whose code is not one of the national subject codes show red.
bool OptionInconnue(const QString& Code, const ListeBase<TCodeGepMat>& Codes);
// The colours of a row: plain grey, lighter on even rows with the setting
// "Griser un élève sur 2"; the text red (the setting's colour) for a deleted
// student.
TColor CouleurFondLigneEleve(int Ligne);
TColor CouleurTexteLigneEleve(const TEleve& Eleve);

// The comparator of a column, in either direction; null for no column.
ComparateurEleves ComparateurColonneEleves(int Colonne, bool Descendant);

// The list's sort: ColonneTriEleves (kept for the whole run) and the
// direction (each window's own, ascending at its opening).
struct TriEleves
{
    bool Descendant = false;
    // Sorts ListeEleves by Colonne and records it in ColonneTriEleves; the
    // same column again, unless Force, inverts the direction first.
    void Trier(int Colonne, bool Force);
    // The window's first sort: by class the first time in the run, else by
    // the column chosen last.
    void TrierOuverture();
};
// The title of a column that carries the sort arrow: 0 to 15 only.
bool ColonneAvecIndicateurTri(int Colonne);

// The column filters. -1 everywhere is "all"; see ValeurFiltreChoisi for
// the other values.
struct FiltresEleves
{
    FiltresEleves() { Valeurs.fill(-1); }
    std::array<int, NombreMaxColonnesEleves> Valeurs;
    // The entry chosen last in an option, sex or repeat-label column.
    std::array<QString, NombreMaxColonnesEleves> Textes;
    // The column whose filter cell was clicked last; -1 before any.
    int ColonneFiltree = -1;
};

// Whether a column has a filter: the class and 5 to 14.
bool ColonneFiltrable(int Colonne);
// The entries of a column's choice list; "< Tous >" and "< Sans >" first.
inline const QString kFiltreTous = QStringLiteral("< Tous >");
inline const QString kFiltreSans = QStringLiteral("< Sans >");
QStringList EntreesFiltre(int Colonne, const ListeBase<TCodeGepMat>& Codes, bool LibellesRedoublement);
// The filter value of the entry at Ligne (its text Texte) of a column's
// choice list: -1 all, -2 none, a class id, a regime code (7 for "Autre"),
// 0 for the text columns; for the yes/no columns 0 "Oui" and 1 "Non".
int ValeurFiltreChoisi(int Colonne, int Ligne, const QString& Texte, bool LibellesRedoublement);
// The matching rule of every column filter.
bool EleveCorrespondAuxFiltres(const TEleve& Eleve, const FiltresEleves& Filtres, bool LibellesRedoublement);

// The positions in ListeEleves of the students the list shows, in order:
// the members of grouping IdRegroupementFiltre when it is above 0,
// everyone before the first filter click, else those the filters let through.
std::vector<int> ElevesAffiches(const FiltresEleves& Filtres, bool LibellesRedoublement,
                                int32_t IdRegroupementFiltre);

// "Elèves (n) - Regroupements (m)", over the whole lists.
QString TitreFenetreEleves();

// The detail panel's three states: 0 new student, 1 modification, 2 detail.
struct EtatDetailEleve
{
    QString Libelle;
    TColor Couleur;
    bool ChampsActifs;
};
EtatDetailEleve EtatDetail(int Etat);

// The refusal of closing the window, empty when it may close: a student
// being edited with his four mandatory boxes filled, then the two grouping
// modes.
QString RefusFermetureEleves(bool Edition, bool ObligatoiresRemplis, bool ModeAjout, bool ModeRetrait);

} // namespace qv
