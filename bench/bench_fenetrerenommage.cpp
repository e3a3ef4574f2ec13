// Where a folder cannot swap two names at once (sshfs, NFS, a FUSE view of
// a local disk such as bindfs), a finisher's rename of a group's file over
// its target follows its last read of that target: a save another
// workstation makes in between is lost. This measures that moment, from
// the end of the last read to the file in place, for one file of a group
// whose writer was killed once committed, in the folder QV_DOSSIER_MESURE
// names (a view mounted beforehand; a temporary folder of the local disk
// otherwise), the swap refused as such a folder refuses it.
#include "base/reprisedonnees.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

// A group of "a" and "b" committed in Dossier by a child killed right after
// its marker.
bool GroupeEngage(const QString& Dossier)
{
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return false;
    if (enfant == 0) {
        DefinirEtapeGroupe([] { ::_exit(0); });
        TGroupeEcritures groupe(Dossier);
        if (RemplacerFichier(QDir(Dossier).filePath("a"), "nouveau a")
            && RemplacerFichier(QDir(Dossier).filePath("b"), "nouveau b"))
            groupe.Valider();
        ::_exit(1);
    }
    int etat = 0;
    return ::waitpid(enfant, &etat, 0) == enfant && WIFEXITED(etat) && WEXITSTATUS(etat) == 0;
}

void BM_FenetreSansEchange(benchmark::State& state)
{
    QTemporaryDir local;
    const char* choisi = std::getenv("QV_DOSSIER_MESURE");
    const QString dossier = choisi && *choisi ? QString::fromLocal8Bit(choisi) : local.path();
    if (!QFileInfo(dossier).isDir()) {
        state.SkipWithError("no folder to measure in");
        return;
    }
    using Horloge = std::chrono::steady_clock;
    std::optional<Horloge::time_point> debut;
    double fenetre = 0;
    DefinirEchangeAtomique(false);
    DefinirPointGroupe([&](PointGroupe Point, const QString& Fichier) {
        if (QFileInfo(Fichier).fileName() != QLatin1String("a"))
            return;
        if (Point == PointGroupe::CibleRelue)
            debut = Horloge::now();
        else if (Point == PointGroupe::FichierPose && debut)
            fenetre = std::chrono::duration<double>(Horloge::now() - *debut).count();
    });
    for (auto _ : state) {
        if (!RemplacerFichier(QDir(dossier).filePath("a"), "ancien a")
            || !RemplacerFichier(QDir(dossier).filePath("b"), "ancien b") || !GroupeEngage(dossier)) {
            state.SkipWithError("no committed group could be left there");
            break;
        }
        debut.reset();
        fenetre = -1;
        ReprendreDossierDonnees(dossier);
        if (fenetre < 0) {
            state.SkipWithError("the opening did not rename the group's file");
            break;
        }
        state.SetIterationTime(fenetre);
    }
    DefinirPointGroupe({});
    DefinirEchangeAtomique(true);
    QFile::remove(QDir(dossier).filePath("a"));
    QFile::remove(QDir(dossier).filePath("b"));
}

} // namespace

BENCHMARK(BM_FenetreSansEchange)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
