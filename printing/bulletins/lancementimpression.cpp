/*
 * Runs one print or preview of report cards, transcripts, class tables, appreciations, charts or
 * student lists, chosen by a kind number. LancerImpression packs its arguments in a TRun and
 * DeroulerRun takes it through fixed steps: gather the request, fill the print copy, check it, set
 * up the page, then hand over to the routine for that kind. A preview fills the Apercu globals and
 * opens the preview window, while a printer run goes through CommencerImpression and ends in
 * TerminerRun or AbandonnerRun. ImpressionAnnulee links runs: ImprimerDepuisDialogue calls
 * LancerImpression once per class and stops as soon as a run leaves it set.
 */
#include "printing/bulletins/lancementimpression.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/cachetableauxlies.h"
#include "printing/grilleimpression.h"
#include "printing/miseenpagebulletin.h"
#include "printing/pageimpression.h"
#include "printing/tabimpr.h"
#include "printing/tableauimpr.h"
#include "printing/travailimpression.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace qv {

// State of the preview, written by the routine of each kind just before AfficherApercu. Page and
// student indexes count from 0, except PageEleveApercu and NumeroPageApercu, which start at 1 for
// documents per student.
int TypeApercu = 0;
int PeriodeApercu = 0;
QString DossierApercu;
QString TableauApercu;
int ModeApercu = 0;
bool DepuisTableauApercu = false;
int IndexEleveApercu = 0;
int PageEleveApercu = 1;
int NumeroPageApercu = 1;
int DernierePageApercu = 0;
int PageLigneApercu = 0;
int DernierePageColonnesApercu = 0;
int DernierePageLignesApercu = 0;
// Set to the same value that is passed to AfficherApercu: 0 for a student list, 1 for documents
// drawn page by page, 2 for the whole-table grid.
int ModeDessinApercu = 1;
// Student ids in the dialog's order. Left empty in Mode 3, where students are found by their row
// in the print copy.
std::vector<int32_t> ElevesApercu;
QString TitreImpression;

// Base answer, used until other windows are installed: printing is possible when a printer object
// already exists.
bool IFenetresImpression::ImprimanteDisponible()
{
    return Imprimante != nullptr;
}

namespace {

// Kept in a function-local static so that it is built at first use, whatever the initialisation
// order of other globals. The pointer starts on the base implementation and
// InstallerFenetresImpression refuses to leave it null, so FenetresImpression can dereference it
// untested.
std::unique_ptr<IFenetresImpression>& FenetresInstallees()
{
    static std::unique_ptr<IFenetresImpression> f = std::make_unique<IFenetresImpression>();
    return f;
}

std::unique_ptr<IDocumentsImpression>& DocumentsInstalles()
{
    static std::unique_ptr<IDocumentsImpression> d = std::make_unique<IDocumentsImpression>();
    return d;
}

// The end of a run that was not cancelled: the document begun here is
// ended, the notice closed and the flag cleared. A document that could not
// be completed is told once and stops the class loop, as a cancel does.
void TerminerRun(bool Apercu)
{
    // The tests run left to right: a preview leaves the printer alone, and a job is completed only
    // if one was begun. This has to come before LibererImprimante, which gives the printer back.
    const bool echec = !Apercu && Imprimante && Imprimante->EnCours() && !TerminerOuSignaler(*Imprimante);
    if (!Apercu) {
        FenetresImpression().FermerNotice();
        FenetresImpression().LibererImprimante();
    }
    CanevasImpression = nullptr;
    // Overwrites the flag instead of adding to it, so a run that ends here without failure lets
    // the class loop go on to the next class.
    ImpressionAnnulee = echec;
}

// A cancel seen between documents, or a job that could not begin: the job
// is dropped and the notice closed; the flag stays set and stops the
// dialog's class loop.
void AbandonnerRun()
{
    // The printer can be null here: CommencerImpression also returns false when there is none, and
    // its callers then come to this function.
    if (Imprimante)
        Imprimante->Abandonner();
    CanevasImpression = nullptr;
    FenetresImpression().FermerNotice();
    FenetresImpression().LibererImprimante();
}

void NouvellePageRun()
{
    if (Imprimante)
        Imprimante->NouvellePage();
}

// Kind 13 needs no case of its own because ReunirRequete has already turned it into 4. Tables,
// lists, charts and appreciations get a single copy.
int CopiesPourType(int Type)
{
    if (Type == 2 || Type == 3 || Type == 10)
        return Options.NombreCopiesBulletins;
    if (Type == 4)
        return Options.NombreCopiesReleves;
    return 1;
}

} // namespace

IFenetresImpression& FenetresImpression()
{
    return *FenetresInstallees();
}

// Returns the implementation that was in place so the caller can put it back later. Passing null
// reinstalls the base one.
std::unique_ptr<IFenetresImpression> InstallerFenetresImpression(std::unique_ptr<IFenetresImpression> Fenetres)
{
    auto p = std::move(FenetresInstallees());
    FenetresInstallees() = Fenetres ? std::move(Fenetres) : std::make_unique<IFenetresImpression>();
    return p;
}

IDocumentsImpression& DocumentsImpression()
{
    return *DocumentsInstalles();
}

// Same exchange as InstallerFenetresImpression, for the drawing routines: the former object goes
// to the caller, and null brings back the base one.
std::unique_ptr<IDocumentsImpression> InstallerDocumentsImpression(std::unique_ptr<IDocumentsImpression> Documents)
{
    auto p = std::move(DocumentsInstalles());
    DocumentsInstalles() = Documents ? std::move(Documents) : std::make_unique<IDocumentsImpression>();
    return p;
}

QString MessageTableauOuvertAilleurs(const QString& Tableau, const QString& Dossier)
{
    return QStringLiteral("Impossible d'afficher ou d'imprimer les bulletins car le tableau ") + Tableau
           + QStringLiteral(" du dossier ") + Dossier + QStringLiteral(" est ouvert sur un autre poste. ");
}

// Both numbers are indexes from 0, with the year as the last period, hence the two + 1. Periode 4
// with NombrePeriodes 3 tells the user that period 5 was asked of a table with 4 periods.
QString MessagePeriodeImpression(int Periode, int NombrePeriodes)
{
    return QStringLiteral("Impossible d'imprimer la période ") + QString::number(Periode + 1) + QStringLiteral(" car ")
           + QStringLiteral("le tableau choisi ne comporte que ") + QString::number(NombrePeriodes + 1)
           + QStringLiteral(" périodes, ") + QStringLiteral("y compris la période \"Année\".");
}

// True means the table is in use elsewhere and the user has already been told, so callers stop
// without a message of their own. An empty path or a file that does not exist counts as free, and
// the usage mark is looked up only once the file is known to exist.
bool TableauOuvertAilleurs(const QString& Tableau, const QString& Dossier)
{
    QString chemin;
    ConstruireCheminTableau(CheminBase, Dossier, Tableau, chemin, FichierTableau, false);
    if (chemin.isEmpty() || !QFileInfo::exists(chemin) || !EstMarqueUtilisation(chemin))
        return false;
    AfficherMessage(TypeMessage::Information, MessageTableauOuvertAilleurs(Tableau, Dossier));
    return true;
}

bool VerifierPeriodeImpression(int Periode, const TGrilleTableau& Tableau)
{
    // The count returned is also the index of the last period, so a period equal to it is still
    // valid.
    const int n = Tableau.GetNombrePeriodes();
    if (Periode <= n)
        return true;
    AfficherMessage(TypeMessage::Information, MessagePeriodeImpression(Periode, n));
    return false;
}

// Opens the job for a document and gives the drawing code its canvas. False comes back either with
// no printer, the flag untouched, or with a job that could not begin, the flag set; callers answer
// both with AbandonnerRun. The title is set before the job begins, and a job already running is
// reused rather than begun again.
bool CommencerImpression(const QString& Titre, const QString& NomTableau)
{
    if (!Imprimante)
        return false;
    Imprimante->SetTitre(QStringLiteral("QV -") + Titre);
    ImpressionAnnulee = false;
    if (!Imprimante->EnCours() && !CommencerOuSignaler(*Imprimante)) {
        // Told once: the class loop stops with it.
        ImpressionAnnulee = true;
        return false;
    }
    CanevasImpression = Imprimante->Canevas();
    // The page set-up ran before the job had a canvas: its font now.
    InitialiserPage(false);
    FenetresImpression().AfficherNotice(QString(), NomTableau);
    return true;
}

QString TitreDocumentImpression(int TypeImpression, const QString& Dossier, const QString& Tableau,
                                const QString& Periode)
{
    // Leaves out the separator when there is no period name. Kind 2 for table 3A and period
    // Trimestre 1 gives "Bulletins 3A - Trimestre 1", and with an empty period just "Bulletins
    // 3A".
    const auto avecPeriode = [&](const QString& Debut) {
        return Periode.isEmpty() ? Debut : Debut + QStringLiteral(" - ") + Periode;
    };
    switch (TypeImpression) {
    case 1:
    case 5: return avecPeriode(Dossier + QStringLiteral(" - ") + Tableau);
    case 2:
    case 10: return avecPeriode(QStringLiteral("Bulletins ") + Tableau);
    case 3: return QStringLiteral("Fiches scolaires du brevet ") + Tableau;
    case 4:
    case 13: return avecPeriode(QStringLiteral("Relevés de notes ") + Tableau);
    case 6: return Tableau;
    case 7: return avecPeriode(QStringLiteral("Graphiques ") + Tableau);
    case 8:
    case 9: return avecPeriode(QStringLiteral("Appréciations ") + Tableau);
    default: return Tableau;
    }
}

// Index from 0 of the last page: the students divided by the rows per page, rounded up, less one.
// 60 students at 25 rows give 84 / 25 = 3 pages, so 2; exactly 50 give 74 / 25 = 2 pages, so 1.
// With no student the result is held at 0, so one page is still produced, and a row count below 1
// is taken as 1 to avoid dividing by zero.
int DernierePageLignes(int Eleves, int LignesParPage)
{
    const int lignes = std::max(1, LignesParPage);
    return std::max(0, (Eleves + lignes - 1) / lignes - 1);
}

// Index from 0 of the last preview page. One student or a blank document counts as one, and an
// empty or exhausted list is raised to one. With 30 students starting at index 10, 20 remain: the
// last page is 19, or 39 when each takes two pages.
int DernierePageEleves(ChoixEleves Choix, int Nombre, int IndexDepart, bool DeuxPages)
{
    int eleves = 1;
    if (Choix == ChoixEleves::APartirDe)
        eleves = Nombre - IndexDepart;
    else if (Choix == ChoixEleves::Tous)
        eleves = Nombre;
    eleves = std::max(1, eleves);
    return DeuxPages ? 2 * eleves - 1 : eleves - 1;
}

namespace {

// The request of a run, gathered by kind.
struct TRequeteRun
{
    // -1 means no period chosen yet; PreparerCopie replaces it with the current period of the
    // table.
    int Periode = -1;
    ChoixEleves Choix = ChoixEleves::Tous;
    int IndexEleve = 0;
    int IndexDepart = 0;
    bool NotesEtMoyennes = true;
    bool AppreciationsSeules = false;
    bool CertainesColonnes = false;
    int LignesParPage = 25;
    int TypeGraphique = 0;
    // Ids of the students as listed by the dialog. IndexEleve and IndexDepart are positions in
    // this list, except in Mode 3, where IndexEleve is a row of the print copy.
    std::vector<int32_t> ltabel;
};

// One run of the dispatcher: its arguments, as the steps may change them
// (a derived kind, Mode 3 for one student of the table window), and the
// request gathered.
struct TRun
{
    // 0 for a run of the dialog, which reads the dialog's choices. 2 can read them too and prints
    // the existing print copy without refilling it. 3 is set by ReunirRequete for the current
    // student of the table window. The remaining value, 1, takes the period of the open table for
    // kinds 1 and 8.
    uint8_t Mode = 0;
    int Type = 0;
    QString Dossier;
    QString Tableau;
    // Passed on to the table loader; for kind 6 it tells a class list (true) from a group list
    // (false).
    bool Synthese = true;
    bool Apercu = false;
    TRequeteRun R;
};

// -1 when no table is open or its window is not shown, which leaves the choice to PreparerCopie.
int PeriodeOuverte()
{
    return TableauOuvert && FenetresImpression().FenetreTableauOuverte() ? TableauOuvert->GetPeriodeCourante() : -1;
}

// Step 1: the drawing surface. False when the run cannot even begin.
bool ChoisirSurface(TRun& Run)
{
    auto& F = FenetresImpression();
    // A run the user starts never inherits the cancel of the previous one;
    // the dialog's class loop (Mode 0) cleared it when it began.
    if (Run.Mode != 0)
        ImpressionAnnulee = false;
    if (!Run.Apercu && !Imprimante && !F.ImprimanteDisponible()) {
        // Nothing at all to print on: the class loop stops there.
        AfficherMessage(TypeMessage::Information, kPasDImprimante);
        ImpressionAnnulee = true;
        return false;
    }
    // Any canvas of an earlier run is dropped here; CommencerImpression installs the new one once
    // the job exists.
    if (!Run.Apercu)
        CanevasImpression = nullptr;
    // Cleared for every run, then set again by ReunirRequete when the student comes from the table
    // window.
    DepuisTableauApercu = false;
    // The later steps dereference both tables without testing them, so the run ends here if either
    // is missing.
    return TableauImpression && TableauOuvert;
}

// Step 2: the request, by kind. False for a kind the dispatcher does not
// print.
bool ReunirRequete(TRun& Run)
{
    auto& F = FenetresImpression();
    TRequeteRun& R = Run.R;
    // Keeps its default values when the dialog is not consulted, that is in modes other than 0 and
    // 2.
    TChoixDialogueImpression choix;
    const bool dialogue = Run.Mode == 0 || Run.Mode == 2;
    if (dialogue)
        choix = F.ChoixDialogue(Run.Type);
    switch (Run.Type) {
    case 1:
    case 8:
        OrientationPortrait = Options.PortraitBilan;
        if (Run.Mode == 0) {
            // The dialog counts periods from 1 and the tables from 0, hence the - 1 here and for
            // the other kinds.
            R.Periode = choix.PeriodeBulletins - 1;
            R.NotesEtMoyennes = !choix.Appreciations;
            // A class summary with appreciations becomes kind 8, which sends it to
            // ImprimerAppreciations instead of the grid printer.
            if (choix.Appreciations)
                Run.Type = 8;
        } else if (Run.Mode == 1)
            R.Periode = PeriodeOuverte();
        else
            R.Periode = TableauImpression->GetPeriodeCourante();
        R.LignesParPage = Options.NombreLignesPageBilan;
        break;
    case 2:
    case 3:
    case 4:
    case 10:
    case 13: {
        // Both facts are read before kind 13 is folded into 4 below, since the kind alone no
        // longer tells a blank transcript afterwards.
        const bool releve = Run.Type == 4 || Run.Type == 13;
        const bool vierge = Run.Type == 10 || Run.Type == 13;
        if (releve)
            OrientationPortrait = true;
        if (Run.Type == 13)
            Run.Type = 4;
        // Mode 2 comes here only if the dialog was really shown; otherwise it is treated as a
        // request for the current row of the table window.
        if (Run.Mode == 0 || (Run.Mode == 2 && choix.DialogueAffiche)) {
            R.Periode = (releve ? choix.PeriodeReleves : choix.PeriodeBulletins) - 1;
            R.IndexEleve = releve ? choix.IndexEleveReleve : choix.IndexEleveBulletin;
            R.IndexDepart = releve ? choix.IndexDepartReleve : choix.IndexDepartBulletin;
            R.Choix = releve ? choix.ElevesReleves : choix.ElevesBulletins;
            // Kind 3 has no blank form: that choice is taken as all the students.
            if (Run.Type == 3 && R.Choix == ChoixEleves::Vierge)
                R.Choix = ChoixEleves::Tous;
            R.ltabel = choix.ltabel;
        } else {
            R.Periode = PeriodeOuverte();
            R.IndexEleve = F.LigneCouranteTableau();
            R.Choix = ChoixEleves::UnEleve;
            R.IndexDepart = 0;
            DepuisTableauApercu = true;
            // From here on the student index is a row of the print copy, not a position in ltabel.
            // Leaving Mode 2 also matters to PreparerCopie, which would otherwise skip refilling
            // the copy from the table.
            Run.Mode = 3;
        }
        if (vierge)
            R.Choix = ChoixEleves::Vierge;
        break;
    }
    case 5:
    case 9:
        OrientationPortrait = Options.PortraitTableaux;
        if (Run.Mode == 0) {
            R.Periode = choix.PeriodeTableaux - 1;
            R.CertainesColonnes = choix.CertainesColonnes;
            R.AppreciationsSeules = choix.AppreciationsSeules;
            // Exactly one way of printing results: marks and averages go to the grid printer,
            // appreciations alone become kind 9, and chosen columns stay kind 5 but go to
            // ImprimerAppreciations.
            R.NotesEtMoyennes = !R.CertainesColonnes && !R.AppreciationsSeules;
            if (R.AppreciationsSeules)
                Run.Type = 9;
        } else if (Run.Mode == 2)
            R.Periode = TableauImpression->GetPeriodeCourante();
        R.LignesParPage = Options.NombreLignesPageTableau;
        break;
    case 6:
        OrientationPortrait = Options.PortraitListes;
        R.LignesParPage = Options.NombreLignesParPage;
        break;
    case 7:
        OrientationPortrait = Options.PortraitGraph;
        R.Periode = choix.PeriodeGraphiques - 1;
        R.TypeGraphique = choix.TypeGraphique;
        if (GraphiqueParEleve(R.TypeGraphique)) {
            R.Choix = choix.ElevesGraphiques;
            R.IndexEleve = choix.IndexEleveGraphique;
            R.IndexDepart = choix.IndexDepartGraphique;
        } else
            R.Choix = ChoixEleves::Vierge;
        R.ltabel = choix.ltabel;
        break;
    default:
        return false;
    }
    // A row count of zero or less in the options would break the page layout, so at least one row
    // is kept.
    R.LignesParPage = std::max(1, R.LignesParPage);
    return true;
}

// Step 3: the print copy, from the open table when the table window shows
// that very table, else from its file. False when it cannot be loaded (the
// loader has said why); Ok tells whether its period is in range (the check
// has said why not).
bool PreparerCopie(TRun& Run, bool& Ok)
{
    auto& F = FenetresImpression();
    TRequeteRun& R = Run.R;
    TGrilleTableau& copie = *TableauImpression;
    Ok = true;
    // A student list uses no table, and Mode 2 prints the copy as it stands. The period is not
    // checked on this road.
    if (Run.Type == 6 || Run.Mode == 2)
        return true;
    if (F.FenetreTableauSur(Run.Dossier, Run.Tableau)) {
        // An open teacher table is saved before it is copied.
        if (TableauOuvert->GetTypeTableau() == TypeTableau::Professeur)
            TableauOuvert->Enregistrer();
        // Two fallbacks in order: the period shown in the open table, then period 1 if that one is
        // -1 as well.
        if (R.Periode == -1)
            R.Periode = TableauOuvert->GetPeriodeCourante();
        if (R.Periode == -1)
            R.Periode = 1;
        // Done before the copy so that the copy carries the requested period. It also moves the
        // open table itself to that period.
        TableauOuvert->SetPeriodeCourante(R.Periode);
        if (Run.Type == 3 && TableauOuvert->GetNombrePeriodesNormales() != R.Periode)
            F.AfficherOngletPeriode(TableauOuvert->GetNombrePeriodesNormales());
        copie.Copier(*TableauOuvert);
    } else {
        if (!ChargerTableauImpression(copie, Run.Dossier, Run.Tableau, R.Periode, Run.Synthese, true))
            return false;
        // Read back from the copy, so the title, the checks and the drawing use the period it was
        // really loaded with, even when -1 was asked for.
        R.Periode = copie.GetPeriodeCourante();
    }
    // The result goes to Ok and not to the return value because charts answer a bad period with a
    // warning of their own in VerifierDocument.
    Ok = VerifierPeriodeImpression(R.Periode, copie);
    return true;
}

// Step 4: the report card's own orientation, and the charts' averages. A
// chart with nothing to show cancels the run after its warning.
bool VerifierDocument(TRun& Run, bool Ok)
{
    TGrilleTableau& copie = *TableauImpression;
    // Can be decided only now: this orientation belongs to the table, so the print copy must be
    // filled first.
    if (Run.Type == 2 || Run.Type == 3 || Run.Type == 10)
        OrientationPortrait = copie.OptionsImpression[30];
    if (Run.Type == 7) {
        // These two chart types need at least one column in the period. The count is taken only
        // when the period has passed its check.
        if (Ok && (Run.R.TypeGraphique == 4 || Run.R.TypeGraphique == 6))
            Ok = copie.GetNombreColonnes(Run.R.Periode, true) > 0;
        if (!Ok) {
            AfficherMessage(TypeMessage::Avertissement, kPasDeMoyennes);
            ImpressionAnnulee = true;
        }
    }
    return Ok;
}

// The document's title, on every road of the run: the PDF file proposed,
// and the job's title after its prefix.
QString TitreRun(const TRun& Run)
{
    // Kind 6 has no period, and the print copy is not filled for it, so no name is asked of it.
    const QString periode = Run.Type == 6 ? QString() : TableauImpression->GetNomPeriode(Run.R.Periode);
    return TitreDocumentImpression(Run.Type, Run.Dossier, Run.Tableau, periode);
}

// Step 5: the period, the job on the chosen printer, the page set-up and
// the copies. False when no job could be had (the PDF file declined),
// which stops the class loop too.
bool MettreEnPage(const TRun& Run)
{
    if (Run.Type != 6)
        TableauImpression->SetPeriodeCourante(Run.R.Periode);
    // A printer already in place is kept. Otherwise the title is handed over at once, as it names
    // the PDF file proposed to the user.
    if (!Run.Apercu && !Imprimante) {
        if (!FenetresImpression().PreparerImprimante(TitreRun(Run))) {
            ImpressionAnnulee = true;
            return false;
        }
    }
    // Comes after the orientation has been settled by ReunirRequete and VerifierDocument. For a
    // printer run, CommencerImpression repeats it once the canvas exists.
    InitialiserPage(Run.Apercu);
    if (Imprimante)
        Imprimante->SetCopies(CopiesPourType(Run.Type));
    return true;
}

// Step 6: kinds 1 and 5, the whole table, through the grid printer.
void ImprimerGrille(const TRun& Run)
{
    auto& F = FenetresImpression();
    TitreImpression = TitreRun(Run);
    // Fills the shared grids grEntete and grElevesImpression that the grid printer reads below, so
    // it must run before either the preview or the print. Its return value is used for the number
    // of summary columns.
    const int n = DocumentsImpression().RemplirGrilleTableau(Run.Type, Run.R.Periode);
    if (Run.Apercu) {
        // For the grid preview this holds the value returned by the filling, not the period of the
        // request.
        PeriodeApercu = n;
        DossierApercu = Run.Dossier;
        TableauApercu = TitreImpression;
        TypeApercu = Run.Type;
        ModeDessinApercu = 2;
        F.AfficherApercu(2);
        return TerminerRun(true);
    }
    auto t = std::make_unique<TTabImpr>(grEntete, grElevesImpression, TitreImpression, Run.R.LignesParPage, 3, 0, 3,
                                        &Options.PoliceImpression);
    t->TypeTableau = static_cast<uint8_t>(Run.Type);
    // Kind 5 takes the returned value as it is, kind 1 takes one less.
    t->NombreColonnesSynthese = Run.Type == 5 ? n : n - 1;
    t->Couleurs = true;
    F.SetModeTaille(1);
    t->SetTaille(F.ModeTaille(), 1);
    const TGeometrieImprimante g = Imprimante->Geometrie();
    // The width offered to the columns is the physical width less the left offset on both sides:
    // 4960 with an offset of 100 leaves 4760. It has to be computed before Imprimer, which is
    // given NombrePages.
    t->CalculerPages(g.LargeurPhysique - 2 * g.DecalageGauche);
    bool resultat = false, afficher = true;
    t->Imprimer(nullptr, 0, resultat, afficher, 0, 0, false, t->NombrePages());
    // Ownership passes to the windows, which hold the object beyond this function; t is empty from
    // here on.
    F.GarderTabImpr(std::move(t));
    TerminerRun(false);
}

// Step 7: kinds 8 and 9, and the chosen columns: one page per row page.
// The row pages follow the number of students, so no class loses its
// statistics rows to a page that never comes.
void ImprimerAppreciations(const TRun& Run)
{
    auto& F = FenetresImpression();
    auto& D = DocumentsImpression();
    TGrilleTableau& copie = *TableauImpression;
    const int lignes = Run.Type == 8 ? Options.NombreLignesPageBilan : Options.NombreLignesPageTableau;
    // Index of the last page, so r + 1 pages are printed.
    const int r = DernierePageLignes(copie.GetNombreLignesEleves(), lignes);
    if (Run.Apercu && Run.Type != 5) {
        DernierePageColonnesApercu = 0;
        PageEleveApercu = 0;
        DernierePageLignesApercu = r;
        PageLigneApercu = 0;
        DernierePageApercu = r;
        NumeroPageApercu = 1;
        PeriodeApercu = Run.R.Periode;
        DossierApercu = copie.NomDossier;
        TableauApercu = copie.NomTableau;
        TypeApercu = Run.Type;
        ModeApercu = Run.Mode;
        ModeDessinApercu = 1;
        F.AfficherApercu(1);
        return TerminerRun(true);
    }
    // Kind 5 with chosen columns has no preview: the run ends without opening a window.
    if (Run.Apercu)
        return TerminerRun(true);
    if (!CommencerImpression(TitreRun(Run), copie.NomTableau))
        return AbandonnerRun();
    // The column printer gets the number of row pages in one call and no page is started for it
    // here; the appreciations are drawn page by page in the loop.
    if (Run.R.CertainesColonnes)
        D.ImprimerTableauParColonnes(copie.NomDossier, copie.NomTableau, r + 1);
    else
        for (int i = 0; i <= r; ++i) {
            // Tested before each page, since a cancel can arrive while the notice is refreshed at
            // the end of the previous turn.
            if (ImpressionAnnulee)
                return AbandonnerRun();
            D.ImprimerTableauAppreciations(copie.NomDossier, copie.NomTableau, i, r, Run.R.Periode, Run.Type, false);
            F.RafraichirNotice();
            // No new page after the last one, which would leave a blank sheet.
            if (i < r)
                NouvellePageRun();
        }
    // Catches a cancel made during the last page or during the column printing, neither of which
    // the loop sees.
    if (ImpressionAnnulee)
        return AbandonnerRun();
    TerminerRun(false);
}

// A linked teacher table open on another workstation stops the
// run (after its message).
bool TableauxLiesLibres(const TRun& Run)
{
    TGrilleTableau& copie = *TableauImpression;
    const TypeTableau genre = copie.GetTypeTableau();
    // Only these two kinds of table are checked for links, and a blank document shows no student's
    // marks, so it does not wait for them.
    if (Run.R.Choix == ChoixEleves::Vierge
        || (genre != TypeTableau::SyntheseClasse && genre != TypeTableau::Recapitulatif))
        return true;
    const int colonnes = copie.GetNombreColonnes(Run.R.Periode, true);
    for (int c = 0; c < colonnes; ++c) {
        const QString dossier = copie.GetNomDossierLien(c, Run.R.Periode);
        // An empty folder name marks a column with no linked table. The search ends at the first
        // table in use, so the user gets one message and not one per column.
        if (!dossier.isEmpty() && TableauOuvertAilleurs(copie.GetNomTableauLien(c, Run.R.Periode), dossier))
            return false;
    }
    return true;
}

// The preview request of a document per student.
void ApercuParEleve(const TRun& Run, int Nombre, bool DeuxPages, bool UnParPage)
{
    const TRequeteRun& R = Run.R;
    const bool vierge = R.Choix == ChoixEleves::Vierge;
    int type = Run.Type;
    // ReunirRequete turned kind 13 into 4, so the blank kind is restored for the preview window,
    // which receives a kind but not the choice of students. A blank report card likewise becomes
    // 10.
    if (vierge && type == 4)
        type = 13;
    if (vierge && type == 2)
        type = 10;
    PageEleveApercu = 1;
    NumeroPageApercu = 1;
    IndexEleveApercu = R.Choix == ChoixEleves::UnEleve    ? R.IndexEleve
                       : R.Choix == ChoixEleves::APartirDe ? R.IndexDepart
                                                           : 0;
    // Two pages per student apply to report cards only, so the transcript kinds are excluded.
    DernierePageApercu = DernierePageEleves(R.Choix, Nombre, R.IndexDepart, DeuxPages && type != 4 && type != 13);
    // Two transcripts share a sheet, so the last index is halved: 25 students give 24 / 2 = 12,
    // that is 13 sheets, the last one half filled.
    if (Run.Type == 4 && !UnParPage)
        DernierePageApercu /= 2;
    PeriodeApercu = R.Periode;
    DossierApercu = TableauImpression->NomDossier;
    TableauApercu = TableauImpression->NomTableau;
    TypeApercu = type;
    ModeApercu = Run.Mode;
    ElevesApercu = Run.Mode == 3 ? std::vector<int32_t>{} : R.ltabel;
    ModeDessinApercu = 1;
    FenetresImpression().AfficherApercu(1);
}

// The documents of the students chosen, on the printer.
void ImprimerEleves(const TRun& Run, int Nombre, bool DeuxPages, PagesBulletin Pages, bool UnParPage)
{
    auto& F = FenetresImpression();
    auto& D = DocumentsImpression();
    TGrilleTableau& copie = *TableauImpression;
    const TRequeteRun& R = Run.R;
    const int Type = Run.Type;
    const bool vierge = R.Choix == ChoixEleves::Vierge;
    if (!CommencerImpression(TitreRun(Run), copie.NomTableau))
        return AbandonnerRun();
    // Both bounds are included. With an empty list, Tous gives 0 to -1 and the loop does not run.
    int premier = 0, dernier = 0;
    switch (R.Choix) {
    case ChoixEleves::Vierge: premier = dernier = 0; break;
    case ChoixEleves::UnEleve: premier = dernier = R.IndexEleve; break;
    case ChoixEleves::APartirDe: premier = R.IndexDepart; dernier = Nombre - 1; break;
    case ChoixEleves::Tous: premier = 0; dernier = Nombre - 1; break;
    }
    for (int K = premier; K <= dernier; ++K) {
        std::shared_ptr<TEleve> eleve;
        int ligne = -1;
        if (!vierge) {
            // In Mode 3, K is a row of the copy; otherwise it is a position in ltabel, and a
            // position outside the list gives id 0 instead of reading past its end. A blank
            // document skips the lookup and keeps a null student and row -1.
            const int32_t id = Run.Mode == 3 ? copie.GetIdEleve(K)
                                             : (K >= 0 && K < Nombre ? R.ltabel[static_cast<std::size_t>(K)] : 0);
            eleve = ChercherEleveParId(ListeEleves, id);
            ligne = Run.Mode == 3 ? K : copie.ChercherLigneEleve(id);
        }
        // Counted from the first student printed, not from the start of the class, so the first
        // transcript takes the top half: starting at 3, student 3 is on top, 4 below, 5 on top of
        // the next sheet. A full page or a single student counts as the top half.
        const bool moitieHaute = Type != 4 || UnParPage || R.Choix == ChoixEleves::UnEleve || (K - premier) % 2 == 0;
        // Transcripts get a second copy only on a full page, because an extra copy would upset the
        // pairing of two students per sheet.
        const bool deuxResponsables = ((Type == 2 || Type == 10) && copie.OptionsImpression[17])
                                      || (Type == 4 && copie.OptionsImpression[24] && copie.OptionsImpression[29]);
        const int copies = eleve && deuxResponsables && eleve->EnvoiDeuxResponsables ? 2 : 1;
        for (int j = 1; j <= copies; ++j) {
            if (j == 2)
                NouvellePageRun();
            F.RafraichirNotice();
            // 1 or 2 tells the drawing which of the two recipients this copy is for; -1 goes with
            // a blank document.
            const int responsable = eleve ? j : -1;
            const TEleve* e = eleve.get();
            if ((Type == 2 || Type == 10) && DeuxPages) {
                // The user may print just the first or just the second pages, for example to turn
                // the paper over by hand. The page break between them is needed only when both are
                // printed.
                if (Pages != PagesBulletin::Seconde)
                    D.ImprimerBulletinEleve(e, ligne, 1, R.Periode, responsable, false);
                if (Pages == PagesBulletin::LesDeux) {
                    // A cancel is seen between the two pages too.
                    F.RafraichirNotice();
                    if (ImpressionAnnulee)
                        return AbandonnerRun();
                    NouvellePageRun();
                }
                if (Pages != PagesBulletin::Premiere)
                    D.ImprimerBulletinEleve(e, ligne, 2, R.Periode, responsable, false);
            } else if (Type == 2 || Type == 10)
                D.ImprimerBulletinEleve(e, ligne, 1, R.Periode, responsable, false);
            else if (Type == 4)
                D.ImprimerReleveEleve(e, ligne, moitieHaute, responsable, false);
            else if (Type == 7) {
                // A class chart is drawn from row 0 with empty names, a student's chart from the
                // student's own row. A chart whose data fail the check is skipped without stopping
                // the run.
                if (!GraphiqueParEleve(R.TypeGraphique)) {
                    if (D.VerifierDonneesGraphe(R.TypeGraphique, 0, copie.GetPeriodeCourante()))
                        D.ImprimerGraphe(R.TypeGraphique, 0, D.GetTitreGraphe(R.TypeGraphique, QString(), QString()),
                                         copie);
                } else if (e && D.VerifierDonneesGraphe(R.TypeGraphique, ligne, copie.GetPeriodeCourante()))
                    D.ImprimerGraphe(R.TypeGraphique, ligne, D.GetTitreGraphe(R.TypeGraphique, e->Nom, e->Prenom),
                                     copie);
            }
            if (ImpressionAnnulee)
                return AbandonnerRun();
        }
        if (ImpressionAnnulee)
            return AbandonnerRun();
        // No new page after the last document, nor after a top half whose lower half is still to
        // be filled. With students 0 to 2, two to a sheet, the only break comes after student 1.
        if (K < dernier && !(Type == 4 && !UnParPage && moitieHaute))
            NouvellePageRun();
        if (Type == 7 && !GraphiqueParEleve(R.TypeGraphique))
            break;
    }
    TerminerRun(false);
}

// Step 8: kinds 2, 3, 4, 7 and 10, one document per student.
void ImprimerParEleve(const TRun& Run)
{
    TGrilleTableau& copie = *TableauImpression;
    // The count must match what K indexes in ImprimerEleves: rows of the copy in Mode 3, entries
    // of ltabel otherwise.
    const int nombre = Run.Mode == 3 ? copie.GetNombreLignesEleves() : static_cast<int>(Run.R.ltabel.size());
    // Ending through TerminerRun clears the flag, so a class whose linked tables are busy is
    // passed over and the class loop continues.
    if (!TableauxLiesLibres(Run))
        return TerminerRun(Run.Apercu);

    // The exam layout and the pages of a two-page report card.
    bool deuxPages = false;
    PagesBulletin pages = PagesBulletin::LesDeux;
    if (Run.Type == 2 || Run.Type == 10) {
        // Called before option 19 is read, so whatever it adapts in the copy counts in the number
        // of pages.
        AdapterMiseEnPageExamen(copie, Run.R.Periode);
        deuxPages = !copie.OptionsImpression[19];
        // The question concerns printed two-page report cards only; a preview keeps both pages.
        // Declining it ends this class without cancelling the following ones.
        if (!Run.Apercu && deuxPages && !FenetresImpression().DemanderPagesBulletin(pages))
            return TerminerRun(Run.Apercu);
    }
    const bool unParPage = copie.OptionsImpression[24];
    if (Run.Apercu) {
        ApercuParEleve(Run, nombre, deuxPages, unParPage);
        return TerminerRun(true);
    }
    ImprimerEleves(Run, nombre, deuxPages, pages, unParPage);
}

// Step 9: kind 6, a student list through the list printer.
void ImprimerListe(const TRun& Run)
{
    auto& F = FenetresImpression();
    // For a student list, Dossier carries the code of the class or the name of the group, and
    // Synthese says in which of the two to look it up.
    const int32_t id = Run.Synthese ? GetIdClasseParCode(Run.Dossier) : GetIdParNom(ListeRgpments, Run.Dossier);
    DocumentsImpression().RemplirListeEleves(Run.Synthese, id);
    TitreImpression = Run.Tableau;
    if (Run.Apercu) {
        PeriodeApercu = Run.Synthese ? 0 : 1;
        DossierApercu = Run.Dossier;
        TableauApercu = Run.Tableau;
        TypeApercu = 6;
        ModeDessinApercu = 0;
        F.AfficherApercu(0);
        return TerminerRun(true);
    }
    // The list printer does not go through CommencerImpression, so the orientation is given to the
    // printer directly, before the width is read from its geometry.
    Imprimante->SetOrientation(OrientationPortrait);
    auto t = std::make_unique<TTableauImpr>(grEntete, 0, grElevesImpression, TitreImpression, Run.R.LignesParPage,
                                            &Options.PoliceImpression);
    t->Couleurs = true;
    t->SetTaille(F.ModeTaille(), 0.5);
    // The width handed over is one and a half times the paper width in millimetres: 210 mm gives
    // 315.
    t->CalculerPages(static_cast<int>(1.5 * Imprimante->Geometrie().LargeurMm));
    bool resultat = false, afficher = true;
    t->Imprimer(nullptr, 0, resultat, afficher, 0, 0, false, t->NombrePages());
    F.GarderTableauImpr(std::move(t));
    TerminerRun(false);
}

// The run's steps in their order, from the surface to the end.
void DeroulerRun(TRun& run)
{
    if (!ChoisirSurface(run) || !ReunirRequete(run))
        return;
    bool Ok = true;
    // Passing true keeps TerminerRun away from the printer, for which no job has begun yet. It
    // clears the flag, so the next class is still tried.
    if (!PreparerCopie(run, Ok))
        return TerminerRun(true);
    // A chart returns without TerminerRun because VerifierDocument has just set the flag, and
    // TerminerRun would clear it. The other kinds do clear it and let the class loop continue.
    if (!VerifierDocument(run, Ok))
        return run.Type == 7 ? void() : TerminerRun(true);
    // A plain return again, to keep the flag set when no printer could be had.
    if (!MettreEnPage(run))
        return;

    // Kind 5 is settled here or on the next test according to the request; kind 8 or 9 does not
    // match here even if NotesEtMoyennes kept its default value.
    if ((run.Type == 1 || run.Type == 5) && run.R.NotesEtMoyennes)
        return ImprimerGrille(run);
    if (run.Type == 8 || run.Type == 9 || (run.Type == 5 && run.R.CertainesColonnes))
        return ImprimerAppreciations(run);
    if (run.Type == 2 || run.Type == 3 || run.Type == 4 || run.Type == 7 || run.Type == 10)
        return ImprimerParEleve(run);
    if (run.Type == 6)
        return ImprimerListe(run);
    TerminerRun(run.Apercu);
}

} // namespace

void LancerImpression(uint8_t Mode, int Type, const QString& Dossier, const QString& Tableau, bool Synthese,
                      bool Apercu)
{
    TRun run{ Mode, Type, Dossier, Tableau, Synthese, Apercu, {} };
    // Each linked teacher table is read once for the run, the preview's page
    // turns included; the next run reads them anew.
    const TPorteeTableauxLies tableauxLies;
    // Every end of a printer run gives its job back, the failed checks
    // included: the next run makes its own (and asks its own PDF file).
    struct FinRun
    {
        // Declared outside the try block, so its destructor runs after the catch has dropped the
        // job, and also on the early returns of DeroulerRun.
        bool Apercu;
        ~FinRun()
        {
            if (!Apercu)
                FenetresImpression().LibererImprimante();
        }
    } fin{ Apercu };
    try {
        DeroulerRun(run);
    } catch (const ErreurFichierBase& erreur) {
        // A file of the run could not be read: the job begun is dropped,
        // before the printer is given back, and the dialog's class loop
        // stops.
        AbandonnerRun();
        // Set after AbandonnerRun so that the classes still waiting are not printed.
        ImpressionAnnulee = true;
        SignalerErreur(kCommandeNonAboutie, erreur.Texte());
    }
}

void ImprimerDepuisDialogue(const TDemandeImpression& Demande, bool Apercu)
{
    auto& F = FenetresImpression();
    // The user starts a new run: a cancel or refusal of the last one is
    // forgotten, or the class loop would not even begin.
    ImpressionAnnulee = false;
    // Tested before the logo is loaded, so this early return has nothing to release.
    if (!Apercu && !F.ImprimanteDisponible()) {
        AfficherMessage(TypeMessage::Information, kPasDImprimante);
        return;
    }
    // The logo is loaded once for all the classes of the request and released after the last one;
    // class summaries and the other tabs do without it.
    const bool logo = (Demande.Onglet == OngletImpression::Bulletins && Demande.Document != DocumentBulletin::BilanClasse)
                      || Demande.Onglet == OngletImpression::Releves;
    if (logo)
        ChargerLogo();
    const QStringList classes = Demande.UneClasse ? QStringList{ Demande.ClasseUnique } : Demande.Classes;
    switch (Demande.Onglet) {
    case OngletImpression::Bulletins:
        if (Demande.Document == DocumentBulletin::BilanClasse) {
            if (Apercu)
                LancerImpression(0, 1, Demande.Dossier, Demande.ClasseUnique, true, true);
            else
                for (const QString& c : classes) {
                    if (ImpressionAnnulee)
                        break;
                    LancerImpression(0, 1, Demande.Dossier, c, true, false);
                }
            break;
        }
        // A preview shows one class, whatever number was selected; printing goes through the whole
        // list.
        for (const QString& c : Apercu ? QStringList{ Demande.ClasseUnique } : classes) {
            if (ImpressionAnnulee)
                break;
            const int type = Demande.Document == DocumentBulletin::FicheBrevet ? 3 : 2;
            // The class is selected before the run starts because a Mode 0 run reads the dialog's
            // choices, the list of students included, in its first steps.
            F.ChoisirClasse(type, c);
            LancerImpression(0, type, Demande.Dossier, c, true, Apercu);
        }
        break;
    case OngletImpression::Releves:
        for (const QString& c : Apercu ? QStringList{ Demande.ClasseUnique } : classes) {
            if (ImpressionAnnulee)
                break;
            F.ChoisirClasse(4, c);
            LancerImpression(0, 4, Demande.Dossier, c, true, Apercu);
        }
        break;
    case OngletImpression::Tableaux:
        LancerImpression(0, 5, Demande.Dossier, Demande.Tableau, false, Apercu);
        break;
    case OngletImpression::Listes:
        // The arguments change meaning for a list: the title travels as the table name, and
        // ListeClasse takes the place of Synthese to tell a class from a group.
        LancerImpression(0, 6, Demande.Dossier, Demande.Titre, Demande.ListeClasse, Apercu);
        break;
    case OngletImpression::Graphiques:
        // Charts are not previewed from the dialog; the request does nothing in that case.
        if (Apercu)
            break;
        for (const QString& c : classes) {
            if (ImpressionAnnulee)
                break;
            F.ChoisirClasse(7, c);
            LancerImpression(0, 7, Demande.Dossier, c, Demande.GraphesSyntheses, false);
        }
        break;
    default:
        break;
    }
    if (logo)
        LibererLogo();
}

} // namespace qv
