// The table window's exam and simulation columns, period removal, student
// insertion and deletion, mark erasing, and the three small windows they
// use, on a copy of the demonstration set.
#include "commun/attentes.h"
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "tableauouverttest.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/reglesbase.h"
#include "tables/fenetres/fmajoutexamsimul.h"
#include "tables/fenetres/fminsereleve.h"
#include "tables/fenetres/fmlegendetabsynth.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/insertioneleve.h"
#include "tables/legendetableau.h"
#include "tables/lignestableau.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace qv;

namespace {

using qvtest::L;

// Row numbers include the header. The tests below rely on 0 for the title, 2 for the coefficient,
// 14 for a threshold, 20 and 21 for the links to a simulation or an exam, and L + i for student
// line i.
QString CelluleGrille(const TGrilleTableau& t, int Periode, int Colonne, int Row)
{
    return t.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row);
}

QStringList Onglets(const QTabBar& Barre)
{
    // All the tab texts from left to right, so that one comparison covers their number, order and
    // wording.
    QStringList textes;
    for (int i = 0; i < Barre.count(); ++i)
        textes << Barre.tabText(i);
    return textes;
}

// Runs Action on the modal window of type Fenetre once it is shown.
template <class Fenetre>
void QuandOuverte(std::function<void(Fenetre&)> Action)
{
    // Must be called before the window is opened: exec blocks its caller, so the action can only
    // run from the event loop of that window. Action is captured by value because this function
    // has returned long before it is used.
    qvtest::PlusTard([Action] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Visibility matters as well as type, since the student choice is kept hidden after a
            // refusal and would otherwise be found while it is closed.
            if (auto* f = qobject_cast<Fenetre*>(w); f && f->isVisible()) {
                Action(*f);
                return;
            }
        }
        // Nothing of the expected type was showing, so the action did not run. The failure is
        // recorded here because the checks inside the action would otherwise be skipped in
        // silence.
        ADD_FAILURE() << "no modal window";
    });
}

class FenetreEleves : public qvtest::JeuDemoTableauxTest
{
protected:
    void TearDown() override
    {
        // The legend test deletes the window itself; the pointer is then null and nothing is left
        // to do here.
        if (fenetre)
            delete fenetre.data();
        JeuDemoTableauxTest::TearDown();
    }

    void Afficher()
    {
        // Keeps a window that already exists, so a test can change the document directly and call
        // this again to bring the grids up to date.
        if (!fenetre) {
            fenetre = new TfmTableau;
            fenetre->resize(900, 560);
        }
        bool ok = false;
        fenetre->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        fenetre->show();
        messages->Vider();
    }

    // A demonstration table as the open command hands it over.
    void Ouvrir(bool Synthese)
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(Synthese));
        Afficher();
    }

    // A teacher table (or a table of kind Type) of Normales periods then Examens exams ("Examen 1"
    // ..) and Simulations simulations ("Simulation 1" ..), for the first
    // students of the base; columns 0 .. Colonnes - 1 of every normal
    // period hold marks.
    void OuvrirConstruit(int Normales, int Examens, int Simulations, int Colonnes = 1,
                         TypeTableau Type = TypeTableau::Professeur)
    {
        // Builds the table in place in the shared TableauOuvert, after a reset, instead of loading
        // one. Periods are laid out with the normal ones first, then exams, then simulations; with
        // 2, 2 and 0, periods 0 and 1 are terms and 2 and 3 are the exams.
        TGrilleTableau& t = *TableauOuvert;
        t.Reinitialiser();
        t.SetTypeTableau(Type);
        const int np = Normales + Examens + Simulations;
        t.SetNombrePeriodes(np);
        t.SetNombrePeriodesExamen(Examens);
        t.SetNombreSimulations(Simulations);
        for (int p = 0; p < np; ++p) {
            if (p < Normales) {
                t.SetNomPeriode(QStringLiteral("Trimestre %1").arg(p + 1), p);
            } else if (p < Normales + Examens) {
                // Numbering starts again at 1 for each kind: with two normal periods, period 3
                // gives 3 - 2 + 1, so "Examen 2".
                t.SetNomPeriode(QStringLiteral("Examen %1").arg(p - Normales + 1), p);
                // Normal periods keep the type the reset gave them; 1 marks an exam and 2 a
                // simulation, and these types go with the counts set above.
                t.SetTypePeriode(p, 1);
            } else {
                t.SetNomPeriode(QStringLiteral("Simulation %1").arg(p - Normales - Examens + 1), p);
                t.SetTypePeriode(p, 2);
            }
        }
        const int eleves = 4;
        t.SetNombreLignesEleves(eleves);
        int e = 0;
        // Takes the first students who belong to a class, in the order of the base, and stops
        // assigning after four. The assertion below catches a base with too few of them, which
        // would leave lines without a student.
        for (const auto& eleve : ListeEleves)
            if (e < eleves && eleve->ClasseId > 0)
                t.SetIdEleve(e++, eleve->Id);
        ASSERT_EQ(e, eleves);
        // Exams and simulations get no cells. Each filled column holds a title, coefficient 2 and
        // the marks 10, 11, 12 and 13 from the first line to the fourth, so a test knows in
        // advance what a cell contains.
        for (int p = 0; p < Normales; ++p) {
            for (int c = 0; c < Colonnes; ++c) {
                const int col = TGrilleTableau::ColonneGrille(p, c);
                t.SetCellule(col, 0, QStringLiteral("DS%1").arg(c + 1));
                t.SetCellule(col, 2, QStringLiteral("2"));
                for (int r = 0; r < eleves; ++r)
                    t.SetCellule(col, L + r, QString::number(10 + r));
            }
        }
        t.SetPeriodeBulletin(0);
        Afficher();
    }

    QPointer<TfmTableau> fenetre;
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<bool> verrou_{DossierVerrouille};
    qvtest::Garder<bool> modifie_{TableauModifie};
    qvtest::Garder<TFichierOptions> options_{Options};
};

TEST_F(FenetreEleves, UnExamenAuDelaDesColonnesUtiliseesSansQuestion)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirConstruit(3, 1, 0));
    TGrilleTableau& T = *TableauOuvert;
    // Only column 0 is used, so column 2 is empty and there is no assignment to warn about.
    fenetre->grtitres->SetCol(2);
    fenetre->AjouterDevoirExamen(0);
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(T.GetTitreColonne(0, 2, false), "Examen 1");
    EXPECT_EQ(T.GetSousTitreColonne(0, 2), QDate::currentDate().toString("dd/MM/yyyy"));
    // The command was given period 0, but the coefficient has to be set in all three normal
    // periods.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(T.GetCoefficient(p, 2), "1") << p;
    // Row 21 ties the column to its exam, and the number before the slash is the index of that
    // period: after normal periods 0 to 2, the only exam is 3.
    EXPECT_EQ(CelluleGrille(T, 0, 2, 21), "3/0");
    EXPECT_GT(T.GetNumeroColonne(2, 0), 0);
    EXPECT_TRUE(TableauModifie);
    EXPECT_EQ(fenetre->grtitres->Cells(2, 1), "Examen 1");
    // Column 0 keeps its marks.
    EXPECT_EQ(CelluleGrille(T, 0, 0, L), "10");
}

TEST_F(FenetreEleves, UneSimulationDansUnTableauDeProfesseurEstRefusee)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirConstruit(3, 0, 1));
    TGrilleTableau& T = *TableauOuvert;
    // Beyond the used columns, where nothing else would stop it.
    fenetre->grtitres->SetCol(2);
    fenetre->AjouterDevoirSimulation(0);
    EXPECT_EQ(messages->Textes(),
              QStringList{"Action impossible : une simulation ne peut pas être ajoutée dans un tableau de professeur. "});
    // Row 20 is where the link to a simulation would be. With title and coefficient empty too, the
    // refusal came before any part of the column was written.
    EXPECT_EQ(CelluleGrille(T, 0, 2, 20), "");
    EXPECT_EQ(CelluleGrille(T, 0, 2, 0), "");
    EXPECT_EQ(T.GetCoefficient(0, 2), "");
}

TEST_F(FenetreEleves, UneSimulationSurDesNotesRefuseeOuSurUneMatierePrincipale)
{
    // A class synthesis, because a teacher's table refuses simulations outright and the question
    // would not be reached.
    ASSERT_NO_FATAL_FAILURE(OuvrirConstruit(3, 0, 1, 1, TypeTableau::SyntheseClasse));
    TGrilleTableau& T = *TableauOuvert;
    fenetre->grtitres->SetCol(0);
    // Cleared beforehand, so that the check further down shows the command itself setting it, even
    // after a No.
    TableauModifie = false;
    messages->AjouterReponse(ReponseMessage::Non);
    fenetre->AjouterDevoirSimulation(0);
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith("ATTENTION! Un devoir existe déjà dans cette colonne. Si vous "
                                                 "ajoutez un \"simulation\""));
    EXPECT_EQ(CelluleGrille(T, 0, 0, L), "10");
    EXPECT_EQ(CelluleGrille(T, 0, 0, 20), "");
    EXPECT_EQ(T.GetCoefficient(0, 0), "2");
    // Refreshed and counted as changed all the same.
    EXPECT_TRUE(TableauModifie);
    EXPECT_EQ(fenetre->grNotes->Cells(0, 0), T.FormaterNote(10));

    // Column 1 closes the sub-subject of column 0: refused before any
    // change.
    QString marques(Options.NombreMaxColonnes, QLatin1Char(' '));
    // Only column 0 is marked as a sub-subject. Column 1, unmarked and directly after it, is
    // therefore the main subject that closes the group.
    marques[0] = QLatin1Char('*');
    T.SetMarquesSousMatieres(0, marques);
    T.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 0, "Moy");
    T.SetCellule(TGrilleTableau::ColonneGrille(0, 1), L, "11");
    messages->Vider();
    fenetre->grtitres->SetCol(1);
    fenetre->AjouterDevoirExamen(0); // no exam: nothing at all
    EXPECT_TRUE(messages->Textes().isEmpty());
    // The refusal is the only message, so it comes before the question about the existing
    // assignment, although the column does hold a mark.
    fenetre->AjouterDevoirSimulation(0);
    EXPECT_EQ(messages->Textes(),
              QStringList{"Action impossible : un devoir ne peut pas être inséré sur une matière principale. "});
    EXPECT_EQ(CelluleGrille(T, 0, 1, 0), "Moy");
    EXPECT_EQ(CelluleGrille(T, 0, 1, 20), "");
}

TEST_F(FenetreEleves, LeChoixDUnExamenParmiPlusieurs)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirConstruit(2, 2, 0));
    TGrilleTableau& T = *TableauOuvert;
    fenetre->grtitres->SetCol(3);
    fmAjoutExamSimul = new TfmAjoutExamSimul;
    // Set before the window is run, since the title, the caption and the list the action checks
    // all depend on it.
    fmAjoutExamSimul->ModeExamen = true;
    QuandOuverte<TfmAjoutExamSimul>([](TfmAjoutExamSimul& f) {
        EXPECT_EQ(f.windowTitle(), "Ajouter un \"examen\"");
        EXPECT_EQ(f.lbInfo->text(), "Sélectionnez l'examen que vous voulez ajouter :");
        // Four periods exist, but only the two exams are offered, so a row of this list is not a
        // period index.
        ASSERT_EQ(f.cbListPer->count(), 2);
        EXPECT_EQ(f.cbListPer->item(1)->text(), "Examen 2");
        EXPECT_EQ(f.cbListPer->currentRow(), 0);
        EXPECT_EQ(f.size(), QSize(270, 284));
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            f.grab().save(qEnvironmentVariable("QV_CAPTURE") + "_qv_fmajoutexamsimul.png");
        f.cbListPer->setCurrentRow(1);
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
    });
    fmAjoutExamSimul->exec();
    QApplication::processEvents();
    // Deletions asked for with deleteLater are not carried out by processEvents here, so they are
    // sent explicitly. Without this the window would still exist when the global pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fmAjoutExamSimul);
    // The second row of the list is period 2 + 1 = 3: two normal periods come before the exams. An
    // index taken straight from the list would have given 1.
    EXPECT_EQ(CelluleGrille(T, 0, 3, 21), "3/0");
    EXPECT_EQ(T.GetTitreColonne(0, 3, false), "Examen 2");
}

TEST_F(FenetreEleves, RetirerUnExamenRefaitLesOnglets)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirConstruit(2, 1, 0));
    TGrilleTableau& T = *TableauOuvert;
    fenetre->grtitres->SetCol(1);
    fenetre->AjouterDevoirExamen(0);
    // Three periods but four tabs: "Année" follows the periods without being one of them.
    EXPECT_EQ(Onglets(*fenetre->TabSet1), (QStringList{"Trimestre 1", "Trimestre 2", "Examen \"Examen 1\"", "Année"}));

    messages->AjouterReponse(ReponseMessage::Non);
    fenetre->SupprimerPeriode(T, 2);
    EXPECT_EQ(messages->Textes(), QStringList{"ATTENTION, vous allez supprimer une période \"Examen 1\". Etes-vous "
                                              "sûr de vouloir continuer ?"});
    EXPECT_EQ(T.GetNombrePeriodes(), 3);

    // Leaves the first tab on purpose, so that the return to tab 0 after the removal can be seen.
    fenetre->TabSet1->setCurrentIndex(1);
    TableauModifie = false;
    // Nothing is queued this time and the removal goes ahead, so an unanswered question counts as
    // a yes.
    fenetre->SupprimerPeriode(T, 2);
    EXPECT_EQ(T.GetNombrePeriodes(), 2);
    EXPECT_EQ(T.GetNombrePeriodesExamen(), 0);
    EXPECT_EQ(Onglets(*fenetre->TabSet1), (QStringList{"Trimestre 1", "Trimestre 2", "Année"}));
    EXPECT_EQ(fenetre->TabSet1->currentIndex(), 0);
    EXPECT_EQ(T.GetPeriodeCourante(), 0);
    EXPECT_TRUE(TableauModifie);
    // The column that was tied to the exam loses its link too; otherwise row 21 would still point
    // to period 2, which is gone.
    EXPECT_EQ(CelluleGrille(T, 0, 1, 21), "");
    // A normal period is never removed this way.
    messages->Vider();
    // Period 1 is a normal one: the command returns without even asking, and the count stays at 2.
    fenetre->SupprimerPeriode(T, 1);
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(T.GetNombrePeriodes(), 2);
}

TEST_F(FenetreEleves, LaLegendeAligneSesDouzeIcones)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    fenetre->wbxAideClick();
    QPointer<TfmlegendeTabSynth> legende = fenetre->fmlegendeTabSynth;
    ASSERT_TRUE(legende);
    EXPECT_TRUE(legende->isVisible());
    EXPECT_FALSE(legende->isModal());
    EXPECT_EQ(legende->windowTitle(), "Légendes");
    EXPECT_EQ(legende->PageControl->tabText(0), "Icônes");
    EXPECT_EQ(legende->PageControl->tabText(1), "Coeffcients");
    ASSERT_EQ(legende->Images.size(), 12u);
    ASSERT_EQ(legende->Libelles.size(), 12u);
    QStringList libelles;
    // Counts from 1 because the positions do: row 1 has its icon at 16 + 39 = 55 and its caption
    // at 58, row 12 its icon at 484. The vectors start at 0, hence the i - 1.
    for (int i = 1; i <= 12; ++i) {
        const QLabel* image = legende->Images[static_cast<size_t>(i - 1)];
        const QLabel* libelle = legende->Libelles[static_cast<size_t>(i - 1)];
        // Each icon beside its caption, one 39-pixel step per row.
        EXPECT_EQ(image->geometry(), QRect(8, 16 + 39 * i, 16, 18)) << i;
        EXPECT_EQ(libelle->x(), 44);
        EXPECT_EQ(libelle->y(), 19 + 39 * i) << i;
        // Its drawn height, or what its text needs.
        EXPECT_EQ(libelle->height(), std::max(13, libelle->sizeHint().height()));
        const LigneLegende& ligne = LignesLegende()[static_cast<size_t>(i - 1)];
        // Compared as images because QPixmap has no comparison of its contents. The rows of
        // LignesLegende are in the same order as the labels.
        EXPECT_EQ(image->pixmap().toImage(), fenetre->Icone(ligne.Icone).toImage()) << i;
        EXPECT_FALSE(image->pixmap().isNull());
        libelles << libelle->text();
    }
    // removeDuplicates returns how many entries it took out; 0 means that the twelve captions all
    // differ. The list stays intact for the lines below.
    EXPECT_EQ(libelles.removeDuplicates(), 0);
    EXPECT_EQ(libelles[0], "Sous-matière");
    EXPECT_EQ(libelles[5], "Colonne associée à plusieurs professeurs");
    EXPECT_EQ(libelles[9], "Colonne liée à une période d'examen");
    EXPECT_EQ(fenetre->BmpLienExamen().toImage(), legende->Images[9]->pixmap().toImage());
    EXPECT_FALSE(legende->lbInfo->isVisible());
    EXPECT_GE(legende->width(), legende->Libelles[11]->geometry().right());
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        legende->grab().save(qEnvironmentVariable("QV_CAPTURE") + "_qv_fmlegendetabsynth.png");
    // Asked again: the same window; gone with the table window.
    fenetre->wbxAideClick();
    EXPECT_EQ(fenetre->fmlegendeTabSynth, legende);
    // The legend is not modal and may still be open, so it has to be destroyed with the table
    // window and not outlive it.
    delete fenetre.data();
    EXPECT_FALSE(legende);
}

TEST_F(FenetreEleves, InsererEnTeteReimporteLesColonnesLiees)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(true));
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int id = T.GetIdEleve(0);
    const int suivant = T.GetIdEleve(1);
    // His subject averages as the linked tables give them.
    std::vector<std::pair<int, QString>> liees;
    // Keeps a column only if it has both a linked folder and a linked table, and a value for the
    // first student. These are the cells a new import must be able to restore.
    for (int l = 0; l < T.GetLargeurFichier(); ++l)
        if (!T.GetNomDossierLien(l, p).isEmpty() && !T.GetNomTableauLien(l, p).isEmpty()
            && !CelluleGrille(T, p, l, L).isEmpty())
            liees.emplace_back(l, CelluleGrille(T, p, l, L));
    // With no such column the final loop would check nothing and the test would pass for no
    // reason.
    ASSERT_FALSE(liees.empty());
    // He leaves the synthesis, then comes back at row 0.
    SupprimerLigneDocument(T, 0);
    ASSERT_NO_FATAL_FAILURE(Afficher());
    // Both counts are read after the removal, so the insertion must bring each up by one.
    const int n = T.GetNombreLignesEleves();
    const int montres = T.GetNombreEleves();
    fenetre->grNotes->SetRow(0);
    QuandOuverte<TfmInsererEleve>([id](TfmInsererEleve& f) {
        EXPECT_EQ(f.windowTitle(), "Insérer un élève");
        EXPECT_FALSE(f.btnOk->isEnabled());
        // The list holds text lines, so the student is found by the identifier read back from each
        // one. If he were missing, nothing would be selected and the check on the OK button below
        // would fail.
        for (int i = 0; i < f.lbEleves->count(); ++i)
            if (IdLigneEleveInsertion(f.lbEleves->item(i)->text()) == id)
                f.lbEleves->setCurrentRow(i);
        EXPECT_TRUE(f.btnOk->isEnabled());
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            f.grab().save(qEnvironmentVariable("QV_CAPTURE") + "_qv_fminsereleve.png");
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
    });
    // Blocks until the action prepared above has closed the choice. The student goes in at the
    // current row, 0, and the one who was there moves down to row 1.
    fenetre->InsererEleve();
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('\n').toStdString();
    EXPECT_EQ(T.GetNombreLignesEleves(), n + 1);
    EXPECT_EQ(T.GetNombreEleves(), montres + 1);
    EXPECT_EQ(T.GetIdEleve(0), id);
    EXPECT_EQ(T.GetIdEleve(1), suivant);
    EXPECT_EQ(fenetre->grNoms->Cells(3, 0), QString::number(id));
    EXPECT_EQ(fenetre->grNoms->Cells(3, 1), QString::number(suivant));
    EXPECT_EQ(fenetre->grNoms->RowCount(), n + 1);
    EXPECT_EQ(fenetre->LabelNbEleves->text(), QString::number(montres + 1) + " élèves");
    for (const auto& [l, valeur] : liees)
        EXPECT_EQ(CelluleGrille(T, p, l, L), valeur) << l;
    EXPECT_TRUE(TableauModifie);
    // After a successful insertion the window does not keep the choice; after a refusal it does,
    // as the next test shows.
    EXPECT_FALSE(fenetre->fmInsererEleve);
}

TEST_F(FenetreEleves, UnElevePresentEstRefuseEtLeChoixReste)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    TGrilleTableau& T = *TableauOuvert;
    const int n = T.GetNombreLignesEleves();
    // Any student already in the table will do; this one is on the third line.
    const int id = T.GetIdEleve(2);
    QuandOuverte<TfmInsererEleve>([id](TfmInsererEleve& f) {
        for (int i = 0; i < f.lbEleves->count(); ++i)
            if (IdLigneEleveInsertion(f.lbEleves->item(i)->text()) == id)
                f.lbEleves->setCurrentRow(i);
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
    });
    fenetre->InsererEleve();
    EXPECT_EQ(messages->Textes(), QStringList{"Action impossible : l'élève que vous voulez insérer est déjà présent "
                                              "dans le tableau. "});
    EXPECT_EQ(T.GetNombreLignesEleves(), n);
    // Remembers which window it is, so that the second call can be shown to reuse it instead of
    // creating another.
    QPointer<TfmInsererEleve> choix = fenetre->fmInsererEleve;
    ASSERT_TRUE(choix);
    // Cancelled: still kept, and the next showing lists each student once.
    QuandOuverte<TfmInsererEleve>([](TfmInsererEleve& f) {
        // Compared with a fresh list: if the kept window added its lines again without clearing
        // them first, the count would be doubled.
        EXPECT_EQ(f.lbEleves->count(), LignesElevesInsertion().size());
        QTest::mouseClick(f.btnAnnuler, Qt::LeftButton);
    });
    fenetre->InsererEleve();
    EXPECT_EQ(fenetre->fmInsererEleve, choix);
    EXPECT_EQ(T.GetNombreLignesEleves(), n);
}

TEST_F(FenetreEleves, EffacerUnEleveDesColonnesEtLaPeriode)
{
    ASSERT_NO_FATAL_FAILURE(OuvrirConstruit(2, 0, 0, 5));
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreLignesEleves();
    const int largeur = T.GetLargeurFichier();
    ASSERT_GE(largeur, 5);
    // A comment in several parts, set on the student whose marks are erased: both the erasing of
    // his line and that of the whole period must leave it alone.
    T.SetAppreciation(p, 1, "Bon trimestre/ -- /Assidu/ -- /Poli");
    ASSERT_FALSE(CelluleGrille(T, p, 0, L + 1).isEmpty());
    const QString autre = CelluleGrille(T, p, 0, L + 2);

    // Answered No: nothing changes.
    fenetre->grNotes->SetRow(1);
    TableauModifie = false;
    messages->AjouterReponse(ReponseMessage::Non);
    fenetre->EffacerNotesEleve();
    EXPECT_EQ(messages->Textes(), QStringList{"Vous allez effacer les notes de " + fenetre->grNoms->Cells(0, 1) + " "
                                              + fenetre->grNoms->Cells(1, 1) + ". Etes-vous sûr de vouloir continuer ?"});
    EXPECT_FALSE(CelluleGrille(T, p, 0, L + 1).isEmpty());
    // A No leaves the table unmodified here, unlike the refused simulation, which counts as a
    // change.
    EXPECT_FALSE(TableauModifie);

    fenetre->EffacerNotesEleve();
    for (int c = 0; c < largeur; ++c)
        EXPECT_EQ(CelluleGrille(T, p, c, L + 1), "") << c;
    // The average is computed from the marks, so it has to disappear with them and not keep its
    // last value.
    EXPECT_EQ(T.GetMoyenneEleve(p, 1), "");
    EXPECT_EQ(T.GetAppreciation(p, 1), "Bon trimestre/ -- /Assidu/ -- /Poli");
    EXPECT_EQ(CelluleGrille(T, p, 0, L + 2), autre);
    EXPECT_TRUE(TableauModifie);

    // Columns 2 to 4: one question, thresholds kept.
    messages->Vider();
    T.SetCellule(TGrilleTableau::ColonneGrille(p, 2), 14, "15");
    // Read back rather than compared with the text "15", so the check holds however the table
    // stores the value.
    const QString seuil = CelluleGrille(T, p, 2, 14);
    const QString premiere = CelluleGrille(T, p, 0, L + 2);
    // Counted from 1: columns 2 to 4 are indexes 1 to 3, which is what the loop below goes
    // through. Indexes 0 and 4 lie outside and keep their marks.
    fenetre->ColonneDebutSelection = 2;
    fenetre->ColonneFinSelection = 4;
    fenetre->EffacerNotesColonnes(true, T, 0, p);
    EXPECT_EQ(messages->Textes(), QStringList{"Vous allez effacer les notes des colonnes n° 2 à 4. Etes-vous sûr de "
                                              "vouloir continuer ?"});
    for (int c = 1; c <= 3; ++c) {
        for (int e = 0; e < n; ++e)
            EXPECT_EQ(CelluleGrille(T, p, c, L + e), "") << c << " " << e;
        EXPECT_EQ(CelluleGrille(T, p, c, 3), "") << c;
        // The lower grid has one more column on its left than the marks, hence c + 1; it must be
        // redrawn along with the document.
        EXPECT_EQ(fenetre->grBas->Cells(c + 1, 0), "") << c;
    }
    EXPECT_EQ(CelluleGrille(T, p, 2, 14), seuil);
    EXPECT_EQ(CelluleGrille(T, p, 0, L + 2), premiere);

    // The whole period; the comment stays.
    messages->Vider();
    // Columns 0 and 4 still hold marks at this point, so the command has something left to erase.
    fenetre->EffacerNotesPeriode();
    EXPECT_EQ(messages->Textes(), QStringList{"ATTENTION ! Vous allez effacer TOUTES les notes du tableau. Etes-vous "
                                              "sûr de vouloir continuer ?"});
    for (int c = 0; c < largeur; ++c)
        for (int e = 0; e < n; ++e)
            EXPECT_EQ(CelluleGrille(T, p, c, L + e), "") << c << " " << e;
    EXPECT_EQ(T.GetAppreciation(p, 1), "Bon trimestre/ -- /Assidu/ -- /Poli");
    EXPECT_EQ(fenetre->grNotes->Cells(0, 2), "");
}

TEST_F(FenetreEleves, SupprimerLaDerniereLigneEtUneLigneDeSeparation)
{
    ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
    TGrilleTableau& T = *TableauOuvert;
    const int n = T.GetNombreLignesEleves();
    const int montres = T.GetNombreEleves();
    // The line just above the one to be deleted; it must still be there as the new last line.
    const int avantDerniere = T.GetIdEleve(n - 2);
    fenetre->grNotes->SetRow(n - 1);
    fenetre->SupprimerEleve();
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith("ATTENTION ! Vous allez supprimer l'élève "));
    EXPECT_EQ(T.GetNombreLignesEleves(), n - 1);
    EXPECT_EQ(T.GetNombreEleves(), montres - 1);
    EXPECT_EQ(T.GetIdEleve(n - 2), avantDerniere);
    EXPECT_EQ(fenetre->grNoms->RowCount(), n - 1);

    // A separator line: no question, the students shown stay.
    messages->Vider();
    // Blank names in the grid are what make this line a separator for the command. The document
    // still has a student there, so the decision is taken from what the window shows.
    fenetre->grNoms->SetCells(0, 1, QString());
    fenetre->grNoms->SetCells(1, 1, QString());
    const int troisieme = T.GetIdEleve(2);
    fenetre->grNotes->SetRow(1);
    fenetre->SupprimerEleve();
    EXPECT_TRUE(messages->Textes().isEmpty());
    // Two lines are gone since the start, but only the first deletion lowers the number of
    // students, since a separator is not counted as one.
    EXPECT_EQ(T.GetNombreLignesEleves(), n - 2);
    EXPECT_EQ(T.GetNombreEleves(), montres - 1);
    // The former third line has moved up into the place of the removed one.
    EXPECT_EQ(T.GetIdEleve(1), troisieme);
}

} // namespace
