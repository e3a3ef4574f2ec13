// The seating plan and the photo board of every class of the demonstration
// set, with its own names, on the screen's plan image and on paper, through
// the layout check: no text hidden, over another, crossed by a rule, out of
// its box or off the sheet.
#include "commun/basetest.h"
#include "commun/canevasenregistreur.h"
#include "commun/chevauchements.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/photos.h"
#include "base/planclasse.h"
#include "base/reglesbase.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "platform/nomsfichiers.h"
#include "shell/dessinplan.h"
#include "shell/trombinoscope.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// Fixture that gives both tests a loaded copy of the demonstration set and its classes. The Garder
// members are initialised when the fixture is constructed, before SetUp runs, so they take the
// globals as they stood before this fixture changes them.
class ImpressionsDemoTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // ChargerBase takes no argument, so CheminBase has to point at the copy before it is
        // called. The font and the photo folder are set after it, so that nothing the load does
        // can replace them.
        CheminBase = qvtest::CopierJeuDemo(dossier);
        ChargerBase();
        Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
        // The demonstration program folder's photos, so the board is judged
        // with its images.
        Options.DossierPhotos = CheminVersWindows(QStringLiteral(QV_DOSSIER_SOURCES "resources/programme/photos/"));
        classes_ = qvtest::ClassesDuJeu();
        // A fatal failure in SetUp keeps the test body from running; without this count, a shorter
        // list would let the loops pass over fewer classes unnoticed.
        ASSERT_EQ(classes_.size(), 4u);
    }
    void TearDown() override
    {
        // An ASSERT that fails inside a test returns before the test's own reset, which would
        // leave Imprimante pointing at a destroyed local job.
        Imprimante = nullptr;
        ViderPlan();
        BaseTest::TearDown();
    }
    static void SansConstat(const std::vector<QString>& Constats, const QString& Quoi)
    {
        // Not fatal, so one class with findings does not keep the loops from judging the next
        // ones.
        EXPECT_TRUE(Constats.empty()) << Quoi.toStdString() << "\n" << qvtest::TexteConstats(Constats);
    }

    std::vector<std::shared_ptr<TClasse>> classes_;
    Garder<TFichierOptions> options_{Options};
    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<QString> titrePlan_{TitrePlan};
    Garder<int> idPlan_{IdPlan};
    Garder<QSize> image_{TailleImagePlan};
};

// The plan window takes the screen less its borders; the page maps the
// main window's client area.
TEST_F(ImpressionsDemoTest, LePlanDeChaqueClasseALEcranEtSurLePapier)
{
    struct Ecran {
        QSize Image, Client;
    };
    for (const Ecran e : {Ecran{{1014, 698}, {1024, 740}}, Ecran{{1910, 1010}, {1920, 1040}}})
        for (const auto& c : classes_) {
            const QString quoi = QStringLiteral("plan de %1 sur %2 x %3").arg(QString(c->Nom)).arg(e.Image.width()).arg(e.Image.height());
            // The plan lives in globals, so it is emptied before each turn; the identifier, title
            // and image size are then set before ConstruirePlanInitial builds the tables.
            ViderPlan();
            PlanClasse.PlanDeClasse = true;
            IdPlan = c->Id;
            TitrePlan = c->Nom;
            TailleImagePlan = e.Image;
            ConstruirePlanInitial(e.Image.width(), e.Image.height());
            // A plan with no table would have nothing to overlap and would pass the layout checks.
            ASSERT_GT(NombreTables, 0) << quoi.toStdString();
            qvtest::CanevasEnregistreur ecran(e.Image);
            DessinerPlan(ecran, e.Image);
            SansConstat(qvtest::Chevauchements(ecran.Traces, {QRect(QPoint(0, 0), e.Image), true, 1}),
                        quoi + QStringLiteral(", écran"));
            qvtest::TravailPdfEnregistre travail(dossier.fichier(QStringLiteral("plan.pdf")));
            Imprimante = &travail;
            ASSERT_TRUE(ImprimerPlan(e.Client.width(), e.Client.height())) << quoi.toStdString();
            // Detached here because travail ends with this turn of the loop.
            Imprimante = nullptr;
            SansConstat(travail.Chevauchements({QRect(), true, 2}), quoi + QStringLiteral(", papier"));
            // QV_PDF names a folder that keeps the sheets, as plan.pdf is written again every
            // turn. QFile::copy leaves a file already there untouched.
            if (qEnvironmentVariableIsSet("QV_PDF"))
                QFile::copy(dossier.fichier(QStringLiteral("plan.pdf")),
                            qEnvironmentVariable("QV_PDF") + QStringLiteral("/plan-%1-%2.pdf").arg(c->Code).arg(e.Image.width()));
        }
}

TEST_F(ImpressionsDemoTest, LeTrombinoscopeDeChaqueClasse)
{
    // Sums the images over all the sheets: if no photo were found, every sheet would compare 0
    // with 0 and pass, so the last check asks for at least one.
    int photosVues = 0;
    // On a sheet with no border, and with a usual printer's.
    for (const bool marges : {false, true})
        for (const auto& c : classes_) {
            const QString quoi = QStringLiteral("trombinoscope de %1%2").arg(QString(c->Nom), marges ? QStringLiteral(", marges") : QString());
            qvtest::TravailPdfEnregistre travail(dossier.fichier(QStringLiteral("trombinoscope.pdf")), 360, QPageSize::A4,
                                                 marges ? kMargesImprimanteUsuelle : QMarginsF());
            Imprimante = &travail;
            const ListeBase<TEleve> eleves = ElevesTrombinoscope(c->Id, true);
            ASSERT_FALSE(eleves.empty()) << quoi.toStdString();
            QStringList legendes;
            // The expected image count comes from ChercherPhoto, asked for each student apart from
            // the printing; trouve adds 0 or 1.
            int photos = 0;
            for (const auto& e : eleves) {
                legendes.append(LegendeTrombinoscope(*e));
                QString fichier;
                bool trouve = false;
                ChercherPhoto(fichier, *e, trouve);
                photos += trouve;
            }
            ASSERT_TRUE(LancerImpressionTrombinoscope(eleves, legendes, TitreTrombinoscope(NomListeTrombinoscope(c->Id, true))))
                << quoi.toStdString();
            Imprimante = nullptr;
            int images = 0;
            for (const auto& page : travail.Pages())
                for (const qvtest::Trace& t : page)
                    images += t.Genre == qvtest::Primitive::Image;
            EXPECT_EQ(images, photos) << quoi.toStdString();
            photosVues += images;
            SansConstat(travail.Chevauchements({QRect(), true, 2}), quoi);
        }
    EXPECT_GT(photosVues, 0);
}

} // namespace
