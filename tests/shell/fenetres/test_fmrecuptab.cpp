// The copy and move dialog on the demonstration set, driven as the user
// does: a destination chosen in the choice list, cleared with Delete, and
// OK copying a teacher's table or moving a synthesis with its council.
#include "principaledemotest.h"
#include "commun/octets.h"
#include "commun/listetableauxtest.h"

#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "platform/marqueutilisation.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmrecuptab.h"
#include "tables/copietableaux.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qv;

namespace {

// Tests that drive the copy and move dialog over the demonstration files through its own controls.
// Each test selects a folder in a folder window, opens the dialog with Ouvrir, sets destinations
// with Choisir and clicks OK, then reads the folders' lists again and looks at the messages shown.
// The folder must be selected before Ouvrir, and Ouvrir must come before Choisir or LigneTableau,
// which use the window it creates. The current teacher, the access level and the folder windows
// are globals shared with the application.
class RecupTabTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        // The access level is set after the base set-up, so that nothing done there can replace
        // it.
        PrincipaleDemoTest::SetUp();
        NiveauAcces = 2;
    }
    void TearDown() override
    {
        // The dialog is a child of the main window, so it goes before the base fixture is torn
        // down. If it is already gone the QPointer is null, and deleting null does nothing.
        delete fenetre.data();
        PrincipaleDemoTest::TearDown();
    }
    void Ouvrir()
    {
        fenetre = new TfmRecupTab(principale.get());
        // OK may close the dialog; without this attribute cleared, closing could destroy it while
        // the test still holds it.
        fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
        fenetre->show();
    }
    // Row of the table with exactly this name, case included, or -1 when no row bears it.
    int LigneTableau(const QString& Nom) const
    {
        for (int r = 0; r < fenetre->grTabDoss->RowCount(); ++r)
            if (fenetre->grTabDoss->Cells(0, r) == Nom)
                return r;
        return -1;
    }
    // Double click in the row's destination cell, then the folder of that
    // number taken with the keys of the choice list.
    void Choisir(const QString& Tableau, int32_t Dossier)
    {
        TGrilleString* g = fenetre->grTabDoss;
        g->SetRow(LigneTableau(Tableau));
        g->SetCol(1);
        // The row and the destination column are set first because this call takes no argument:
        // the current cell says which table is meant.
        fenetre->ChoisirDestination();
        ASSERT_TRUE(fenetre->ChoixEnCours());
        TGrilleString* choix = fenetre->sgrChoixInfo;
        ASSERT_TRUE(choix->isVisible());
        // Rows of the choice list are found by their tag, which holds the folder's number, and not
        // by the text shown.
        int ligne = -1;
        for (int r = 0; r < choix->RowCount(); ++r)
            if (choix->GetTagCellule(0, r) == Dossier)
                ligne = r;
        // An ASSERT in a helper leaves only the helper: after a failure here the calling test goes
        // on, with no destination chosen.
        ASSERT_GE(ligne, 0);
        // The list keeps its row from one choice to the next: it is moved
        // there by the keys, as the user would.
        if (choix->Row() == ligne)
            QTest::keyClick(choix, ligne > 0 ? Qt::Key_Up : Qt::Key_Down);
        // At most one of these two loops runs. If the list already stood on row 3, the key above
        // moved it to 2 and the first loop brings it back to 3; from row 0 it went to 1 and the
        // second loop returns it.
        while (choix->Row() < ligne)
            QTest::keyClick(choix, Qt::Key_Down);
        while (choix->Row() > ligne)
            QTest::keyClick(choix, Qt::Key_Up);
        QTest::keyClick(choix, Qt::Key_Return);
    }
    QStringList Noms(int32_t Dossier, bool Synthese) { return qvtest::NomsListeTableaux(Synthese, Dossier); }

    QPointer<TfmRecupTab> fenetre;
};

} // namespace

TEST_F(RecupTabTest, UnTableauDeProfesseurCopieDansUnAutreDossier)
{
    principale->Action(QStringLiteral("mnDossProf"))->trigger();
    ASSERT_TRUE(fmDossiersProfesseurs);
    fmDossiersProfesseurs->NomsDossiers->setCurrentRow(0);
    const int32_t source = ProfesseurCourant->Id;
    // Names before the copy, compared again after OK: copying must leave the source folder's list
    // as it was.
    const QStringList avant = Noms(source, false);
    Ouvrir();
    EXPECT_EQ(fenetre->lbNomDossOuvert->text(), QStringLiteral("Dossier : ") + GetNomDossierCourant(false));
    EXPECT_EQ(fenetre->lbAction->text(), QStringLiteral("Copier vers..."));
    EXPECT_TRUE(fenetre->rbCopier->isChecked());
    EXPECT_FALSE(fenetre->tbnOK->isEnabled());
    EXPECT_FALSE(fenetre->sgrChoixInfo->isVisible());
    EXPECT_EQ(fenetre->sgrChoixInfo->RowCount(), int(ListeProfesseurs.size()));
    fenetre->rbDeplacer->setChecked(true);
    EXPECT_EQ(fenetre->lbAction->text(), QStringLiteral("Déplacer vers..."));
    // Back to copying, since the rest of the test expects the source to keep its table.
    fenetre->rbCopier->setChecked(true);

    const QString tableau = fenetre->grTabDoss->Cells(0, 0);
    // The destination must differ from the source: source 3 gives 5, any other source gives 3.
    const int32_t cible = source == 3 ? 5 : 3;
    Choisir(tableau, cible);
    EXPECT_FALSE(fenetre->ChoixEnCours());
    // The destination cell carries the folder's number as its tag, while its text is the surname,
    // three spaces and the first name.
    EXPECT_EQ(fenetre->grTabDoss->GetTagCellule(1, 0), cible);
    EXPECT_EQ(fenetre->grTabDoss->Cells(1, 0), ChercherParId(ListeProfesseurs, cible)->Nom + QStringLiteral("   ")
                                                    + ChercherParId(ListeProfesseurs, cible)->Prenom);
    EXPECT_TRUE(fenetre->tbnOK->isEnabled());
    // A picture is saved only when the variable names a file. Escape then closes the choice list,
    // so the following steps start from the same state with or without it.
    if (qEnvironmentVariableIsSet("QV_CAPTURE")) {
        fenetre->ChoisirDestination();
        fenetre->grab().save(qEnvironmentVariable("QV_CAPTURE"));
        QTest::keyClick(fenetre->edTitre, Qt::Key_Escape);
    }
    // Escape keeps the choice; Delete clears it, and OK goes with it.
    fenetre->ChoisirDestination();
    QTest::keyClick(fenetre->edTitre, Qt::Key_Escape);
    EXPECT_EQ(fenetre->grTabDoss->GetTagCellule(1, 0), cible);
    QTest::keyClick(fenetre->grTabDoss, Qt::Key_Delete);
    // A tag of -1 stands for no destination, and with no other row filled OK has nothing to do.
    EXPECT_EQ(fenetre->grTabDoss->GetTagCellule(1, 0), -1);
    EXPECT_FALSE(fenetre->tbnOK->isEnabled());

    Choisir(tableau, cible);
    const QStringList cibleAvant = Noms(cible, false);
    ASSERT_TRUE(fenetre->tbnOK->isEnabled()) << fenetre->grTabDoss->Cells(1, 0).toStdString() << fenetre->grTabDoss->GetTagCellule(1, 0);
    fenetre->tbnOK->click();
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join(u'|').toStdString();
    EXPECT_EQ(Noms(source, false), avant);
    const QStringList cibleApres = Noms(cible, false);
    EXPECT_EQ(cibleApres.size(), cibleAvant.size() + 1);
    // The copy arrives under a new name: a table called 6A would be listed as "6A (bis)".
    EXPECT_TRUE(cibleApres.contains(tableau + QStringLiteral(" (bis)")));
}

TEST_F(RecupTabTest, UneSyntheseDeplaceeAvecSonConseil)
{
    principale->Action(QStringLiteral("mnDossiersdebulletins1"))->trigger();
    ASSERT_TRUE(fmDossiersBulletins);
    fmDossiersBulletins->NomsDossiers->setCurrentRow(1); // "Conseils de classe"
    // Read before the move, as the council's file is expected to follow the synthesis to another
    // folder, byte for byte.
    const QByteArray conseil = dossier.lire(QStringLiteral("demo/Synth/Doss1/vurorer.2"));
    Ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Copier / déplacer les synthèses"));
    fenetre->rbDeplacer->setChecked(true);
    Choisir(QStringLiteral("5A"), 2);
    fenetre->tbnOK->click();
    EXPECT_FALSE(Noms(1, true).contains(QStringLiteral("5A")));
    // An ASSERT, because the number looked up next has a meaning only if 5A is in folder 2.
    ASSERT_TRUE(Noms(2, true).contains(QStringLiteral("5A")));
    // The number ends the council file's name and may change with the folder, so it is looked up
    // in the destination instead of reusing 2.
    const int32_t id = GetIdTableauParNom(QStringLiteral("5A"), 2, true);
    EXPECT_EQ(dossier.lire(QStringLiteral("demo/Synth/Doss2/vurorer.") + QString::number(id)), conseil);
    // The folder window reads its folder again.
    EXPECT_EQ(qvtest::Textes(fmDossiersBulletins->NomsTableaux), (QStringList{"3A", "4A", "6A"}));
}

TEST_F(RecupTabTest, OKNommeLesSynthesesNonMisesAJourEtUneListeEndommageeUneFois)
{
    principale->Action(QStringLiteral("mnDossProf"))->trigger();
    ASSERT_TRUE(fmDossiersProfesseurs);
    QListWidget* dossiers = fmDossiersProfesseurs->NomsDossiers;
    // Walks the folders until teacher 1 is the current one; the null test covers the case where no
    // teacher is selected yet.
    for (int r = 0; r < dossiers->count() && (!ProfesseurCourant || ProfesseurCourant->Id != 1); ++r)
        dossiers->setCurrentRow(r);
    ASSERT_EQ(ProfesseurCourant->Id, 1);

    // Both tables bound for a folder whose list is damaged: said once.
    const QByteArray abimee = qvtest::ListeTableauxTronquee();
    // The good list is kept aside to be put back before the second half of the test.
    const QByteArray listeCinq = dossier.lire(QStringLiteral("demo/Notes/Doss5/table.tab"));
    dossier.ecrire(QStringLiteral("demo/Notes/Doss5/table.tab"), abimee);
    Ouvrir();
    Choisir(QStringLiteral("6A"), 5);
    Choisir(QStringLiteral("4A"), 5);
    // Emptied just before OK, so that the count of one concerns this click alone although two
    // tables were bound for folder 5.
    messages->Vider();
    fenetre->tbnOK->click();
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes().front().startsWith(
        QStringLiteral("Erreur pendant la lecture de la liste des tableaux du dossier : ")));
    EXPECT_EQ(Noms(1, false), (QStringList{"6A", "4A"}));
    // A list that cannot be read must not be written over either: the damaged bytes are still
    // there.
    EXPECT_EQ(dossier.lire(QStringLiteral("demo/Notes/Doss5/table.tab")), abimee);
    dossier.ecrire(QStringLiteral("demo/Notes/Doss5/table.tab"), listeCinq);

    // Synthesis 6A imports teacher 1's 6A and is open on another workstation:
    // the move says its links were left.
    delete fenetre.data();
    // The mark is set on the synthesis that imports the table, not on the table being moved, so
    // the move itself can go through.
    ASSERT_TRUE(PoserMarqueUtilisation(CheminBase + QStringLiteral("Synth/Doss1/Synth.1")));
    Ouvrir();
    fenetre->rbDeplacer->setChecked(true);
    Choisir(QStringLiteral("6A"), 3);
    messages->Vider();
    fenetre->tbnOK->click();
    EXPECT_EQ(messages->Textes(), QStringList{TexteLiensNonMisAJour({QStringLiteral("Conseils de classe/6A")})});
    // The move is done in spite of the message, and the table is listed in folder 3 as 6A-1.
    EXPECT_TRUE(Noms(3, false).contains(QStringLiteral("6A-1")));
}
