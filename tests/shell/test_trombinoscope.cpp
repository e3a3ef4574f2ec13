// The photo board: who is on it, where each photo goes on the screen and on
// paper, and its print over pages, read back from the PDF.
#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/basetest.h"
#include "commun/chevauchements.h"

#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "platform/nomsfichiers.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "shell/trombinoscope.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// Runs a tool and returns its standard output, waiting up to 30 seconds. A tool that cannot start
// gives an empty string and no error of its own, so it is the caller's check that fails. The tests
// need pdfinfo, pdftotext and pdfimages on the path.
QString SortieDe(const QString& Programme, const QStringList& Arguments)
{
    QProcess p;
    p.start(Programme, Arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PagesDuPdf(const QString& Pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(SortieDe(QStringLiteral("pdfinfo"), {Pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST(Trombinoscope, DispositionALEcranEtSurLePapier)
{
    // As many as a board that wide shows whole, its margin included.
    EXPECT_EQ(PhotosParRangeeEcran(807), 4);
    // The figures fit a need of 160 pixels a photo plus 8: five take 5 x 160 + 8 = 808, and six
    // would take 968, so 967 still holds five. A board narrower than one photo still gets 1.
    EXPECT_EQ(PhotosParRangeeEcran(808), 5);
    EXPECT_EQ(PhotosParRangeeEcran(967), 5);
    EXPECT_EQ(PhotosParRangeeEcran(100), 1);
    EXPECT_EQ(LargeurPlancheEcran(5), 808);
    // Photos count from 1. Number 7 at five a row is second in the second row: x = 4 + 160 and y =
    // 4 + 200.
    EXPECT_EQ(PlacePhotoEcran(1, 5), QRect(4, 4, 150, 180));
    EXPECT_EQ(PlacePhotoEcran(7, 5), QRect(164, 204, 150, 180));
    // The caption starts just under the photo, at 204 + 180 + 1, and a text 60 wide is centred on
    // it: 164 + (150 - 60) / 2 = 209.
    EXPECT_EQ(HautLegendeEcran(7, 5), 385);
    EXPECT_EQ(GaucheLegendeEcran(QRect(164, 204, 150, 180), 60), 209);

    // Sizes are in tenths of a millimetre. The expected figures fit a step of 320 per photo: 2100
    // / 320 gives 6 a row, and (2100 - 6 x 320) / 2 + 50 gives the offset of 140.
    const struct {
        int W, H, ParRangee, ParPage, Decalage;
    } cas[] = {
        {1900, 2770, 5, 30, 200},
        {2100, 2970, 6, 36, 140},
        {2870, 4000, 8, 72, 205},
        {300, 500, 1, 1, 40}, // too small for one photo: still one a page
    };
    for (const auto& c : cas) {
        const TMiseEnPageTrombinoscope m = MiseEnPageTrombinoscope(c.W, c.H);
        EXPECT_EQ(m.ParRangee, c.ParRangee) << c.W;
        EXPECT_EQ(m.ParPage, c.ParPage) << c.W;
        EXPECT_EQ(m.Decalage, c.Decalage) << c.W;
    }
}

// Fixture with two classes, one group, no student and no photo folder. Zero margins and a fixed
// font keep the layout from depending on the settings in force, and the guards take the printing
// globals before a test changes them.
class TrombinoscopeTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.MargeGauche = Options.MargeDroite = Options.MargeHaut = Options.MargeBas = 0;
        Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
        Options.DossierPhotos.clear();
        ListeClasses.push_back(std::make_shared<TClasse>(3, QStringLiteral("3A"), QStringLiteral("3e A"), 0, 0, 0, 0, 0));
        ListeClasses.push_back(std::make_shared<TClasse>(4, QStringLiteral("3B"), QStringLiteral("3e B"), 0, 0, 0, 0, 0));
        ListeRgpments.push_back(std::make_shared<TRgpment>(9, QStringLiteral("Latin")));
    }

    // Numbers the students from Premier, so a second call needs another start to keep identifiers
    // apart. Names are padded to three digits so that name order is number order. The code 26000 +
    // i is what the photo files are named after: student 1 goes with 26001.
    void AjouterEleves(int Nombre, int Classe, int Premier = 1)
    {
        for (int i = Premier; i < Premier + Nombre; ++i) {
            auto e = std::make_shared<TEleve>();
            e->Id = i;
            e->Nom = QStringLiteral("NOM%1").arg(i, 3, 10, QLatin1Char('0'));
            e->Prenom = QStringLiteral("Élève");
            e->ClasseId = Classe;
            e->CodeGep = QString::number(26000 + i);
            ListeEleves.push_back(e);
        }
    }

    // The board of class 3 printed into Pdf; false when nothing was printed.
    bool Imprimer(const QString& Pdf, int Classe = 3)
    {
        // The job is local, so Imprimante is cleared before returning. The title stays that of
        // class 3 whatever Classe is.
        TTravailPdf travail(Pdf);
        Imprimante = &travail;
        const ListeBase<TEleve> eleves = ElevesTrombinoscope(Classe, true);
        QStringList legendes;
        for (const auto& e : eleves)
            legendes.append(LegendeTrombinoscope(*e));
        const bool imprime = LancerImpressionTrombinoscope(eleves, legendes, TitreTrombinoscope(QStringLiteral("3e A")));
        Imprimante = nullptr;
        return imprime;
    }

    Garder<TFichierOptions> options_{Options};
    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<TCanevas*> canevas_{CanevasImpression};
    Garder<bool> annulee_{ImpressionAnnulee};
    Garder<bool> portrait_{OrientationPortrait};
};

TEST_F(TrombinoscopeTest, LesElevesDeLaClasseParNomEtDuRegroupementDansLOrdreDuFichier)
{
    AjouterEleves(3, 3);
    AjouterEleves(2, 4, 10);
    // Student 1 is first in the list but now last by name, so the sort shows.
    ListeEleves[0]->Nom = QStringLiteral("ZOLA");
    // In group 9, number 99 matches no student. The entry of group 8 added next must not slip into
    // group 9's board.
    for (const int id : {11, 99, 2})
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(9, id));
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(8, 3));
    QStringList noms;
    for (const auto& e : ElevesTrombinoscope(3, true))
        noms.append(e->Nom.Texte());
    EXPECT_EQ(noms, (QStringList{"NOM002", "NOM003", "ZOLA"}));
    EXPECT_EQ(ListeEleves.front()->Nom.Texte(), QStringLiteral("NOM002")); // the base list keeps the order
    QList<int> ids;
    for (const auto& e : ElevesTrombinoscope(9, false))
        ids.append(e->Id);
    EXPECT_EQ(ids, (QList<int>{11, 2})); // a member without a student is left out
    EXPECT_EQ(NomListeTrombinoscope(9, false), QStringLiteral("Latin"));
    EXPECT_EQ(TitreTrombinoscope(NomListeTrombinoscope(3, true)), QStringLiteral("Trombinoscope de la classe 3e A"));
    EXPECT_EQ(LegendeTrombinoscope(*ListeEleves.front()), QStringLiteral("NOM002 Élève"));

    // With the two students already there, class 4 now has 212, and the board is cut at
    // kMaxPhotosTrombinoscope.
    AjouterEleves(210, 4, 100);
    EXPECT_EQ(ElevesTrombinoscope(4, true).size(), std::size_t(kMaxPhotosTrombinoscope));
}

TEST_F(TrombinoscopeTest, UnePagePleineNeDonnePasDePageDePlus)
{
    // A4 at 360 dpi, no margin: about 2100 x 2970, 6 a row, 36 a page.
    const struct {
        int Eleves, Pages;
    } cas[] = {{0, 1}, {36, 1}, {37, 2}, {72, 2}};
    // No student still prints one titled page; 36 fill one page exactly and 72 fill two, with no
    // empty page after them; 37 put a single student on a second page.
    for (const auto& c : cas) {
        ListeEleves.clear();
        AjouterEleves(c.Eleves, 3);
        const QString pdf = dossier.fichier(QStringLiteral("tromb%1.pdf").arg(c.Eleves));
        ASSERT_TRUE(Imprimer(pdf)) << c.Eleves;
        EXPECT_EQ(PagesDuPdf(pdf), c.Pages) << c.Eleves;
        const QString texte = SortieDe(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // The title comes once a page, and each caption holds the first name once, so counting it
        // gives the number of students printed.
        EXPECT_EQ(texte.count(QStringLiteral("Trombinoscope de la classe 3e A")), c.Pages) << c.Eleves;
        EXPECT_EQ(texte.count(QStringLiteral("Élève")), c.Eleves);
    }
    EXPECT_NEAR(LargeurImprimable, 2100, 1);
    EXPECT_NEAR(HauteurImprimable, 2970, 1);
    EXPECT_EQ(CanevasImpression, nullptr);
}

TEST_F(TrombinoscopeTest, LaPhotoAuFormatDuFichierEtLaLegendeDessous)
{
    AjouterEleves(8, 3);
    QDir().mkpath(dossier.fichier(QStringLiteral("photos")));
    Options.DossierPhotos = CheminVersWindows(dossier.fichier(QStringLiteral("photos")));
    QImage photo(300, 400, QImage::Format_RGB32);
    photo.fill(QColor(20, 40, 120));
    // The files bear the CodeGep of students 1 and 7, one in each format, so two images are
    // expected and the other six students have none.
    ASSERT_TRUE(photo.save(dossier.fichier(QStringLiteral("photos/26001.jpg")), "JPG"));
    ASSERT_TRUE(photo.save(dossier.fichier(QStringLiteral("photos/26007.bmp")), "BMP"));
    const QString pdf = dossier.fichier(QStringLiteral("photos.pdf"));
    ASSERT_TRUE(Imprimer(pdf));
    // The listing has one line per image; the pattern takes those of page 1 whose type is image,
    // which leaves out the heading and any mask.
    const QString images = SortieDe(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_EQ(images.count(QRegularExpression(QStringLiteral("\\n\\s+1\\s+\\d+\\s+image"))), 2) << images.toStdString();

    // The first caption, centred under the first box: 6 a row from x = 14 mm,
    // the box 27 mm wide (270 x 360 for a 3 by 4 photo), below y = 25 + 36 mm.
    const QString boites = SortieDe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const auto m = QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                                     "yMax=\"[0-9.]+\">NOM001</word>"))
                       .match(boites);
    ASSERT_TRUE(m.hasMatch());
    // The boxes come in points, 72 to the inch. The name's top must lie within 3 mm under the
    // photo, and its left edge must stay left of about the box's middle, as a centred caption
    // does.
    const double mmParPoint = 25.4 / 72;
    EXPECT_GT(m.captured(2).toDouble() * mmParPoint, 61.0);
    EXPECT_LT(m.captured(2).toDouble() * mmParPoint, 64.0);
    EXPECT_LT(m.captured(1).toDouble() * mmParPoint, 15 + 13.5);
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        QFile::copy(pdf, qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-trombinoscope.pdf"));
}

TEST_F(TrombinoscopeTest, UnePhotoManquanteGardeSaBoiteEtRienNeSeChevauche)
{
    AjouterEleves(37, 3);
    // A long name to try the caption's width; it also sorts ahead of the NOM names.
    ListeEleves[4]->Nom = QStringLiteral("DE LA FONTAINE-BERNARD");
    QDir().mkpath(dossier.fichier(QStringLiteral("photos")));
    Options.DossierPhotos = CheminVersWindows(dossier.fichier(QStringLiteral("photos")));
    QImage photo(300, 400, QImage::Format_RGB32);
    photo.fill(QColor(20, 40, 120));
    ASSERT_TRUE(photo.save(dossier.fichier(QStringLiteral("photos/26002.jpg")), "JPG"));
    qvtest::TravailPdfEnregistre travail(dossier.fichier(QStringLiteral("boites.pdf")));
    Imprimante = &travail;
    const ListeBase<TEleve> eleves = ElevesTrombinoscope(3, true);
    QStringList legendes;
    for (const auto& e : eleves)
        legendes.append(LegendeTrombinoscope(*e));
    ASSERT_TRUE(LancerImpressionTrombinoscope(eleves, legendes, TitreTrombinoscope(QStringLiteral("3e A"))));
    Imprimante = nullptr;
    ASSERT_EQ(travail.Pages().size(), 2u);
    // A student without a photo gets a drawn rectangle: 37 students less the one with 26002.jpg
    // leave 36, counted over both pages.
    int boites = 0;
    for (const auto& page : travail.Pages())
        for (const qvtest::Trace& t : page)
            boites += t.Genre == qvtest::Primitive::Rectangle;
    EXPECT_EQ(boites, 36); // every student but the one with a photo
    const auto constats = travail.Chevauchements({QRect(), true, 2});
    EXPECT_TRUE(constats.empty()) << qvtest::TexteConstats(constats);
}

TEST_F(TrombinoscopeTest, AnnulerEntreDeuxElevesArreteLaTache)
{
    AjouterEleves(40, 3);
    const QString pdf = dossier.fichier(QStringLiteral("annule.pdf"));
    // The notice's cancel, as its button sets it while the run serves it.
    qvtest::PlusTard([] { ImpressionAnnulee = true; });
    // The flag is raised only if the print serves events while it runs. A cancelled job must
    // return false and leave no PDF behind.
    EXPECT_FALSE(Imprimer(pdf));
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
