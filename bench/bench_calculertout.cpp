// Recomputing a whole document (CalculerTout), as the table window does on
// every opening: a class synthesis of 35 students, 15 subjects and 3
// periods, and a teacher table of 35 students and 40 marks.
#include "base/fichieroptions.h"
#include "tables/grilletableau.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kEleves = 35;

void Preparer(qv::TGrilleTableau& t, qv::TypeTableau Type, int Periodes, int Colonnes)
{
    qv::Options.NombreMaxColonnes = 100;
    t.Reinitialiser();
    t.SetTypeTableau(Type);
    t.SetNombrePeriodes(Periodes);
    t.SetNombreLignesEleves(kEleves);
    t.Seuils = {0, 15, 12, 10, 8, 5, 0};
    for (int e = 0; e < kEleves; ++e)
        t.SetIdEleve(e, e + 1);
    for (int p = 0; p < Periodes; ++p) {
        t.SetNomPeriode(QStringLiteral("Trimestre %1").arg(p + 1), p);
        for (int c = 0; c < Colonnes; ++c) {
            const int col = qv::TGrilleTableau::ColonneGrille(p, c);
            t.SetCellule(col, 0, QString::number(c + 1));
            t.SetCellule(col, 2, QString::number(1 + c % 3));
            for (int e = 0; e < kEleves; ++e) {
                // A code now and then, marks with one decimal otherwise.
                const int n = (e * 7 + c * 13 + p * 5) % 41;
                t.SetCellule(col, qv::TGrilleTableau::LigneEleves + e,
                             n == 40 ? QStringLiteral("AB") : QString::number(n / 2.0, 'f', 1));
            }
        }
    }
}

void CalculerToutSynthese(benchmark::State& etat)
{
    qv::TGrilleTableau t;
    Preparer(t, qv::TypeTableau::SyntheseClasse, 3, 15);
    for (auto _ : etat)
        t.CalculerTout();
}
BENCHMARK(CalculerToutSynthese)->Unit(benchmark::kMicrosecond);

void CalculerToutTableauProfesseur(benchmark::State& etat)
{
    qv::TGrilleTableau t;
    Preparer(t, qv::TypeTableau::Professeur, 1, 40);
    for (auto _ : etat)
        t.CalculerTout();
}
BENCHMARK(CalculerToutTableauProfesseur)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
