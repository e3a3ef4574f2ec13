#pragma once
// What the council and comment-entry windows decide from the program's
// state: who may save a council or type its comments, which tab a council
// opens on, which students its list shows, which memo the bank buttons
// serve. Pure functions, tested without a window.
#include <QList>
#include <QString>

#include <cstdint>

namespace qv {

class TGrilleTableau;

// The administrator, or a main teacher when the settings let main teachers
// enter the syntheses (VurorerProfPrincipal, stored as
// Options.SaisieSynthesesNiveau1): their council edits are kept.
bool ModificationsVurorerGardees(uint8_t Niveau, bool VurorerProfPrincipal);
// "Enregistrer" of the council window: refused only to a main teacher
// without the setting.
bool EnregistrementVurorerPermis(uint8_t Niveau, bool VurorerProfPrincipal);
// The council's observation and behaviour texts in the general comments
// entry: read-only to a main teacher without the setting.
bool SaisieObservationsPermise(uint8_t Niveau, bool VurorerProfPrincipal);

// The main teachers of the synthesis's class: civility, a blank and
// surname for each, ", " between the two; empty when the class has none.
// The council window's own copy of the report card's rule
// (GetProfesseursPrincipaux), until the two share one.
QString ProfesseursPrincipauxVurorer(const TGrilleTableau& Synthese);

// An average of Tableau as the comment windows show it: formatted by the
// table, empty when it reads as -1 (no average).
QString MoyenneAffichee(TGrilleTableau& Tableau, const QString& Brut);

// The tab a council opens on: the synthesis's current period when it is a
// normal one, else the year tab (index = the number of normal periods).
int OngletInitialVurorer(const TGrilleTableau& Synthese);
// The synthesis period of a council tab: the tab's own, the year block for
// the year tab.
int PeriodeOngletVurorer(const TGrilleTableau& Synthese, int Onglet);

// One name of the council's student list, with the names-grid row it
// stands for: two students of the same name keep their own rows.
struct EleveListeVurorer
{
    QString Texte;
    int Ligne = 0;
};
// The names-grid rows 0..Nombre-1 as (surname, first name, class code)
// triples; with Masquer the deleted students (surname starting with "*", or
// class "SUPPR") are left out. Sorted by text as the list shows them.
struct LigneNomsVurorer
{
    QString Nom;
    QString Prenom;
    QString Classe;
};
QList<EleveListeVurorer> ElevesListeVurorer(const QList<LigneNomsVurorer>& Lignes, bool Masquer);

// The bank target of the subject comment entry: the first memo of the
// button's group whose vertical middle less 35 is the bank button's top
// (Memo1, Memo2, Memo3, the class comment: 0..3); -1 when none is. Tops
// are within each memo's group: a memo of the other group at the same
// height is not the one the buttons stand beside.
struct PlaceMemo
{
    int Haut = 0;
    int Hauteur = 0;
    int Groupe = 0;
};
int CibleBanqueAppreciations(int HautBouton, int GroupeBouton, const QList<PlaceMemo>& Memos);
// The top of the bank button beside a memo.
int HautBoutonBanque(const PlaceMemo& Memo);

} // namespace qv
