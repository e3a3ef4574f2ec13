#pragma once
// What the print dialog offers and decides: the folders, tables and
// students it lists, the state of its controls for each document, the
// tabs a teacher may reach, and how its settings show. The dialog only
// shows these and hands the user's choice on.
#include "platform/couleurs.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qv {

// The dialog's tabs, in their order.
enum class OngletImpression { Bulletins = 0, Releves, Tableaux, Listes, Graphiques, Parametres };

// The folders each list offers: every synthesis folder; the same but the
// folder named exactly "Brevet" (the transcripts'); every teacher folder's
// caption.
QStringList DossiersBulletins();
QStringList DossiersReleves();
QStringList DossiersProfesseurs();
// The tables of the folder of that caption, from its table list; empty for
// an unknown folder.
QStringList TableauxDossier(const QString& Dossier, bool Synthese);

// A student offered in the student choices.
struct TEleveChoix
{
    int32_t Id = 0;
    QString Libelle;
};
// Surname, three blanks (the surname and blanks cut to 28 characters), first
// name, the whole cut to 53; "* " before a student who left the class.
QString LibelleEleveChoix(const QString& Nom, const QString& Prenom, bool Parti);
// The students of the class table Tableau of the folder Dossier, in its row
// order. The table goes into the print copy: the open table's document
// when the table window (TableauAffiche) shows that very table, else the
// file, read silently. Students who left the class are listed only when
// Options.ImprimerElevesSupprimes is set.
std::vector<TEleveChoix> ElevesChoix(const QString& Dossier, const QString& Tableau, bool Synthese,
                                     bool TableauAffiche);

// The period fields: the current period plus one of the table the table
// window shows, else 1.
int PeriodeProposee(bool TableauAffiche);

// The report-card and transcript tabs.
enum class DocumentBulletin { Bulletin = 0, BilanClasse, FicheBrevet };
enum class ElementsImpression { UneClasse = 0, SelectionClasses, ToutesClasses };
enum class ChoixEleves { Vierge = 0, UnEleve, APartirDe, Tous };

struct TEtatBulletins
{
    int NombreDossiers = 0;
    QString DossierSelectionne;
    DocumentBulletin Document = DocumentBulletin::Bulletin;
    ElementsImpression Elements = ElementsImpression::UneClasse;
    bool ClasseChoisie = false;
    ChoixEleves Eleves = ChoixEleves::Tous;
};

struct TControlesBulletins
{
    bool ListeDossiersVisible = false;
    bool ListeClassesVisible = false;
    bool ComboClasseVisible = false;
    bool BrevetActif = false;
    bool PeriodeActive = true;
    bool ChoixElevesVisible = false;
    bool ViergeActif = false;
    bool AutresChoixActifs = false;
    bool ComboUnEleveVisible = false;
    bool ComboAPartirVisible = false;
    bool OrientationEtContenuVisibles = false;
    // The choices as they must stand (a disabled exam record falls back to
    // the report card, hidden student choices to "Tous les élèves").
    DocumentBulletin Document = DocumentBulletin::Bulletin;
    ChoixEleves Eleves = ChoixEleves::Tous;
    bool ImprimerActif = false;
    bool ApercuActif = false;
};

TControlesBulletins EtatBulletins(const TEtatBulletins& Etat);
// The transcripts: the same rules, without the other documents.
TControlesBulletins EtatReleves(const TEtatBulletins& Etat);

struct TControlesTableaux
{
    bool ImprimerActif = false;
    bool ApercuActif = false;
};
// "Certaines colonnes" prints on the printer only.
TControlesTableaux EtatTableaux(bool DossierChoisi, bool TableauChoisi, bool CertainesColonnes);

struct TControlesListes
{
    bool ListeClassesVisible = false;
    bool ListeRegroupementsVisible = false;
    bool TriVisible = false;
    bool BoutonsActifs = false;
};
TControlesListes EtatListes(bool Classes, const QString& Titre);

struct TEtatGraphiques
{
    bool Professeurs = true;
    int NombreDossiersProfesseurs = 0;
    int NombreDossiersSyntheses = 0;
    ElementsImpression Elements = ElementsImpression::UneClasse;
    bool ClasseChoisie = false;
    ChoixEleves Eleves = ChoixEleves::Tous;
    int TypeGraphique = 3;
};

struct TControlesGraphiques
{
    bool ComboProfesseursVisible = false;
    bool ComboSynthesesVisible = false;
    bool ListeClassesVisible = false;
    bool ComboClasseVisible = false;
    bool ChoixElevesVisible = false;
    bool ChoixElevesActifs = false;
    bool ComboUnEleveVisible = false;
    bool ComboAPartirVisible = false;
    ChoixEleves Eleves = ChoixEleves::Tous;
    bool ImprimerActif = false;
    bool ApercuActif = false;
};
TControlesGraphiques EtatGraphiques(const TEtatGraphiques& Etat);
// Chart kinds 1 to 5 are drawn per student.
bool GraphiqueParEleve(int TypeGraphique);

// The lists tab over an open students editor: its grouping filter when one
// is set, else the class of its current student; that name is the title.
struct TChoixListeEleves
{
    bool Regroupement = false;
    QString Titre;
};
TChoixListeEleves ChoixListeFenetreEleves(const QString& FiltreRegroupement, const QString& ClasseEleve);

// A teacher without the right to print syntheses reaches only the tables,
// lists, charts and settings tabs.
bool OngletImpressionAutorise(OngletImpression Onglet, uint8_t Niveau, bool ImpressionSyntheses);
inline const QString kMessageOngletsProfesseur = QStringLiteral(
    "Vous n'avez pas accès aux autres onglets d'impression avec le mode d'accès professeur.");

// The appreciations' largest size as shown and stored: 7..12, else 8.
int TailleApprRetenue(int Taille);
// The text-colour choices: 0 "Gris", 1 "Gris foncé", 2 "Noir", 3 "Autre".
int ChoixCouleurTexte(TColor Couleur);
TColor CouleurTexteChoisie(int Choix, TColor Autre);
// The address position: shown in millimetres, stored in tenths.
constexpr int kPositionAdresseDefautMm = 26;
inline int PositionAdresseMm(int Dixiemes) { return Dixiemes / 10; }
inline int PositionAdresseDixiemes(int Mm) { return Mm * 10; }

} // namespace qv
