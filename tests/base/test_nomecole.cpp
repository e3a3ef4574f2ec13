/*
 * Checks how the school header file is read into the globals EnteteEtablissement and
 * CodeEtablissement, and how it is copied from one folder to another together with the school's
 * logo. The tests write scrambled header files into temporary folders, call the functions under
 * test, then look at the globals, the recorded message boxes and the files left on disk. The
 * school code links the two parts, since the code read from the header decides which logo is
 * looked for. The last test applies the same reading to the files shipped with the program.
 */
#include "commun/affichage.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/brouillage.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/nomecole.h"
#include "base/parametresgeneraux.h"
#include "base/semaphore.h"
#include "platform/arretprogramme.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::ArretDemande;
using qvtest::DossierTest;

namespace {

// A program folder of its own, recorded boxes, and a stop that throws.
class NomEcole : public ::testing::Test
{
protected:
    // The member guards already exist at this point, so they were set up before CheminProgramme is
    // redirected to the temporary folder.
    void SetUp() override
    {
        CheminProgramme = programme.chemin();
        EnteteEtablissement = {};
        CodeEtablissement.clear();
    }

    // The 13 lines: each block's text scrambled, then X and Y; the code scrambled.
    static QByteArray Fichier(const QStringList& blocs, const QString& code)
    {
        QByteArray octets;
        // QStringList::value gives an empty text past the end of the list, so a test may pass a
        // single block and still get all 4 * 3 + 1 = 13 lines. The positions 100 + i and 200 + i
        // differ for every block, which reveals lines read out of order.
        for (int i = 0; i < 4; ++i)
            octets += VersCp1252(BrouillerTexte(blocs.value(i))) + "\r\n" + QByteArray::number(100 + i) + "\r\n"
                      + QByteArray::number(200 + i) + "\r\n";
        return octets + VersCp1252(BrouillerTexte(code)) + "\r\n";
    }

    DossierTest programme;
    qvtest::BoitesEnregistrees boites;

private:
    qvtest::Garder<QString> chemin_{CheminProgramme};
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::ArretIntercepte arret_;
};

} // namespace

// A block is either plain text, which takes its font settings from defaults, or four parts
// separated by bars: text, font, size and style.
TEST_F(NomEcole, BlocsSimplesEtBlocsEnQuatreParties)
{
    programme.ecrire("nomecole.qv",
                     Fichier({QStringLiteral("Lycée Jean Moulin"), QStringLiteral("Lycée|Arial|14|1"),
                              QStringLiteral("Académie de Lyon"), QStringLiteral("Tél. 04 00 00 00 00")},
                             QStringLiteral("0690001A")));
    LireFichierNomEcole();

    struct Attendu
    {
        QString texte, police;
        int taille, style;
    };
    // The defaults depend on the position of the block: size 12 with style 1 for the first, size
    // 12 with style 0 for the third, size 8 with style 0 for the last. The second block brings its
    // own values.
    const Attendu attendus[4] = {{QStringLiteral("Lycée Jean Moulin"), QStringLiteral("Times New Roman"), 12, 1},
                                 {QStringLiteral("Lycée"), QStringLiteral("Arial"), 14, 1},
                                 {QStringLiteral("Académie de Lyon"), QStringLiteral("Times New Roman"), 12, 0},
                                 {QStringLiteral("Tél. 04 00 00 00 00"), QStringLiteral("Times New Roman"), 8, 0}};
    for (int i = 0; i < 4; ++i) {
        const TBlocEntete& bloc = EnteteEtablissement[i];
        EXPECT_EQ(bloc.Texte, attendus[i].texte) << i;
        EXPECT_EQ(bloc.Police, attendus[i].police) << i;
        EXPECT_EQ(bloc.Taille, attendus[i].taille) << i;
        EXPECT_EQ(bloc.Style, attendus[i].style) << i;
        EXPECT_EQ(bloc.X, 100 + i);
        EXPECT_EQ(bloc.Y, 200 + i);
    }
    EXPECT_EQ(CodeEtablissement, QStringLiteral("0690001A"));
    EXPECT_TRUE(boites->Textes().isEmpty());
}

// Lines past the end of the file read as empty and raise no error. This also covers the call with
// an explicit path instead of the default file.
TEST_F(NomEcole, FichierCourtLitDesLignesVides)
{
    programme.ecrire("autre.qv", VersCp1252(BrouillerTexte(QStringLiteral("Collège|Arial"))) + "\r\n12\r\n");
    LireFichierNomEcole(programme.fichier("autre.qv"));
    EXPECT_EQ(EnteteEtablissement[0].Texte, QStringLiteral("Collège"));
    EXPECT_EQ(EnteteEtablissement[0].Police, QStringLiteral("Arial"));
    // The bar makes this a block in parts, so its missing size reads as 0 and not as the default.
    // The last block is empty and has no bar, so it still gets its default size of 8.
    EXPECT_EQ(EnteteEtablissement[0].Taille, 0);
    EXPECT_EQ(EnteteEtablissement[0].X, 12);
    EXPECT_EQ(EnteteEtablissement[3].Taille, 8);
    EXPECT_TRUE(CodeEtablissement.isEmpty());
}

// At level 0 a missing header is reported and the call returns with the old code untouched. At
// level 2 the same message is followed by a program stop, which the fixture turns into an
// ArretDemande exception.
TEST_F(NomEcole, FichierAbsentArreteLeProgrammeSaufAuNiveauZero)
{
    CodeEtablissement = QStringLiteral("garde");
    NiveauAcces = 0;
    LireFichierNomEcole();
    EXPECT_EQ(boites->Textes(), QStringList{QStringLiteral("Erreur dans la lecture du fichier nomecole.qv")});
    EXPECT_EQ(boites->Messages()[0].type, TypeMessage::Erreur);
    EXPECT_EQ(CodeEtablissement, QStringLiteral("garde"));

    NiveauAcces = 2;
    const auto semaphoreAvant = std::move(SemaphoreChargement);
    // A lock held at the moment of the stop must be given up first. The handle is -1 after the
    // exception, although the test itself did not unlock it.
    SemaphoreChargement = std::make_unique<TSemaphore>(programme.fichier("qvlog.lck"), 100);
    ASSERT_TRUE(SemaphoreChargement->Verrouiller());
    EXPECT_THROW(LireFichierNomEcole(), ArretDemande);
    EXPECT_EQ(SemaphoreChargement->Handle, -1);
    // The boxes were not cleared in between, so the total of two means one message per attempt.
    EXPECT_EQ(boites->Textes().size(), 2);
    SemaphoreChargement.reset();
}

TEST_F(NomEcole, CopieDeLEnteteEtDuLogo)
{
    DossierTest source;
    // No header in the source: nothing is copied.
    source.ecrire("0690001A.jpg", "logo");
    EXPECT_FALSE(CopierNomEcoleEtLogo(source.chemin(), programme.chemin()));
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("0690001A.jpg")));

    // The source now has a header and two logos for the same code, the ".jpg" one from the first
    // step. The destination has an older header and two logos under 5530000, so replacement,
    // removal and preference are tested by a single call.
    source.ecrire("nomecole.qv", Fichier({QStringLiteral("Lycée")}, QStringLiteral("0690001A")));
    source.ecrire("0690001A.bmp", "bmp");
    programme.ecrire("nomecole.qv", Fichier({QStringLiteral("Ancien")}, QStringLiteral("5530000")));
    programme.ecrire("5530000.jpg", "defaut");
    programme.ecrire("5530000.bmp", "defaut");

    EXPECT_TRUE(CopierNomEcoleEtLogo(source.chemin(), programme.chemin()));
    // The copy also loads the new header, so the globals already describe the new school when it
    // returns.
    EXPECT_EQ(EnteteEtablissement[0].Texte, QStringLiteral("Lycée"));
    EXPECT_EQ(programme.lire("nomecole.qv"), source.lire("nomecole.qv"));
    // Only the first default logo goes; the ".jpg" logo wins over the ".bmp" one.
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("5530000.jpg")));
    EXPECT_TRUE(QFileInfo::exists(programme.fichier("5530000.bmp")));
    EXPECT_EQ(programme.lire("0690001A.jpg"), QByteArray("logo"));
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("0690001A.bmp")));
    EXPECT_EQ(GetFichierLogo(), programme.fichier("0690001A.jpg"));

    // A logo already there under that name stays as it is.
    source.ecrire("0690001A.jpg", "nouveau logo");
    // The header is overwritten on each copy, but an existing logo is not. The call still
    // succeeds, because a logo for the code is in place.
    EXPECT_TRUE(CopierNomEcoleEtLogo(source.chemin(), programme.chemin()));
    EXPECT_EQ(programme.lire("0690001A.jpg"), QByteArray("logo"));
}

// The result tells whether both parts are in place. False therefore does not mean that nothing
// changed: the header has been copied and its code loaded.
TEST_F(NomEcole, EnteteSansLogoEstCopieMaisRendFaux)
{
    DossierTest source;
    source.ecrire("nomecole.qv", Fichier({QStringLiteral("Collège")}, QStringLiteral("0380002B")));
    // A logo under another code must not be taken as a substitute.
    source.ecrire("5530000.jpg", "pas le logo de cet établissement");

    EXPECT_FALSE(CopierNomEcoleEtLogo(source.chemin(), programme.chemin()));
    EXPECT_EQ(programme.lire("nomecole.qv"), source.lire("nomecole.qv"));
    EXPECT_EQ(CodeEtablissement, QStringLiteral("0380002B"));
    EXPECT_TRUE(GetFichierLogo().isEmpty());
}

TEST_F(NomEcole, UnCodeNeMeneJamaisHorsDuDossier)
{
    DossierTest source;
    // Used as it stands, this code would lead from "sous/" to a place above the source folder.
    // Just its last part names the logo, so "../../x" gives "x.jpg" in the source and in the
    // destination, while CodeEtablissement keeps the full text.
    source.ecrire("sous/nomecole.qv", Fichier({QStringLiteral("Lycée")}, QStringLiteral("../../x")));
    source.ecrire("sous/x.jpg", "logo");

    EXPECT_TRUE(CopierNomEcoleEtLogo(source.chemin() + QStringLiteral("sous/"), programme.chemin()));
    EXPECT_EQ(CodeEtablissement, QStringLiteral("../../x"));
    EXPECT_EQ(programme.lire("x.jpg"), QByteArray("logo"));
    EXPECT_EQ(CheminLogo(programme.chemin(), QStringLiteral(".jpg")), programme.fichier("x.jpg"));
}

// Start-up takes the school's code from the data set's settings: the
// demonstration's must name the school of the header and logo shipped
// beside the program, or every print asks for a logo that is there.
TEST_F(NomEcole, LeJeuDeDemonstrationNommeLEcoleDeLEnteteLivree)
{
    // Loading the settings fills the global options, so Options and CheminParametres are guarded
    // in this test, in addition to what the fixture covers.
    qvtest::Garder<TFichierOptions> options(Options);
    qvtest::Garder<QString> parametres(CheminParametres);
    // The build must define QV_DOSSIER_SOURCES as a string literal that ends with a separator,
    // since relative paths are appended to it directly.
    const QString sources = QStringLiteral(QV_DOSSIER_SOURCES);
    LireFichierNomEcole(sources + QStringLiteral("resources/programme/nomecole.qv"));
    // Without this check, two empty codes would compare equal and the test would pass without
    // proving anything.
    ASSERT_FALSE(CodeEtablissement.isEmpty());
    ASSERT_TRUE(LireParametresGeneraux(sources + QStringLiteral("resources/demo/")));
    EXPECT_EQ(Options.CodeEcole, CodeEtablissement);
    EXPECT_TRUE(QFileInfo::exists(sources + QStringLiteral("resources/programme/") + CodeEtablissement + ".bmp"));
}
