#pragma once
// The print dispatcher: every print or preview of a document drawn from a
// grade table enters through LancerImpression. It gathers the request
// (period, students, content), makes the print copy TableauImpression,
// checks the period and the linked tables, sets up the page and copies,
// then runs the kind's printing loop on the printer job Imprimante or fills
// the preview request and shows the preview.
//
// The windows it needs (the print dialog's choices, the printing notice,
// the pages dialog, the preview, the table window) are reached through
// IFenetresImpression, and the drawers of each kind through
// IDocumentsImpression; both are installed by the shell. Unset, there are
// no windows (a dialog answers its default) and the documents draw
// nothing, which is how the model's tests run.
//
// Print kinds: 1 council summary with marks, 2 report card, 3 exam record,
// 4 transcript, 5 grade table, 6 student list, 7 charts, 8 council summary
// with comments, 9 grade-table comments, 10 blank report card, 13 blank
// transcript (preview only).
#include "printing/choiximpression.h"
#include "printing/tabimpr.h"
#include "printing/tableauimpr.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

struct TEleve;
class TGrilleTableau;

// The preview request, written by the dispatcher and read by the preview.
extern int TypeApercu;
extern int PeriodeApercu; // lists: 0 class, 1 grouping; grids: the summary columns
extern QString DossierApercu;
extern QString TableauApercu;
extern int ModeApercu;
extern bool DepuisTableauApercu;
extern int IndexEleveApercu;
extern int PageEleveApercu;
extern int NumeroPageApercu;
extern int DernierePageApercu;
extern int PageLigneApercu;
extern int DernierePageColonnesApercu;
extern int DernierePageLignesApercu;
// The preview's drawing mode: 0 list, 1 page engine, 2 grid.
extern int ModeDessinApercu;
// The ids of the students offered by the print dialog (its hidden list
// ltabel) when the request was made.
extern std::vector<int32_t> ElevesApercu;
extern QString TitreImpression;

// What the print dialog's controls hold, read for a run of Mode 0 (and of
// Mode 2 while the dialog shows). Students are given by the position of the
// combo's selected item, never by its text: two students of one name, or
// names cut to the combo's width, still print the right one.
struct TChoixDialogueImpression
{
    bool DialogueAffiche = false;
    int PeriodeBulletins = 1; // the fields' values: periods from 1
    int PeriodeReleves = 1;
    int PeriodeTableaux = 1;
    int PeriodeGraphiques = 1;
    bool Appreciations = false; // council summary: "Appréciations"
    ChoixEleves ElevesBulletins = ChoixEleves::Tous;
    int IndexEleveBulletin = 0;
    int IndexDepartBulletin = 0;
    ChoixEleves ElevesReleves = ChoixEleves::Tous;
    int IndexEleveReleve = 0;
    int IndexDepartReleve = 0;
    bool CertainesColonnes = false;
    bool AppreciationsSeules = false;
    int TypeGraphique = 3;
    ChoixEleves ElevesGraphiques = ChoixEleves::Tous;
    int IndexEleveGraphique = 0;
    int IndexDepartGraphique = 0;
    std::vector<int32_t> ltabel;
};

// Which pages of a two-page report card the pages dialog asked for.
enum class PagesBulletin { LesDeux, Premiere, Seconde };

class IFenetresImpression
{
public:
    virtual ~IFenetresImpression() = default;
    // The print dialog's choices for a document of that kind; "Tous les
    // élèves" refills the student lists for the class first.
    virtual TChoixDialogueImpression ChoixDialogue(int /*TypeImpression*/) { return {}; }
    // The dialog's class loop puts the class in its class combo.
    virtual void ChoisirClasse(int /*TypeImpression*/, const QString& /*Classe*/) {}
    // The system lists a printer (the PDF printer counts).
    virtual bool ImprimanteDisponible();
    // Makes a job on the chosen printer the current one (Imprimante), for
    // a document titled Titre (a PDF file is named after it); false when
    // none could be had (the PDF file declined).
    virtual bool PreparerImprimante(const QString& /*Titre*/) { return ImprimanteDisponible(); }
    // The end of every printer run, whatever stopped it: the job made for
    // the run is let go, so the next run makes its own.
    virtual void LibererImprimante() {}
    // The printing notice: shown without waiting, repainted between
    // documents (its cancel button is handled then), closed at the end.
    virtual void AfficherNotice(const QString& /*Ligne1*/, const QString& /*Ligne2*/) {}
    virtual void RafraichirNotice() {}
    virtual void FermerNotice() {}
    // The pages dialog of two-page report cards; false when closed without OK.
    virtual bool DemanderPagesBulletin(PagesBulletin& Pages)
    {
        Pages = PagesBulletin::LesDeux;
        return true;
    }
    // Shows the preview modally in its drawing mode.
    virtual void AfficherApercu(int /*ModeDessin*/) {}
    // The table window: open at all, open on that very table, its current
    // row, and the period tab to show.
    virtual bool FenetreTableauOuverte() { return false; }
    virtual bool FenetreTableauSur(const QString& /*Dossier*/, const QString& /*Tableau*/) { return false; }
    virtual int LigneCouranteTableau() { return 0; }
    virtual void AfficherOngletPeriode(int /*Periode*/) {}
    // The print dialog's size mode of the grid and list printers; without
    // the dialog, the printer's own (1).
    virtual int ModeTaille() { return 1; }
    virtual void SetModeTaille(int /*Mode*/) {}
    // The dialog keeps the last grid and list printers of a run; without
    // it they end with the run.
    virtual void GarderTabImpr(std::unique_ptr<TTabImpr> /*Imprimeur*/) {}
    virtual void GarderTableauImpr(std::unique_ptr<TTableauImpr> /*Imprimeur*/) {}
};

class IDocumentsImpression
{
public:
    virtual ~IDocumentsImpression() = default;
    // One report card page (1 or 2) on CanevasImpression; Eleve null: blank.
    virtual void ImprimerBulletinEleve(const TEleve* /*Eleve*/, int /*LigneEleve*/, int /*Page*/, int /*Periode*/,
                                       int /*Responsable*/, bool /*Apercu*/)
    {
    }
    virtual void ImprimerReleveEleve(const TEleve* /*Eleve*/, int /*LigneEleve*/, bool /*MoitieHaute*/,
                                     int /*Responsable*/, bool /*Apercu*/)
    {
    }
    // The comments tables, page Page of 0..DernierePage.
    virtual void ImprimerTableauAppreciations(const QString& /*Dossier*/, const QString& /*Tableau*/, int /*Page*/,
                                              int /*DernierePage*/, int /*Periode*/, int /*Type*/, bool /*Apercu*/)
    {
    }
    virtual void ImprimerTableauParColonnes(const QString& /*Dossier*/, const QString& /*Tableau*/, int /*Pages*/) {}
    // Fills grEntete and grElevesImpression for kind 1 or 5; the number of
    // summary columns appended at the right.
    virtual int RemplirGrilleTableau(int /*Type*/, int /*Periode*/) { return 0; }
    // Fills them with the list of a class (Classe) or a grouping.
    virtual void RemplirListeEleves(bool /*Classe*/, int32_t /*Id*/) {}
    // The charts window's print operations on the print copy: LigneEleve a
    // row of the copy (0 for a class chart); the title from the student's
    // name and first name, empty for a class chart.
    virtual bool VerifierDonneesGraphe(int /*TypeGraphique*/, int /*LigneEleve*/, int /*Periode*/) { return false; }
    virtual QString GetTitreGraphe(int /*TypeGraphique*/, const QString& /*Nom*/, const QString& /*Prenom*/)
    {
        return {};
    }
    virtual void ImprimerGraphe(int /*TypeGraphique*/, int /*LigneEleve*/, const QString& /*Titre*/,
                                TGrilleTableau& /*Tableau*/)
    {
    }
};

IFenetresImpression& FenetresImpression();
std::unique_ptr<IFenetresImpression> InstallerFenetresImpression(std::unique_ptr<IFenetresImpression> Fenetres);
IDocumentsImpression& DocumentsImpression();
std::unique_ptr<IDocumentsImpression> InstallerDocumentsImpression(std::unique_ptr<IDocumentsImpression> Documents);

// Mode 0 the print dialog, 1 the main window's current context, 2 the
// preview's print button, 3 one student of the table window.
void LancerImpression(uint8_t Mode, int TypeImpression, const QString& Dossier, const QString& Tableau,
                      bool Synthese, bool Apercu);
// Begins the printer document of a run, titled "QV -" + Titre, and shows
// the notice with NomTableau; false when the job could not begin.
bool CommencerImpression(const QString& Titre, const QString& NomTableau);
// True, after its message, when teacher table Tableau of folder Dossier
// is marked in use by another workstation.
bool TableauOuvertAilleurs(const QString& Tableau, const QString& Dossier);
// True when Periode is within the document's periods (the year block
// counts); otherwise the message, and false.
bool VerifierPeriodeImpression(int Periode, const TGrilleTableau& Tableau);

// What the print dialog's "Imprimer" and "Aperçu..." buttons start.
struct TDemandeImpression
{
    OngletImpression Onglet = OngletImpression::Bulletins;
    DocumentBulletin Document = DocumentBulletin::Bulletin;
    QString Dossier;           // the tab's folder
    QStringList Classes;       // the classes selected, in list order
    QString ClasseUnique;      // "Une classe": the class of its combo
    bool UneClasse = true;
    QString Tableau;           // "Tableaux": the teacher table
    bool ListeClasse = true;   // "Listes d'élèves": a class list
    QString Titre;             // "Listes d'élèves": the document title
    bool GraphesSyntheses = false;
};
void ImprimerDepuisDialogue(const TDemandeImpression& Demande, bool Apercu);

// The request's last page index for transcripts and report cards, from the
// count of students offered and the choice made.
int DernierePageEleves(ChoixEleves Choix, int Nombre, int IndexDepart, bool DeuxPages);

// The title of the document a run prints, which names its PDF file:
// "Bulletins 3A - Trimestre 1" for the report cards of class 3A.
QString TitreDocumentImpression(int TypeImpression, const QString& Dossier, const QString& Tableau,
                                const QString& Periode);

// The last row page of a comments table: as many pages as the students
// need at LignesParPage a page, counted from 0.
int DernierePageLignes(int Eleves, int LignesParPage);

// Messages of the dispatcher.
inline const QString kPasDImprimante = QStringLiteral("Vous n'avez pas d'imprimante installée sur ce poste. ");
inline const QString kPasDeMoyennes = QStringLiteral("Action impossible : vous n'avez pas de moyennes ! ");
QString MessageTableauOuvertAilleurs(const QString& Tableau, const QString& Dossier);
QString MessagePeriodeImpression(int Periode, int NombrePeriodes);

} // namespace qv
