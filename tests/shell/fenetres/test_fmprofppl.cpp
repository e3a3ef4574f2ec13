/*
 * Drives the window that gives classes their two main teachers, opened through the main window on
 * the demonstration set. A test selects a cell of the classes grid, then sends it a teacher by
 * double click, by typing or by a direct call to the save method, or empties it with the Delete
 * key. Results are compared in three places that must agree: the grid cell, the class in
 * ListeClasses and the classes file. Editing needs NiveauAcces at 2, set before the window opens,
 * and an answer to a question must be queued before the key that raises it.
 */
#include "shell/fenetres/fmprofppl.h"

#include "principaledemotest.h"

#include "commun/disquedefaillant.h"
#include "commun/fenetres/fermeturefille.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/pedago.h"
#include "base/reglesbase.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/professeursprincipaux.h"
#include "tables/fenetres/grillestring.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Raw bytes rather than parsed classes, so that a difference anywhere in the file shows. A file
// that cannot be opened gives an empty array.
QByteArray OctetsProfPpl(const QString& Chemin)
{
    QFile f(Chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FmProfPplTest : public PrincipaleDemoTest
{
protected:
    // Takes the same way as the menu command. The result is the global pointer, null when no
    // window came, so callers check it first.
    TfmProfPpl* Ouvrir()
    {
        principale->mnProfPplClick();
        QApplication::processEvents();
        return fmProfPpl;
    }
    QString CheminClasses() const { return ResoudreChemin(CheminBase + kFichierClasses); }
    // The row of the classes list that shows the class.
    static int LigneClasse(const TfmProfPpl* F, const QString& Code)
    {
        // Row 0 holds the headings, so the search starts at 1 and -1 means the class is not
        // listed.
        for (int r = 1; r < F->sgrListClasses->RowCount(); ++r)
            if (F->sgrListClasses->Cells(0, r) == Code)
                return r;
        return -1;
    }
    // Edits act on the selected cell, so this comes before them. Column 1 is the first main
    // teacher, column 2 the second, and rows start at 1.
    void Choisir(TfmProfPpl* F, int Col, int Row)
    {
        F->sgrListClasses->SetCol(Col);
        F->sgrListClasses->SetRow(Row);
    }
};

TEST_F(FmProfPplTest, ShowsEveryClassButTheDeletedStudentsWithItsMainTeachersAndTheTeamOfTheFirst)
{
    TfmProfPpl* f = Ouvrir();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Professeurs principaux"));
    EXPECT_EQ(f->sgrListClasses->Cells(0, 0), QStringLiteral("Classe"));
    EXPECT_EQ(f->sgrListClasses->Cells(1, 0), QStringLiteral("Professeur principal 1"));
    EXPECT_EQ(f->sgrListClasses->Cells(2, 0), QStringLiteral("Professeur principal 2"));
    int classes = 0;
    for (const auto& c : ListeClasses) {
        if (c->Id == IdClasseElevesSupprimes)
            continue;
        ++classes;
        const int r = LigneClasse(f, c->Code);
        ASSERT_GT(r, 0) << c->Code.toStdString();
        EXPECT_EQ(f->sgrListClasses->Cells(1, r), TexteProfesseurPrincipal(c->ProfPrincipal1));
        EXPECT_EQ(f->sgrListClasses->Cells(2, r), TexteProfesseurPrincipal(c->ProfPrincipal2));
    }
    EXPECT_EQ(LigneClasse(f, kCodeClasseElevesSupprimes), -1);
    // One heading row plus one row per class, but never fewer than two rows: 3 classes give 4
    // rows, none still gives 2.
    EXPECT_EQ(f->sgrListClasses->RowCount(), std::max(2, classes + 1));
    EXPECT_EQ(ContexteAide, 129);

    // Its team only, each marked; then every teacher, the others unmarked.
    const auto equipe = f->ProfesseursListe();
    EXPECT_EQ(f->sgrProfClasse->Cells(0, 0), QStringLiteral("Professeurs (%1)").arg(equipe.size()));
    for (int i = 0; i < equipe.size(); ++i) {
        EXPECT_TRUE(equipe[i].DansEquipe);
        // Teacher i of the list is on grid row i + 1, below the heading.
        EXPECT_NE(f->sgrProfClasse->GetBitmapCellule(0, i + 1), nullptr);
    }
    f->btnAffProf->click();
    // The button's text tells what the next click will show, not what is on display now.
    EXPECT_EQ(f->btnAffProf->text(), QStringLiteral("Afficher les professeurs de la classe"));
    const auto tous = f->ProfesseursListe();
    // The full list leaves out the entry with id 0.
    EXPECT_EQ(tous.size(), static_cast<int>(std::count_if(ListeProfesseurs.begin(), ListeProfesseurs.end(),
                                                          [](const auto& p) { return p->Id != 0; })));
    for (int i = 0; i < tous.size(); ++i) {
        EXPECT_EQ(f->sgrProfClasse->Cells(0, i + 1), TexteProfesseurPrincipal(tous[i].IdProfesseur));
        EXPECT_EQ(f->sgrProfClasse->GetBitmapCellule(0, i + 1) != nullptr, tous[i].DansEquipe);
        if (i > 0) {
            // Sorted by name with accents ignored; equality is allowed, as two teachers may share
            // a name.
            EXPECT_LE(ComparerSansAccents(GetNomProfesseur(tous[i - 1].IdProfesseur),
                                          GetNomProfesseur(tous[i].IdProfesseur)),
                      0);
        }
    }
    f->btnAffProf->click();
    EXPECT_EQ(f->btnAffProf->text(), QStringLiteral("Afficher tous les professeurs"));
}

TEST_F(FmProfPplTest, DoubleClickedTeachersFillColumnOneRowByRowThenColumnTwoAndAreSavedAsRead)
{
    NiveauAcces = 2;
    TfmProfPpl* f = Ouvrir();
    ASSERT_NE(f, nullptr);
    // All the teachers are shown, so the choices do not depend on the size of the first class's
    // team.
    f->btnAffProf->click();
    ASSERT_GE(f->ProfesseursListe().size(), 1);
    const int lignes = f->sgrListClasses->RowCount() - 1;
    Choisir(f, 1, 1);
    QList<int32_t> choisis;
    // One double click more than there are classes. With 3 classes, the first three fill rows 1 to
    // 3 of column 1, the fourth fills row 1 of column 2, and the selection ends on row 2 of column
    // 2.
    for (int i = 0; i <= lignes; ++i) {
        // The remainder goes round the list when classes outnumber teachers: with 2 teachers the
        // clicks fall on rows 1, 2, 1, 2.
        f->sgrProfClasse->SetRow(1 + i % f->ProfesseursListe().size());
        choisis.append(f->ProfesseursListe()[i % f->ProfesseursListe().size()].IdProfesseur);
        f->sgrProfClasseDblClick();
    }
    // The last row of column 1 goes on at row 1 of column 2.
    EXPECT_EQ(f->sgrListClasses->Col(), 2);
    EXPECT_EQ(f->sgrListClasses->Row(), 2);
    EXPECT_EQ(f->sgrListClasses->Cells(2, 1), TexteProfesseurPrincipal(choisis.last()));

    // Read from disk into a separate list, so the checks see what was saved and not what the
    // window holds in memory.
    ListeBase<TClasse> relues;
    ASSERT_TRUE(LireFichierClasses(relues));
    for (int r = 1; r <= lignes; ++r) {
        const auto classe = ChercherParId(relues, GetIdClasseParCode(f->sgrListClasses->Cells(0, r)));
        ASSERT_TRUE(classe);
        EXPECT_EQ(classe->ProfPrincipal1, choisis[r - 1]);
    }
    // Read back and written again, the file is the same to the byte.
    const QByteArray ecrit = OctetsProfPpl(CheminClasses());
    // The list just read replaces the one in memory, so the second writing starts from the file's
    // own content.
    ListeClasses = relues;
    ASSERT_TRUE(EnregistrerFichierClasses(ListeClasses));
    EXPECT_EQ(OctetsProfPpl(CheminClasses()), ecrit);
}

TEST_F(FmProfPplTest, TypedTeacherIsSavedUnknownOneRefusedAndAMarkedClassesFileKeepsTheFormerTeacher)
{
    NiveauAcces = 2;
    TfmProfPpl* f = Ouvrir();
    ASSERT_NE(f, nullptr);
    const auto professeur = ListeProfesseurs.front();
    Choisir(f, 1, 1);
    f->sgrListClassesDblClick();
    ASSERT_TRUE(f->edProfSel->isVisible());
    f->edProfSel->setText(QStringLiteral("Inconnu   Personne"));
    QTest::keyClick(f->edProfSel, Qt::Key_Return);
    EXPECT_EQ(messages->Textes().value(0), QStringLiteral("Professeur inconnu. "));
    EXPECT_FALSE(f->edProfSel->isVisible());
    // Emptied so that value(0) below is the next message and not this one.
    messages->Vider();

    const QByteArray avant = OctetsProfPpl(CheminClasses());
    // The mark makes the file count as in use, and the save is refused.
    ASSERT_TRUE(PoserMarqueUtilisation(CheminClasses()));
    const QString ancien = f->sgrListClasses->Cells(1, 1);
    f->sgrListClassesDblClick();
    f->edProfSel->setText(TexteProfesseurPrincipal(professeur->Id));
    QTest::keyClick(f->edProfSel, Qt::Key_Return);
    EXPECT_EQ(messages->Textes().value(0),
              QStringLiteral("Le fichier des classes est probablement utilisé. Il est donc impossible d'enregistrer "
                             "les professeurs pricinpaux. Recommencez ultérieurement."));
    EXPECT_EQ(f->sgrListClasses->Cells(1, 1), ancien);
    EXPECT_EQ(OctetsProfPpl(CheminClasses()), avant);
    messages->Vider();

    ASSERT_TRUE(OterMarqueUtilisation(CheminClasses()));
    // Return again, without retyping: after a refused save the field still holds the teacher,
    // whereas an unknown name closed it.
    QTest::keyClick(f->edProfSel, Qt::Key_Return);
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(f->sgrListClasses->Cells(1, 1), TexteProfesseurPrincipal(professeur->Id));
    ListeBase<TClasse> relues;
    ASSERT_TRUE(LireFichierClasses(relues));
    ASSERT_TRUE(ChercherParId(relues, GetIdClasseParCode(f->sgrListClasses->Cells(0, 1))));
    EXPECT_EQ(ChercherParId(relues, GetIdClasseParCode(f->sgrListClasses->Cells(0, 1)))->ProfPrincipal1,
              professeur->Id);
}

TEST_F(FmProfPplTest, DeleteRemovesTheFirstMainTeacherAsMinusOneAndKeepsTheSecond)
{
    NiveauAcces = 2;
    TfmProfPpl* f = Ouvrir();
    ASSERT_NE(f, nullptr);
    const auto p1 = ListeProfesseurs.front();
    const auto p2 = ListeProfesseurs.back();
    Choisir(f, 1, 1);
    f->EnregistrerProfPrincipal(TexteProfesseurPrincipal(p1->Id));
    Choisir(f, 2, 1);
    f->EnregistrerProfPrincipal(TexteProfesseurPrincipal(p2->Id));
    // The previous save was in column 2, and Delete works on the selected cell, so the selection
    // goes back to column 1.
    Choisir(f, 1, 1);
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(f->sgrListClasses, Qt::Key_Delete);
    EXPECT_EQ(messages->Textes().value(0),
              QStringLiteral("ATTENTION ! Vous allez supprimer le professeur principal de la classe. Etes-vous sûr "
                             "de vouloir continuer ?"));
    EXPECT_TRUE(f->sgrListClasses->Cells(1, 1).isEmpty());
    ListeBase<TClasse> relues;
    ASSERT_TRUE(LireFichierClasses(relues));
    const auto classe = ChercherParId(relues, GetIdClasseParCode(f->sgrListClasses->Cells(0, 1)));
    // A removed teacher is stored as -1, not 0, and the second teacher of the same class is
    // untouched.
    EXPECT_EQ(classe->ProfPrincipal1, -1);
    EXPECT_EQ(classe->ProfPrincipal2, p2->Id);
}

// The cell empties only once the classes file holds it: a cell shown empty
// over a teacher the file keeps would be read back by the row's next save.
TEST_F(FmProfPplTest, ADeleteWhoseWriteFailsKeepsTheCellAndTheNextSaveKeepsTheTeacher)
{
    NiveauAcces = 2;
    TfmProfPpl* f = Ouvrir();
    ASSERT_NE(f, nullptr);
    const auto p1 = ListeProfesseurs.front();
    const auto p2 = ListeProfesseurs.back();
    // The three teachers are distinct when the list holds at least three; the checks need this to
    // tell a kept value from a new one.
    const auto p3 = ListeProfesseurs.at(1);
    // The two ways a write can fail: the file marked as in use, and the disk refusing the bytes.
    for (const bool marque : {true, false}) {
        SCOPED_TRACE(marque ? "marked" : "disk full");
        // Both teachers are stored again at the start of a pass, because the previous one ends
        // with p3 in column 2.
        Choisir(f, 1, 1);
        f->EnregistrerProfPrincipal(TexteProfesseurPrincipal(p1->Id));
        Choisir(f, 2, 1);
        f->EnregistrerProfPrincipal(TexteProfesseurPrincipal(p2->Id));
        // Points at the class in the program's own list, so the checks after a failure also cover
        // memory and not just the grid and the file.
        const auto classe = ChercherParId(ListeClasses, GetIdClasseParCode(f->sgrListClasses->Cells(0, 1)));
        ASSERT_TRUE(classe);
        const QByteArray avant = OctetsProfPpl(CheminClasses());
        Choisir(f, 1, 1);
        messages->Vider();
        messages->AjouterReponse(ReponseMessage::Oui);
        if (marque) {
            ASSERT_TRUE(PoserMarqueUtilisation(CheminClasses()));
            QTest::keyClick(f->sgrListClasses, Qt::Key_Delete);
            ASSERT_TRUE(OterMarqueUtilisation(CheminClasses()));
        } else {
            // Writes fail with ENOSPC, the "no space left" error, for as long as this object
            // lives; the block ends before the later save that must succeed.
            EcritureDefaillante disque(0, ENOSPC);
            QTest::keyClick(f->sgrListClasses, Qt::Key_Delete);
        }
        // The question, then the writer's own error.
        EXPECT_GE(messages->Textes().size(), 2) << messages->Textes().join('|').toStdString();
        EXPECT_EQ(f->sgrListClasses->Cells(1, 1), TexteProfesseurPrincipal(p1->Id));
        EXPECT_EQ(classe->ProfPrincipal1, p1->Id);
        EXPECT_EQ(OctetsProfPpl(CheminClasses()), avant);

        // The row's other cell stored while the file still refuses: the same.
        Choisir(f, 2, 1);
        // The same two failures for a replacement instead of a deletion: cell, memory and file
        // must all keep p2.
        if (marque) {
            ASSERT_TRUE(PoserMarqueUtilisation(CheminClasses()));
            f->EnregistrerProfPrincipal(TexteProfesseurPrincipal(p3->Id));
            ASSERT_TRUE(OterMarqueUtilisation(CheminClasses()));
        } else {
            EcritureDefaillante disque(0, ENOSPC);
            f->EnregistrerProfPrincipal(TexteProfesseurPrincipal(p3->Id));
        }
        EXPECT_EQ(f->sgrListClasses->Cells(2, 1), TexteProfesseurPrincipal(p2->Id));
        EXPECT_EQ(classe->ProfPrincipal2, p2->Id);
        EXPECT_EQ(OctetsProfPpl(CheminClasses()), avant);

        // The row's other teacher stored next: the first stays.
        Choisir(f, 2, 1);
        f->EnregistrerProfPrincipal(TexteProfesseurPrincipal(p3->Id));
        ListeBase<TClasse> relues;
        ASSERT_TRUE(LireFichierClasses(relues));
        ASSERT_TRUE(ChercherParId(relues, classe->Id));
        // Storing p3 in column 2 writes the whole row, so p1 survives only if the failed deletion
        // left its cell filled.
        EXPECT_EQ(ChercherParId(relues, classe->Id)->ProfPrincipal1, p1->Id);
        EXPECT_EQ(ChercherParId(relues, classe->Id)->ProfPrincipal2, p3->Id);
    }
}

// Closed by its title bar or its window menu, the window leaves the menus of
// the windows still open: the students editor's, a synthesis folder's (one
// opened by the program, as no menu opens it beside this window), or home.
TEST_F(FmProfPplTest, ClosingItLeavesTheMenusOfTheWindowsStillOpen)
{
    enum Autre { Aucune, Editeur, Dossiers };
    // Three situations by two ways of closing make six passes in one main window, so a pass must
    // leave the area empty for the next.
    for (const Autre autre : {Aucune, Editeur, Dossiers})
        for (const bool menuFenetre : {false, true}) {
            SCOPED_TRACE(std::to_string(autre) + (menuFenetre ? ", menu" : ", title bar"));
            TfmProfPpl* f = Ouvrir();
            ASSERT_NE(f, nullptr);
            if (autre == Editeur) {
                principale->mnElevesRegrClick();
                ASSERT_TRUE(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
            } else if (autre == Dossiers) {
                auto* dossiers = new TfmDossiersBulletins(principale.get());
                dossiers->NomsDossiers->setCurrentRow(
                    static_cast<int>(Textes(dossiers->NomsDossiers).indexOf(QStringLiteral("Conseils de classe"))));
            }
            // This window in front, as when its command showed it.
            auto* cadre = qobject_cast<QMdiSubWindow*>(f->parentWidget());
            ASSERT_TRUE(cadre);
            principale->ZoneMdi()->setActiveSubWindow(cadre);
            // Sets the bases state before closing, so the state read afterwards comes from the
            // closing itself.
            principale->ActualiserMenusBases();
            ASSERT_TRUE(qvtest::FermerFenetreFille(*cadre, menuFenetre));
            EXPECT_EQ(fmProfPpl, nullptr);
            // One sign for each situation. With the editor still open, the background is hidden,
            // "cbInfoCours" is enabled and "mnOuvrirTabSynth" is not.
            EXPECT_EQ(principale->FondAffiche(), autre == Aucune);
            EXPECT_EQ(principale->Action(QStringLiteral("cbInfoCours"))->isEnabled(), autre == Editeur);
            EXPECT_EQ(principale->Action(QStringLiteral("mnOuvrirTabSynth"))->isEnabled(), autre == Dossiers);
            for (QMdiSubWindow* reste : principale->ZoneMdi()->subWindowList())
                reste->close();
            // Delivers the pending deletions now; until the frames are destroyed, the area may
            // still list them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(principale->ZoneMdi()->subWindowList().isEmpty());
        }
}

TEST_F(FmProfPplTest, AtTheMainTeachersLevelNothingChanges)
{
    // NiveauAcces is left as the fixture sets it, unlike in the editing tests.
    TfmProfPpl* f = Ouvrir();
    ASSERT_NE(f, nullptr);
    const QByteArray avant = OctetsProfPpl(CheminClasses());
    Choisir(f, 1, 1);
    f->sgrListClassesDblClick();
    EXPECT_FALSE(f->edProfSel->isVisible());
    f->sgrProfClasseDblClick();
    // No answer is queued: Delete must not even ask its question at this level.
    QTest::keyClick(f->sgrListClasses, Qt::Key_Delete);
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(OctetsProfPpl(CheminClasses()), avant);
}

TEST_F(FmProfPplTest, TheExamFolderAddsNoTeacher)
{
    // Every synthesis folder renamed "Brevet": no team at all, whatever the files hold.
    ListeBase<TClasse> classes = ListeClasses;
    QList<IncidentEquipe> incidents;
    // The teams are counted before the renaming, to show that the empty results afterwards come
    // from the folder's name and not from data without teams.
    int equipes = 0;
    for (const auto& c : classes)
        equipes += EquipePedagogique(c->Id, incidents).size();
    // Capitals here: the name is recognised whatever its case.
    for (auto& d : ListeDossSynth)
        d->Nom = QStringLiteral("BREVET");
    // Drops what the first count reported, so the last check covers only the renamed folders.
    incidents.clear();
    for (const auto& c : classes)
        EXPECT_TRUE(EquipePedagogique(c->Id, incidents).isEmpty());
    EXPECT_TRUE(incidents.isEmpty());
    EXPECT_GT(equipes, 0) << "the demo set declares at least one teaching team";
}

TEST_F(FmProfPplTest, MainWindowClosesTheOtherWindowsAndShowsOneMainTeachersWindow)
{
    principale->mnProfPplClick();
    // The second command must leave a single window, whether it keeps the first or replaces it.
    principale->mnProfPplClick();
    QApplication::processEvents();
    int fenetres = 0;
    for (auto* cadre : principale->ZoneMdi()->subWindowList())
        fenetres += cadre->widget() && cadre->widget()->objectName() == QStringLiteral("fmProfPpl");
    EXPECT_EQ(fenetres, 1);
    ASSERT_NE(fmProfPpl, nullptr);
    // The parent is the area's frame; closing it must also bring the global pointer back to null.
    fmProfPpl->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(fmProfPpl, nullptr);
}

// Under a display with QV_CAPTURE set, the window as the user sees it.
TEST_F(FmProfPplTest, Capture)
{
    // The variable gives the folder that receives the two images; without it the test is skipped,
    // not failed.
    if (qEnvironmentVariableIsEmpty("QV_CAPTURE"))
        GTEST_SKIP();
    principale->resize(1100, 650);
    TfmProfPpl* f = Ouvrir();
    // Waiting runs the event loop, which lets the window lay itself out and paint before it is
    // grabbed.
    QTest::qWait(300);
    principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/profppl1.png"));
    f->btnAffProf->click();
    f->sgrListClasses->SetRow(2);
    QTest::qWait(200);
    principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/profppl2.png"));
}

} // namespace
