// The preview's page turn: the next page of two-page report cards drawn at
// 100 % on the preview's page image, as "Page suivante" does, over the
// students of a class of the demonstration set, with the layout a
// synthesis normally carries. The report card is drawn by the documents
// the program installs (its driver); the iteration moves one page and
// draws it whole, grey ground included. The preview turns its pages within
// the print run that shows it, whose linked tables are read once: so do
// these turns. Besides the mean, the median turn ("mediane_ms").
#include "base/constantes.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "bench/mesuresgraphiques.h"
#include "printing/bulletins/documentsbulletins.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/bulletins/pageapercu.h"
#include "printing/cachetableauxlies.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include "commun/miseenpagetype.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace qv;

namespace {

// The synthesis of the first class of the demonstration set in the print
// copy, and the request of all its students on two pages.
int PreparerClasse()
{
    static int eleves = -1;
    if (eleves >= 0)
        return eleves;
    static QTemporaryDir dossier;
    const QString demo = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/demo/");
    QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString cible = dossier.path() + QLatin1Char('/') + f.mid(demo.size());
        QDir().mkpath(QFileInfo(cible).path());
        QFile::copy(f, cible);
    }
    CheminBase = dossier.path() + QLatin1Char('/');
    Options.NombreMaxColonnes = 100;
    ChargerBase();
    CreerTableauxPartages();
    std::shared_ptr<TClasse> classe;
    for (const auto& c : ListeClasses)
        if (c->Id != IdClasseElevesSupprimes && !classe)
            classe = c;
    const int32_t d = GetIdDossierSyntheseClasse(ListeSynth, classe->Id);
    if (!ChargerTableauImpression(*TableauImpression, GetNomDossierSynthese(d),
                                  GetNomTableau(GetIdTableauSyntheseClasse(ListeSynth, classe->Id), d, true), 0, true,
                                  false)) {
        std::fprintf(stderr, "La synthèse de démonstration ne s'ouvre pas.\n");
        std::exit(1);
    }
    // The layout a synthesis normally carries, on two A4 pages.
    qvtest::AppliquerMiseEnPageType(*TableauImpression);
    TableauImpression->OptionsImpression[19] = false;
    TableauImpression->LargeursColonnes[6] = 2;
    ElevesApercu.clear();
    for (int l = 0; l < TableauImpression->GetNombreLignesEleves(); ++l)
        if (ChercherEleveParId(ListeEleves, TableauImpression->GetIdEleve(l)))
            ElevesApercu.push_back(TableauImpression->GetIdEleve(l));
    eleves = static_cast<int>(ElevesApercu.size());
    InstallerDocumentsBulletins();
    return eleves;
}

void TournerPage(benchmark::State& etat)
{
    const int eleves = PreparerClasse();
    IndexZoomApercu = 2;
    OrientationPortrait = true;
    TypeApercu = 2;
    ModeApercu = 0;
    PeriodeApercu = 0;
    IndexEleveApercu = 0;
    PageEleveApercu = 1;
    NumeroPageApercu = 1;
    DernierePageApercu = DernierePageEleves(ChoixEleves::Tous, eleves, 0, true);
    InitialiserPage(true);
    QImage image(LargeurApercu + 10, HauteurApercu + 10, QImage::Format_RGB32);
    const TPorteeTableauxLies run;
    std::vector<double> tours;
    for (auto _ : etat) {
        const auto debut = std::chrono::steady_clock::now();
        if (NumeroPageApercu > DernierePageApercu) {
            IndexEleveApercu = 0;
            PageEleveApercu = 1;
            NumeroPageApercu = 1;
        } else
            ChangerPageApercu(false);
        QPainter peintre(&image);
        TCanevas canevas(peintre);
        DessinerPageApercu(canevas);
        peintre.end();
        tours.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count());
    }
    std::sort(tours.begin(), tours.end());
    if (!tours.empty())
        etat.counters["mediane_ms"] = tours[tours.size() / 2];
    etat.counters["eleves"] = eleves;
    etat.counters["largeur"] = image.width();
}

BENCHMARK(TournerPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qvbench::ExecuterMesuresGraphiques(argc, argv);
}
