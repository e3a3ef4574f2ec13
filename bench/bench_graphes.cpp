// Drawing each chart kind on a screen image, as the charts window does at
// every student change: the 25 students of a class of the demonstration
// set, its synthesis in its second term with the earlier periods shown.
// Each iteration draws one chart (the next student's for the student
// charts) on a cleared 1000 x 700 image.
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "bench/mesuresgraphiques.h"
#include "council/graphes/diagrammeetoile.h"
#include "council/graphes/evolutionannee.h"
#include "council/graphes/profilseleve.h"
#include "council/graphes/repartitions.h"
#include "printing/canevas.h"
#include "tables/grilletableau.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace qv;

namespace {

// The open synthesis with its number of student rows, which Mesurer uses as the modulus when it
// moves to the next student.
struct Classe {
    TGrilleTableau Synthese;
    int Eleves = 0;
};

// The synthesis of the demonstration class of 25 students, loaded once.
Classe& ClasseDemo()
{
    static Classe c;
    // The flag is raised before the load has succeeded, which is harmless because a failed opening
    // ends the process: no caller gets a half-loaded class.
    static bool chargee = false;
    if (!chargee) {
        chargee = true;
        // Static, so the copied files stay on disk until the program ends, for all the benchmarks.
        static QTemporaryDir dossier;
        const QString demo = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/demo/");
        QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // Keeps the path relative to the demo folder, so subfolders are reproduced in the
            // copy; mkpath comes first because QFile::copy does not create missing folders.
            const QString cible = dossier.path() + QLatin1Char('/') + f.mid(demo.size());
            QDir().mkpath(QFileInfo(cible).path());
            QFile::copy(f, cible);
        }
        // ChargerBase takes no path, so CheminBase has to name the copy before the call.
        CheminBase = dossier.path() + QLatin1Char('/');
        ChargerBase();
        std::map<int32_t, int> effectifs;
        for (const auto& eleve : ListeEleves)
            ++effectifs[eleve->ClasseId];
        // Picks the class whose head count is nearest to 25. The map runs in increasing id and the
        // comparison is strict, so a tie keeps the lowest id: with 24 students in class 3 and 26
        // in class 5, both 1 away, class 3 stays. The test on a negative choisie comes first, so
        // effectifs is never indexed with -1, which would insert an entry during the loop.
        int32_t choisie = -1;
        for (const auto& [id, n] : effectifs)
            if (id != IdClasseElevesSupprimes && (choisie < 0 || std::abs(n - 25) < std::abs(effectifs[choisie] - 25)))
                choisie = id;
        const int32_t dossierSynthese = GetIdDossierSyntheseClasse(ListeSynth, choisie);
        const int32_t idSynthese = GetIdTableauSyntheseClasse(ListeSynth, choisie);
        if (!c.Synthese.Ouvrir(GetNomDossierSynthese(dossierSynthese), GetNomTableau(idSynthese, dossierSynthese, true),
                               true, CheminBase, true)) {
            std::fprintf(stderr, "La synthèse de démonstration ne s'ouvre pas.\n");
            std::exit(1);
        }
        // Periods count from 0, so 1 is the second term.
        c.Synthese.SetPeriodeCourante(1);
        c.Eleves = c.Synthese.GetNombreLignesEleves();
    }
    return c;
}

// Shared loop of all the charts: dessiner receives the image size, the canvas, a student row and
// the synthesis. The class is loaded and the image allocated before the loop, so neither is timed;
// clearing the image and creating the painter and canvas are.
template <class Dessin>
void Mesurer(benchmark::State& etat, Dessin dessiner)
{
    Classe& classe = ClasseDemo();
    Options.AfficherPeriodes = true;
    QImage image(1000, 700, QImage::Format_RGB32);
    int eleve = 0;
    for (auto _ : etat) {
        image.fill(Qt::white);
        // Painter and canvas live for one iteration: the canvas, which is built on the painter,
        // goes first, then the painter, so no painter is active on the image at the next fill.
        QPainter peintre(&image);
        TCanevas canevas(peintre);
        dessiner(image.size(), canevas, eleve, classe.Synthese);
        // Wraps after the last row: with 25 students, 24 is followed by 0. The class must have at
        // least one row.
        eleve = (eleve + 1) % classe.Eleves;
    }
    etat.counters["eleves"] = classe.Eleves;
}

void ProfilEleve(benchmark::State& etat)
{
    Mesurer(etat, [](QSize s, TCanevas& c, int e, TGrilleTableau& t) { DessinerProfilEleve(s, c, e, false, t, "Profil"); });
}
void ProfilDetaille(benchmark::State& etat)
{
    Mesurer(etat, [](QSize s, TCanevas& c, int e, TGrilleTableau& t) { DessinerProfilDetaille(s, c, e, false, t, "Profil"); });
}
void DiagrammeEtoile(benchmark::State& etat)
{
    Mesurer(etat, [](QSize s, TCanevas& c, int e, TGrilleTableau& t) { DessinerDiagrammeEtoile(s, c, e, false, t, "Etoile"); });
}
void EvolutionAnnee(benchmark::State& etat)
{
    Mesurer(etat, [](QSize s, TCanevas& c, int e, TGrilleTableau& t) { DessinerEvolutionAnnee(s, c, e, false, t, "Evolution"); });
}
void ProfilCompare(benchmark::State& etat)
{
    Mesurer(etat, [](QSize s, TCanevas& c, int e, TGrilleTableau& t) { DessinerProfilCompare(s, c, e, false, t, "Profil"); });
}
// The distribution charts cover the whole class and ignore the row number, so every iteration
// draws the same chart.
void RepartitionLivrets(benchmark::State& etat)
{
    Mesurer(etat, [](QSize s, TCanevas& c, int, TGrilleTableau& t) { DessinerRepartitionLivrets(s, c, "Classe", false, t); });
}
void RepartitionNiveaux(benchmark::State& etat)
{
    Mesurer(etat, [](QSize s, TCanevas& c, int, TGrilleTableau& t) { DessinerRepartitionNiveaux(s, c, "Classe", false, t); });
}
void RepartitionMoyennes(benchmark::State& etat)
{
    Mesurer(etat, [](QSize s, TCanevas& c, int, TGrilleTableau& t) { DessinerRepartitionMoyennes(s, c, t, false); });
}

// No iteration count is fixed, so the library may call a function several times while it looks for
// one; the static class makes only the first call pay for the load, whichever benchmark a filter
// selects.
BENCHMARK(ProfilEleve)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfilDetaille)->Unit(benchmark::kMillisecond);
BENCHMARK(DiagrammeEtoile)->Unit(benchmark::kMillisecond);
BENCHMARK(EvolutionAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(ProfilCompare)->Unit(benchmark::kMillisecond);
BENCHMARK(RepartitionLivrets)->Unit(benchmark::kMillisecond);
BENCHMARK(RepartitionNiveaux)->Unit(benchmark::kMillisecond);
BENCHMARK(RepartitionMoyennes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qvbench::ExecuterMesuresGraphiques(argc, argv);
}
