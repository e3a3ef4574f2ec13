/*
 * Tests the print preview and the printing it starts, on a copy of the demonstration data. The
 * preview takes its subject from globals (kind, drawing mode, students, page numbers), so they are
 * set before the window is built; clicks then move through the pages. Report cards are drawn by
 * the installed IDocumentsImpression, and the print button asks the installed IFenetresImpression
 * for the choices before it prints through Imprimante. The tests install their own versions of
 * both and put the previous ones back. PDF results are checked with the external tools pdfinfo and
 * pdftotext.
 */
#include "commun/dossiertest.h"
#include "commun/fenetres/reduction.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "commun/miseenpagetype.h"

#include "base/constantes.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/modele.h"
#include "base/parametresgeneraux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/canevas.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/fenetres/fenetresimpressionqt.h"
#include "printing/fenetres/fmapercu.h"
#include "printing/fenetres/fmimprimer.h"
#include "printing/grilleimpression.h"
#include "printing/pageimpression.h"
#include "printing/tableauimpr.h"
#include "printing/travailpdf.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// The dialog's choices the dispatcher reads: the whole class (Ids).
class FenetresClasseEntiere : public IFenetresImpression
{
public:
    std::vector<int32_t> Ids;
    // The kind asked for is ignored: whatever is printed, the answer is the same list of students.
    TChoixDialogueImpression ChoixDialogue(int) override
    {
        TChoixDialogueImpression c;
        c.DialogueAffiche = true;
        c.ltabel = Ids;
        return c;
    }
    // Both questions are answered yes with no table window open, so the tests must themselves fill
    // TableauOuvert with the table to print.
    bool FenetreTableauSur(const QString&, const QString&) override { return true; }
    bool FenetreTableauOuverte() override { return true; }
};

// The report card's top as it stands: the school's header, the student's
// identity and the title; page 2 only its title.
class EnteteSeulement : public IDocumentsImpression
{
public:
    // Not owned: points to the fixture's list. It must be set before the object is installed,
    // since drawing a page writes through it without a check.
    QStringList* Vus = nullptr;
    void ImprimerBulletinEleve(const TEleve* Eleve, int, int Page, int Periode, int, bool Apercu) override
    {
        // One entry a page drawn, as "id/page": page 2 of student 42 gives "42/2", and a page
        // without a student gives "-1/1".
        Vus->push_back(QStringLiteral("%1/%2").arg(Eleve ? Eleve->Id : -1).arg(Page));
        if (Page == 1) {
            EcrireEnteteEtablissement(0, Apercu);
            if (Eleve)
                EcrireIdentiteEleve(false, *Eleve, 0, Apercu);
        }
        EcrireTitreBulletin(false, 0, Periode, Apercu);
    }
};

// Loads the demonstration data, picks a class and up to three of its students, and sets the
// preview globals for two-page report cards. A test may change those globals again until it calls
// Ouvrir().
class FmApercuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests work on a copy in their own folder, and the settings and temporary paths point
        // there too, so the demonstration data stay as they are.
        CheminBase = qvtest::CopierJeuDemo(dossier);
        CheminParametres = CheminBase;
        CheminTemp = dossier.chemin() + QStringLiteral("temp");
        Options.NombreMaxColonnes = 100;
        // The lists must exist before the base is loaded into them, and the shared tables come
        // last. TearDown frees them in the reverse order.
        InitialiserListesBase();
        ChargerBase();
        LireParametresGeneraux(CheminBase);
        CreerTableauxPartages();
        // Keeps the first class that is not the one reserved for deleted students; once classe_ is
        // set the remaining turns do nothing.
        for (const auto& c : ListeClasses)
            if (c->Id != IdClasseElevesSupprimes && !classe_)
                classe_ = c;
        const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, classe_->Id);
        dossierSynthese_ = GetNomDossierSynthese(d);
        synthese_ = GetNomTableau(GetIdTableauSyntheseClasse(ListeSynth, classe_->Id), d, true);
        ASSERT_TRUE(ChargerTableauImpression(*TableauImpression, dossierSynthese_, synthese_, 0, true, false));
        // Takes at most three rows, and only those whose id is found in ListeEleves, as the
        // preview needs the student behind the row.
        for (int l = 0; l < TableauImpression->GetNombreLignesEleves() && ids_.size() < 3; ++l)
            if (ChercherEleveParId(ListeEleves, TableauImpression->GetIdEleve(l)))
                ids_.push_back(TableauImpression->GetIdEleve(l));
        // The list is attached while docs still owns the object; after the move it belongs to the
        // installer. The documents returned are the previous ones, kept for TearDown.
        auto docs = std::make_unique<EnteteSeulement>();
        docs->Vus = &vus_;
        precedents_ = InstallerDocumentsImpression(std::move(docs));
        Imprimante = nullptr;
        IndexZoomApercu = 1;
        OrientationPortrait = true;
        // Three students, two A4 pages each, as the dispatcher asks it.
        TableauImpression->OptionsImpression[19] = false;
        ElevesApercu = ids_;
        TypeApercu = 2;
        ModeApercu = 0;
        ModeDessinApercu = 1;
        DepuisTableauApercu = false;
        IndexEleveApercu = 0;
        PageEleveApercu = 1;
        NumeroPageApercu = 1;
        // Three students at two pages each: the last page is 3 * 2 = 6, which the tests read back
        // as "Page 1/6".
        DernierePageApercu = DernierePageEleves(ChoixEleves::Tous, 3, 0, true);
        PeriodeApercu = 0;
        DossierApercu = dossierSynthese_;
        TableauApercu = synthese_;
    }
    void TearDown() override
    {
        // The window goes first because it draws from the documents, tables and lists that are
        // released after it.
        fenetre_.reset();
        InstallerDocumentsImpression(std::move(precedents_));
        LibererTableauxPartages();
        LibererListesBase();
    }
    // To be called once the preview globals are set. A second call replaces the window, so a
    // reference from an earlier call must no longer be used.
    TfmApercu& Ouvrir()
    {
        fenetre_ = std::make_unique<TfmApercu>(nullptr);
        fenetre_->show();
        return *fenetre_;
    }
    // Saves a picture of the window only when QV_CAPTURES names a folder. No check depends on it.
    void Capturer(const char* Nom)
    {
        if (qEnvironmentVariableIsSet("QV_CAPTURES"))
            fenetre_->grab().save(qEnvironmentVariable("QV_CAPTURES") + QLatin1Char('/') + QLatin1String(Nom));
    }

    qvtest::DossierTest dossier;
    qvtest::BoitesEnregistrees messages;
    std::shared_ptr<TClasse> classe_;
    QString dossierSynthese_, synthese_;
    std::vector<int32_t> ids_;
    QStringList vus_;
    std::unique_ptr<IDocumentsImpression> precedents_;
    std::unique_ptr<TfmApercu> fenetre_;
    // As members, the guards take these globals before SetUp writes to them and are destroyed only
    // after TearDown has run.
    Garder<QString> base_{ CheminBase };
    Garder<QString> parametres_{ CheminParametres };
    Garder<QString> temp_{ CheminTemp };
    Garder<TFichierOptions> options_{ Options };
    Garder<uint8_t> niveau_{ NiveauAcces };
    Garder<TTravailImpression*> imprimante_{ Imprimante };
    Garder<int> zoom_{ IndexZoomApercu };
    Garder<bool> portrait_{ OrientationPortrait };
};

TEST_F(FmApercuTest, PagesEtElevesDesBulletinsDeDeuxPages)
{
    TfmApercu& f = Ouvrir();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Aperçu avant impression"));
    EXPECT_EQ(f.pnPage->text(), QStringLiteral("Page 1/6"));
    EXPECT_FALSE(f.sbPgPrec->isEnabled());
    EXPECT_TRUE(f.sbPgSuiv->isEnabled());
    EXPECT_EQ(f.cbZoom->currentText(), QStringLiteral("50 %"));
    Capturer("apercu-bulletin-p1.png");
    // Five steps from page 1 lead to page 6, where "next" must be disabled.
    for (int k = 0; k < 5; ++k)
        QTest::mouseClick(f.sbPgSuiv, Qt::LeftButton);
    EXPECT_EQ(f.pnPage->text(), QStringLiteral("Page 6/6"));
    EXPECT_FALSE(f.sbPgSuiv->isEnabled());
    // Back to page 1 of the second student, then once more: page 2 of the first.
    for (int k = 0; k < 3; ++k)
        QTest::mouseClick(f.sbPgPrec, Qt::LeftButton);
    // Three steps back from 6 is page 3. With two pages a student that is index (3 - 1) / 2 = 1,
    // first page, hence "/1" for ids_[1].
    EXPECT_EQ(vus_.last(), QStringLiteral("%1/1").arg(ids_[1]));
    QTest::mouseClick(f.sbPgPrec, Qt::LeftButton);
    EXPECT_EQ(vus_.last(), QStringLiteral("%1/2").arg(ids_[0]));
    EXPECT_EQ(f.pnPage->text(), QStringLiteral("Page 2/6"));
}

TEST_F(FmApercuTest, LesTroisZoomsEtLeRepliSurCinquante)
{
    TfmApercu& f = Ouvrir();
    const QSize moitie = f.Page().size();
    // The handler is called by hand after the index is changed, so the result does not hang on
    // whether a change made in code reaches it.
    f.cbZoom->setCurrentIndex(0);
    f.cbZoomChange();
    const QSize quart = f.Page().size();
    f.cbZoom->setCurrentIndex(2);
    f.cbZoomChange();
    const QSize entier = f.Page().size();
    Capturer("apercu-bulletin-100.png");
    // The page without its 10-pixel border halves and doubles.
    EXPECT_NEAR(quart.width() - 10, (moitie.width() - 10) / 2, 1);
    EXPECT_EQ(entier.width() - 10, 2 * (moitie.width() - 10));
    // Index -1 means that nothing is selected in the box. The handler must then fall back to index
    // 1, the 50 % entry, in both the field and the box.
    f.cbZoom->setCurrentIndex(-1);
    f.cbZoomChange();
    EXPECT_EQ(f.IndexZoom, 1);
    EXPECT_EQ(f.cbZoom->currentIndex(), 1);
}

TEST_F(FmApercuTest, FormatsSelonLeGenre)
{
    // The formats button works for kinds 2 and 4 and is disabled for 1, 5, 8 and 9, while its
    // caption stays the same. The window is rebuilt on each turn, since the kind is set before it
    // opens.
    for (const auto& [type, actif] : std::vector<std::pair<int, bool>>{ { 1, false }, { 5, false }, { 8, false },
                                                                      { 9, false }, { 2, true }, { 4, true } }) {
        TypeApercu = type;
        ModeDessinApercu = type == 8 || type == 9 || type == 2 || type == 4 ? 1 : 2;
        TfmApercu& f = Ouvrir();
        EXPECT_EQ(f.spbMisePage->isEnabled(), actif) << type;
        EXPECT_EQ(f.spbMisePage->text(), QStringLiteral("&Formats..."));
    }
}

TEST_F(FmApercuTest, ImprimerDepuisLApercuEnPdf)
{
    TfmApercu& f = Ouvrir();
    const QString chemin = dossier.fichier("apercu.pdf");
    TTravailPdf pdf(chemin);
    Imprimante = &pdf;
    // The installed answers claim that a table window is open on this table, so TableauOuvert gets
    // the same content as the table being previewed.
    TableauOuvert->Copier(*TableauImpression);
    auto fen = std::make_unique<FenetresClasseEntiere>();
    fen->Ids = ids_;
    auto avant = InstallerFenetresImpression(std::move(fen));
    // Opening the preview has already drawn a page. The list is emptied so that the 6 entries
    // counted below, 3 students by 2 pages, come from the print alone.
    vus_.clear();
    QTest::mouseClick(f.spbImprimer, Qt::LeftButton);
    InstallerFenetresImpression(std::move(avant));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(vus_.size(), 6);
    // Needs pdfinfo on the path. If it cannot start, or runs longer than 30 seconds, the assertion
    // stops the test before its output is read.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { chemin });
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+6"))));
    if (qEnvironmentVariableIsSet("QV_CAPTURES"))
        QFile::copy(chemin, qEnvironmentVariable("QV_CAPTURES") + QStringLiteral("/apercu.pdf"));
}

TEST_F(FmApercuTest, UneGrilleSePrevisualisePageParPage)
{
    // A grade table as its filler leaves the hidden grids: 30 students and
    // 3 statistics rows at 25 a page.
    Garder<TGrilleImpression> entete(grEntete), corps(grElevesImpression);
    grEntete.Vider();
    grElevesImpression.Vider();
    grEntete.SetColCount(8);
    grEntete.SetRowCount(1);
    grElevesImpression.SetColCount(8);
    // 30 students and 3 statistics rows. At 25 rows a page the second page takes the remaining 8,
    // so two pages are expected.
    grElevesImpression.SetRowCount(33);
    const QStringList titres = { "Noms", "Prénoms", "Date", "DS 1/i/12/10", "DM 2", "DS 3/i/Coef 2", "Moyenne", "Rang" };
    for (int c = 0; c < 8; ++c) {
        grEntete.SetCells(c, 0, titres[c]);
        grEntete.SetColWidths(c, c < 3 ? 300 : 180);
    }
    for (int r = 0; r < 30; ++r) {
        grElevesImpression.SetCells(0, r, QStringLiteral("ELEVE%1").arg(r + 1));
        grElevesImpression.SetCells(1, r, QStringLiteral("Prénom"));
        // Column 2 stays empty. The marks run from 8 to 19: row 5, column 3 gives 8 + 15 % 12 =
        // 11.
        for (int c = 3; c < 8; ++c)
            grElevesImpression.SetCells(c, r, QString::number(8 + (r * c) % 12));
    }
    grElevesImpression.SetCells(0, 30, QStringLiteral("Moyenne"));
    grElevesImpression.SetCells(0, 31, QStringLiteral("Minimum"));
    grElevesImpression.SetCells(0, 32, QStringLiteral("Maximum"));
    Options.NombreLignesPageTableau = 25;
    Options.PortraitTableaux = false;
    TitreImpression = QStringLiteral("Dossier - 3A - Trimestre 1");
    // Replaces the report card settings made by SetUp. This has to happen before Ouvrir(), which
    // builds the window from them.
    TypeApercu = 5;
    PeriodeApercu = 2;
    ModeDessinApercu = 2;
    TfmApercu& f = Ouvrir();
    EXPECT_EQ(f.NombrePages, 2);
    EXPECT_EQ(f.pnPage->text(), QStringLiteral("Page 1/2"));
    EXPECT_FALSE(f.spbMisePage->isEnabled());
    Capturer("apercu-grille-p1.png");
    QTest::mouseClick(f.sbPgSuiv, Qt::LeftButton);
    EXPECT_EQ(f.pnPage->text(), QStringLiteral("Page 2/2"));
    EXPECT_FALSE(f.sbPgSuiv->isEnabled());
    Capturer("apercu-grille-p2.png");
    // Minimised and restored, the preview stays on the page shown.
    ASSERT_TRUE(qvtest::ReduireEtRestaurer(f));
    EXPECT_EQ(f.pnPage->text(), QStringLiteral("Page 2/2"));
    EXPECT_EQ(f.PageAffichee, 2);
}

TEST_F(FmApercuTest, UneListePaysageSeCoupeCommeSurLImprimante)
{
    // Six columns of 130 list units: more than the 600 a sheet holds.
    Garder<TGrilleImpression> entete(grEntete), corps(grElevesImpression);
    // ImprimanteApercu is not among the fixture's guards, so this test keeps it itself before
    // pointing it at a local printer.
    Garder<TTravailImpression*> modele(ImprimanteApercu);
    grEntete.Vider();
    grElevesImpression.Vider();
    grEntete.SetColCount(6);
    grEntete.SetRowCount(1);
    grElevesImpression.SetColCount(6);
    grElevesImpression.SetRowCount(30);
    for (int c = 0; c < 6; ++c) {
        grEntete.SetCells(c, 0, QStringLiteral("Colonne %1").arg(c + 1));
        grEntete.SetColWidths(c, 130);
        // The body gets the same widths as the header, so that headings and columns are cut at the
        // same places.
        grElevesImpression.SetColWidths(c, 130);
        for (int r = 0; r < 30; ++r)
            grElevesImpression.SetCells(c, r, QStringLiteral("L%1C%2").arg(r + 1).arg(c + 1));
    }
    Options.NombreLignesParPage = 25;
    Options.PortraitListes = false;
    TitreImpression = QStringLiteral("Liste");

    // What the "Fichier PDF" printer draws.
    TTravailPdf pdf(dossier.fichier("liste.pdf"), 360, QPageSize::A4, kMargesImprimanteUsuelle);
    // false means landscape. It is set before the pages are computed, because the page width read
    // below depends on it.
    pdf.SetOrientation(false);
    Imprimante = &pdf;
    TTableauImpr t(grEntete, 0, grElevesImpression, TitreImpression, 25, &Options.PoliceImpression);
    t.SetTaille(1, 0.5);
    // The size must be set and the pages computed before printing, as Imprimer is given
    // NombrePages() as its last page. The cast drops the fraction: a width of 297 would give 445,
    // not 445.5.
    t.CalculerPages(static_cast<int>(1.5 * pdf.Geometrie().LargeurMm));
    bool resultat = false, afficher = true;
    ASSERT_TRUE(t.Imprimer(nullptr, 0, resultat, afficher, 0, 0, false, t.NombrePages()));
    Imprimante = nullptr;
    // 6 * 130 = 780 units need two sheets across at 600 each, and 30 rows at 25 a page need two
    // down: 2 * 2 = 4.
    EXPECT_EQ(t.NombrePages(), 4);

    // The preview on that printer's page shows as many.
    ImprimanteApercu = &pdf;
    TypeApercu = 6;
    ModeDessinApercu = 0;
    TfmApercu& f = Ouvrir();
    EXPECT_EQ(f.NombrePages, t.NombrePages());
    EXPECT_GT(f.LargeurPage, f.HauteurPage);
    EXPECT_EQ(f.pnPage->text(), QStringLiteral("Page 1/4"));
    Capturer("apercu-liste-paysage.png");
}

TEST_F(FmApercuTest, LElevesChoisiParSaPositionMemeHomonyme)
{
    // Two students of one name: the second chosen is the second printed.
    TfmImprimer dialogue(nullptr);
    dialogue.show();
    dialogue.rb1Eleve->setChecked(true);
    // The dialog's lists are refilled by hand. They run in parallel: the name at position 1
    // belongs to id 12, and as both names are equal only the position can tell them apart.
    dialogue.cb1EleveBulletin->clear();
    dialogue.cb1EleveBulletin->addItems({ QStringLiteral("MARTIN   Léa"), QStringLiteral("MARTIN   Léa") });
    dialogue.ltabel->clear();
    dialogue.ltabel->addItems({ QStringLiteral("11"), QStringLiteral("12") });
    dialogue.cb1EleveBulletin->setCurrentIndex(1);
    // The dialog lives on the stack, so the global points to it just for the call and gets its
    // previous value back before the dialog is destroyed.
    QPointer<TfmImprimer> avant = fmImprimer;
    fmImprimer = &dialogue;
    TFenetresImpressionQt fenetres;
    const TChoixDialogueImpression c = fenetres.ChoixDialogue(2);
    fmImprimer = avant;
    EXPECT_EQ(c.ElevesBulletins, ChoixEleves::UnEleve);
    // An index into ltabel, not an id: position 1 leads to id 12. A search by name would have
    // stopped at position 0.
    EXPECT_EQ(c.IndexEleveBulletin, 1);
    EXPECT_EQ(c.ltabel, (std::vector<int32_t>{ 11, 12 }));
    EXPECT_TRUE(c.DialogueAffiche);
}

} // namespace

namespace {

TEST(ImprimantesImpression, LaListeFinitParLImprimantePdfQuiEcritSonFichier)
{
    const QStringList liste = ListeImprimantes();
    ASSERT_FALSE(liste.isEmpty());
    EXPECT_EQ(liste.last(), kImprimantePdf);

    Garder<TTravailImpression*> imprimante(Imprimante);
    Imprimante = nullptr;
    qvtest::DossierTest dossier;
    TFenetresImpressionQt fenetres;
    EXPECT_TRUE(fenetres.ImprimanteDisponible());
    // The rest expects the PDF printer to be the one prepared. Where a system printer is installed
    // the test stops here as skipped, after the checks on the list.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a system printer is installed";
    Garder<QString> impose(FichierPdfImpose);
    // Given without an extension; the file looked for at the end is "sortie.pdf".
    FichierPdfImpose = dossier.fichier("sortie");
    ASSERT_TRUE(fenetres.PreparerImprimante(QStringLiteral("Liste")));
    ASSERT_TRUE(Imprimante);
    // The job has to begin before anything is drawn on its canvas.
    ASSERT_TRUE(Imprimante->Commencer());
    Imprimante->Canevas()->EcrireTexte(100, 100, QStringLiteral("Bonjour"));
    // The run's end lets the job go and the file is there.
    fenetres.LibererImprimante();
    EXPECT_EQ(Imprimante, nullptr);
    EXPECT_TRUE(QFile::exists(dossier.fichier("sortie.pdf")));
}

} // namespace

namespace {

// The demonstration class 3A with the layout a synthesis normally
// carries, drawn by the program's own documents.
class Apercu3ATest : public FmApercuTest
{
protected:
    void SetUp() override
    {
        // The base SetUp loads the data and sets the globals; what follows replaces only what
        // depends on the class. The tear-down is inherited.
        FmApercuTest::SetUp();
        std::shared_ptr<TClasse> classe;
        for (const auto& c : ListeClasses)
            if (c->Code == QStringLiteral("3A"))
                classe = c;
        ASSERT_TRUE(classe);
        const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, classe->Id);
        dossierSynthese_ = GetNomDossierSynthese(d);
        synthese_ = GetNomTableau(GetIdTableauSyntheseClasse(ListeSynth, classe->Id), d, true);
        ASSERT_TRUE(ChargerTableauImpression(*TableauImpression, dossierSynthese_, synthese_, 0, true, false));
        qvtest::AppliquerMiseEnPageType(*TableauImpression);
        TableauImpression->OptionsImpression[19] = false;
        TableauImpression->LargeursColonnes[6] = 2;
        // Unlike the base fixture there is no limit of three: each student of the class found in
        // ListeEleves is kept, and the last page is computed again to match.
        ids_.clear();
        for (int l = 0; l < TableauImpression->GetNombreLignesEleves(); ++l)
            if (ChercherEleveParId(ListeEleves, TableauImpression->GetIdEleve(l)))
                ids_.push_back(TableauImpression->GetIdEleve(l));
        ElevesApercu = ids_;
        DernierePageApercu = DernierePageEleves(ChoixEleves::Tous, static_cast<int>(ids_.size()), 0, true);
        DossierApercu = dossierSynthese_;
        TableauApercu = synthese_;
        // The documents returned here are the recording ones from the base SetUp and may be
        // dropped. The original ones are still in precedents_, where TearDown expects them.
        InstallerDocumentsImpression(std::make_unique<TDocumentsBulletins>());
    }
};

TEST_F(Apercu3ATest, LesBulletinsDe3ASePrevisualisentEtSImprimentEnPdf)
{
    TfmApercu& f = Ouvrir();
    // Full size, so that enough pixels are drawn for the count of dark ones below.
    f.cbZoom->setCurrentIndex(2);
    f.cbZoomChange();
    EXPECT_EQ(f.pnPage->text(), QStringLiteral("Page 1/%1").arg(2 * ids_.size()));
    Capturer("apercu-3A-p1.png");
    QTest::mouseClick(f.sbPgSuiv, Qt::LeftButton);
    Capturer("apercu-3A-p2.png");
    // The card drew something of its own beyond the header.
    int sombres = 0;
    const QImage& page = f.Page();
    // Skips the top third, where the header stands, and samples one pixel in four (every second
    // one in both directions). More than 50 samples with a grey level under 100 show that
    // something was drawn there.
    for (int y = page.height() / 3; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            sombres += qGray(page.pixel(x, y)) < 100;
    EXPECT_GT(sombres, 50);

    // The whole class to a PDF, from the preview's print button.
    const QString chemin = dossier.fichier("3A.pdf");
    TTravailPdf pdf(chemin);
    Imprimante = &pdf;
    TableauOuvert->Copier(*TableauImpression);
    auto fen = std::make_unique<FenetresClasseEntiere>();
    fen->Ids = ids_;
    auto avant = InstallerFenetresImpression(std::move(fen));
    QTest::mouseClick(f.spbImprimer, Qt::LeftButton);
    InstallerFenetresImpression(std::move(avant));
    QProcess p;
    // "-" sends the text to standard output. pdftotext ends each page with a form feed, so
    // counting them gives the number of pages: two for each student.
    p.start(QStringLiteral("pdftotext"), { chemin, QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(texte.count(QLatin1Char('\f')), static_cast<int>(2 * ids_.size()));
    const auto premier = ChercherEleveParId(ListeEleves, ids_[0]);
    EXPECT_TRUE(texte.contains(premier->Nom));
    if (qEnvironmentVariableIsSet("QV_CAPTURES"))
        QFile::copy(chemin, qEnvironmentVariable("QV_CAPTURES") + QStringLiteral("/3A.pdf"));
}

} // namespace

namespace {

TEST(FenetresImpressionQtTest, LeModeDeTailleEtLesDerniersImprimeursSontCeuxDuDialogue)
{
    TfmImprimer dialogue(nullptr);
    // A list printed before any grid keeps its columns at full width.
    EXPECT_EQ(dialogue.ModeTaille, 1);
    QPointer<TfmImprimer> avant = fmImprimer;
    // TFenetresImpressionQt reaches the dialog through this global, so what is set on one side
    // must be readable on the other.
    fmImprimer = &dialogue;
    TFenetresImpressionQt fenetres;
    dialogue.ModeTaille = 2;
    EXPECT_EQ(fenetres.ModeTaille(), 2);
    fenetres.SetModeTaille(1);
    EXPECT_EQ(dialogue.ModeTaille, 1);
    TGrilleImpression entete, corps;
    // The printers are handed over with their ownership: after the call the dialog holds them,
    // which the assertions check before TableauImpr is used.
    fenetres.GarderTabImpr(std::make_unique<TTabImpr>(entete, corps, QStringLiteral("G"), 10, 0, 0, 0, nullptr));
    fenetres.GarderTableauImpr(std::make_unique<TTableauImpr>(entete, 0, corps, QStringLiteral("L"), 10, nullptr));
    ASSERT_TRUE(dialogue.TabImpr);
    ASSERT_TRUE(dialogue.TableauImpr);
    EXPECT_EQ(dialogue.TableauImpr->TypeTableau, 6);
    // Put back before the last check, which needs the state without this dialog. If there was none
    // before, the mode must be 1 again.
    fmImprimer = avant;
    // Without the dialog, the printer's mode.
    EXPECT_EQ(fenetres.ModeTaille(), avant ? avant->ModeTaille : 1);
}

} // namespace
