// The column-by-column print with scripted answers and the comments table,
// drawn on a recording canvas over a demonstration class's synthesis, and
// a comments table read back from a PDF.
#include "printing/bulletins/fixturebulletin.h"

#include "platform/boitemessage.h"
#include "printing/bulletins/remplissagegrilles.h"
#include "printing/bulletins/tableauparcolonnes.h"

using namespace qv;
using qvtest::ExecuterOutilBulletin;
using qvtest::Garder;
using qvtest::Primitive;

namespace {

// These strings are compared whole with the messages the print shows, so a change of wording there
// makes the counts drop to zero here.
const QString kQuestionNoms = QStringLiteral("Voulez-vous imprimer les noms ?");
const QString kQuestionAppreciations = QStringLiteral("Voulez-vous imprimer les appréciations ?");

// Shared ground for the tests below. Each one cuts the table, queues its answers, prints, then
// reads back what was drawn and asked. The queue is consumed in the order the questions come, and
// a question that finds it empty gets Yes, so a test that scripts nothing prints all the columns
// offered.
class TableauParColonnesTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        BulletinTest::SetUp();
        Options.NombreLignesPageTableau = 15;
        Options.NombreLignesPageBilan = 15;
        // The tests that read traces rely on this canvas; the PDF tests replace it with their
        // job's own.
        PreparerEnregistreur();
    }
    // The table cut to N students (the demonstration class has more).
    void GarderEleves(int N)
    {
        // Stops the helper before the table is touched, so the count below can shrink the table
        // but not stretch it over rows that hold no student.
        ASSERT_GE(TableauImpression->GetNombreLignesEleves(), N);
        TableauImpression->SetNombreLignesEleves(N);
    }
    // Keeps the order of the recorded traces, so an index found in this list also points to the
    // same text in DuGenre(Primitive::Texte).
    std::vector<QString> Textes() const
    {
        std::vector<QString> t;
        for (const auto& tr : enregistreur_->DuGenre(Primitive::Texte))
            t.push_back(tr.Texte);
        return t;
    }
    // Gives the first text equal to the whole of Texte, or -1 when there is none; a longer text
    // that merely contains it does not count.
    static int Indice(const std::vector<QString>& Textes, const QString& Texte)
    {
        const auto it = std::find(Textes.begin(), Textes.end(), Texte);
        return it == Textes.end() ? -1 : static_cast<int>(it - Textes.begin());
    }
    int Questions(const QString& Texte) const
    {
        return static_cast<int>(messages->Textes().count(Texte));
    }
    // Empties the current period alone; comments of other periods stay.
    void ViderAppreciations()
    {
        TGrilleTableau& t = *TableauImpression;
        for (int r = 0; r < t.GetNombreLignesEleves(); ++r)
            t.SetAppreciation(t.GetPeriodeCourante(), r, QString());
    }
    // Yes to the names, No to every other question of each page.
    void NomsSeulement(int Pages)
    {
        TGrilleTableau& t = *TableauImpression;
        const int p = t.GetPeriodeCourante();
        // Questions that follow the names on one page, the comments being the last and asked just
        // when the period has some. With p = 0, five columns, ranks shown and comments present: 2
        // + 5 + 0 + 1 + 1 + 1 = 10, so a page takes one Yes and ten No. The count must be exact:
        // one No too many would answer page 2's names question. It is read from the table as it
        // stands, so cut the rows first.
        const int autres = 2 + t.GetNombreColonnes(p, true) + p + (t.AfficherRangs ? 1 : 0) + 1
                           + (TableauAAppreciations(p) ? 1 : 0);
        for (int page = 0; page < Pages; ++page) {
            messages->AjouterReponse(ReponseMessage::Oui);
            for (int i = 0; i < autres; ++i)
                messages->AjouterReponse(ReponseMessage::Non);
        }
    }
};

// Twenty-five rows over two pages do not divide evenly: the first page takes the extra one, 13
// then 12.
TEST_F(TableauParColonnesTest, VingtCinqElevesSurDeuxPagesFontTreizeEtDouze)
{
    GarderEleves(25);
    NomsSeulement(2);
    ImprimerTableauParColonnes(QStringLiteral("Dossier"), QStringLiteral("Tableau"), 2, false);
    ASSERT_FALSE(ImpressionAnnulee);
    const std::vector<QString> t = Textes();
    const int fin1 = Indice(t, QStringLiteral("Page 1/2"));
    const int fin2 = Indice(t, QStringLiteral("Page 2/2"));
    ASSERT_GE(fin1, 0);
    ASSERT_GT(fin2, fin1);
    // The surnames are written at the names column's left, as are the
    // statistics labels: 13 rows before page 1's footer, 12 after it.
    const auto traces = enregistreur_->DuGenre(Primitive::Texte);
    // Traces hold device coordinates, so the column's left edge is converted before it is
    // compared.
    const int x = ConvertirX(false, 10);
    int page1 = 0, page2 = 0;
    for (int i = 0; i < static_cast<int>(traces.size()); ++i) {
        const auto& tr = traces[static_cast<std::size_t>(i)];
        // Leaves out what shares that left edge without being a student: the statistics labels,
        // whose names begin with "Notes m", and the averages label.
        if (tr.X1 != x || tr.Texte.startsWith(QStringLiteral("Notes m")) || tr.Texte == QLatin1String("Moyennes"))
            continue;
        (i < fin1 ? page1 : page2)++;
    }
    EXPECT_EQ(page1, 13);
    EXPECT_EQ(page2, 12);
    // The second page's first row starts right under the header band.
    const auto premier = std::find_if(traces.begin() + fin1, traces.end(), [](const auto& tr) {
        // Rows 0 to 12 are on page 1, so index 13 opens page 2. The search starts at page 1's
        // footer so that an equal surname on the first page is not taken.
        return tr.Texte == ElevesImpression[13]->Nom;
    });
    // This finds page 1's heading, yet it serves for page 2's row because the band sits at the
    // same height on both pages.
    const auto entete = std::find_if(traces.begin(), traces.end(), [](const auto& tr) { return tr.Texte == QLatin1String("Noms"); });
    ASSERT_NE(premier, traces.end());
    ASSERT_NE(entete, traces.end());
    // Row height in device units: the converted height divided by 21, with 10 added first to round
    // to the nearest. A height of 1000 gives 1010 / 21 = 48, where plain division would give 47.
    const int hr = (ConvertirY(false, HauteurImprimable - 200) - ConvertirY(false, 0) + 10) / 21;
    // The names' row lies two row heights below the heading; the margin of 3 absorbs the rounding
    // of the conversions.
    EXPECT_NEAR(premier->Y1 - entete->Y1, 2 * hr, 3);
    // Each page asks again from the names on.
    EXPECT_EQ(Questions(kQuestionNoms), 2);
}

TEST_F(TableauParColonnesTest, ToutNonImprimeQuandMemeCadreTitreBandeEtPied)
{
    GarderEleves(10);
    // Every question the print asks of these ten students answered no.
    constexpr int kQuestions = 16;
    for (int i = 0; i < kQuestions; ++i)
        messages->AjouterReponse(ReponseMessage::Non);
    ImprimerTableauParColonnes(QStringLiteral("Dossier"), QStringLiteral("Tableau"), 1, false);
    // Checks the script as well as the print: a question beyond the sixteenth would silently get
    // the default Yes and draw a column.
    EXPECT_EQ(messages->Messages().size(), kQuestions);
    const std::vector<QString> t = Textes();
    const QString titre = QStringLiteral("Dossier - Tableau - ") + TableauImpression->GetNomPeriode(TableauImpression->GetPeriodeCourante());
    EXPECT_GE(Indice(t, titre), 0);
    EXPECT_GE(Indice(t, QStringLiteral("Page 1/1")), 0);
    EXPECT_GE(Indice(t, GetTextePiedPage()), 0);
    // The heading goes with its column, so a refused column leaves no title in the band.
    EXPECT_EQ(Indice(t, QStringLiteral("Noms")), -1);
    EXPECT_FALSE(enregistreur_->DuGenre(Primitive::Rectangle).empty());
}

TEST_F(TableauParColonnesTest, AbandonnerAnnuleLeTravailEtNeDemandePlusRien)
{
    GarderEleves(10);
    messages->AjouterReponse(ReponseMessage::Oui);
    messages->AjouterReponse(ReponseMessage::Abandonner);
    ImprimerTableauParColonnes(QStringLiteral("Dossier"), QStringLiteral("Tableau"), 2, false);
    EXPECT_TRUE(ImpressionAnnulee);
    // Two messages for two pages: giving up ends the remaining columns and also the second page's
    // questions.
    EXPECT_EQ(messages->Textes().size(), 2);
    // The footer closes a page, so its absence shows that page 1 was left where the answer came.
    EXPECT_EQ(Indice(Textes(), QStringLiteral("Page 1/2")), -1);
}

TEST_F(TableauParColonnesTest, SansAppreciationAucuneQuestionSurLesAppreciations)
{
    GarderEleves(10);
    ImprimerTableauParColonnes(QStringLiteral("D"), QStringLiteral("T"), 1, false);
    // The demonstration class may or may not have comments in this period, so the expected count
    // follows the table instead of being fixed.
    const bool avant = TableauAAppreciations(TableauImpression->GetPeriodeCourante());
    EXPECT_EQ(Questions(kQuestionAppreciations), avant ? 1 : 0);
    // Forgets the first print's questions, otherwise they would be counted with the second's.
    messages->Vider();
    ViderAppreciations();
    EXPECT_FALSE(TableauAAppreciations(TableauImpression->GetPeriodeCourante()));
    ImprimerTableauParColonnes(QStringLiteral("D"), QStringLiteral("T"), 1, false);
    EXPECT_EQ(Questions(kQuestionAppreciations), 0);
    // Shows that the second print did ask its other questions; without this, a print that never
    // started would also give zero above.
    EXPECT_GT(messages->Textes().size(), 3);
}

// A page that has no room for one more column is finished (its footer) and
// the next row page is still printed, asked again from the names.
TEST_F(TableauParColonnesTest, UnePagePleineEstTermineeEtLaSuivanteImprimee)
{
    GarderEleves(20);
    // Puts the global width back when the test ends, so later tests do not inherit the narrow
    // page.
    Garder<int> largeur(LargeurImprimable);
    LargeurImprimable = 1200;
    // Every answer Yes: the grade columns fill the portrait page.
    ImprimerTableauParColonnes(QStringLiteral("D"), QStringLiteral("T"), 2, false);
    ASSERT_FALSE(ImpressionAnnulee);
    const std::vector<QString> t = Textes();
    EXPECT_GE(Indice(t, QStringLiteral("Page 1/2")), 0);
    EXPECT_GE(Indice(t, QStringLiteral("Page 2/2")), 0);
    EXPECT_EQ(Questions(kQuestionNoms), 2);
    // The page was full before the averages were asked.
    EXPECT_EQ(Questions(QStringLiteral("Voulez-vous imprimer les moyennes ?")), 0);
}

// Comments stop inside the page's right edge, in both printouts.
TEST_F(TableauParColonnesTest, LesAppreciationsSontCoupeesAuBordDeLaPage)
{
    GarderEleves(4);
    // A portrait page: narrower than the old fixed cut at 2850.
    Garder<int> largeur(LargeurImprimable);
    LargeurImprimable = 1900;
    TGrilleTableau& t = *TableauImpression;
    const int p = t.GetPeriodeCourante();
    // 29 characters repeated 40 times make 1160, far more than the page can hold, so a cut is
    // certain.
    const QString longue = QString(QStringLiteral("Travail sérieux et régulier, ")).repeated(40);
    for (int r = 0; r < 4; ++r)
        t.SetAppreciation(p, r, longue + QStringLiteral("/ -- // -- /"));
    const int droite = ConvertirX(false, LargeurImprimable);
    auto verifier = [&] {
        int vus = 0;
        for (const auto& tr : enregistreur_->DuGenre(Primitive::Texte))
            if (tr.Texte.startsWith(QStringLiteral("Travail sérieux"))) {
                ++vus;
                // Widths depend on the canvas's current font, which the print has since changed;
                // size and weight are set back to those of the trace before measuring.
                enregistreur_->SetTaillePolice(tr.Taille);
                enregistreur_->SetGras(tr.Gras);
                const int fin = tr.X1 + enregistreur_->LargeurTexte(tr.Texte);
                EXPECT_LE(fin, droite);
                // The lower bound catches a cut made too early: the text must end within the last
                // 150 units of the page.
                EXPECT_GT(fin, ConvertirX(false, LargeurImprimable - 150));
                EXPECT_LT(tr.Texte.size(), longue.size());
            }
        // One comment per student kept; it also fails if no text matched and the checks in the
        // loop never ran.
        EXPECT_EQ(vus, 4);
    };
    // Yes to the names, No up to the comments, whose question then gets
    // the default Yes: the comment column starts after the names.
    messages->AjouterReponse(ReponseMessage::Oui);
    const int colonnes = t.GetNombreColonnes(p, true);
    // The same sum as in NomsSeulement without its last term, so the queue runs dry exactly at the
    // comments question.
    for (int i = 0; i < 2 + colonnes + p + (t.AfficherRangs ? 1 : 0) + 1; ++i)
        messages->AjouterReponse(ReponseMessage::Non);
    ImprimerTableauParColonnes(QStringLiteral("D"), QStringLiteral("T"), 1, false);
    ASSERT_EQ(Questions(kQuestionAppreciations), 1);
    verifier();
    // Without this the second check would find eight comments, four from each printout.
    enregistreur_->Traces.clear();
    ImprimerTableauAppreciations(QStringLiteral("D"), QStringLiteral("T"), 0, false, 9, p, 0);
    verifier();
}

TEST_F(TableauParColonnesTest, LeTableauDesAppreciationsSeLitDansLePdf)
{
    GarderEleves(12);
    TGrilleTableau& t = *TableauImpression;
    const int p = t.GetPeriodeCourante();
    t.SetAppreciation(p, 0, QStringLiteral("Excellent trimestre/ -- // -- /"));
    const QString pdf = dossier.fichier(QStringLiteral("appreciations.pdf"));
    TTravailPdf travail(pdf, 360, QPageSize::A4);
    travail.SetOrientation(true);
    // The print code reaches the job through globals: the job is set first, begun, and only then
    // asked for its canvas, which the page setup needs.
    Imprimante = &travail;
    ASSERT_TRUE(travail.Commencer());
    CanevasImpression = travail.Canevas();
    InitialiserPage(false);
    // Two row pages of six.
    for (int page = 0; page < 2; ++page) {
        // The job opens its first page when it begins, so a new one is asked for just between
        // pages.
        if (page > 0)
            travail.NouvellePage();
        ImprimerTableauAppreciations(QStringLiteral("Synthèses"), QStringLiteral("3A"), page, false, 9, p, 1);
    }
    // Both globals point into a local job: the canvas is dropped before the job ends, and the job
    // before it is destroyed.
    CanevasImpression = nullptr;
    ASSERT_TRUE(travail.Terminer());
    Imprimante = nullptr;
    // The final dash sends the text to standard output, and -layout keeps the columns side by side
    // as on the page.
    const QString texte = ExecuterOutilBulletin(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(texte.contains(QStringLiteral("Excellent trimestre")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Appréciations")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Page 1/2")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Page 2/2")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Synthèses - 3A")));
    // The last of the twelve students, whose presence shows that the second page carries on to the
    // end of the table.
    EXPECT_TRUE(texte.contains(QString(ElevesImpression[11]->Nom)));
    // The statistics rows are repeated at the foot of each page's table, hence two for two pages.
    EXPECT_EQ(texte.count(QStringLiteral("Notes minimales")), 2);
    // For viewing by eye: QV_PNG names a folder that receives the pages as images, and nothing is
    // asserted on them.
    if (qEnvironmentVariableIsSet("QV_PNG"))
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                       pdf, qEnvironmentVariable("QV_PNG") + QStringLiteral("/appreciations")});
}

TEST_F(TableauParColonnesTest, LImpressionParColonnesSeLitDansLePdf)
{
    GarderEleves(12);
    const QString pdf = dossier.fichier(QStringLiteral("colonnes.pdf"));
    TTravailPdf travail(pdf, 360, QPageSize::A4);
    travail.SetOrientation(false);
    Imprimante = &travail;
    ASSERT_TRUE(travail.Commencer());
    CanevasImpression = travail.Canevas();
    // Must agree with the orientation given to the job, and be set before the page is initialised
    // from it.
    OrientationPortrait = false;
    InitialiserPage(false);
    // Every answer Yes, on two row pages.
    ImprimerTableauParColonnes(QStringLiteral("Synthèses"), QStringLiteral("3A"), 2, false);
    CanevasImpression = nullptr;
    ASSERT_TRUE(travail.Terminer());
    Imprimante = nullptr;
    const QString texte = ExecuterOutilBulletin(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Headings from the columns, both footers and a statistics label, so a column or page lost on
    // the way to the PDF is named in the failure.
    for (const char* t : {"Noms", "Prénoms", "Dates", "Page 1/2", "Page 2/2", "Notes maximales"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(texte.contains(QString(ElevesImpression[0]->Prenom)));
    if (qEnvironmentVariableIsSet("QV_PNG"))
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                       pdf, qEnvironmentVariable("QV_PNG") + QStringLiteral("/colonnes")});
}

} // namespace
