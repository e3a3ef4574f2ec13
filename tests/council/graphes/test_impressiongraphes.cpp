// Every chart kind printed into a PDF page of A4 at 360 dots per inch, as
// the print road draws it: the print box of the chart options, the title
// block, the footer and the legend, read back with pdftotext.
#include "graphestest.h"

#include "commun/dossiertest.h"

#include "council/graphes/diagrammeetoile.h"
#include "council/graphes/evolutionannee.h"
#include "council/graphes/legendesgraphe.h"
#include "council/graphes/profilseleve.h"
#include "council/graphes/repartitions.h"
#include "base/outils.h"
#include "platform/horloge.h"
#include "printing/travailpdf.h"

#include <QProcess>

using namespace qv;
using namespace qvtest;

namespace {

// Reads a single page back as text: -f and -l get the same number, counted from 1, and the final
// "-" sends the result to standard output. If the tool cannot start, runs past 30 seconds or exits
// with an error, the result is an empty string, so the caller's text checks fail with nothing to
// show.
QString TexteDuPdf(const QString& Pdf, int Page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                                          QString::number(Page), QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ImpressionGrapheTest : public GrapheTest
{
protected:
    void SetUp() override
    {
        GrapheTest::SetUp();
        Preparer(TypeTableau::Professeur, 2, 4);
        const char* titres[] = {"Maths", "Français", "Anglais", "Histoire", "SVT", "EPS"};
        // One row per subject, one column per student: the third student has 16 in Maths. Both
        // periods receive the same marks.
        const char* notes[][4] = {{"12", "8", "16", "10"}, {"14", "9", "11", "13"}, {"9", "12", "15", "7"},
                                  {"11", "10", "18", "6"}, {"15", "13", "12", "9"}, {"17", "14", "16", "12"}};
        for (int p = 0; p < 2; ++p)
            for (int c = 0; c < 6; ++c) {
                Colonne(p, c, QString::fromUtf8(titres[c]), "1",
                        {notes[c][0], notes[c][1], notes[c][2], notes[c][3]}, "11.5", "6", "18");
                // Six level counts whose sum is the four students of the table; the two later rows
                // for column M + 1 keep the same total (0 + 2 + 1 + 1).
                Niveaux(p, c, {"1", "1", "1", "1", "0", "0"});
            }
        Niveaux(0, M + 1, {"1", "1", "1", "1", "0", "0"});
        Niveaux(1, M + 1, {"0", "2", "1", "1", "0", "0"});
        for (int p = 0; p < 2; ++p) {
            // This 12.1 is what the test looks for on every page as "Classe : 12.1".
            t.SetCellule(TGrilleTableau::ColonneGrille(p, M + 1), 3, QStringLiteral("12.1"));
            // The averages differ by student and by period: 9, 11.5, 14 and 16.5 in period 0, then
            // one more for each in period 1.
            for (int e = 0; e < 4; ++e)
                MoyenneEleve(p, e, QString::number(9 + 2.5 * e + p));
        }
        t.SetPeriodeCourante(1);
        Options.AfficherLegende = true;
    }

    // Pins the date, so that the pages can be searched for 16/12/2026 whatever the day of the run.
    HorlogeFixe horloge_{QDateTime(QDate(2026, 12, 16), QTime(10, 0))};
    DossierTest dossier_;
};

TEST_F(ImpressionGrapheTest, ChaqueGenreSurSaPageAvecSaBoiteEtSonTitre)
{
    for (const bool portrait : {false, true}) {
        SCOPED_TRACE(portrait);
        Options.PortraitGraph = portrait;
        OrientationPortrait = portrait;
        const QString pdf = dossier_.fichier(portrait ? "portrait.pdf" : "paysage.pdf");
        TTravailPdf travail(pdf);
        Imprimante = &travail;
        travail.SetOrientation(portrait);
        // The job has to be started before its canvas is taken and the page set up; the
        // orientation is given to it before that.
        ASSERT_TRUE(travail.Commencer());
        CanevasImpression = travail.Canevas();
        InitialiserPage(false);
        // The recorder sits on the job's own painter, so one drawing feeds both the traces checked
        // here and the PDF read back below.
        CanevasEnregistreur c(travail.Canevas()->Peintre());
        c.SetPolice(Options.PoliceImpression);
        const QString titre = QStringLiteral("DUPONT Jean - 3e A");
        // The order matters: entry k is drawn on page k + 1 and must match entry k of sousTitres.
        // The sizes are left empty because a printed chart takes its place from the print box.
        const std::function<void()> genres[] = {
            [&] { DessinerProfilEleve(QSize(), c, 0, true, t, titre); },
            [&] { DessinerProfilDetaille(QSize(), c, 0, true, t, titre); },
            [&] { DessinerDiagrammeEtoile(QSize(), c, 0, true, t, titre); },
            [&] { DessinerEvolutionAnnee(QSize(), c, 0, true, t, titre); },
            [&] { DessinerProfilCompare(QSize(), c, 0, true, t, titre); },
            [&] { DessinerRepartitionLivrets(QSize(), c, QStringLiteral("3e A"), true, t); },
            [&] { DessinerRepartitionNiveaux(QSize(), c, QStringLiteral("3e A"), true, t); },
            [&] { DessinerRepartitionMoyennes(QSize(), c, t, true); },
        };
        for (int k = 0; k < 8; ++k) {
            // The started job already has its first page, so a new one is asked for only from the
            // second chart on.
            if (k > 0) {
                ASSERT_TRUE(travail.NouvellePage());
            }
            // Drops the traces of the previous chart, so that a lookup by text finds only what
            // this one drew.
            c.Traces.clear();
            genres[k]();
            if (k == 0) {
                // The profile's axes stand on the print box, 20 pixels
                // above its bottom.
                const TCadreGraphe cadre = CalculerCadreGraphe(portrait, true, GrapheProfilEleve);
                EXPECT_EQ(cadre.Left, XFraction(portrait ? 0.1 : 0.25));
                EXPECT_EQ(cadre.Bottom, YFraction(portrait ? 0.7 : 0.9));
                EXPECT_TRUE(ALigne(c, cadre.Left, cadre.Bottom - 20, cadre.Left, cadre.Top, Couleur(0x000000)));
                // In portrait the legend starts under the box (0.81 against a bottom of 0.7); in
                // landscape it starts near the top of the page, at 0.1.
                EXPECT_EQ(HautLegende, YFraction(portrait ? 0.81 : 0.1));
                const Trace* titreBloc = c.Texte(titre);
                ASSERT_TRUE(titreBloc);
                EXPECT_EQ(titreBloc->Taille, 12);
                EXPECT_EQ(titreBloc->Y1, YFraction(0.05));
            }
        }
        // The file is read only after the job has ended; pdftotext needs a complete PDF.
        ASSERT_TRUE(travail.Terminer());
        // The global pointed at a job local to this loop pass, so it is cleared before that job is
        // destroyed.
        Imprimante = nullptr;

        const QString pied = GetTextePiedPage().left(20);
        const char* sousTitres[] = {"Profil élève", "Profil détaillé de l'élève", "Diagramme en étoile",
                                    "Evolution de l'année", "Profil comparé de l'élève", "Répartition pour les livrets",
                                    "Répartition par niveaux", "Répartition des moyennes"};
        for (int k = 0; k < 8; ++k) {
            const QString texte = TexteDuPdf(pdf, k + 1);
            SCOPED_TRACE(k + 1);
            EXPECT_TRUE(texte.contains(QString::fromUtf8(sousTitres[k]))) << texte.toStdString();
            EXPECT_TRUE(texte.contains(QStringLiteral("Moyenne générale"))) << texte.toStdString();
            EXPECT_TRUE(texte.contains(QStringLiteral("Classe : 12.1")));
            EXPECT_TRUE(texte.contains(pied));
            EXPECT_TRUE(texte.contains(QStringLiteral("16/12/2026")));
            // The frame alone for the report-book and averages charts.
            EXPECT_EQ(texte.contains(QStringLiteral("Légende")), k != 5 && k != 7);
        }
        EXPECT_TRUE(TexteDuPdf(pdf, 2).contains(QStringLiteral("Niveaux")));
        // The first student in period 1: 9 + 2.5 * 0 + 1 = 10, printed with one decimal.
        EXPECT_TRUE(TexteDuPdf(pdf, 1).contains(QStringLiteral("Elève : 10.0")));

        // With the variable set, the pages are also written as images under that folder for
        // viewing by eye; the outcome of the conversion does not affect the test.
        const QByteArray png = qgetenv("QV_PNG_GRAPHES");
        if (!png.isEmpty())
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf,
                               QString::fromLocal8Bit(png) + (portrait ? "/portrait" : "/paysage")});
    }
}

} // namespace
