// The table window on the offscreen platform: a class synthesis of 15
// subjects over 3 terms, and a teacher table of 20 marks and 3 average
// columns ("M") per term, each at 35, 200 and 1,000 students (a whole year
// group in one table, where the ranks must grow linearly). Each step the user
// waits for is timed on its own: the opening (AfficherTableau), the switch
// to each period and to the year, and the close. The time reported is the
// window thread's processor time; "mur_ms" is the wall-clock time.
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "platform/boitemessage.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <memory>

#include <time.h>

using namespace qv;

namespace {

constexpr int kPeriodes = 3;

void PreparerBase(int Eleves)
{
    ViderBase();
    ListeClasses.push_back(std::make_shared<TClasse>(1, QStringLiteral("3A"), QStringLiteral("3e A"), 0, 0, 0, 0, 0));
    for (int e = 0; e < Eleves; ++e) {
        auto eleve = std::make_shared<TEleve>();
        eleve->Id = e + 1;
        eleve->Nom = QStringLiteral("NOM%1").arg(e + 1, 4, 10, QLatin1Char('0'));
        eleve->Prenom = QStringLiteral("Prénom");
        eleve->DateNaissance = QStringLiteral("01/02/2012");
        eleve->ClasseId = 1;
        ListeEleves.push_back(eleve);
    }
}

// Marks with one decimal and a code now and then; every third column of
// the teacher table from the fourth on averages the ones before it.
void PreparerTableau(TGrilleTableau& t, TypeTableau Type, int Eleves)
{
    t.Reinitialiser();
    t.SetTypeTableau(Type);
    t.SetNombrePeriodes(kPeriodes);
    t.SetNombreLignesEleves(Eleves);
    t.SetIdClasse(1);
    t.NomTableau = QStringLiteral("Banc");
    t.NomDossier = QStringLiteral("Banc");
    t.Seuils = {0, 15, 12, 10, 8, 5, 0};
    for (int e = 0; e < Eleves; ++e)
        t.SetIdEleve(e, e + 1);
    const bool synthese = Type == TypeTableau::SyntheseClasse;
    const int colonnes = synthese ? 15 : 23;
    for (int p = 0; p < kPeriodes; ++p) {
        t.SetNomPeriode(QStringLiteral("Trimestre %1").arg(p + 1), p);
        for (int c = 0; c < colonnes; ++c) {
            const int col = TGrilleTableau::ColonneGrille(p, c);
            const bool moyenne = !synthese && c % 8 == 7;
            t.SetCellule(col, 0, synthese ? QString::number(c + 1) : QStringLiteral("Devoir %1").arg(c + 1));
            if (!synthese)
                t.SetCellule(col, 1, QStringLiteral("12/10/2026"));
            t.SetCellule(col, 2, moyenne ? QStringLiteral("M") : QString::number(1 + c % 3));
            if (moyenne)
                continue;
            for (int e = 0; e < Eleves; ++e) {
                const int n = (e * 7 + c * 13 + p * 5) % 41;
                t.SetCellule(col, TGrilleTableau::LigneEleves + e,
                             n == 40 ? QStringLiteral("AB") : QString::number(n / 2.0, 'f', 1));
            }
        }
    }
}

// The window works on the one user-interface thread: its own processor
// time is what a user waits for on an idle machine, whatever else the
// machine runs meanwhile. The wall-clock time is reported beside it.
struct Chronometre
{
    void restart()
    {
        mur.start();
        processeur = TempsProcesseur();
    }
    void start() { restart(); }
    double MsProcesseur() const { return (TempsProcesseur() - processeur) * 1e3; }
    double MsMur() const { return static_cast<double>(mur.nsecsElapsed()) / 1e6; }
    static double TempsProcesseur()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }
    QElapsedTimer mur;
    double processeur = 0;
};

// Opening, periods 0..2, the year, then the close; one step timed per run.
enum Etape { Ouverture = 0, Periode1, Periode2, Periode3, Annee, Fermeture };

void Fenetre(benchmark::State& Etat, TypeTableau Type)
{
    const int eleves = static_cast<int>(Etat.range(0));
    const auto etape = static_cast<Etape>(Etat.range(1));
    Options.NombreMaxColonnes = 100;
    InitialiserParametresDefaut(0);
    InitialiserParametresDefaut(1);
    Options.NombreMaxColonnes = 100;
    NiveauAcces = 1;
    DossierVerrouille = false;
    PreparerBase(eleves);
    if (!TableauOuvert)
        CreerTableauxPartages();
    double murTotal = 0;
    for (auto _ : Etat) {
        Etat.PauseTiming();
        PreparerTableau(*TableauOuvert, Type, eleves);
        Chronometre chrono;
        double ms = 0;
        double mur = 0;
        auto garder = [&](Etape Cette) {
            if (etape == Cette) {
                ms = chrono.MsProcesseur();
                mur = chrono.MsMur();
            }
        };
        auto* fenetre = new TfmTableau;
        fenetre->show();
        bool ok = true;
        chrono.start();
        fenetre->AfficherTableau(ok);
        garder(Ouverture);
        for (int p = 0; p <= kPeriodes; ++p) {
            chrono.restart();
            fenetre->TabSet1->setCurrentIndex(p);
            fenetre->TabSet1Click();
            garder(static_cast<Etape>(Periode1 + p));
        }
        TableauModifie = false;
        chrono.restart();
        fenetre->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        garder(Fermeture);
        Etat.SetIterationTime(ms / 1000.0);
        murTotal += mur;
        Etat.ResumeTiming();
    }
    Etat.counters["mur_ms"] = benchmark::Counter(murTotal / static_cast<double>(Etat.iterations()));
}

void Synthese(benchmark::State& Etat)
{
    Fenetre(Etat, TypeTableau::SyntheseClasse);
}

void TableauMoyennes(benchmark::State& Etat)
{
    Fenetre(Etat, TypeTableau::Professeur);
}

void Etapes(benchmark::internal::Benchmark* B)
{
    B->ArgNames({"eleves", "etape"});
    for (const int eleves : {35, 200, 1000})
        for (int etape = Ouverture; etape <= Fermeture; ++etape)
            B->Args({eleves, etape});
    B->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(Synthese)->Apply(Etapes);
BENCHMARK(TableauMoyennes)->Apply(Etapes);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The notices the opening may show are answered without a window.
    InstallerBoiteMessage(std::make_unique<EnregistreurMessages>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
