// The preview of a grade table and of a student list of a demonstration
// class: the grids filled by the installed drawers, drawn on the preview's
// page image.
#include "printing/bulletins/fixturebulletin.h"

#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/bulletins/remplissagegrilles.h"
#include "printing/fenetres/fmapercu.h"
#include "printing/grilleimpression.h"

#include <QApplication>
#include <QLabel>

using namespace qv;
using qvtest::Garder;

namespace {

// Runs the preview from end to end: the installed documents object fills the print grids, the
// preview globals say what to show, and a TfmApercu built after that draws the page. The tests
// then look at the pixels of its image, so they prove that something was drawn, not that the
// layout is right.
class ApercuGrillesTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        BulletinTest::SetUp();
        // The installer hands back the object it replaces; it is kept here so that TearDown can
        // put it back.
        precedents_ = InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
        // The settings a data set carries (the fixture's are all zero).
        Options.NombreLignesPageTableau = 30;
        Options.NombreLignesParPage = 40;
        Options.CouleursGrilles[5] = Couleur(0xE0E0E0);
        Options.CouleurOmbrage = Couleur(0xE0E0E0);
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the former object returns before the base class cleans
        // up.
        InstallerDocumentsImpression(std::move(precedents_));
        BulletinTest::TearDown();
    }
    // The page image holds something besides white.
    static bool PageDessinee(const TfmApercu& Apercu)
    {
        // The page is shown in imgPage in drawing mode 1 or when there is no first thumbnail,
        // otherwise in that thumbnail.
        const QLabel* page = Apercu.ModeDessin == 1 || !Apercu.ImagesApercu[0] ? Apercu.imgPage : Apercu.ImagesApercu[0];
        const QImage image = page->pixmap().toImage();
        if (image.isNull())
            return false;
        // Looks at every third pixel in both directions, about one in nine. The limit of 128
        // leaves out the shading: 0xE0E0E0 has a grey level of 224, so only darker text or lines
        // count.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }
    static void Regarder(TfmApercu& Apercu, const QString& Nom)
    {
        // Checks nothing: it saves a picture for the eye, and only when QV_PNG names a folder.
        if (qEnvironmentVariableIsSet("QV_PNG"))
            Apercu.grab().save(qEnvironmentVariable("QV_PNG") + QLatin1Char('/') + Nom);
    }
    std::unique_ptr<IDocumentsImpression> precedents_;
    Garder<int> type_{TypeApercu}, periode_{PeriodeApercu}, dessin_{ModeDessinApercu};
    Garder<QString> dossier_{DossierApercu}, tableau_{TableauApercu}, titre_{TitreImpression};
};

TEST_F(ApercuGrillesTest, UnTableauDeNotesSApercoit)
{
    TitreImpression = QStringLiteral("Synthèses - 3A - Trimestre 1");
    // The grid must be filled before the window is built; the period the call returns is the one
    // the preview is given.
    PeriodeApercu = DocumentsImpression().RemplirGrilleTableau(5, TableauImpression->GetPeriodeCourante());
    ASSERT_GT(grEntete.ColCount(), 4);
    DossierApercu = QStringLiteral("Synthèses");
    TableauApercu = TitreImpression;
    TypeApercu = 5;
    ModeDessinApercu = 2;
    TfmApercu apercu(nullptr);
    apercu.resize(1000, 800);
    apercu.show();
    // Lets the pending show and paint events run, so that the page image is there to be read.
    QApplication::processEvents();
    EXPECT_GE(apercu.NombrePages, 1);
    EXPECT_TRUE(PageDessinee(apercu));
    Regarder(apercu, QStringLiteral("apercu_tableau.png"));
}

TEST_F(ApercuGrillesTest, UneListeDElevesSApercoit)
{
    // Starts from no column, so that the list has just the five chosen here besides the two empty
    // ones.
    Options.ColonnesListe.fill(false);
    for (int c : {0, 1, 2, 3, 12})
        Options.ColonnesListe[static_cast<std::size_t>(c)] = true;
    Options.NombreColonnesVides = 2;
    Options.GriserLignes = true;
    PeriodeApercu = 0;
    DossierApercu = GetCodeClasse(classe_->Id);
    TableauApercu = classe_->Nom;
    TypeApercu = 6;
    ModeDessinApercu = 0;
    DocumentsImpression().RemplirListeEleves(true, classe_->Id);
    TitreImpression = TableauApercu;
    EXPECT_EQ(grEntete.Cells(0, 0), QStringLiteral("Nom"));
    TfmApercu apercu(nullptr);
    apercu.resize(1000, 800);
    apercu.show();
    QApplication::processEvents();
    EXPECT_TRUE(PageDessinee(apercu));
    Regarder(apercu, QStringLiteral("apercu_liste.png"));
}

} // namespace
