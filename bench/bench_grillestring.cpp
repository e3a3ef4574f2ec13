// Filling the largest grids the windows build (a council recap of 2,000 rows
// by 120 columns) through the one call every caller uses.
#include "tables/fenetres/grillestring.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// BENCHMARK_MAIN creates no QApplication, yet a widget needs one, so each benchmark calls this
// before building its grid. Later calls return the same object.
QApplication& Application()
{
    // QApplication keeps references to argc and argv, which must live as long as it does, hence
    // the statics.
    static int argc = 1;
    static char nom[] = "bench_grillestring";
    static char* argv[] = {nom, nullptr};
    // The platform is chosen when the application is constructed, so this must come first; a value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

void RemplirParEcrireCellule(benchmark::State& etat)
{
    Application();
    constexpr int kColonnes = 120;
    constexpr int kLignes = 2000;
    // Texts made beforehand, as callers pass texts they already hold.
    std::vector<QString> textes;
    // Stored row by row: row 3, column 5 holds "3005" at index 3 * 120 + 5 = 365, the index the
    // timed loop reads back.
    textes.reserve(kColonnes * kLignes);
    for (int r = 0; r < kLignes; ++r)
        for (int c = 0; c < kColonnes; ++c)
            textes.push_back(QString::number(r * 1000 + c));
    const bool visible = etat.range(0) != 0;
    for (auto _ : etat) {
        // Each iteration fills a new grid, so every write meets an untouched cell; building,
        // sizing and showing it are not timed.
        etat.PauseTiming();
        auto grille = std::make_unique<qv::TGrilleString>();
        grille->SetColCount(kColonnes);
        grille->SetRowCount(kLignes);
        if (visible) {
            grille->resize(800, 600);
            grille->show();
        }
        etat.ResumeTiming();
        for (int r = 0; r < kLignes; ++r)
            for (int c = 0; c < kColonnes; ++c)
                grille->EcrireCellule(c, r, textes[r * kColonnes + c], 'c', qv::cl::White, qv::cl::Black, 2, 'a',
                                      nullptr, -1);
        benchmark::DoNotOptimize(grille->Cells(kColonnes - 1, kLignes - 1));
        // Destroying the grid is left out of the figure too; the timer must run again before the
        // next iteration pauses it.
        etat.PauseTiming();
        grille.reset();
        etat.ResumeTiming();
    }
    // Counts cells, 240,000 per iteration, so the report gives a rate per cell written.
    etat.SetItemsProcessed(etat.iterations() * kColonnes * kLignes);
}
BENCHMARK(RemplirParEcrireCellule)->ArgName("visible")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Filling a grid that already holds formats: every call rewrites in place.
void ReecrireParEcrireCellule(benchmark::State& etat)
{
    Application();
    constexpr int kColonnes = 120;
    constexpr int kLignes = 2000;
    // One grid serves all the iterations: from the second pass on, each call finds its cell
    // already holding this text and format.
    qv::TGrilleString grille;
    grille.SetColCount(kColonnes);
    grille.SetRowCount(kLignes);
    const QString texte = QStringLiteral("12.50");
    for (auto _ : etat) {
        for (int r = 0; r < kLignes; ++r)
            for (int c = 0; c < kColonnes; ++c)
                grille.EcrireCellule(c, r, texte, 'c', qv::cl::White, qv::cl::Black, 2, 'a', nullptr, -1);
        benchmark::ClobberMemory();
    }
    etat.SetItemsProcessed(etat.iterations() * kColonnes * kLignes);
}
BENCHMARK(ReecrireParEcrireCellule)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
