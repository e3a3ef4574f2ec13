// The report card's header block: the pure rules (address position, logo
// box, line spacing, titles), then the whole block of one demonstration
// student drawn into a PDF and read back with pdftotext.
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/nomecole.h"
#include "base/optionsbase.h"
#include "base/photos.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "base/listetableaux.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/canevas.h"
#include "printing/miseenpagebulletin.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "platform/nomsfichiers.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// Hands back the tool's standard output, or a null string when the tool is missing, takes over 30
// seconds or exits with an error. A caller therefore sees a missing pdftotext as text it cannot
// find, not as an error of its own.
QString ExecuterOutil(const QString& Programme, const QStringList& Arguments)
{
    QProcess p;
    p.start(Programme, Arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(EnteteBulletin, PositionDeLAdresseBornee)
{
    // CalculerPositionAdresseY writes the global PositionAdresseY as well as returning the value,
    // so the test guards the global and checks both.
    Garder<int> garde(PositionAdresseY);
    // Between 100 and 260 the result is the setting plus 240: 101 gives 341 and 259 gives 499.
    // Below and above that range it stays at 340 and 500, so 99 and -50 both give 340.
    const std::pair<int, int> cas[] = {{0, 340}, {99, 340}, {100, 340}, {101, 341}, {200, 440},
                                       {259, 499}, {260, 500}, {300, 500}, {-50, 340}};
    for (const auto& [reglage, attendu] : cas) {
        EXPECT_EQ(CalculerPositionAdresseY(reglage), attendu) << reglage;
        EXPECT_EQ(PositionAdresseY, attendu);
    }
}

TEST(EnteteBulletin, RectangleDuLogo)
{
    struct Cas {
        QSize taille;
        QRect attendu; // left, top, right, bottom as corners
    };
    // The block starts at 1000, so the box runs from 1002 to 1238 with its middle at 1120. A 480 x
    // 300 image is scaled by 236 / 300: its width of 377.6 rounds to 378 and its right edge is
    // 383. A 100 x 50 image keeps its size, 25 units on each side of 1120.
    const Cas cas[] = {
        // 240 pixels high or more: scaled to 236 units.
        {{240, 240}, QRect(QPoint(5, 1002), QPoint(241, 1238))},
        {{480, 300}, QRect(QPoint(5, 1002), QPoint(ArrondiPair(480.0L / 300 * 236) + 5, 1238))},
        // Less: kept as it is, centred on the box's middle.
        {{239, 239}, QRect(QPoint(5, 1120 - 119), QPoint(244, 1120 + 119))},
        {{100, 50}, QRect(QPoint(5, 1095), QPoint(105, 1145))},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RectangleLogo(1000, c.taille), c.attendu) << c.taille.width() << "x" << c.taille.height();
    EXPECT_TRUE(RectangleLogo(0, QSize()).isNull());
}

TEST(EnteteBulletin, EcartDesLignesDIdentite)
{
    // The more lines there are, the closer they stand, so the block keeps nearly the same height:
    // from the first line to the last, 3 x 60 = 180, 4 x 45 = 180 and 5 x 38 = 190 units.
    EXPECT_EQ(EcartLignesIdentite(4), 60);
    EXPECT_EQ(EcartLignesIdentite(5), 45);
    EXPECT_EQ(EcartLignesIdentite(6), 38);
}

TEST(EnteteBulletin, Civilites)
{
    Garder<TFichierOptions> options(Options);
    // The option changes the couple's code 3 and leaves code 1 at Mme. Codes 4 and 9 have no title
    // and give an empty string, even with the replacement on.
    Options.RemplacerCivilite = false;
    Options.CiviliteParDefaut = QStringLiteral("Madame, Monsieur");
    EXPECT_EQ(CiviliteImprimee(3), QStringLiteral("M. et Mme"));
    Options.RemplacerCivilite = true;
    EXPECT_EQ(CiviliteImprimee(3), QStringLiteral("Madame, Monsieur"));
    EXPECT_EQ(CiviliteImprimee(1), QStringLiteral("Mme"));
    EXPECT_EQ(CiviliteImprimee(4), QString());
    EXPECT_EQ(CiviliteImprimee(9), QString());
}

// Loads a copy of the demonstration database with one class, its synthesis table in
// TableauImpression and one student, for tests that need real data. The guards are members, so
// they take the globals' values before SetUp changes them; being declared after programme_, they
// are destroyed before that folder object.
class EnteteBulletinTest : public qvtest::BaseTest
{
protected:
    // The paths come before ChargerBase, which loads the database they point at, and the shared
    // tables before ChargerTableauImpression, which is given *TableauImpression. A fatal assertion
    // here makes gtest skip the test body, so the tests use classe_ and eleve_ without checking
    // them.
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = 100;
        CheminBase = qvtest::CopierJeuDemo(dossier);
        CheminTemp = dossier.chemin() + QStringLiteral("temp");
        QDir().mkpath(CheminTemp);
        CheminProgramme = programme_.chemin();
        ChargerBase();
        CreerTableauxPartages();
        for (const auto& c : ListeClasses)
            if (c->Id != IdClasseElevesSupprimes && !classe_)
                classe_ = c;
        ASSERT_TRUE(classe_);
        const int32_t dossierSynthese = GetIdDossierSyntheseClasse(ListeSynth, classe_->Id);
        const int32_t idSynthese = GetIdTableauSyntheseClasse(ListeSynth, classe_->Id);
        ASSERT_TRUE(ChargerTableauImpression(*TableauImpression, GetNomDossierSynthese(dossierSynthese),
                                             GetNomTableau(idSynthese, dossierSynthese, true), 0, true, false));
        for (const auto& e : ListeEleves)
            if (e->ClasseId == classe_->Id && !eleve_)
                eleve_ = e;
        ASSERT_TRUE(eleve_);
    }
    void TearDown() override
    {
        LibererTableauxPartages();
        LibererLogo();
        BaseTest::TearDown();
    }

    qvtest::DossierTest programme_;
    std::shared_ptr<TClasse> classe_;
    std::shared_ptr<TEleve> eleve_;
    Garder<TFichierOptions> options_{Options};
    Garder<QString> programme__{CheminProgramme};
    Garder<QString> temp_{CheminTemp};
    Garder<int> adresse_{PositionAdresseY};
    Garder<int32_t> type_{TypeEtablissement};
    Garder<QString> code_{CodeEtablissement};
    Garder<std::array<TBlocEntete, 4>> entete_{EnteteEtablissement};
    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<TCanevas*> canevas_{CanevasImpression};
    Garder<bool> portrait_{OrientationPortrait};
    // A cancelled print before would make every page set-up return at once.
    Garder<bool> annulee_{ImpressionAnnulee, false};
};

TEST_F(EnteteBulletinTest, TitresDuBulletinEtDuReleve)
{
    TGrilleTableau& t = *TableauImpression;
    t.TextesBulletin[21] = QStringLiteral("Bulletin du");
    t.TextesBulletin[22] = QStringLiteral("Relevé du");
    t.SetDateDebut(QDate(2026, 9, 1));
    // The periods have indexes 0 to n - 1 and the year block follows at index n, so the number of
    // periods serves as the year's index in the calls below.
    const int annee = t.GetNombrePeriodes();
    // Period 1 is turned into an exam period at the end, which needs at least two periods.
    ASSERT_GE(annee, 2);
    t.SetNomPeriode(QStringLiteral("1er trimestre"), 0);
    const QString nom0 = t.GetNomPeriode(0);
    const QString fin = t.GetDateFin().toString(QStringLiteral("dd/MM/yyyy"));

    // With this option a statement is titled by its period; without it, by the table's start and
    // end dates, which are the same for a period and for the year.
    t.OptionsImpression[OptionBulletin::ReleveParPeriode] = true;
    EXPECT_EQ(TexteTitreBulletin(t, false, 0), QStringLiteral("Bulletin du ") + nom0);
    EXPECT_EQ(TexteTitreBulletin(t, false, annee), QStringLiteral("Bulletin annuel"));
    EXPECT_EQ(TexteTitreBulletin(t, true, 0), QStringLiteral("Relevé du ") + nom0);
    EXPECT_EQ(TexteTitreBulletin(t, true, annee), QStringLiteral("Relevé de notes annuel"));
    t.OptionsImpression[OptionBulletin::ReleveParPeriode] = false;
    EXPECT_EQ(TexteTitreBulletin(t, true, 0), QStringLiteral("Relevé du 01/09/2026 au ") + fin);
    EXPECT_EQ(TexteTitreBulletin(t, true, annee), QStringLiteral("Relevé du 01/09/2026 au ") + fin);
    // An exam period's report card carries the prefix alone.
    ASSERT_TRUE(t.SetTypePeriode(1, 1));
    EXPECT_EQ(TexteTitreBulletin(t, false, 1), QStringLiteral("Bulletin du"));
}

TEST_F(EnteteBulletinTest, LogoBmpAvantJpgEtTypeSansLogo)
{
    CodeEtablissement = QStringLiteral("0990001X");
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(Qt::red);
    // With no logo file at all, one message names both files looked for, built from
    // CodeEtablissement, and the image stays null.
    ChargerLogo();
    ASSERT_EQ(messages->Textes(),
              QStringList{QStringLiteral("Il manque le fichier 0990001X.jpg ou 0990001X.bmp")});
    EXPECT_TRUE(LogoBmp.isNull());

    // The two JPEG files differ in size so that the size loaded tells which was read: 300 x 120
    // means .jpg came before .jpeg. The image goes into both LogoJpeg and LogoBmp.
    ASSERT_TRUE(image.save(programme_.fichier(QStringLiteral("0990001X.jpg")), "JPG"));
    ASSERT_TRUE(image.scaled(150, 60).save(programme_.fichier(QStringLiteral("0990001X.jpeg")), "JPG"));
    messages->Vider();
    ChargerLogo();
    EXPECT_EQ(LogoBmp.size(), QSize(300, 120));
    EXPECT_EQ(LogoJpeg.size(), QSize(300, 120));

    // The .bmp is now read ahead of the .jpg still in the folder. LogoJpeg must come back null, or
    // the earlier JPEG would remain beside the new bitmap.
    ASSERT_TRUE(image.scaled(30, 12).save(programme_.fichier(QStringLiteral("0990001X.bmp")), "BMP"));
    ChargerLogo();
    EXPECT_EQ(LogoBmp.size(), QSize(30, 12));
    EXPECT_TRUE(LogoJpeg.isNull());

    // Type 3 has no logo: the image is dropped although the files are there, and no message asks
    // for them.
    TypeEtablissement = 3;
    ChargerLogo();
    EXPECT_TRUE(LogoBmp.isNull());
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(EnteteBulletinTest, LEnteteEtLeLogoSeLisentLaOuLeProgrammeLesEcrit)
{
    // A program folder the user cannot write: start-up copies the school's
    // header and logo into the per-user folder, and the prints find them
    // there.
    qvtest::Garder<QString> donnees(CheminDonneesProgramme);
    qvtest::DossierTest parUtilisateur, ecole;
    CheminDonneesProgramme = parUtilisateur.chemin();
    const QString livres = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/programme/");
    for (const QString& nom : {QStringLiteral("nomecole.qv"), QStringLiteral("0999999Z.bmp")})
        ASSERT_TRUE(QFile::copy(livres + nom, ecole.fichier(nom)));
    EXPECT_TRUE(CheminNomEcole().isEmpty());
    ASSERT_TRUE(CopierNomEcoleEtLogo(ecole.chemin(), DossierEcritureProgramme()));
    EXPECT_EQ(CheminNomEcole(), parUtilisateur.fichier("nomecole.qv"));
    EXPECT_EQ(GetFichierLogo(), parUtilisateur.fichier("0999999Z.bmp"));
    ChargerLogo();
    EXPECT_TRUE(messages->Textes().isEmpty()) << qPrintable(messages->Textes().join('\n'));
    EXPECT_EQ(LogoBmp.size(), QSize(200, 200));

    // Those installed with the program are read in its folder, unless the
    // per-user folder has the school's own.
    CheminDonneesProgramme = dossier.chemin() + QStringLiteral("vide/");
    for (const QString& nom : {QStringLiteral("nomecole.qv"), QStringLiteral("0999999Z.bmp")})
        ASSERT_TRUE(QFile::copy(livres + nom, programme_.fichier(nom)));
    EXPECT_EQ(CheminNomEcole(), programme_.fichier("nomecole.qv"));
    // Both copies of the logo measure 200 x 200, so the old image is released first; the size then
    // proves a new load.
    LibererLogo();
    ChargerLogo();
    EXPECT_EQ(LogoBmp.size(), QSize(200, 200));
    EXPECT_EQ(GetFichierLogo(), programme_.fichier("0999999Z.bmp"));
    CheminDonneesProgramme = parUtilisateur.chemin();
    EXPECT_EQ(CheminNomEcole(), parUtilisateur.fichier("nomecole.qv"));
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(EnteteBulletinTest, LesFichiersDuProgrammeDeDemonstration)
{
    // What the build puts beside the program: the header, the logo, photos.
    CheminProgramme = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/programme/");
    // This reads the header's lines and sets CodeEtablissement, from which ChargerLogo makes the
    // logo's file name, so it comes first.
    LireFichierNomEcole();
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(CodeEtablissement, QStringLiteral("0999999Z"));
    EXPECT_EQ(EnteteEtablissement[0].Texte, QStringLiteral("COLLÈGE JEAN MOULIN"));
    EXPECT_EQ(EnteteEtablissement[0].Style, 1);
    ChargerLogo();
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(LogoBmp.size(), QSize(200, 200));
    ASSERT_TRUE(LireOptionsBase(CheminBase));
    int avecPhoto = 0;
    for (const auto& e : ListeEleves) {
        QString fichier;
        bool trouve = false;
        ChercherPhoto(fichier, *e, trouve);
        // A photo counts when its file is found and also decodes, so a damaged image lowers the
        // total just as a missing one does.
        if (trouve && !ChargerImagePhoto(fichier).isNull())
            ++avecPhoto;
    }
    EXPECT_EQ(avecPhoto, 15);
}

// The whole header of one student, into a PDF.
class EntetePdfTest : public EnteteBulletinTest
{
protected:
    // Adds to the loaded class what the header prints: the school's lines, a logo, a photo, a
    // guardian and the options. The base SetUp runs first because eleve_ and TableauImpression
    // come from it.
    void SetUp() override
    {
        EnteteBulletinTest::SetUp();
        CodeEtablissement = QStringLiteral("0990001X");
        TypeEtablissement = 2;
        EnteteEtablissement[0] = {QStringLiteral("COLLEGE JEAN MOULIN"), QStringLiteral("Times New Roman"), 250, 20, 12, 1};
        EnteteEtablissement[1] = {QStringLiteral("12 rue des Ecoles"), QStringLiteral("Times New Roman"), 250, 80, 10, 0};
        EnteteEtablissement[2] = {QStringLiteral("99000 Villeneuve"), QStringLiteral("Times New Roman"), 250, 130, 10, 2};
        EnteteEtablissement[3] = {QStringLiteral("Tel 0102030405"), QStringLiteral("Times New Roman"), 250, 180, 8, 9};
        QImage logo(200, 200, QImage::Format_RGB32);
        logo.fill(Qt::black);
        ASSERT_TRUE(logo.save(programme_.fichier(QStringLiteral("0990001X.bmp")), "BMP"));
        Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
        auto& O = TableauImpression->OptionsImpression;
        // Clears the options the loaded table came with, so the header depends on those switched
        // on below and not on the demonstration data.
        O.fill(false);
        O[OptionBulletin::AdresseResponsable] = true;
        O[OptionBulletin::GraphiqueEntete] = true;
        O[OptionBulletin::Photo] = true;
        O[87] = O[31] = true; // six lines
        O[97] = true;
        TableauImpression->TextesBulletin[21] = QStringLiteral("Bulletin du");
        TableauImpression->SetNomPeriode(QStringLiteral("1er trimestre"), 0);
        eleve_->Nom = QStringLiteral("MARTIN");
        eleve_->Prenom = QStringLiteral("Zoé");
        // The code has leading zeros and the photo below is named 42.jpg: the search must match
        // the number without them.
        eleve_->CodeGep = QStringLiteral("00042");
        // A photo of the student, found by its code.
        QDir().mkpath(programme_.fichier(QStringLiteral("photos")));
        Options.DossierPhotos = CheminVersWindows(programme_.fichier(QStringLiteral("photos")));
        QImage photo(150, 200, QImage::Format_RGB32);
        photo.fill(QColor(20, 20, 20));
        ASSERT_TRUE(photo.save(programme_.fichier(QStringLiteral("photos/42.jpg")), "JPG"));
        // Guardian 1 with the couple's civility.
        auto parent = std::make_shared<TParent>(QStringLiteral("ABCDE"), 3, 0, QStringLiteral("MARTIN"), QString(),
                                                QStringLiteral("Paul"), QString(), QStringLiteral("3 place Carnot"),
                                                QStringLiteral("Bat. B"), QString(), QString(), QStringLiteral("99000"),
                                                QString(), QStringLiteral("VILLENEUVE\r"), QString(), QString(),
                                                QString());
        // The guardian is reached through the key ABCDE, shared by the record and CleResponsables.
        // Its town ends in a carriage return, which must not be printed: LEnteteComplete expects
        // the line to end right after VILLENEUVE.
        ListeParents.push_back(parent);
        eleve_->CleResponsables = QStringLiteral("ABCDE");
        Options.RemplacerCivilite = true;
        Options.CiviliteParDefaut = QStringLiteral("Famille");
    }

    // On an A4 sheet in portrait, or with A3 an A3 sheet in landscape, the
    // header chart's sheet.
    QString Imprimer(const QString& Nom, bool A3 = false)
    {
        // Draws one header as a print run would and returns the PDF's path, or an empty string
        // when the job cannot start. The drawers are given no canvas: they work from the globals
        // set here, so the job, its canvas, the orientation and the page set-up must be in place
        // before the first Ecrire call.
        const QString pdf = dossier.fichier(Nom);
        TTravailPdf travail(pdf, 360, A3 ? QPageSize::A3 : QPageSize::A4);
        travail.SetOrientation(!A3);
        Imprimante = &travail;
        if (!travail.Commencer())
            return {};
        CanevasImpression = travail.Canevas();
        OrientationPortrait = !A3;
        InitialiserPage(false);
        // Turns the option into the global PositionAdresseY, before the drawing, so that the
        // address is placed by the current option. ChargerLogo likewise has to run before the
        // header block is drawn.
        CalculerPositionAdresseY(Options.PositionAdresseY);
        ChargerLogo();
        EcrireEnteteEtablissement(0, false);
        EcrireIdentiteEleve(false, *eleve_, 0, false);
        EcrireTitreBulletin(false, 0, 0, false);
        EcrireAdresseResponsable(*eleve_, false, 1);
        if (A3)
            DessinerGraphiqueEntete(TableauImpression->ChercherLigneEleve(eleve_->Id), 0, false);
        // The canvas comes from the job, so the global is cleared before the job is finished, and
        // Imprimante before the local job goes out of scope.
        CanevasImpression = nullptr;
        travail.Terminer();
        Imprimante = nullptr;
        return pdf;
    }
    // Words and their boxes (points) as pdftotext reads them.
    static QMap<QString, QRectF> Mots(const QString& Pdf)
    {
        // With -bbox, pdftotext gives each word with its corners in points from the page's top
        // left. The text is cut at blanks, so "Nom - Prénom" is looked up as Nom.
        const QString html = ExecuterOutil(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
        const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                                   "yMax=\"([0-9.]+)\">([^<]*)</word>"));
        QMap<QString, QRectF> mots;
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // Keeps the first box of a word that comes back, such as MARTIN in both the identity
            // box and the address, so later ones do not replace it.
            if (!mots.contains(m.captured(5)))
                mots.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
        }
        return mots;
    }
};

TEST_F(EntetePdfTest, LEnteteComplete)
{
    Options.PositionAdresseY = 260;
    QString photo;
    bool trouvee = false;
    ChercherPhoto(photo, *eleve_, trouvee);
    EXPECT_TRUE(trouvee) << photo.toStdString();
    const QString pdf = Imprimer(QStringLiteral("entete.pdf"));
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    // Taken now, because the second print sets the page up again with other margins while the
    // photo check at the end still concerns this first page.
    const int largeur = LargeurImprimable;
    const QString texte = ExecuterOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& attendu :
         {QStringLiteral("COLLEGE JEAN MOULIN"), QStringLiteral("12 rue des Ecoles"), QStringLiteral("Nom - Prénom"),
          QStringLiteral("MARTIN Zoé"), QStringLiteral("Numéro INE"), QStringLiteral("Régime"),
          QStringLiteral("Année scolaire"), QStringLiteral("Bulletin du 1er trimestre"),
          QStringLiteral("Famille MARTIN Paul"), QStringLiteral("3 place Carnot"), QStringLiteral("Bat. B")})
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n" << texte.toStdString();
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("\\(\\d+ (élèves|el)\\)"))));
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("99000 +VILLENEUVE\\n"))));

    // Six lines 38 units (3.8 mm) apart; 1 mm = 72 / 25.4 points.
    const auto mots = Mots(pdf);
    const double mm = 72.0 / 25.4;
    ASSERT_TRUE(mots.contains(QStringLiteral("Nom")) && mots.contains(QStringLiteral("Année")));
    // Six lines make five gaps: 5 x 3.8 mm = 19 mm, about 53.9 points.
    EXPECT_NEAR(mots[QStringLiteral("Année")].top() - mots[QStringLiteral("Nom")].top(), 5 * 3.8 * mm, 1.0);
    // The address block's first line at 500 + 50 units from the top.
    ASSERT_TRUE(mots.contains(QStringLiteral("Famille")));
    const double adresse = mots[QStringLiteral("Famille")].top();
    EXPECT_NEAR(mots[QStringLiteral("Famille")].left(), 105 * mm, 1.5);

    // The address sits at the same place of the sheet whatever the margins.
    Options.MargeHaut = 10;
    Options.MargeGauche = 10;
    const auto avecMarges = Mots(Imprimer(QStringLiteral("marges.pdf")));
    EXPECT_NEAR(avecMarges[QStringLiteral("Famille")].top(), adresse, 0.5);
    EXPECT_NEAR(avecMarges[QStringLiteral("Famille")].left(), 105 * mm, 1.5);
    // The identity box, unlike the address, does move down with the margin: 10 mm, checked as more
    // than 9 to leave room for rounding.
    EXPECT_GT(avecMarges[QStringLiteral("Nom")].top(), mots[QStringLiteral("Nom")].top() + 9 * mm);
    EXPECT_EQ(Options.MargeHaut, 10);

    // The reference page, kept for a look.
    const QString png = dossier.fichier(QStringLiteral("entete"));
    // pdftoppm adds .png to the name given, and -singlefile keeps it from adding a page number, so
    // the picture's path is known in advance.
    ExecuterOutil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        page.save(qEnvironmentVariable("QV_GARDER_APERCU"));
    // The logo (black, 20 mm square from 0.5 mm) and the photo (dark, at the
    // identity box's right) are drawn.
    const double px = 60 / 25.4;
    // At 60 dpi a millimetre is about 2.36 pixels, so the point 10 mm across and 12 mm down is
    // pixel (23, 28), well inside the logo.
    EXPECT_LT(qGray(page.pixel(static_cast<int>(10 * px), static_cast<int>(12 * px))), 60);
    const int droite = static_cast<int>(largeur / 10.0 * px);
    EXPECT_LT(qGray(page.pixel(droite - static_cast<int>(15 * px), static_cast<int>(12 * px))), 80);
}

TEST_F(EntetePdfTest, LEffectifSeRaccourcitDevantLaPhoto)
{
    // The class by its long name: the long count would run into the photo.
    TableauImpression->OptionsImpression[63] = true;
    classe_->Nom = QStringLiteral("Sixième A section euro");
    const auto effectif = std::count_if(ListeEleves.begin(), ListeEleves.end(),
                                        [this](const auto& e) { return e->ClasseId == classe_->Id; });
    const auto texte = [this](const QString& Nom) {
        return ExecuterOutil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Imprimer(Nom), QStringLiteral("-")});
    };
    const QString avecPhoto = texte(QStringLiteral("photo.pdf"));
    EXPECT_TRUE(avecPhoto.contains(QStringLiteral("Sixième A section euro")));
    EXPECT_TRUE(avecPhoto.contains(QStringLiteral("(%1 el)").arg(effectif))) << avecPhoto.toStdString();
    // The name and the student stay the same and the photo alone is removed, so the longer form
    // that comes back is due to the room it leaves.
    TableauImpression->OptionsImpression[OptionBulletin::Photo] = false;
    EXPECT_TRUE(texte(QStringLiteral("sans.pdf")).contains(QStringLiteral("(%1 élèves)").arg(effectif)));
}

TEST_F(EntetePdfTest, SansNoteLeGraphiqueNestQuUnCadreEtSansLogoPourLeType3)
{
    TypeEtablissement = 3;
    TableauImpression->OptionsImpression[OptionBulletin::Photo] = false;
    const int ligne = TableauImpression->ChercherLigneEleve(eleve_->Id);
    // Empties the student's cells in each column of period 0, so the chart has no mark left to
    // draw. The table's column and row are turned into grid positions, the student rows starting
    // at LigneEleves.
    for (int c = 0; c < TableauImpression->GetNombreColonnes(0, true); ++c)
        TableauImpression->SetCellule(TGrilleTableau::ColonneGrille(0, c), TGrilleTableau::LigneEleves + ligne,
                                      QString());
    const QString pdf = Imprimer(QStringLiteral("type3.pdf"), true);
    const QString texte = ExecuterOutil(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(texte.contains(QStringLiteral("COLLEGE JEAN MOULIN")));
    EXPECT_FALSE(texte.contains(QStringLiteral("Élève")));
    EXPECT_TRUE(messages->Textes().isEmpty());
    const QString png = dossier.fichier(QStringLiteral("type3"));
    ExecuterOutil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const double px = 60 / 25.4;
    // The same point is black in LEnteteComplete. The fixture has saved the logo file, so a light
    // pixel here comes from the type and not from a missing file.
    EXPECT_GT(qGray(page.pixel(static_cast<int>(10 * px), static_cast<int>(12 * px))), 200);
}

TEST_F(EntetePdfTest, SurUneFeuilleA3EnPaysageLeGraphiqueALaDroite)
{
    auto& O = TableauImpression->OptionsImpression;
    O[OptionBulletin::UneSeuleFeuille] = O[OptionBulletin::FeuilleA3] = true;
    O[OptionBulletin::Portrait] = false;
    const QString pdf = Imprimer(QStringLiteral("a3.pdf"), true);
    const auto mots = Mots(pdf);
    const double mm = 72.0 / 25.4;
    ASSERT_GT(LargeurImprimable, 2900);
    // The identity box from 95 mm, the title centred on a quarter of the
    // width, the chart's legend in the right half.
    ASSERT_TRUE(mots.contains(QStringLiteral("Nom")) && mots.contains(QStringLiteral("Bulletin")));
    EXPECT_NEAR(mots[QStringLiteral("Nom")].left(), 95.5 * mm, 1.5);
    // The box of the whole title, from its first word to its last. Its centre should be at a
    // quarter of the width: dividing the tenths of a millimetre by 40 gives that quarter in
    // millimetres.
    const QRectF titre = mots[QStringLiteral("Bulletin")].united(mots[QStringLiteral("trimestre")]);
    EXPECT_NEAR(titre.center().x(), LargeurImprimable / 40.0 * mm, 3);
    ASSERT_TRUE(mots.contains(QStringLiteral("Élève")));
    EXPECT_GT(mots[QStringLiteral("Élève")].left(), (LargeurImprimable / 20.0 + 10) * mm);
    const QString png = dossier.fichier(QStringLiteral("a3"));
    ExecuterOutil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        page.save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral(".a3.png"));
    // The class's spans are yellow bars, all in the chart's half, above the
    // address's bottom; the tenth line is red.
    int jauneGauche = 0, jauneDroite = 0, rouge = 0;
    const int milieu = page.width() / 2;
    // 254 tenths of a millimetre are an inch, hence 40 pixels: the address position plus 350 units
    // becomes a pixel row. With the position at 340, 690 / 254 x 40 gives row 108.
    const int basGraphique = static_cast<int>((PositionAdresseY + 350) / 254.0 * 40);
    for (int y = 0; y < page.height() / 3; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() < 120)
                ++(x < milieu ? jauneGauche : jauneDroite);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80 && x > milieu && y < basGraphique)
                ++rouge;
        }
    EXPECT_EQ(jauneGauche, 0);
    EXPECT_GT(jauneDroite, 100);
    EXPECT_GT(rouge, 20);
}

} // namespace
