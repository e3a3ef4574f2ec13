// The preview of a report card is the printer's page: the same texts at the
// same places, on a page turned and sized as the job's, at the preview's
// scale.
#include "printing/bulletins/fixturebulletin.h"

#include "commun/chevauchements.h"

#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/bulletins/pageapercu.h"

using namespace qv;
using qvtest::Garder;

namespace {

// Runs on the demonstration class the base fixture loads, with the report card documents installed
// for each test. The three guards hold globals that the preview code below overwrites.
class ApercuBulletinTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        BulletinTest::SetUp();
        precedents_ = InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
    }
    void TearDown() override
    {
        // The earlier documents go back before the base fixture frees the shared tables, the
        // reverse of the order in SetUp.
        InstallerDocumentsImpression(std::move(precedents_));
        BulletinTest::TearDown();
    }
    // Keeps the three text primitives in drawing order and drops the other traces, so entry i of
    // the paper's list can be compared with entry i of the preview's.
    static std::vector<qvtest::Trace> Textes(const std::vector<qvtest::Trace>& Page)
    {
        std::vector<qvtest::Trace> textes;
        for (const auto& t : Page)
            if (t.Genre == qvtest::Primitive::Texte || t.Genre == qvtest::Primitive::TexteDans
                || t.Genre == qvtest::Primitive::TexteTourne)
                textes.push_back(t);
        return textes;
    }
    std::unique_ptr<IDocumentsImpression> precedents_;
    Garder<TTravailImpression*> modele_{ ImprimanteApercu };
    Garder<int> zoom_{ IndexZoomApercu };
    Garder<bool> portrait_{ OrientationPortrait };
};

TEST_F(ApercuBulletinTest, LApercuMontreLaPageDeLImprimanteASonEchelle)
{
    // A landscape card on the "Fichier PDF" printer.
    TableauImpression->OptionsImpression[30] = false;
    qvtest::TravailPdfEnregistre travail(dossier.fichier("bulletin.pdf"), 360, QPageSize::A4, kMargesImprimanteUsuelle);
    Imprimante = &travail;
    OrientationPortrait = false;
    InitialiserPage(false);
    ASSERT_TRUE(travail.Commencer());
    CanevasImpression = travail.Canevas();
    // The page is set up again now that CanevasImpression points to the job's canvas, and the card
    // is drawn with this second set-up.
    InitialiserPage(false);
    CalculerPositionAdresseY(Options.PositionAdresseY);
    ImprimerBulletinEleve(eleve_.get(), Ligne(), 1, 0, 1, false);
    CanevasImpression = nullptr;
    ASSERT_TRUE(travail.Terminer());
    Imprimante = nullptr;
    const std::vector<qvtest::Trace> papier = Textes(travail.Pages().at(0));
    ASSERT_FALSE(papier.empty());

    // The same card previewed at 100 %, laid out on that printer's page.
    ImprimanteApercu = &travail;
    TypeApercu = 2;
    ModeApercu = 3;
    // Student, page 1 and period 0 repeat the arguments given to ImprimerBulletinEleve above;
    // otherwise the two lists would come from different pages.
    IndexEleveApercu = Ligne();
    PageEleveApercu = 1;
    PeriodeApercu = 0;
    IndexZoomApercu = 2;
    // TypeApercu must already be set here, and the orientation must be known before
    // InitialiserPage works out the preview size used for the image.
    OrientationPortrait = OrientationPortraitType(TypeApercu);
    InitialiserPage(true);
    QImage image(LargeurApercu + 10, HauteurApercu + 10, QImage::Format_RGB32);
    EXPECT_GT(image.width(), image.height());
    std::vector<qvtest::Trace> apercu;
    {
        // The canvas is destroyed before its painter, and the painter before the image; the texts
        // outlive the block in apercu.
        QPainter peintre(&image);
        qvtest::CanevasEnregistreur canevas(peintre);
        DessinerPageApercu(canevas);
        apercu = Textes(canevas.Traces);
    }
    // The preview's texts are the printer's, where the printer puts them.
    ASSERT_EQ(apercu.size(), papier.size());
    for (std::size_t i = 0; i < papier.size(); ++i) {
        EXPECT_EQ(apercu[i].Texte, papier[i].Texte) << i;
        // Positions are compared without rescaling: 500 against 502 passes, 503 fails.
        EXPECT_NEAR(apercu[i].X1, papier[i].X1, 2) << papier[i].Texte.toStdString();
        EXPECT_NEAR(apercu[i].Y1, papier[i].Y1, 2) << papier[i].Texte.toStdString();
    }
    // So the footer's texts keep apart on screen as on paper.
    EXPECT_TRUE(qvtest::Chevauchements(apercu, { {}, false, 1 }).size()
                <= qvtest::Chevauchements(papier, { {}, false, 1 }).size());
}

TEST(PageSansImprimante, UnePagePaysageSansImprimanteEstEnPaysage)
{
    Garder<TTravailImpression*> imprimante(Imprimante);
    Garder<TTravailImpression*> modele(ImprimanteApercu);
    Garder<bool> portrait(OrientationPortrait);
    Garder<TCanevas*> canevas(CanevasImpression);
    Garder<TFichierOptions> options(Options);
    Imprimante = ImprimanteApercu = nullptr;
    CanevasImpression = nullptr;
    for (const bool apercu : { true, false }) {
        // Set on each pass, because the previous one ends in portrait.
        OrientationPortrait = false;
        InitialiserPage(apercu);
        EXPECT_GT(LargeurApercu, HauteurApercu) << apercu;
        EXPECT_GT(LargeurImprimable, HauteurImprimable) << apercu;
        EXPECT_GT(LargeurPageMm, HauteurPageMm) << apercu;
        OrientationPortrait = true;
        InitialiserPage(apercu);
        EXPECT_LT(LargeurApercu, HauteurApercu) << apercu;
    }
}

} // namespace
