/*
 * Checks the default settings, the rounding steps and the colour arithmetic of the options code.
 * InitialiserParametresDefaut works on the global Options: code 1 fills the general fields and
 * code 0 those tied to a data set, and each call leaves the other group alone. Its results also
 * depend on the globals CodeEtablissement, CheminProgramme, AnneeDebut and AnneeFin, so the
 * fixture sets or clears these around each test. CalculerCouleursGrille then reads the colours
 * held in Options, which is why the general defaults have to be loaded before it.
 */
#include "commun/couleursdefaut.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/nomecole.h"
#include "platform/couleurs.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class Defauts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from a value-initialised structure, so a field that a call skips shows up as
        // zero, false or empty instead of as a leftover of an earlier test.
        Options = TFichierOptions{};
        CheminProgramme = QStringLiteral("/opt/quarvelo/");
        AnneeDebut = QStringLiteral("25");
        AnneeFin = QStringLiteral("26");
    }
    void TearDown() override
    {
        Options = TFichierOptions{};
        // GeneralSetsEveryGeneralField sets this global; without the clearing its school code
        // would reach the defaults computed by the next test.
        CodeEtablissement.clear();
    }
};

TEST_F(Defauts, GeneralSetsEveryGeneralField)
{
    CodeEtablissement = QStringLiteral("0751234A");
    InitialiserParametresDefaut(1);
    const TFichierOptions& o = Options;
    // The first three list columns, 0 to 2, are on and the other 29 are off.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(o.ColonnesListe[k], k < 3) << k;
    EXPECT_EQ(o.NombreColonnesVides, 0);
    EXPECT_EQ(o.NombreLignesVidesEntete, 0);
    EXPECT_EQ(o.NombreLignesParPage, 30);
    EXPECT_FALSE(o.NumeroterColonnes);
    EXPECT_TRUE(o.Reserve1);
    EXPECT_EQ(o.NiveauGris, 1);
    EXPECT_EQ(o.MargeGauche + o.MargeDroite + o.MargeHaut + o.MargeBas, 0);
    EXPECT_TRUE(o.ImpressionGris);
    EXPECT_EQ(o.TailleMaxAppr, 8);
    EXPECT_EQ(o.CouleurOmbrage, 0xDDFFDD);
    EXPECT_EQ(o.CouleurTexteImpression, 0x484848);
    // The reference table is one flat run: entries 0 to 15 are the grid colours and entries 16 to
    // 55 the graph colours, hence the 16 + i in the next loop.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(o.CouleursGrilles[i], Couleur(qvtest::kCouleursParDefaut[i])) << i;
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(o.CouleursGraphiques[i], Couleur(qvtest::kCouleursParDefaut[16 + i])) << i;
    // As an unsigned 32-bit value this is 0xFF000018, the system colour that the Couleurs test
    // resolves through the palette; it is not a plain colour.
    EXPECT_EQ(o.CouleurDisque(), -16777192);
    EXPECT_EQ(o.CouleurColonneSpeciale(), 0xFFF5EC);
    EXPECT_EQ(o.CouleurEleveVurorer, 0xFFC58A);
    EXPECT_EQ(o.CouleurClasseVurorer, 0xBCFF79);
    EXPECT_TRUE(o.GriserLignes);
    EXPECT_EQ(o.FenetreDemarrage, 0);
    EXPECT_TRUE(o.MotDePasseNiveau0.isEmpty() && o.MotDePasseNiveau1.isEmpty() && o.MotDePasseNiveau2.isEmpty());
    EXPECT_TRUE(o.BarreStandard && o.BarreDossiers && o.BarreOutils);
    EXPECT_FALSE(o.BarreGraphiques);
    EXPECT_TRUE(o.SaisieSynthesesNiveau1);
    EXPECT_FALSE(o.PortraitBilan || o.PortraitTableaux || o.PortraitListes || o.PortraitGraph);
    EXPECT_EQ(o.NumeroVersion, 121109);
    // Copied from CodeEtablissement, which therefore has to be set before the call.
    EXPECT_EQ(o.CodeEcole, QStringLiteral("0751234A"));
    EXPECT_EQ(o.TailleDisque, 10);
    EXPECT_FALSE(o.AfficherLegende || o.AfficherPeriodes || o.GraphBarres);
    EXPECT_TRUE(o.HachuresGraphiques && o.LibellesMatieres && o.BarreBases && o.GriserLignesEcran);
    EXPECT_TRUE(o.InfoEnCours && o.InformationsObligatoires && o.Palette1);
    EXPECT_FALSE(o.Reserve2 || o.ProtegerDossiers || o.Reserve3 || o.Reserve4 || o.RangsDevoirs);
    EXPECT_TRUE(o.SousMatieresBilan && o.SousMatieresGraphiques && o.SousMatieresTableaux);
    EXPECT_EQ(o.NombreLignesPageBilan, 30);
    EXPECT_EQ(o.NombreLignesPageTableau, 30);
    EXPECT_EQ(o.NombreLignesPageAppr, 30);
    EXPECT_EQ(o.CouleurElevesSupprimes, 255);
    EXPECT_FALSE(o.ImprimerElevesSupprimes);
    EXPECT_TRUE(o.TriAlphaClasse && o.RechercheSousVersion && o.DemanderSauvegardeFermeture);
    EXPECT_FALSE(o.DateVurorerAppr || o.ElevesDeleguesAppr || o.ParentsDeleguesAppr || o.ResponsableVieScolaireAppr);
    EXPECT_FALSE(o.ConcatenerApprSousMatieres);
    EXPECT_EQ(o.TitreApprProfesseurs, QStringLiteral("Appréciations des professeurs - "));
    EXPECT_EQ(o.ModeMiseAJourAppr, 1);
    EXPECT_TRUE(o.Reserve5 && !o.Reserve6 && o.Reserve7 && !o.Reserve8 && o.Reserve9 && !o.Reserve10);
    EXPECT_FALSE(o.DrapeauConversion);
    EXPECT_TRUE(o.TexteReserve5.isEmpty() && o.TexteReserve6.isEmpty() && o.TexteReserve8.isEmpty());
    // The same text as the AnneeDebut given in SetUp; a change there has to be carried over here.
    EXPECT_EQ(o.TexteReserve7, QStringLiteral("25"));
    EXPECT_TRUE(o.PPOuvrirSynthesesOccupees && o.PPConsulterTableauxProteges && o.ProfConsulterTableauxProteges);
    EXPECT_TRUE(o.ProfImprimerSyntheses && o.ProfConsulterSynthesesProtegees);
    EXPECT_EQ(o.ValeurConversion, 0);
    EXPECT_EQ(o.PositionAdresseY, 260);
    EXPECT_EQ(o.NombreCopiesReleves, 1);
    EXPECT_EQ(o.NombreCopiesBulletins, 1);
    EXPECT_FALSE(o.CodeEleve2Actif || o.RemplacerCivilite);
    EXPECT_TRUE(o.ChampCodeEleve2.isEmpty());
    EXPECT_EQ(o.CiviliteParDefaut, QStringLiteral("M. et Mme"));
    EXPECT_TRUE(o.ControleAppreciations);
}

TEST_F(Defauts, PrintFontIsTahomaWhenInstalledElseArial8)
{
    // Bold and 14 points are set first, so the test fails if the defaults change just the family
    // and keep the rest of the old font.
    Options.PoliceImpression.setBold(true);
    Options.PoliceImpression.setPointSize(14);
    InitialiserParametresDefaut(1);
    // The expected family depends on the fonts of the machine running the test, so either branch
    // can be the one checked. The size and the plain style are the same in both.
    const bool tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
    EXPECT_EQ(Options.PoliceImpression.family(), tahoma ? QStringLiteral("Tahoma") : QStringLiteral("Arial"));
    EXPECT_EQ(Options.PoliceImpression.pointSize(), 8);
    EXPECT_FALSE(Options.PoliceImpression.bold() || Options.PoliceImpression.italic());
}

TEST_F(Defauts, OptionsSetsTheDataSetFieldsOnly)
{
    InitialiserParametresDefaut(0);
    const TFichierOptions& o = Options;
    EXPECT_TRUE(o.CheminImportReserve.isEmpty());
    EXPECT_EQ(o.FichierEmploiDuTemps, QStringLiteral("C:\\Program Files\\Chronalde\\initial.chw"));
    EXPECT_TRUE(o.FichierTexteEleves.isEmpty());
    EXPECT_EQ(o.FichierBaseGep, QStringLiteral("A:\\f_ele.dbf"));
    EXPECT_EQ(o.FichierLogicielAbsences, QStringLiteral("C:\\Program Files\\Pellagor\\pellagor.env"));
    EXPECT_EQ(o.FichierAbsencesGep, QStringLiteral("A:\\f_eabs.dbf"));
    // The slashes of CheminProgramme come out as backslashes, the closing one included:
    // "/opt/quarvelo/" gives "\opt\quarvelo\". The photo folder is this text plus its own name, so
    // it relies on that closing separator.
    const QString programme = QStringLiteral("\\opt\\quarvelo\\");
    for (const QString* d : {&o.DossierReserve1, &o.DossierReserve2, &o.DossierReserve3, &o.DossierReserve4,
                             &o.DossierDonneesModule, &o.DossierSauvegardeModule})
        EXPECT_EQ(*d, programme);
    EXPECT_EQ(o.DossierPhotos, programme + QStringLiteral("photos\\"));
    EXPECT_EQ(o.OptionReserve1, 0);
    EXPECT_EQ(o.PeriodeBulletinParDefaut, 0);
    EXPECT_EQ(o.OptionReserve2, QStringLiteral("-1"));
    EXPECT_TRUE(o.MessageMiseAJourBase);
    EXPECT_FALSE(o.RefuserMiseAJourBase);
    EXPECT_TRUE(o.UtiliserCodeGep);
    EXPECT_EQ(o.AnneeDebutBase, QStringLiteral("25"));
    EXPECT_EQ(o.AnneeFinBase, QStringLiteral("26"));
    EXPECT_EQ(o.SourceBaseEleves, 0);
    EXPECT_FALSE(o.OptionReserve3);
    EXPECT_EQ(o.OptionReserve4, 0);

    // The general fields are not its business.
    EXPECT_EQ(o.NombreLignesParPage, 0);
    // Still the zero from SetUp; code 1 would have put 121109 here.
    EXPECT_EQ(o.NumeroVersion, 0);
    EXPECT_FALSE(o.BarreStandard);
}

// Guards settings that a reset must not lose. Each field gets a value that differs from its empty
// state, then both codes are run one after the other.
TEST_F(Defauts, FieldsWithoutADefaultKeepTheirValues)
{
    Options.DateRentree = QStringLiteral("03/09/2025");
    Options.TexteReserve1 = QStringLiteral("a");
    Options.TexteReserve4 = QStringLiteral("b");
    Options.TexteReserve9 = QStringLiteral("c");
    Options.Reserve11 = true;
    Options.RedoublementParametrable = true;
    Options.NombreMaxColonnes = 100;
    Options.DossierPhotos = QStringLiteral("X:\\photos\\");
    InitialiserParametresDefaut(1);
    EXPECT_EQ(Options.DateRentree, QStringLiteral("03/09/2025"));
    EXPECT_EQ(Options.TexteReserve1, QStringLiteral("a"));
    EXPECT_EQ(Options.TexteReserve4, QStringLiteral("b"));
    EXPECT_EQ(Options.TexteReserve9, QStringLiteral("c"));
    EXPECT_TRUE(Options.Reserve11 && Options.RedoublementParametrable);
    EXPECT_EQ(Options.NombreMaxColonnes, 100);
    // Has to be checked before the call with code 0, which gives this folder a default of its own.
    EXPECT_EQ(Options.DossierPhotos, QStringLiteral("X:\\photos\\"));
    InitialiserParametresDefaut(0);
    // Set by the earlier call with code 1 and left alone by code 0, so the two calls add up.
    EXPECT_EQ(Options.NombreLignesParPage, 30);
    EXPECT_EQ(Options.DateRentree, QStringLiteral("03/09/2025"));
}

TEST(GetNumeroVersion, IsTheJoinedVersionTexts)
{
    // The general defaults store this same number in NumeroVersion, so both expectations change
    // together.
    EXPECT_EQ(GetNumeroVersion(), 121109);
}

TEST(GetPasArrondi, StepAndDecimalsByCode)
{
    struct Cas
    {
        int code;
        double pas;
        int decimales;
    };
    // Codes 0 to 4 have their own step. The values tried outside that range, 5 and -1, fall back
    // to 0.1 with one decimal, the same as code 3.
    const Cas cas[] = {{0, 1.0, 0}, {1, 0.5, 1}, {2, 0.25, 2}, {3, 0.1, 1}, {4, 0.01, 2}, {5, 0.1, 1}, {-1, 0.1, 1}};
    for (const Cas& c : cas) {
        // Neither -7 nor 99 is an expected result, so an output parameter left unwritten makes the
        // test fail.
        double pas = -7;
        uint8_t decimales = 99;
        GetPasArrondi(c.code, pas, decimales);
        EXPECT_DOUBLE_EQ(pas, c.pas) << c.code;
        EXPECT_EQ(decimales, c.decimales) << c.code;
    }
}

TEST_F(Defauts, GridColoursDarkenedBySpread)
{
    InitialiserParametresDefaut(1);
    // The first argument is the spread taken from each colour component. With 20, which is 0x14,
    // entry 5 goes from 0xDDFFDD to 0xC9EBC9: DD - 14 = C9 and FF - 14 = EB. The second argument
    // picks the source of the notes colour: 0 for grid entry 9, 1 for the colour passed third, 2
    // for the special columns.
    CalculerCouleursGrille(20, 0, 0);
    EXPECT_EQ(CouleurGrilleVert, 0xA5EBA5);
    EXPECT_EQ(CouleurGrilleBleu, 0xEBC9C9);
    EXPECT_EQ(CouleurGrilleCreme, 0xDAE0E9);
    EXPECT_EQ(CouleurGrilleNoms, 0xC9EBC9);   // entry 5, 0xDDFFDD
    EXPECT_EQ(CouleurGrilleMoyenne, 0xC9EBC9); // entry 13
    EXPECT_EQ(CouleurGrilleNotes, 0xEBEBEB);  // entry 9, white

    CalculerCouleursGrille(0, 1, Couleur(0x123456));
    EXPECT_EQ(CouleurGrilleNotes, 0x123456);
    // With a spread of 0 the base colour shows through; less 0x14 per component it gives the
    // 0xA5EBA5 expected above.
    EXPECT_EQ(CouleurGrilleVert, 0xB9FFB9);
    CalculerCouleursGrille(20, 2, Couleur(0x123456));
    // The third argument is ignored in this mode. FF, F5 and EC less 14 give EB, E1 and D8.
    EXPECT_EQ(CouleurGrilleNotes, 0xEBE1D8); // the special columns, 0xFFF5EC
    // A component not above the spread stays as it is.
    CalculerCouleursGrille(20, 1, Couleur(0x0A1E32));
    // With a spread of 20, 0x0A is 10 and stays, 0x1E is 30 and becomes 0x0A, and 0x32 is 50 and
    // becomes 0x1E. Subtracting without that test would take the first component below zero.
    EXPECT_EQ(CouleurGrilleNotes, 0x0A0A1E);
}

TEST(Couleurs, PlainAndSystemColoursToQColor)
{
    // Red sits in the low byte and blue in the high one, the reverse of the usual RRGGBB reading,
    // so 0x0000FF is pure red.
    EXPECT_EQ(VersQColor(Couleur(0x0000FF)), QColor(255, 0, 0));
    EXPECT_EQ(VersQColor(Couleur(0x8AFFC8)), QColor(0xC8, 0xFF, 0x8A));
    EXPECT_EQ(DepuisQColor(QColor(0xC8, 0xFF, 0x8A)), 0x8AFFC8);
    EXPECT_TRUE(EstCouleurSysteme(Couleur(0xFF000018)));
    EXPECT_FALSE(EstCouleurSysteme(Couleur(0xFFFFFF)));
    // The tooltip background comes from the desktop's palette, never from the low byte.
    EXPECT_EQ(VersQColor(Couleur(0xFF000018)).rgb(),
              QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase).rgb());
    // Converting to RGB resolves the system colour into a plain one, so the result no longer
    // carries the system mark.
    EXPECT_FALSE(EstCouleurSysteme(CouleurVersRVB(Couleur(0xFF000018))));
}

} // namespace
