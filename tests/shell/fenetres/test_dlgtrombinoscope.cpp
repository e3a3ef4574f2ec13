// The photo board window on the demonstration set: the lists, the board by
// the window's width, its print, and the main window's command.
#include "commun/affichage.h"
#include "commun/attentes.h"
#include "shell/fenetres/principaledemotest.h"

#include "base/fichiersbase.h"
#include "base/fichiereleves.h"
#include "base/reglesbase.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "printing/fenetres/dlgimprimertout.h"
#include "printing/pageimpression.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/travailpdf.h"
#include "shell/fenetres/dlgtrombinoscope.h"
#include "shell/trombinoscope.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;
using qvtest::Garder;

namespace {

// Fixture for the photo board tests. SetUp puts the demonstration photos in the test's own folder
// and points the options there, Ouvrir shows a window held by the global DlgTrombinoscope, and the
// static helpers read the layout back from the labels' geometry. The window, the print dialog and
// the current print job are globals, so a test has to leave them fit for the next one.
class DlgTrombinoscopeTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        PrincipaleDemoTest::SetUp();
        // The demonstration photos, as the program folder ships them.
        const QString photos = dossier.fichier(QStringLiteral("photos/"));
        // QFile::copy does not create folders, so the target must exist before the loop. The slash
        // that ends the path lets the file name be appended to it directly.
        QDir().mkpath(photos);
        const QDir source(QStringLiteral(QV_DOSSIER_SOURCES "resources/programme/photos"));
        for (const QString& nom : source.entryList(QDir::Files))
            QFile::copy(source.filePath(nom), photos + nom);
        Options.DossierPhotos = CheminVersWindows(photos);
        Options.MargeGauche = Options.MargeDroite = Options.MargeHaut = Options.MargeBas = 0;
    }
    void TearDown() override
    {
        // A window that was closed has already freed itself, which leaves the pointer null, and
        // deleting null does nothing. Both windows go before the base class takes down what it set
        // up.
        delete DlgTrombinoscope.data();
        delete DlgImprimerTout.data();
        PrincipaleDemoTest::TearDown();
    }

    TDlgTrombinoscope& Ouvrir(QSize Taille = QSize(800, 600))
    {
        // Each call makes a new window and overwrites the global, so a test calls this once. A
        // default QSize() is invalid, so passing one skips the resize and leaves the window the
        // size it gives itself.
        DlgTrombinoscope = new TDlgTrombinoscope(principale.get());
        if (Taille.isValid())
            DlgTrombinoscope->resize(Taille);
        DlgTrombinoscope->show();
        return *DlgTrombinoscope;
    }

    // The photos of the board's first row.
    static int ParRangee(const TDlgTrombinoscope& f)
    {
        // The first row's photos have their top at 4 and the second row's at 204, so counting the
        // tops at 4 gives the number of columns. A list shorter than a row gives just its own
        // length.
        return int(std::count_if(f.Photos.begin(), f.Photos.end(), [](const QLabel* p) { return p->y() == 4; }));
    }

    // Every photo shows whole in the scroll box, no scroll bar across.
    static void VerifierColonnesEntieres(const TDlgTrombinoscope& f)
    {
        // Pending resize and layout events must run first, or the geometry read below could be
        // that of the previous size.
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.scTromb->horizontalScrollBar()->isVisible());
        // QRect::right() is the last pixel inside the rectangle: a photo at x = 4 and 150 wide
        // ends at 153, and needs a view at least 154 wide.
        for (const QLabel* photo : f.Photos)
            EXPECT_LE(photo->geometry().right(), f.scTromb->viewport()->width() - 1);
        const int p = ParRangee(f);
        // A failed ASSERT leaves only this helper, not the test that called it. Here it keeps a
        // row length of zero from reaching PlacePhotoEcran.
        ASSERT_GE(p, 1);
        // The row length measured on the first row must account for every other photo. Places are
        // numbered from 1, so Photos[0] is checked against place 1.
        for (std::size_t k = 0; k < f.Photos.size(); ++k)
            EXPECT_EQ(f.Photos[k]->geometry(), PlacePhotoEcran(int(k) + 1, p)) << k;
    }

    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<bool> annulee_{ImpressionAnnulee};
    Garder<TCanevas*> canevas_{CanevasImpression};
};

TEST_F(DlgTrombinoscopeTest, LaClasseChoisieEnPhotosCinqParRangee)
{
    TDlgTrombinoscope& f = Ouvrir();
    EXPECT_EQ(ContexteAide, 313);
    EXPECT_TRUE(f.rbCla->isChecked());
    QStringList attendus;
    for (const auto& c : ListeClasses)
        if (c->Id != IdClasseElevesSupprimes)
            attendus.append(c->Code);
    // The window lists its codes sorted, so the expected list is sorted too. Once the two are
    // found equal, an index in attendus is also a row of lbNomListe, which the selections below
    // rely on.
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(qvtest::Textes(f.lbNomListe), attendus);
    EXPECT_EQ(f.lbNomListe->currentRow(), 0);

    f.lbNomListe->setCurrentRow(int(attendus.indexOf(QStringLiteral("3A"))));
    const int id = GetIdClasseParCode(QStringLiteral("3A"));
    const ListeBase<TEleve> eleves = ElevesTrombinoscope(id, true);
    ASSERT_GT(eleves.size(), 6u);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Trombinoscope de la classe ") + GetNomClasseParCode(QStringLiteral("3A")));
    ASSERT_EQ(f.Photos.size(), eleves.size());
    // IndexLibre is the next free place, counted from 1: with 20 photos it would be 21.
    EXPECT_EQ(f.IndexLibre, int(eleves.size()) + 1);
    // 800 pixels: the photos a row the scroll box shows whole.
    VerifierColonnesEntieres(f);
    const int a800 = ParRangee(f);
    // Photos is indexed from 0, so the index equal to the row length is the first photo of the
    // second row: back at x = 4, and 200 pixels below the first row.
    EXPECT_EQ(f.Photos[a800]->geometry(), QRect(4, 204, 150, 180));
    EXPECT_EQ(f.Legendes[a800]->text(), LegendeTrombinoscope(*eleves[a800]));
    // The photo covers 204 to 383, being 180 high; its caption starts at 385, one pixel clear of
    // it.
    EXPECT_EQ(f.Legendes[a800]->y(), 385);
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-trombinoscope.png"));

    // 6A's first five students have a photo, the others an empty picture
    // in its frame.
    f.lbNomListe->setCurrentRow(int(attendus.indexOf(QStringLiteral("6A"))));
    int avecPhoto = 0;
    for (const QLabel* photo : f.Photos) {
        avecPhoto += !photo->pixmap().isNull();
        EXPECT_EQ(photo->frameShape(), photo->pixmap().isNull() ? QFrame::Box : QFrame::NoFrame);
    }
    EXPECT_EQ(avecPhoto, 5);
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-trombinoscope6A.png"));
    // Back to 3A, because the size checks below compare with eleves, which was read for that
    // class.
    f.lbNomListe->setCurrentRow(int(attendus.indexOf(QStringLiteral("3A"))));

    // At 900 pixels, whole columns still; wider, the board is rebuilt
    // with more photos a row, each whole.
    f.resize(900, 600);
    // Checked again after each resize: a rebuild must neither lose photos nor add the new ones to
    // the old.
    ASSERT_EQ(f.Photos.size(), eleves.size());
    VerifierColonnesEntieres(f);
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-trombinoscope900.png"));
    f.resize(1200, 600);
    ASSERT_EQ(f.Photos.size(), eleves.size());
    VerifierColonnesEntieres(f);
    EXPECT_GT(ParRangee(f), a800);

    f.rbRegr->click();
    QStringList groupes;
    for (const auto& r : ListeRgpments)
        groupes.append(r->Nom);
    std::sort(groupes.begin(), groupes.end());
    EXPECT_EQ(qvtest::Textes(f.lbNomListe), groupes);
}

// Opened at its own size, the board shows five photos a row, all whole,
// the scroll bar of its rows beside them.
TEST_F(DlgTrombinoscopeTest, LaPlancheSOuvreSurCinqColonnesEntieres)
{
    TDlgTrombinoscope& f = Ouvrir(QSize());
    f.lbNomListe->setCurrentRow(int(qvtest::Textes(f.lbNomListe).indexOf(QStringLiteral("3A"))));
    // Eleven photos at five a row need a third row, which runs from 404 to 584 and makes the
    // vertical bar necessary.
    ASSERT_GT(f.Photos.size(), 10u);
    EXPECT_GE(f.width(), 900);
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
    VerifierColonnesEntieres(f);
    EXPECT_EQ(ParRangee(f), 5);
    EXPECT_TRUE(f.scTromb->verticalScrollBar()->isVisible());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-trombinoscopeouvert.png"));
}

// Widened a pixel at a time, a class of more photos than two rows hold
// never shows a photo cut nor a board to scroll across: at every width the
// photos a row leave the board's margin and, where the rows overflow, the
// vertical bar their room.
TEST_F(DlgTrombinoscopeTest, AChaqueLargeurLaDerniereColonneResteEntiere)
{
    TDlgTrombinoscope& f = Ouvrir(QSize(760, 600));
    f.lbNomListe->setCurrentRow(int(qvtest::Textes(f.lbNomListe).indexOf(QStringLiteral("3A"))));
    ASSERT_GT(f.Photos.size(), 12u);
    QStringList coupees;
    bool avecBarre = false;
    for (int largeur = 760; largeur <= 1300; ++largeur) {
        f.resize(largeur, 600);
        // The vertical bar takes its width from the viewport when it appears, so the view is
        // measured only once the events of this width have run.
        QCoreApplication::processEvents();
        const int vue = f.scTromb->viewport()->width();
        // Remembers whether the bar was shown at one width at least. Without that, the loop could
        // pass without ever trying the narrower view.
        avecBarre = avecBarre || f.scTromb->verticalScrollBar()->isVisible();
        const bool coupee = f.scTromb->horizontalScrollBar()->isVisible()
                            || std::any_of(f.Photos.begin(), f.Photos.end(),
                                           [&](const QLabel* p) { return p->geometry().right() > vue - 1; });
        // Widths are collected instead of failing on the spot, so a single message gives the whole
        // range where a photo is cut.
        if (coupee)
            coupees << QString::number(largeur);
    }
    EXPECT_TRUE(avecBarre);
    EXPECT_TRUE(coupees.isEmpty()) << coupees.size() << " largeurs : " << coupees.join(' ').toStdString();
}

TEST_F(DlgTrombinoscopeTest, UneLongueLegendeResteEntiereSurLaPlanche)
{
    // Captions wider than a column, under the first and the last one: the
    // board holds them whole, so its scroll box reaches them.
    const int id = GetIdClasseParCode(QStringLiteral("3A"));
    for (const auto& e : ListeEleves)
        if (e->ClasseId == id)
            e->Prenom = QStringLiteral("Anne-Marie-Gwendoline");
    // The longer names go to the file as well, so that the list in memory and the file agree when
    // the window opens.
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    TDlgTrombinoscope& f = Ouvrir();
    f.lbNomListe->setCurrentRow(int(qvtest::Textes(f.lbNomListe).indexOf(QStringLiteral("3A"))));
    ASSERT_GT(f.Legendes.size(), 5u);
    // Makes sure the case is real: the caption has to be wider than the 150 pixels of its photo to
    // stick out past it.
    ASSERT_GT(f.Legendes[0]->width(), 160);
    // The whole board is taken, not the visible part, since a caption may lie further down. One
    // that began left of zero would fail as well, as no scrolling can reach it.
    const QRect planche = f.scTromb->widget()->rect();
    for (const QLabel* legende : f.Legendes)
        EXPECT_TRUE(planche.contains(legende->geometry())) << legende->text().toStdString();
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU")) {
        QCoreApplication::processEvents();
        f.grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-trombinoscopelegendes.png"));
    }
}

TEST_F(DlgTrombinoscopeTest, LImpressionSurLaTacheCouranteAvecSaNotice)
{
    TDlgTrombinoscope& f = Ouvrir();
    f.lbNomListe->setCurrentRow(int(qvtest::Textes(f.lbNomListe).indexOf(QStringLiteral("3A"))));
    const QString pdf = dossier.fichier(QStringLiteral("trombinoscope.pdf"));
    TTravailPdf travail(pdf);
    // With a current job set, the print goes into it. The job is local to this test, so the global
    // must not be used once the test has ended.
    Imprimante = &travail;
    f.bImprimer->click();
    ASSERT_TRUE(DlgImprimerTout);
    EXPECT_EQ(DlgImprimerTout->Label1->text(), QStringLiteral("Impression du trombinoscope"));
    EXPECT_EQ(DlgImprimerTout->Label2->text(), QStringLiteral("Photos de la liste de 3A"));
    EXPECT_FALSE(DlgImprimerTout->isVisible());
    QProcess p;
    // The dash makes pdftotext write to standard output. If the tool cannot run, the text is empty
    // and the checks below fail.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texte.contains(f.windowTitle())) << texte.toStdString();
    // The last caption shows that the print went on to the end of the list.
    EXPECT_TRUE(texte.contains(f.Legendes.back()->text()));
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        QFile::copy(pdf, qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-trombinoscope3A.pdf"));

    // Closed, the board frees itself.
    f.btnfermer->click();
    // A deferred deletion normally waits for control to return to the event loop, which a test
    // body does not do, so it is delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(DlgTrombinoscope.isNull());
}

TEST_F(DlgTrombinoscopeTest, SansTravailEnCoursLeTrombinoscopeVaALImprimanteChoisie)
{
    // No job current and "Fichier PDF" chosen: the board prints into the
    // file named after its list, and no job is left behind.
    qvtest::Garder<QString> impose(FichierPdfImpose);
    TDlgTrombinoscope& f = Ouvrir();
    f.lbNomListe->setCurrentRow(int(qvtest::Textes(f.lbNomListe).indexOf(QStringLiteral("3A"))));
    Imprimante = nullptr;
    // The printer choice outlives the window, so it is kept here and put back right after the
    // click, before any result is checked.
    const QString choix = ImprimanteChoisie();
    ChoisirImprimante(kImprimantePdf);
    FichierPdfImpose = dossier.fichier(QStringLiteral("choisi.pdf"));
    f.bImprimer->click();
    ChoisirImprimante(choix);
    EXPECT_EQ(Imprimante, nullptr);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {FichierPdfImpose, QStringLiteral("-")});
    p.waitForFinished(30000);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(f.windowTitle()));
    EXPECT_EQ(FichierPdfPropose(QStringLiteral("Trombinoscope 3A")).section(QLatin1Char('/'), -1),
              QStringLiteral("Trombinoscope 3A.pdf"));
    f.btnfermer->click();
}

TEST_F(DlgTrombinoscopeTest, LaCommandeNeMontreRienQuandLesClassesSontUtilisees)
{
    const QString classes = ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db0"));
    ASSERT_TRUE(PoserMarqueUtilisation(classes));
    bool montre = false;
    // Queued before the command because a modal window would hold trigger() until it is closed.
    // The pointer is tested first, as the command may create no window at all.
    qvtest::PlusTard([&] {
        if (DlgTrombinoscope && DlgTrombinoscope->isVisible()) {
            montre = true;
            DlgTrombinoscope->close();
        }
    });
    principale->findChild<QAction*>(QStringLiteral("mnTrombinoscope"))->trigger();
    // When the command returns at once, the queued check has not had its turn yet; this lets it
    // run before montre is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(montre);
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join(u'|').toStdString();
    OterMarqueUtilisation(classes);

    // Free again, the board is shown modally.
    qvtest::PlusTard([&] {
        if (DlgTrombinoscope && DlgTrombinoscope->isVisible()) {
            // Being visible is not enough here: montre becomes true only if the board also holds
            // photos. Closing the window is what lets trigger() return.
            montre = !DlgTrombinoscope->Photos.empty();
            DlgTrombinoscope->close();
        }
    });
    principale->findChild<QAction*>(QStringLiteral("mnTrombinoscope"))->trigger();
    EXPECT_TRUE(montre);
}

} // namespace
