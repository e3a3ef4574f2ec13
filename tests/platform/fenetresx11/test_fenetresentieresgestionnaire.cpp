// The windows whose contents take the room they are given, under a real
// window manager, on the demonstration set: the seating plan over the main
// window maximised or not, the synthesis folder view in a main window
// restored from maximised, the photo board at its opening. Each shows its
// contents whole once the manager has framed and fitted it, without a
// scroll bar where they fit.
#include "../../shell/fenetres/principaledemotest.h"

#include "commun/fenetres/serveurx.h"
#include "gestionnairetest.h"

#include "base/planclasse.h"
#include "base/reglesbase.h"
#include "shell/fenetres/dlgplan.h"
#include "shell/fenetres/dlgtrombinoscope.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/trombinoscope.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

using namespace qv;
using qvtest::AttendreCadre;
using qvtest::AttendreDansEcran;

namespace {

// Drives real windows of the program on the run's display and compares rectangles, in viewport
// coordinates, to tell whether the contents are fully visible. A test first puts the main window
// in a known state through Principale, opens a view on it, then waits for what the manager does
// late before reading any geometry. The seating plan and the photo board live in global pointers,
// which outlast a test body, so the fixture deletes them itself. Without a window manager the
// tests are skipped, and demarre_ carries that fact to the teardown.
class FenetresEntieresGestionnaire : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before the base fixture has started, yet GoogleTest still
        // calls TearDown.
        if (const QString raison = qvtest::SansGestionnaireFenetres(); !raison.isEmpty())
            GTEST_SKIP() << "sans gestionnaire de fenêtres : " << raison.toStdString();
        PrincipaleDemoTest::SetUp();
        demarre_ = true;
    }
    void TearDown() override
    {
        if (!demarre_)
            return;
        // Both have the main window as parent, so they go before the base teardown. Deleting a
        // null pointer does nothing, which covers a test that opened neither.
        delete DlgPlan.data();
        delete DlgTrombinoscope.data();
        PrincipaleDemoTest::TearDown();
    }

    // The main window maximised, or restored at the size a user leaves it.
    void Principale(bool Maximisee)
    {
        if (Maximisee) {
            principale->showMaximized();
        } else {
            principale->showNormal();
            principale->resize(910, 512);
        }
        // The manager answers a change of state asynchronously, hence the wait before the frame is
        // measured.
        ASSERT_TRUE(QTest::qWaitFor([&] { return principale->isMaximized() == Maximisee; }, 5000));
        ASSERT_TRUE(AttendreCadre(*principale));
    }

    static void Capturer(const QWidget& Fenetre, const QString& Nom)
    {
        // Grabs the top-level window: for a view inside the MDI area, that is the whole main
        // window.
        if (qEnvironmentVariableIsSet("QV_CAPTURES"))
            Fenetre.window()->grab().save(qEnvironmentVariable("QV_CAPTURES") + QLatin1Char('/') + Nom
                                          + QStringLiteral(".png"));
    }

    bool demarre_ = false;
};

TEST_F(FenetresEntieresGestionnaire, LePremierPlanSeVoitEntierQuelQueSoitLEtatDeLaFenetrePrincipale)
{
    QString chemin;
    CheminPlan(GetIdClasseParCode(QStringLiteral("3A")), true, chemin);
    for (const bool maximisee : {true, false}) {
        SCOPED_TRACE(maximisee ? "principale maximisée" : "principale restaurée");
        Principale(maximisee);
        // Done at each pass, so the second also starts without a plan file at that path.
        QFile::remove(chemin);
        if (!DlgPlan)
            DlgPlan = new TDlgPlan(principale.get());
        TDlgPlan& f = *DlgPlan;
        f.DefinirSource(QString(), QStringLiteral("3A"));
        f.show();
        ASSERT_TRUE(AttendreDansEcran(f));
        ASSERT_TRUE(AttendreCadre(f));
        QCoreApplication::processEvents();
        // Without this the loop below could pass on the desk alone.
        ASSERT_GE(NombreTables, 2);
        EXPECT_FALSE(f.scPlan->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(f.scPlan->verticalScrollBar()->isVisible());
        const QRect vue = f.scPlan->viewport()->rect();
        // Index 0 is the desk and tables start at 1, hence the inclusive bound: 2 tables give 3
        // elements.
        for (int k = 0; k <= NombreTables; ++k) {
            const auto& e = PlanClasse.Elements[static_cast<std::size_t>(k)];
            const QSize taille = k == 0 ? QSize(kLargeurBureau, kProfondeurBureau) : QSize(LargeurTable, ProfondeurTable);
            // In a viewport 800 wide, an element at x 750 and 60 wide ends at 809, past 799, and
            // fails.
            const QRect vu(f.Plan->mapTo(f.scPlan->viewport(), QPoint(e[MotX], e[MotY])), taille);
            EXPECT_TRUE(vue.contains(vu)) << "élément " << k << " : " << qvtest::Texte(vu) << " dans "
                                          << qvtest::Texte(vue);
        }
        Capturer(f, maximisee ? QStringLiteral("plan-principale-maximisee") : QStringLiteral("plan-principale"));
        f.close();
        EXPECT_FALSE(f.isVisible());
    }
}

TEST_F(FenetresEntieresGestionnaire, LaVueDesSynthesesTientDansLaFenetrePrincipaleRestauree)
{
    // Opened while there is plenty of room, the view has to follow when the main window shrinks to
    // 910 x 512.
    Principale(true);
    principale->Action(QStringLiteral("mnDossiersdebulletins1"))->trigger();
    ASSERT_TRUE(fmDossiersBulletins);
    TfmDossiersBulletins& f = *fmDossiersBulletins;
    Principale(false);
    QCoreApplication::processEvents();
    const QRect zone = principale->ZoneMdi()->viewport()->rect();
    EXPECT_TRUE(zone.contains(f.Cadre()->geometry())) << qvtest::Texte(f.Cadre()->geometry()) << " dans "
                                                      << qvtest::Texte(zone);
    for (const QWidget* c : {static_cast<QWidget*>(f.NomsDossiers), static_cast<QWidget*>(f.NomsTableaux),
                             static_cast<QWidget*>(f.wbxAide)}) {
        // The widgets sit deeper than the frame, so their origins are mapped to the viewport
        // before comparing.
        const QRect place(c->mapTo(principale->ZoneMdi()->viewport(), QPoint()), c->size());
        EXPECT_TRUE(zone.contains(place)) << c->objectName().toStdString() << " : " << qvtest::Texte(place);
    }
    Capturer(f, QStringLiteral("syntheses-principale-restauree"));
}

TEST_F(FenetresEntieresGestionnaire, LaPlancheDePhotosSOuvreSurDesColonnesEntieres)
{
    Principale(true);
    DlgTrombinoscope = new TDlgTrombinoscope(principale.get());
    TDlgTrombinoscope& f = *DlgTrombinoscope;
    f.show();
    ASSERT_TRUE(AttendreDansEcran(f));
    ASSERT_TRUE(AttendreCadre(f));
    // If 3A is not listed, indexOf gives -1, which leaves no current row.
    f.lbNomListe->setCurrentRow(int(qvtest::Textes(f.lbNomListe).indexOf(QStringLiteral("3A"))));
    QCoreApplication::processEvents();
    // With five photos or fewer, a first row of five would not show that the board wraps.
    ASSERT_GT(f.Photos.size(), 5u);
    EXPECT_FALSE(f.scTromb->horizontalScrollBar()->isVisible());
    int parRangee = 0;
    for (const QLabel* photo : f.Photos) {
        // Adds 1 for each photo whose top is at 4, the first row.
        parRangee += photo->y() == 4;
        // right() is the last pixel inside: in a viewport 600 wide, a photo at x 480 and 120 wide
        // ends at 599 and just fits.
        EXPECT_LE(photo->geometry().right(), f.scTromb->viewport()->width() - 1);
    }
    EXPECT_EQ(parRangee, 5);
    Capturer(f, QStringLiteral("trombinoscope"));
    f.close();
}

} // namespace
