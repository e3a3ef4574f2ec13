// The exam-period insertion window over the demonstration syntheses: the
// name it refuses, when OK may be pressed, and the batch it runs.
#include "commun/dossiertest.h"
#include "commun/fenetres/routessaisie.h"
#include "commun/gardes.h"
#include "commun/installationtest.h"
#include "commun/jeudemo.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/marqueutilisation.h"
#include "tables/fenetres/fminsertexamen.h"
#include "tables/grilletableau.h"
#include "tables/insertionexamen.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Builds the window over a copy of the demonstration set, with one synthesis folder made current
// and its list of tables loaded. Both globals must be in place before the window is constructed,
// and the paths computed by the helpers depend on the current folder as well.
class FenetreInsertionExamen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CheminBase = qvtest::CopierJeuDemo(dossier);
        Options.NombreMaxColonnes = 100;
        InitialiserListesBase();
        ChargerBase();
        CreerTableauxPartages();
        DossSynthCourant = ChercherParId(ListeDossSynth, 1);
        ASSERT_TRUE(DossSynthCourant);
        ASSERT_TRUE(LireFichierListeTableaux(ListeTableaux, true, 1));
        fenetre = std::make_unique<TfmInsertExamen>();
        liste = fenetre->findChild<QListWidget*>("NomsSyntheses");
        edition = fenetre->findChild<QLineEdit*>("edNomExamen");
        ok = fenetre->findChild<QPushButton*>("btnOk");
        jauge = fenetre->findChild<QProgressBar*>("Jauge");
        // findChild returns null when no child has that name and type, so a renamed widget stops
        // the test here and not at a null pointer later.
        ASSERT_TRUE(liste && edition && ok && jauge);
    }
    void TearDown() override
    {
        // The window goes first, while the lists and shared tables it was built over still exist.
        fenetre.reset();
        LibererTableauxPartages();
        DossSynthCourant.reset();
        ListeTableaux.clear();
        LibererListesBase();
    }

    void Montrer()
    {
        fenetre->show();
        // Waits until the window is really on screen, since the tests that follow rely on
        // visibility, focus and key events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    }
    QListWidgetItem* Element(const QString& Nom) const
    {
        const QList<QListWidgetItem*> trouves = liste->findItems(Nom, Qt::MatchExactly);
        // Null when no entry has exactly this name.
        return trouves.isEmpty() ? nullptr : trouves.front();
    }
    static QString Chemin(const QString& Nom)
    {
        QString chemin;
        ConstruireCheminTableau(CheminBase, GetNomDossierCourant(true), Nom, chemin, FichierTableau, true);
        return chemin;
    }
    static int PeriodeExamen(const QString& Nom, const QString& Examen)
    {
        // Opens the file into a table of its own and not the shared one, so the answer reflects
        // what was written to disk. The result is the period's index, or -1 when the table has no
        // period of that name.
        TGrilleTableau t;
        EXPECT_TRUE(t.Ouvrir(GetNomDossierCourant(true), Nom, true, CheminBase, true));
        return t.ChercherPeriodeExamen(Examen);
    }

    qvtest::DossierTest dossier;
    qvtest::BoitesEnregistrees boites;
    // Initialised before SetUp points CheminBase at the copy, so it is given the earlier path.
    qvtest::Garder<QString> base_{CheminBase};
    qvtest::Garder<TFichierOptions> options_{Options};
    std::unique_ptr<TfmInsertExamen> fenetre;
    QListWidget* liste = nullptr;
    QLineEdit* edition = nullptr;
    QPushButton* ok = nullptr;
    QProgressBar* jauge = nullptr;
};

} // namespace

TEST_F(FenetreInsertionExamen, LeNomEtLaSelectionCommandentOk)
{
    Montrer();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Insertion d'une période \"Examen\""));
    EXPECT_EQ(fenetre->findChild<QLabel*>("lbNomExamen")->text(),
              QStringLiteral("Indiquez le nom de la période \"Examen\" : "));
    EXPECT_EQ(ServicesFenetres().ContexteAideCourant(), 261);
    EXPECT_FALSE(jauge->isVisible());
    // The current folder's syntheses, sorted, none chosen.
    QStringList attendus;
    for (const auto& entree : ListeTableaux)
        attendus << entree->Nom;
    // The list file keeps its own order; the names are sorted here because the window shows them
    // sorted.
    attendus.sort();
    QStringList montres;
    for (int i = 0; i < liste->count(); ++i)
        montres << liste->item(i)->text();
    EXPECT_EQ(montres, attendus);
    EXPECT_TRUE(liste->selectedItems().isEmpty());
    EXPECT_FALSE(ok->isEnabled());

    // The slash is dropped as it is typed and the other characters stay. OK remains disabled
    // because a name without a selection is not enough.
    QTest::keyClicks(edition, QStringLiteral("Brevet/blanc"));
    EXPECT_EQ(edition->text(), QStringLiteral("Brevetblanc"));
    EXPECT_FALSE(ok->isEnabled());
    liste->item(0)->setSelected(true);
    EXPECT_TRUE(ok->isEnabled());

    // A refused name is said and emptied, which disables OK again.
    edition->selectAll();
    QTest::keyClicks(edition, QStringLiteral("Examen"));
    EXPECT_EQ(boites->Textes(), QStringList{kNomExamenIncorrect});
    EXPECT_EQ(edition->text(), QStringLiteral(""));
    EXPECT_FALSE(ok->isEnabled());
    // These 37 characters are cut to 20. Setting the text from code enables OK just as typing
    // does, because the selection made above is still there.
    edition->setText(QStringLiteral("Un nom bien trop long pour la période"));
    EXPECT_EQ(edition->text().size(), 20);
    EXPECT_TRUE(ok->isEnabled());
    liste->clearSelection();
    EXPECT_FALSE(ok->isEnabled());

    // Shown again, the window starts afresh.
    fenetre->hide();
    Montrer();
    EXPECT_TRUE(edition->text().isEmpty());
    EXPECT_TRUE(liste->selectedItems().isEmpty());
}

TEST_F(FenetreInsertionExamen, EntreeLanceLInsertionEtLAvisSuitUnChangement)
{
    Montrer();
    ASSERT_GE(liste->count(), 2);
    const QString libre = liste->item(0)->text();
    const QString occupee = liste->item(1)->text();
    // The usage mark makes this synthesis look open on another workstation, which the batch has to
    // refuse.
    ASSERT_TRUE(PoserMarqueUtilisation(Chemin(occupee)));
    Element(libre)->setSelected(true);
    Element(occupee)->setSelected(true);
    // Enter in the list without a name does nothing.
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Return);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(boites->Textes().isEmpty());

    QTest::keyClicks(edition, QStringLiteral("Brevet blanc"));
    // With a name and a selection present, Enter in the name box runs the batch and accepts the
    // dialog, without a click on OK.
    QTest::keyClick(edition, Qt::Key_Return);
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(fenetre->result(), QDialog::Accepted);
    // The refusal of one synthesis does not stop the batch: the other is still changed, and the
    // closing notice comes after the refusal.
    EXPECT_EQ(boites->Textes(),
              (QStringList{"Action impossible : La synthèse " + occupee + " est ouverte sur un autre poste.",
                           QStringLiteral("L'insertion de la période examen \"Brevet blanc\" est terminée !")}));
    EXPECT_EQ(boites->Messages().last().type, TypeMessage::Information);
    EXPECT_EQ(PeriodeExamen(libre, QStringLiteral("Brevet blanc")), 2);
    // The test's own mark is taken off before the file is opened to check that nothing was
    // inserted.
    ASSERT_TRUE(OterMarqueUtilisation(Chemin(occupee)));
    EXPECT_EQ(PeriodeExamen(occupee, QStringLiteral("Brevet blanc")), -1);
    // The gauge counts the selected syntheses, the refused one included, and so ends at 2 of 2.
    EXPECT_EQ(jauge->maximum(), 2);
    EXPECT_EQ(jauge->value(), 2);

    // Nothing left to change: no notice.
    boites->Vider();
    Montrer();
    // Showing the window again cleared the name and the selection, so both are given once more.
    // This synthesis already holds the period, so the batch changes nothing and ends without a
    // message.
    Element(libre)->setSelected(true);
    QTest::keyClicks(edition, QStringLiteral("Brevet blanc"));
    ok->click();
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_TRUE(boites->Textes().isEmpty());
}

TEST_F(FenetreInsertionExamen, UnNomHorsDuCodeDesFichiersEstInsereCommeLaSyntheseLeTient)
{
    // Pasted from a word processor: the period is found again on disk under
    // the name the box shows.
    Montrer();
    const QString libre = liste->item(0)->text();
    Element(libre)->setSelected(true);
    edition->setFocus();
    // Two characters of the input are affected: the narrow no-break space U+202F becomes the
    // ordinary no-break space U+00A0, and the sign U+2265 is removed.
    qvtest::RoutesSaisie()[2].Saisir(edition, QStringLiteral("Brevet\u202F\u2265blanc"));
    EXPECT_EQ(edition->text(), QStringLiteral("Brevet\u00A0blanc"));
    QTest::keyClick(edition, Qt::Key_Return);
    EXPECT_EQ(fenetre->result(), QDialog::Accepted);
    // The search uses the no-break space, not a plain one: the name on disk has to be the one the
    // box displayed.
    EXPECT_EQ(PeriodeExamen(libre, QStringLiteral("Brevet\u00A0blanc")), 2);
}
