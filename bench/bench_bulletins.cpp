// Every report card of the demonstration school's four classes drawn into
// one PDF file, as a print run of "Tous les élèves" class after class does:
// each class's synthesis becomes the print copy, each student's card is
// laid out on one sheet with its teacher tables read, a new page between
// students. The rate is in pages per second.
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomecole.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "bench/mesuresgraphiques.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/imprimerbulletin.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include "commun/miseenpagetype.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace qv;

namespace {

// Dossier and Synthese are the two names ChargerTableauImpression takes to open the class's
// synthesis; Eleves shares its objects with ListeEleves and keeps that list's order, which becomes
// the order of the printed cards.
struct ClasseBulletins {
    QString Dossier;
    QString Synthese;
    std::vector<std::shared_ptr<TEleve>> Eleves;
};

// The demonstration set copied once into a temporary folder, its classes
// with their syntheses.
std::vector<ClasseBulletins>& ClassesDemo()
{
    // Both are static because the benchmark library may call the measured function several times:
    // later calls get the ready list, and the folder must outlive them since each iteration still
    // opens the syntheses in it.
    static std::vector<ClasseBulletins> classes;
    static QTemporaryDir dossier;
    if (!classes.empty())
        return classes;
    const QString demo = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/demo/");
    QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // Cutting off the length of demo leaves the relative path, so the subfolders of the set
        // are rebuilt under the temporary folder; QFile::copy creates no folder, hence the mkpath
        // before it.
        const QString cible = dossier.path() + QLatin1Char('/') + f.mid(demo.size());
        QDir().mkpath(QFileInfo(cible).path());
        QFile::copy(f, cible);
    }
    CheminBase = dossier.path() + QLatin1Char('/');
    CheminTemp = dossier.path() + QStringLiteral("/temp");
    QDir().mkpath(CheminTemp);
    CheminProgramme = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/programme/");
    Options.NombreMaxColonnes = 100;
    ChargerBase();
    LireFichierNomEcole();
    CreerTableauxPartages();
    // Font, size and grey level are fixed here rather than taken from a user's settings, so that
    // runs stay comparable.
    Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
    Options.TailleMaxAppr = 8;
    Options.ImpressionGris = true;
    Options.NiveauGris = 1;
    for (const auto& c : ListeClasses) {
        if (c->Id == IdClasseElevesSupprimes)
            continue;
        const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, c->Id);
        const int32_t s = GetIdTableauSyntheseClasse(ListeSynth, c->Id);
        ClasseBulletins classe{GetNomDossierSynthese(d), GetNomTableau(s, d, true), {}};
        for (const auto& e : ListeEleves)
            if (e->ClasseId == c->Id)
                classe.Eleves.push_back(e);
        // A class without students is dropped, so that the timed loop loads no synthesis that
        // would give no page.
        if (!classe.Eleves.empty())
            classes.push_back(classe);
    }
    return classes;
}

void TousLesBulletins(benchmark::State& etat)
{
    // The copy and the loading of the school happen here, before the loop, and stay out of the
    // measured time.
    auto& classes = ClassesDemo();
    QTemporaryDir sortie;
    int64_t pages = 0;
    for (auto _ : etat) {
        TTravailPdf travail(sortie.filePath(QStringLiteral("bulletins.pdf")), 360, QPageSize::A4);
        Imprimante = &travail;
        if (!travail.Commencer()) {
            etat.SkipWithError("PDF");
            return;
        }
        // Declared outside the class loop: the page break comes before each card except the very
        // first of the file, also from one class to the next. Three cards give two breaks, with no
        // blank page at either end.
        bool premiere = true;
        for (const auto& classe : classes) {
            if (!ChargerTableauImpression(*TableauImpression, classe.Dossier, classe.Synthese, 0, true, false)) {
                etat.SkipWithError("synthèse");
                return;
            }
            qvtest::AppliquerMiseEnPageType(*TableauImpression);
            CanevasImpression = travail.Canevas();
            OrientationPortrait = true;
            InitialiserPage(false);
            CalculerPositionAdresseY(Options.PositionAdresseY);
            ChargerLogo();
            const int periode = TableauImpression->GetPeriodeCourante();
            for (const auto& e : classe.Eleves) {
                const int ligne = TableauImpression->ChercherLigneEleve(e->Id);
                // A student absent from the synthesis is passed over before the page break, so
                // leaves no empty page and is not counted.
                if (ligne < 0)
                    continue;
                if (!premiere)
                    travail.NouvellePage();
                premiere = false;
                // Taken again for each card, after the possible page break, so that the drawing
                // never goes through a canvas obtained before it.
                CanevasImpression = travail.Canevas();
                ImprimerBulletinEleve(e.get(), ligne, 1, periode, 1, false);
                ++pages;
                if (ImpressionAnnulee) {
                    etat.SkipWithError("annulée");
                    return;
                }
            }
        }
        // The two globals refer to the print job, a local of this iteration; they are cleared
        // before it is destroyed, the canvas even before the file is finished.
        CanevasImpression = nullptr;
        travail.Terminer();
        Imprimante = nullptr;
    }
    // pages adds up over the iterations, so the division gives the cards of one file: 400 pages in
    // 4 iterations show as 100. The rate below takes the undivided total, which the library
    // divides by the elapsed time.
    etat.counters["pages"] = benchmark::Counter(static_cast<double>(pages) / etat.iterations());
    etat.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

// With UseRealTime the rate rests on wall-clock time, so waiting for the disk counts too.
BENCHMARK(TousLesBulletins)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return qvbench::ExecuterMesuresGraphiques(argc, argv);
}
