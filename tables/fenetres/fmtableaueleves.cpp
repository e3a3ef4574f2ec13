// The table window's commands that tie a column to an exam or a simulation
// period, remove such a period, insert a student and erase marks. The
// document changes through the tables' procedures; the grids follow here.
#include "base/fichiersbase.h"
#include "base/outils.h"
#include "tables/fenetres/fmtableau.h"
#include "platform/fenetres/sablier.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "tables/effacementnotes.h"
#include "tables/examenssimulations.h"
#include "tables/fenetres/fminsereleve.h"
#include "tables/fenetres/fmlegendetabsynth.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/insertioneleve.h"
#include "tables/liensimport.h"
#include "tables/lignestableau.h"
#include "tables/tableauxpartages.h"
#include "tables/vuetableau.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>

namespace qv {

namespace {

// Ends the questions of this file. The text before it must bring its own closing space.
const QString kContinuer = QStringLiteral("Etes-vous sûr de vouloir continuer ?");

using disposition::M;

// True only for an explicit Yes, so each caller can return at once on any other answer.
bool Confirmer(const QString& Texte, QWidget* Parent)
{
    return AfficherMessage(TypeMessage::Confirmation, Texte, BoutonsMessage::OuiNon, Parent) == ReponseMessage::Oui;
}


} // namespace

// ---------------------------------------------------------------- exam and simulation columns

void TfmTableau::AjouterDevoirExamen(int NumExamen)
{
    // The exam's number is first turned into the index of its period. A negative index, for a
    // number without a period, is sorted out by AjouterDevoirPeriode.
    if (TableauOuvert)
        AjouterDevoirPeriode(PeriodeExamen(*TableauOuvert, NumExamen), true);
}

void TfmTableau::AjouterDevoirSimulation(int NumSimulation)
{
    // Same path as for an exam; the false flag selects the simulation's refusals, wording and
    // link.
    if (TableauOuvert)
        AjouterDevoirPeriode(PeriodeSimulation(*TableauOuvert, NumSimulation), false);
}

void TfmTableau::AjouterDevoirPeriode(int Liee, bool Examen)
{
    // Needs an open table: both callers test it before the call.
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    // The target is the focused header column, not the one focused in the grades.
    const int k = grtitres->Col();
    // No period of that rank, the comments column or the year: nothing to tie.
    if (Liee < 0 || k < 0 || k >= M() || p >= T.GetNombrePeriodes())
        return;
    // Runs last on every exit below, so the period is drawn only once the header cells, the
    // coefficient and the link are all in place.
    const auto fin = qScopeGuard([this] {
        TableauModifie = true;
        AfficherPeriode();
    });
    // A simulation has a check of its own, made before the common one. The second is asked only if
    // the first found nothing, so the user sees one message at most.
    QString refus = Examen ? QString() : RefusDevoirSimulation(T);
    if (refus.isEmpty())
        refus = RefusDevoir(T, k, p);
    if (!refus.isEmpty()) {
        AfficherMessage(TypeMessage::Avertissement, refus, BoutonsMessage::Ok, this);
        return;
    }
    const bool professeur = T.GetTypeTableau() == TypeTableau::Professeur;
    // An index below the used count means that the column is already taken and the user must agree
    // to lose it. With 4 used columns, k = 3 asks and k = 4 does not.
    if (k < T.GetNombreColonnes(p, true)) {
        const QString question
            = Examen ? QStringLiteral("ATTENTION! Un devoir existe déjà dans cette colonne. Si vous ajoutez un "
                                      "\"examen\" dans cette colonne, le devoir sera DEFINITIVEMENT supprimé. ")
                     : QStringLiteral("ATTENTION! Un devoir existe déjà dans cette colonne. Si vous ajoutez un "
                                      "\"simulation\" dans cette colonne, le devoir sera DEFINITIVEMENT supprimé. ");
        if (!Confirmer(question + kContinuer, this))
            return;
        // The exam replaces the assignment under a number of its own.
        if (Examen && professeur)
            T.SetNumeroColonne(k, p, T.NouveauNumeroColonne(k, p));
    }
    // Has to come before the writing: it blanks header rows 1 to 3, which would wipe a title, date
    // or coefficient set earlier.
    ViderColonneDevoir(k);
    EcrireCoefficientDevoir(T, p, k, Examen);
    // The column takes the name of the tied period as its title.
    ModifierEnTete(k, 1, T.GetNomPeriode(Liee));
    if (Examen) {
        // Row 2 holds a date only in a teacher table, so today's date is written there and not in
        // the other kinds.
        if (professeur)
            ModifierEnTete(k, 2, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        LierColonneExamen(T, p, k, Liee);
    } else {
        LierColonneSimulation(T, p, k, Liee);
    }
}

void TfmTableau::ViderColonneDevoir(int Colonne)
{
    // Header rows 1 to 3 are blanked on the screen; row 0 is kept, since it carries the column's
    // number, which belongs to the place and not to the contents.
    QScopedValueRollback<bool> garde(synchronisation_, true);
    for (int r = 1; r <= 3; ++r)
        grtitres->SetCells(Colonne, r, QString());
    // Then as the clear command: the document column and its statistics.
    ViderColonne(Colonne);
}

void TfmTableau::SupprimerPeriode(TGrilleTableau& Tableau, int Periode)
{
    if (!TableauOuvert || !TableauAuxiliaire)
        return;
    // The name and the kind are those of the open table, which the callers
    // always pass.
    const int type = TableauOuvert->GetTypePeriode(Periode);
    // Only periods of kind 1 or 2 can be removed; any other, or an index outside the table's
    // periods, ends the command without a word.
    if (Periode < 0 || Periode >= TableauOuvert->GetNombrePeriodes() || (type != 1 && type != 2))
        return;
    if (!Confirmer(QStringLiteral("ATTENTION, vous allez supprimer une période") + QLatin1Char(' ') + QLatin1Char('"')
                       + TableauOuvert->GetNomPeriode(Periode) + QLatin1Char('"') + QLatin1Char('.')
                       + QLatin1Char(' ') + kContinuer,
                   this))
        return;
    // The auxiliary table is lent as working space, so whatever it held before is lost by this
    // command.
    const bool supprimee = SupprimerPeriodeDocument(Tableau, *TableauAuxiliaire, Periode);
    // The scratch document holds the copy only for the removal.
    TableauAuxiliaire->Reinitialiser();
    if (!supprimee)
        return;
    {
        // The tabs are rebuilt from nothing, since the periods after the removed one have moved
        // down by one. synchronisation_ stays raised while tabs vanish and return, because the tab
        // index changes on its own meanwhile.
        QScopedValueRollback<bool> garde(synchronisation_, true);
        while (TabSet1->count() > 0)
            TabSet1->removeTab(0);
        for (const QString& onglet : LibellesOngletsPeriodes(Tableau))
            TabSet1->addTab(onglet);
        TabSet1->setCurrentIndex(0);
    }
    // The old index may no longer exist: with four periods and the last one removed, index 3 would
    // point past the end. It is set before the display, which draws the current period.
    Tableau.SetPeriodeCourante(0);
    TableauModifie = true;
    AfficherPeriode();
    // Comes last, so that the menus are refreshed from the shortened list of periods.
    ServicesFenetres().ActualiserMenusTableau();
}

// ---------------------------------------------------------------- students

void TfmTableau::InsererEleve()
try {
    // The whole body stands in a function try block: a base file error raised at any step arrives
    // in the handler at the end.
    if (!TableauOuvert)
        return;
    // The chooser stays for the next request until a student goes in.
    if (!fmInsererEleve)
        fmInsererEleve = new TfmInsererEleve(this);
    if (fmInsererEleve->exec() != QDialog::Accepted)
        return;
    const int id = IdLigneEleveInsertion(fmInsererEleve->LigneChoisie());
    // An id of 0 or less means that no student was chosen, and an id not found in the list gives
    // null. Both end the command with nothing changed.
    const std::shared_ptr<TEleve> eleve = id > 0 ? ChercherEleveParId(ListeEleves, id) : nullptr;
    if (!eleve)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // A student may appear only once in a table. The chooser is kept after this refusal, ready for
    // the next request.
    if (T.EleveDansTableau(id)) {
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Action impossible : l'élève que vous voulez insérer est déjà présent dans le "
                                       "tableau. "),
                        BoutonsMessage::Ok, this);
        return;
    }
    const int n = std::max(0, T.GetNombreLignesEleves());
    // The newcomer goes in at the focused row and pushes the others down. The range includes n,
    // one past the last student, which appends; a focus of -1 inserts at the top.
    const int y = std::clamp(grNotes->Row(), 0, n);
    const int p = T.GetPeriodeCourante();
    {
        QScopedValueRollback<bool> garde(synchronisation_, true);
        // Makes room for one row in a grid. Copying runs from the bottom up, so that a cell is
        // read before it is overwritten; from the top down, the first row would be repeated all
        // the way. With Debut = 1 and Fin = 3, row 3 takes row 2, row 2 takes row 1, and row 1 is
        // blanked.
        const auto descendre = [](TGrilleString* Grille, int Debut, int Fin) {
            Grille->SetRowCount(Fin + 1);
            for (int c = 0; c < Grille->ColCount(); ++c) {
                for (int r = Fin; r > Debut; --r)
                    Grille->SetCells(c, r, Grille->Cells(c, r - 1));
                Grille->SetCells(c, Debut, QString());
            }
        };
        descendre(grNoms, y, n);
        descendre(grNotes, y, n);
        // This grid has one row more at the top than the other two, so both bounds are one higher.
        descendre(grMoy, y + 1, n + 1);
        // Before the insertion the last row was n - 1; now it is n.
        ScrollBar1->setMaximum(n);
        grNoms->SetCells(0, y, eleve->Nom);
        grNoms->SetCells(1, y, eleve->Prenom);
        grNoms->SetCells(2, y, eleve->DateNaissance);
        grNoms->SetCells(3, y, QString::number(eleve->Id));
        grNoms->SetCells(4, y, GetCodeClasse(eleve->ClasseId));
    }
    // The document follows the same shift as the grids. The line must be opened before the id is
    // set, otherwise the id of the student who stood at y would be replaced.
    InsererLigneDocument(T, y);
    T.SetIdEleve(y, id);
    T.SetNombreEleves(T.GetNombreEleves() + 1);
    EcrireNombreEleves(T.GetNombreEleves());
    TableauModifie = true;

    // The newcomer's subject averages come from the linked teacher tables.
    if (T.GetTypeTableau() == TypeTableau::SyntheseClasse) {
        // The bound is read again on each pass, because the width can grow inside the loop.
        for (int l = 0; l < std::min(T.GetLargeurFichier(), M()); ++l) {
            const QString dossier = T.GetNomDossierLien(l, p);
            const QString tableau = T.GetNomTableauLien(l, p);
            // Both names are needed to find the linked table; a column without them is not
            // imported and stays blank for the newcomer.
            if (dossier.isEmpty() || tableau.isEmpty())
                continue;
            ImporterColonne(T, dossier, tableau, ImportInsertionEleve, l, p, -1);
            if (T.GetLargeurFichier() < grNotes->Col() + 1)
                T.SetLargeurFichier(grNotes->Col() + 1);
            EcrireNombreColonnes(T.GetNombreColonnes(p, true));
        }
    }
    AfficherPeriode();
    // Dropped only after a successful insertion. deleteLater leaves the destruction to the event
    // loop, and the null pointer makes the next request build a new chooser.
    fmInsererEleve->deleteLater();
    fmInsererEleve = nullptr;
} catch (const ErreurFichierBase& erreur) {
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
}

// ---------------------------------------------------------------- erasing marks

void TfmTableau::EffacerNotesEleve()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int y = grNotes->Row();
    // The focus may be on a row that holds no student; nothing is then asked.
    if (y < 0 || y >= T.GetNombreLignesEleves())
        return;
    // The name and first name come from the first two columns of grNoms, which must therefore be
    // on the same row numbering as grNotes.
    if (!Confirmer(QStringLiteral("Vous allez effacer les notes de ") + grNoms->Cells(0, y) + QLatin1Char(' ')
                       + grNoms->Cells(1, y) + QStringLiteral(". ") + kContinuer,
                   this))
        return;
    TableauModifie = true;
    const int p = T.GetPeriodeCourante();
    {
        QScopedValueRollback<bool> garde(synchronisation_, true);
        for (int c = 0; c < grNotes->ColCount(); ++c)
            grNotes->SetCells(c, y, QString());
    }
    EffacerNotesEleveDocument(T, p, y);
    // The student counted in the statistics of each column, so all the columns in use are
    // refreshed, not just one.
    for (int c = 0; c < std::min(T.GetLargeurFichier(), M()); ++c)
        AfficherStatColonne(c);
    // Only this row's average has changed. It is worked out before the period's statistics are
    // shown.
    CalculerMoyenneEleve(y);
    AfficherStatPeriode();
}

void TfmTableau::EffacerNotesColonnes(bool Interactif, TGrilleTableau& Tableau, int Colonne, int Periode)
{
    // Two uses: with Interactif the selection decides and Colonne is ignored; without it exactly
    // the given column is erased, in the document alone.
    int premiere = Colonne;
    int derniere = Colonne;
    if (Interactif) {
        // The selection fields count from 1. A selection of 3 to 5 gives columns 2 to 4, and the
        // question adds 1 again to say 3 à 5.
        premiere = ColonneDebutSelection - 1;
        derniere = std::max(premiere, ColonneFinSelection - 1);
        const QString question =
            premiere < derniere
                ? QStringLiteral("Vous allez effacer les notes des colonnes n° ") + QString::number(premiere + 1)
                      + QStringLiteral(" à ") + QString::number(derniere + 1) + QStringLiteral(". ")
                : QStringLiteral("Vous allez effacer les notes de la colonne n° ") + QString::number(premiere + 1)
                      + QStringLiteral(". ");
        // The range is tested before the question, so a missing selection (0, giving -1) or one
        // reaching the comments ends without a box.
        if (premiere < 0 || derniere >= M() || !Confirmer(question + kContinuer, this))
            return;
    } else if (Colonne < 0 || Colonne >= M()) {
        return;
    }
    const TSablier sablier(Interactif);
    for (int c = premiere; c <= derniere; ++c) {
        if (Interactif) {
            QScopedValueRollback<bool> garde(synchronisation_, true);
            for (int r = 0; r < grNotes->RowCount(); ++r)
                grNotes->SetCells(c, r, QString());
            // Rows 0 to 10 of the lower grid are blanked, the later ones staying as they are; the
            // column is again shifted by one.
            for (int r = 0; r <= 10; ++r)
                grBas->SetCells(c + 1, r, QString());
        }
        // Common to both uses, and on the table and period given by the caller, which need not be
        // those on the screen.
        EffacerNotesColonneDocument(Tableau, Periode, c);
    }
    if (!Interactif)
        return;
    // The averages wait until all the columns are erased, so each student is calculated once and
    // not once per column.
    for (int r = 0; r < Tableau.GetNombreLignesEleves(); ++r)
        CalculerMoyenneEleve(r);
    AfficherStatPeriode();
    TableauModifie = true;
}

void TfmTableau::EffacerNotesPeriode()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // Only the wording depends on the kind of table: a class synthesis holds averages where the
    // others hold marks.
    const QString question = T.GetTypeTableau() == TypeTableau::SyntheseClasse
                                 ? QStringLiteral("ATTENTION ! Vous allez effacer TOUTES les moyennes de la synthèse. ")
                                 : QStringLiteral("ATTENTION ! Vous allez effacer TOUTES les notes du tableau. ");
    if (!Confirmer(question + kContinuer, this))
        return;
    const TSablier sablier;
    const int p = T.GetPeriodeCourante();
    const int n = std::max(0, T.GetNombreLignesEleves());
    {
        QScopedValueRollback<bool> garde(synchronisation_, true);
        // Student rows only, and never more than the grid has.
        for (int r = 0; r < std::min(n, grNotes->RowCount()); ++r)
            for (int c = 0; c < grNotes->ColCount(); ++c)
                grNotes->SetCells(c, r, QString());
    }
    // The document must be emptied before the averages are worked out again, or they would be
    // computed from the old marks.
    EffacerNotesPeriodeDocument(T, p);
    for (int r = 0; r < n; ++r)
        CalculerMoyenneEleve(r);
    for (int c = 0; c < std::min(T.GetLargeurFichier(), M()); ++c)
        for (int r = 0; r <= 10; ++r)
            grBas->SetCells(c + 1, r, QString());
    AfficherStatPeriode();
    TableauModifie = true;
}

// ---------------------------------------------------------------- legend

void TfmTableau::wbxAideClick()
{
    // Created at the first request and reused afterwards. raise() brings it forward when it is
    // already open behind another window.
    if (!fmlegendeTabSynth)
        fmlegendeTabSynth = new TfmlegendeTabSynth(*this);
    fmlegendeTabSynth->show();
    fmlegendeTabSynth->raise();
}

} // namespace qv
