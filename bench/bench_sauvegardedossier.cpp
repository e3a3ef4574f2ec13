// One save of a small file (RemplacerFichier, outside any group) in a
// folder that holds 0, 2,000 or 20,000 other files (the argument): a save
// must cost the same whatever its folder holds. The syncs are off, so the
// figure is the writer's own work, not the disk's.
#include "platform/fichiertexte.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace qv;

namespace {

void BM_SauvegardeDansUnDossier(benchmark::State& state)
{
    QTemporaryDir dossier;
    if (!dossier.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (int i = 0; i < state.range(0); ++i) {
        QFile autre(dossier.filePath(QStringLiteral("eleve%1.txt").arg(i)));
        if (!autre.open(QIODevice::WriteOnly) || autre.write("x") != 1) {
            state.SkipWithError("the folder's other files cannot be written");
            return;
        }
    }
    DefinirSynchronisationDisque([](int) { return 0; });
    const QString cible = dossier.filePath(QStringLiteral("table.dat"));
    const QByteArray contenu(400, 'a');
    for (auto _ : state) {
        if (!RemplacerFichier(cible, contenu)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    DefinirSynchronisationDisque(nullptr);
}

} // namespace

BENCHMARK(BM_SauvegardeDansUnDossier)->Arg(0)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
