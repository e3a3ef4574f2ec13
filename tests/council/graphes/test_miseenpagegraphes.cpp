// Every chart kind on a class of the demonstration set, on the screen at
// the sizes its windows give and on a printed page in both orientations,
// with and without the legend: no text is drawn over another, cut by its
// clip or off the image or the sheet.
#include "graphestest.h"

#include "commun/basetest.h"
#include "commun/chevauchements.h"
#include "commun/dossiertest.h"
#include "commun/jeudemo.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "council/globalesvurorer.h"
#include "council/graphes/graphechoisi.h"
#include "council/graphes/graphesconseil.h"
#include "platform/horloge.h"
#include "printing/pageimpression.h"

#include <QProcess>

using namespace qv;
using namespace qvtest;

namespace {

// The kinds as the charts window and the print dialog draw them; the
// evolution chart once as a histogram and once as bars.
struct GenreDessine {
    // The number handed to DessinerGraphe and ImprimerGraphe to select the chart.
    int Type;
    // Copied into Options.GraphBarres before each drawing, so that no entry inherits the setting
    // of the one before.
    bool Barres;
};
// Nine entries for eight kinds: kind 4 is the one listed with both values of Barres.
const GenreDessine Genres[] = {{1, false}, {2, false}, {3, false}, {4, false}, {4, true},
                               {5, false}, {6, false}, {7, false}, {8, false}};

// Each test works on its own copy of the demonstration set, with the summary table of class 3A
// open in t. Printing goes through globals (the options, the job, its canvas and the orientation),
// which Imprimer sets before it runs the page functions, so a chart must be printed from inside
// such a function.
class MiseEnPageGraphesTest : public BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // The defaults come first, as the lines below override some of them.
        InitialiserParametresDefaut(1);
        Options.NombreMaxColonnes = 100;
        Options.MargeGauche = Options.MargeDroite = Options.MargeHaut = Options.MargeBas = 0;
        // ChargerBase takes no path, so CheminBase has to name the copied folder before it is
        // called.
        CheminBase = CopierJeuDemo(dossier);
        ChargerBase();
        const auto classe = std::find_if(ListeClasses.begin(), ListeClasses.end(),
                                         [](const auto& c) { return c->Code == QStringLiteral("3A"); });
        // Stops here if the class is missing, since the iterator is dereferenced just below.
        ASSERT_NE(classe, ListeClasses.end());
        // The table is found through two identifiers of the same class, its folder and the table
        // itself; both are needed to build the names given to Ouvrir.
        const int32_t dossierSynthese = GetIdDossierSyntheseClasse(ListeSynth, (*classe)->Id);
        const int32_t idSynthese = GetIdTableauSyntheseClasse(ListeSynth, (*classe)->Id);
        ASSERT_TRUE(t.Ouvrir(GetNomDossierSynthese(dossierSynthese), GetNomTableau(idSynthese, dossierSynthese, true),
                             true, CheminBase, true));
        t.SetPeriodeCourante(1);
    }

    // Each page drawn by its function on a job of the orientation, with or
    // without the legend, as the print road sets it up.
    void Imprimer(TravailPdfEnregistre& Travail, bool Portrait, bool Legende,
                  const std::vector<std::function<void()>>& Pages)
    {
        // Options and orientation are set before InitialiserPage, so that the page is laid out for
        // this case and not for the one printed before.
        Options.PortraitGraph = Portrait;
        Options.AfficherLegende = Legende;
        OrientationPortrait = Portrait;
        Imprimante = &Travail;
        Travail.SetOrientation(Portrait);
        // A failed ASSERT leaves only this function, not the test that called it; callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Travail.Commencer());
        CanevasImpression = Travail.Canevas();
        InitialiserPage(false);
        for (std::size_t k = 0; k < Pages.size(); ++k) {
            if (k > 0) {
                ASSERT_TRUE(Travail.NouvellePage());
            }
            // Set again for each page, so that a font changed by one chart does not carry over to
            // the next.
            CanevasImpression->SetPolice(Options.PoliceImpression);
            Pages[k]();
        }
        ASSERT_TRUE(Travail.Terminer());
        // The job belongs to the caller and ends with its scope; neither global may go on pointing
        // at it or at its canvas.
        Imprimante = nullptr;
        CanevasImpression = nullptr;
    }

    // The title always names the same student and period 1, whatever row or period is drawn: only
    // the kind changes it.
    QString Titre(int Type)
    {
        QString titre;
        GetTitreGraphe(t, 1, Type, QStringLiteral("Emma"), QStringLiteral("BERNARD"), titre);
        return titre;
    }

    HorlogeFixe horloge_{QDateTime(QDate(2026, 12, 16), QTime(10, 0))};
    // The tests and Imprimer write to these globals, so each is handed to a Garder that lives as
    // long as the fixture.
    Garder<TFichierOptions> options_{Options};
    Garder<int> hautLegende_{HautLegende};
    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<TCanevas*> canevasImpression_{CanevasImpression};
    Garder<bool> portrait_{OrientationPortrait};
    TGrilleTableau t;
};

// Three sizes, with and without the earlier periods, for nine entries: 54 drawings, each on a
// fresh recorder so that a finding belongs to one chart only.
TEST_F(MiseEnPageGraphesTest, ALEcranRienNeSeChevaucheNiNeSortDeLImage)
{
    // The charts window at 900 x 600 and on a full screen, the individual
    // assessment's chart.
    for (const QSize taille : {QSize(763, 546), QSize(1270, 900), QSize(600, 400)})
        for (const bool periodes : {false, true})
            for (const GenreDessine& g : Genres) {
                SCOPED_TRACE(QStringLiteral("%1x%2 genre %3%4%5")
                                 .arg(taille.width()).arg(taille.height()).arg(g.Type)
                                 .arg(g.Barres ? " barres" : "").arg(periodes ? " périodes" : "").toStdString());
                Options.AfficherPeriodes = periodes;
                Options.GraphBarres = g.Barres;
                CanevasEnregistreur c(taille);
                c.SetPolice(Options.PoliceImpression);
                c.SetTaillePolice(8);
                ASSERT_TRUE(DessinerGraphe(g.Type, taille, c, 0, Titre(g.Type), t, false));
                // The limits are the image itself, from 0, 0 to its full size, so a text that
                // crosses an edge is reported as well as one that meets another.
                const auto constats = Chevauchements(c.Traces, {QRect(QPoint(0, 0), taille), true, 1, 2});
                // One image per entry is enough, hence a single size without the earlier periods.
                // The "b" keeps the two forms of kind 4 apart: ecran-4 and ecran-4b.
                if (!periodes && taille == QSize(763, 546))
                    GarderImage(c, QStringLiteral("ecran-%1%2").arg(g.Type).arg(g.Barres ? "b" : ""));
                EXPECT_TRUE(constats.empty()) << TexteConstats(constats);
            }
}

// Three periods, two orientations, the legend and the earlier periods on or off: 24 PDFs. Each is
// filled from a list of page functions built first and run later by Imprimer, then checked page by
// page through the recorded traces.
TEST_F(MiseEnPageGraphesTest, SurLePapierRienNeSeChevaucheNiNeSortDeLaPage)
{
    // Each kind, the student kinds for the first and the last student, at
    // the first two terms and the year, with and without the legend and
    // the earlier periods: no rule or arc through a text either.
    const int derniere = t.GetNombreLignesEleves() - 1;
    // With a single student, the first and last rows would be the same and the second page would
    // test nothing new.
    ASSERT_GT(derniere, 0);
    // Periods count from 0, so the index equal to their number is the year: with three terms, 0, 1
    // and 2 are the terms and 3 the year.
    for (const int periode : {0, 1, t.GetNombrePeriodes()})
        for (const bool portrait : {false, true})
            for (const bool legende : {false, true})
                for (const bool periodes : {false, true}) {
                    const QString cas = QStringLiteral("période %1 %2%3%4")
                                            .arg(periode + 1)
                                            .arg(portrait ? "portrait" : "paysage")
                                            .arg(legende ? " légende" : "")
                                            .arg(periodes ? " périodes" : "");
                    SCOPED_TRACE(cas.toStdString());
                    t.SetPeriodeCourante(periode);
                    Options.AfficherPeriodes = periodes;
                    // The same file is written again at each pass, so anything that needs the PDF
                    // has to use it before the pass ends.
                    const QString pdf = dossier.fichier(QStringLiteral("graphes.pdf"));
                    TravailPdfEnregistre travail(pdf);
                    std::vector<std::function<void()>> pages;
                    std::vector<QString> noms;
                    // Student kinds give two pages, the others one. noms and pages grow together,
                    // so index p means the same chart in both and in the job's pages.
                    for (const GenreDessine& g : Genres)
                        for (const int ligne : VerificationPourEleve(g.Type) ? std::vector<int>{0, derniere}
                                                                             : std::vector<int>{0}) {
                            noms.push_back(QStringLiteral("genre %1%2, ligne %3")
                                               .arg(g.Type).arg(g.Barres ? " barres" : "").arg(ligne));
                            // The function runs only inside Imprimer, after this loop is over: it
                            // holds copies of the entry and the row, and sets GraphBarres itself,
                            // since a value set while building the list would be that of the last
                            // entry for every page.
                            pages.push_back([this, g, ligne] {
                                Options.GraphBarres = g.Barres;
                                ImprimerGraphe(g.Type, ligne, Titre(g.Type), t);
                            });
                        }
                    ASSERT_NO_FATAL_FAILURE(Imprimer(travail, portrait, legende, pages));
                    // The names are looked up by page number below; a missing or extra page would
                    // put findings under the wrong chart.
                    ASSERT_EQ(travail.Pages().size(), pages.size());
                    for (std::size_t p = 0; p < travail.Pages().size(); ++p) {
                        // The limits are the whole sheet of this job, which follows its
                        // orientation.
                        const auto constats = Chevauchements(travail.Pages()[p], {travail.Feuille(), true, 2, 4});
                        EXPECT_TRUE(constats.empty()) << noms[p].toStdString() << "\n" << TexteConstats(constats);
                    }
                    // What follows is done for the first period alone, without the earlier ones;
                    // the images at the end of the loop are skipped in the other cases too.
                    if (periode != 0 || periodes)
                        continue;
                    // The subjects' labels of the profile, the evolution
                    // histogram and the compared profile are all there,
                    // whole on the page.
                    for (std::size_t p = 0; p < pages.size(); ++p) {
                        // The comma ends the match: "genre 4," takes the histogram, while the bars
                        // are named "genre 4 barres," and are left out.
                        const bool libellesAttendus = noms[p].startsWith(QStringLiteral("genre 1,"))
                                                      || noms[p].startsWith(QStringLiteral("genre 4,"))
                                                      || noms[p].startsWith(QStringLiteral("genre 5,"));
                        // The expected number comes from the columns of row 0, so only the first
                        // student's page can be compared with it.
                        if (!libellesAttendus || !noms[p].endsWith(QStringLiteral("ligne 0")))
                            continue;
                        int libelles = 0;
                        // Counts the turned texts that are not blank, each comparison adding 0 or
                        // 1. The check is a minimum because it does not tell subject labels from
                        // other turned texts on the page.
                        for (const Trace& x : travail.Pages()[p])
                            libelles += x.Genre == Primitive::TexteTourne && !x.Texte.trimmed().isEmpty();
                        EXPECT_GE(libelles, int(ColonnesGraphe(t, 1, 0).size())) << noms[p].toStdString();
                    }
                    const QByteArray png = qgetenv("QV_PNG_GRAPHES");
                    if (!png.isEmpty())
                        QProcess::execute(QStringLiteral("pdftoppm"),
                                          {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), pdf,
                                           QString::fromLocal8Bit(png) + QStringLiteral("/papier-%1%2")
                                                                             .arg(portrait ? "portrait" : "paysage").arg(legende)});
                }
}

// The star of every student of 6A in the year, twelve subjects, at the size
// of the assessment's chart and with its title: the name of the upright
// axis ("Anglais LV1") and every other stays under the title.
TEST_F(MiseEnPageGraphesTest, LEtoileDe6ADansLAnneeLaisseSonTitreLibre)
{
    // A separate grid, as the fixture's t holds class 3A.
    TGrilleTableau s;
    ASSERT_TRUE(qvtest::OuvrirSyntheseDeClasse(QStringLiteral("6A"), s));
    // The index just after the last term stands for the year, as in the paper test.
    const int annee = s.GetNombrePeriodes();
    s.SetPeriodeCourante(annee);
    const QSize taille(622, 528);
    bool theo = false;
    for (int ligne = 0; ligne < s.GetNombreLignesEleves(); ++ligne) {
        const std::vector<int> colonnes = ColonnesGraphe(s, annee, ligne);
        // Holds the data to the crowded case this test is about: with fewer axes, the names would
        // have more room and the check would prove less.
        ASSERT_EQ(colonnes.size(), 12u);
        // As the assessment titles it: first name, surname, period.
        const auto eleve = ChercherParId(ListeEleves, s.GetIdEleve(ligne));
        ASSERT_TRUE(eleve);
        const QString titre = eleve->Prenom + u' ' + eleve->Nom + QStringLiteral(" - ") + s.GetNomPeriode(annee);
        CanevasEnregistreur c(taille);
        c.SetPolice(Options.PoliceImpression);
        c.SetTaillePolice(8);
        ASSERT_TRUE(DessinerGraphe(3, taille, c, ligne, titre, s, false));
        const Trace* x = c.Texte(titre);
        // The lookup is by the exact text, so a title that was shortened or split would not be
        // found.
        ASSERT_TRUE(x) << titre.toStdString();
        theo = theo || titre.startsWith(QStringLiteral("Théo CHEVALIER"));
        for (const int col : colonnes) {
            const QString nom = s.GetTitreColonne(annee, col, false);
            const Trace* n = c.Texte(nom);
            ASSERT_TRUE(n) << nom.toStdString();
            // Encre is relative to the text's Y1 and y grows downwards, so the comparison is
            // between the inked parts and not the text cells. A title at 10 with ink down to 12
            // ends at 22; the ink of a name must then start at 23 or lower on the image.
            EXPECT_GT(n->Y1 + n->Encre.top(), x->Y1 + x->Encre.bottom()) << titre.toStdString() << ": " << nom.toStdString();
        }
        if (titre.startsWith(QStringLiteral("Théo CHEVALIER")))
            GarderImage(c, QStringLiteral("etoile-6A-annee"));
    }
    // Fails if the student whose star is kept as an image has left the data; otherwise that case
    // would vanish unnoticed.
    EXPECT_TRUE(theo);
}

// The council's charts: the marks of a subject, the opinions of each kind
// with their orientation destinations, and the absences.
TEST_F(MiseEnPageGraphesTest, LesGraphiquesDuConseilNeSeChevauchentPas)
{
    Garder<TDonneesVurorer> vurorer_{Vurorer};
    // Starts from empty opinions, so that only the values written below are counted.
    Vurorer.ViderDonneesVurorer();
    const char* destinations[] = {"2nde générale et technologique", "CAP Cuisine", "Bac pro Métiers du commerce"};
    for (int i = 0; i < t.GetNombreLignesEleves(); ++i)
        for (int q = 0; q < 3; ++q) {
            // The remainders spread the students over several values of each kind, the same in all
            // three columns. Row 7 gets 2 for the summary, 1 for the exam, 3 for the orientation
            // and the second destination.
            Vurorer.AvisSynthese[std::size_t(i)][std::size_t(q)] = uint8_t(i % 5);
            Vurorer.AvisExamen[std::size_t(i)][std::size_t(q)] = uint8_t(i % 3);
            Vurorer.AvisOrientation[std::size_t(i)][std::size_t(q)] = uint8_t(i % 4);
            Vurorer.TextesOrientation[std::size_t(i)][std::size_t(q)] = QString::fromUtf8(destinations[i % 3]);
        }
    // Wraps drawing functions with different parameters in one signature, whose last argument
    // tells paper from screen. Position counts below: 0 is the marks, 1 to 3 the opinions of kinds
    // 0 to 2, and 4 the absences.
    const std::function<void(const QSize&, TCanevas&, bool)> genres[] = {
        [&](const QSize& s, TCanevas& c, bool i) { bool avec = false; DessinerRepartitionNotesMatiere(s, c, t, avec, i, 0); },
        [&](const QSize& s, TCanevas& c, bool i) { DessinerBilanAvis(s, c, t, i, 0); },
        [&](const QSize& s, TCanevas& c, bool i) { DessinerBilanAvis(s, c, t, i, 1); },
        [&](const QSize& s, TCanevas& c, bool i) { DessinerBilanAvis(s, c, t, i, 2); },
        [&](const QSize& s, TCanevas& c, bool i) { DessinerBilanAbsences(s, c, t, i); },
    };
    for (const QSize taille : {QSize(763, 546), QSize(600, 400)})
        for (std::size_t k = 0; k < std::size(genres); ++k) {
            SCOPED_TRACE(QStringLiteral("%1x%2 conseil %3").arg(taille.width()).arg(taille.height()).arg(k).toStdString());
            CanevasEnregistreur c(taille);
            c.SetPolice(Options.PoliceImpression);
            c.SetTaillePolice(8);
            genres[k](taille, c, false);
            const auto constats = Chevauchements(c.Traces, {QRect(QPoint(0, 0), taille), true, 1, 2});
            if (taille == QSize(763, 546))
                GarderImage(c, QStringLiteral("conseil-%1").arg(k));
            // A word wider than its bar's room is written whole, smaller.
            if (k == 3) {
                // Chart 3 is the opinions of kind 2. The lookup needs the whole word in a single
                // text, so a cut or a break over two lines would fail here even without any
                // overlap.
                EXPECT_TRUE(c.Texte(QStringLiteral("Redoublement")));
            }
            EXPECT_TRUE(constats.empty()) << TexteConstats(constats);
        }
    for (const bool portrait : {false, true})
        for (const bool legende : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(portrait ? "portrait" : "paysage").arg(legende ? " légende" : "")
                             .toStdString());
            TravailPdfEnregistre travail(dossier.fichier(QStringLiteral("conseil.pdf")));
            std::vector<std::function<void()>> pages;
            // The canvas is read from the global when the page is drawn, not when the list is
            // built: Imprimer sets it only once the job has started. Holding genre by reference is
            // enough, as genres outlives the list.
            for (const auto& genre : genres)
                pages.push_back([&genre] { genre(QSize(), *CanevasImpression, true); });
            ASSERT_NO_FATAL_FAILURE(Imprimer(travail, portrait, legende, pages));
            // One check covers all five pages of the job, so a finding is traced by orientation
            // and legend rather than by chart name.
            const auto constats = travail.Chevauchements({QRect(), true, 2, 4});
            EXPECT_TRUE(constats.empty()) << TexteConstats(constats);
        }
}

} // namespace
