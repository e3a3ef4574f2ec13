// The coefficients page of a recap table's options window at 12 to 16
// counted columns (4,083 to 65,519 cases): filling it once its settings are
// built, as each showing does.
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/typetableau.h"
#include "tables/cascalcul.h"
#include "tables/fichiercalcul.h"
#include "tables/fenetres/fmoptiontab.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char nom[] = "bench_coefficientsrecap";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// A recap table of one period whose Colonnes columns each link a table of
// their own, and its default cases.
void PreparerRecap(int Colonnes)
{
    qv::Options.NombreMaxColonnes = 100;
    if (!qv::TableauOuvert)
        qv::CreerTableauxPartages();
    qv::TGrilleTableau& T = *qv::TableauOuvert;
    T.Reinitialiser();
    T.SetTypeTableau(qv::TypeTableau::Recapitulatif);
    T.SetNombrePeriodes(1);
    T.SetNombreLignesEleves(1);
    T.SetIdEleve(0, 1);
    for (int c = 0; c < Colonnes; ++c) {
        const int col = qv::TGrilleTableau::ColonneGrille(0, c);
        T.SetCellule(col, 0, QStringLiteral("Source %1").arg(c + 1));
        T.SetCellule(col, 2, QStringLiteral("1"));
        T.SetCellule(col, 20, QStringLiteral("2"));
        T.SetCellule(col, 21, QString::number(100 + c));
        T.SetCellule(col, qv::TGrilleTableau::LigneEleves, QStringLiteral("12"));
    }
    qv::InitialiserCasCalcul(T);
}

// A new window each time: the grid's cells are made as the first showing
// makes them.
void RemplirPageCoefficients(benchmark::State& etat)
{
    Application();
    PreparerRecap(static_cast<int>(etat.range(0)));
    for (auto _ : etat) {
        etat.PauseTiming();
        auto fenetre = std::make_unique<qv::TfmOptionTab>();
        etat.ResumeTiming();
        fenetre->RemplirTableauCoefficients(*qv::TableauOuvert);
        etat.PauseTiming();
        fenetre.reset();
        etat.ResumeTiming();
    }
    etat.counters["cas"] = qv::NombreCasCalcul;
}
BENCHMARK(RemplirPageCoefficients)->ArgName("colonnes")->Arg(12)->Arg(13)->Arg(16)->Unit(benchmark::kMillisecond);

// The same window shown again: its cells are rewritten in place.
void ReremplirPageCoefficients(benchmark::State& etat)
{
    Application();
    PreparerRecap(static_cast<int>(etat.range(0)));
    qv::TfmOptionTab fenetre;
    fenetre.RemplirTableauCoefficients(*qv::TableauOuvert);
    for (auto _ : etat)
        fenetre.RemplirTableauCoefficients(*qv::TableauOuvert);
}
BENCHMARK(ReremplirPageCoefficients)->ArgName("colonnes")->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
