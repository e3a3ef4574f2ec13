// Loading a large school's base: ChargerBase against a raw read of the same
// files' bytes, so the readers' own cost shows beside the disk's. Saving
// it: EnregistrerBase, one grouped save of every base file, with the digests
// its marker records of each file (argument 1) and without them (0), as the
// previous version wrote its markers.
//
// The school (2,000 students, 80 classes, 50 subjects, 150 teachers, 3,000
// guardians, 60 groupings) is written once with the program's writers into a
// temporary folder. Reported: the load's time per iteration, the raw read's
// ("brut_ms") and their ratio ("rapport"); the save's time per iteration
// and the bytes it writes ("octets").
#include "base/fichiereleves.h"
#include "base/fichiermatieres.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/synthclasses.h"
#include "platform/fluxenregistrement.h"
#include "platform/groupeecritures.h"
#include "tools/demo/niveaux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

using namespace qv;

namespace {

// Ids run from 1 to these counts, so 1 + tirer(count) always names an entry that exists once the
// school is complete. The load's final check compares the lists with some of these same constants.
constexpr int kEleves = 2000;
constexpr int kClasses = 80;
constexpr int kMatieres = 50;
constexpr int kProfesseurs = 150;
constexpr int kResponsables = 3000;
constexpr int kRegroupements = 60;
constexpr int kDossiersSynthese = 3;

// Sixteen entries here and in kPrenoms, matching the tirer(16) of the generator: shortening either
// table means changing that bound. The accented names are read as UTF-8.
const char* const kNoms[] = {"MARTIN", "BERNARD", "DUBOIS", "THOMAS", "ROBERT", "RICHARD", "PETIT", "DURAND",
                             "LEROY", "MOREAU", "SIMON", "LAURENT", "LEFÈVRE", "MICHEL", "GARCIA", "DAVID"};
const char* const kPrenoms[] = {"Emma", "Léo", "Chloé", "Hugo", "Inès", "Louis", "Jade", "Gabriel",
                                "Zoé", "Raphaël", "Léna", "Arthur", "Maëlys", "Noé", "Agathe", "Théo"};

// Ends the whole program on a failed write, since times measured on an incomplete school would
// mean nothing. The text quoi completes the French sentence, as in "des classes".
void Verifier(bool ok, const char* quoi)
{
    if (!ok) {
        std::fprintf(stderr, "bench_chargerbase : échec de l'écriture %s\n", quoi);
        std::exit(1);
    }
}

// The base files ChargerBase reads, for the raw read.
const char* const kFichiers[] = {"Quarvelo.db0", "Quarvelo.db3", "Quarvelo.db2", "Quarvelo.db1",
                                 "Quarvelo.db5", "Quarvelo.db4", "Quarvelo.db6", "Quarvelo.db7",
                                 "Quarvelo.db8", "Quarvelo.db9", "Quarvelo.dba"};

// Fills the global lists, writes each with the program's own writer, then empties them, so that
// the school remains only on disk. Dossier must end with '/', because file names are appended to
// it directly.
void GenererEcole(const QString& dossier)
{
    CheminBase = dossier;
    InitialiserListesBase();
    // The fixed seed makes every call in one build draw the same school, so that the load and save
    // measures work on equal data. tirer(n) gives 0 to n - 1, hence the 1 + wherever an id is
    // drawn.
    std::mt19937 moteur(2026);
    auto tirer = [&moteur](int borne) { return std::uniform_int_distribution<int>(0, borne - 1)(moteur); };
    auto nom = [&] { return QString::fromUtf8(kNoms[tirer(16)]); };
    auto prenom = [&] { return QString::fromUtf8(kPrenoms[tirer(16)]); };

    // The teacher ids drawn here point to teachers created further down; only the finished school
    // has to be consistent.
    for (int i = 1; i <= kClasses; ++i)
        ListeClasses.push_back(std::make_shared<TClasse>(i, QStringLiteral("C%1").arg(i),
                                                         QStringLiteral("Classe %1").arg(i), 1 + tirer(kProfesseurs),
                                                         0, int16_t(i % 13), int16_t(i / 13), 0));
    // Despite its name, the counter receives the last id given, 80 here, and not 81; the counters
    // set below follow the same rule.
    ProchainIdClasse = kClasses;
    Verifier(EnregistrerFichierClasses(ListeClasses), "des classes");

    InitialiserCouleursMatieres();
    // The two small numbers stay 16 apart modulo 32 and so never coincide: subject 20 gets 20 and
    // 4.
    for (int i = 1; i <= kMatieres; ++i)
        ListeMatieres.push_back(std::make_shared<TMatiere>(
            i, QStringLiteral("M%1").arg(i), std::array<QString, 5>{QStringLiteral("%1").arg(100000 + i)},
            QStringLiteral("Matière numéro %1").arg(i), uint8_t(i % 32), uint8_t((i + 16) % 32), int16_t(i), 0,
            QStringLiteral("Matière numéro %1").arg(i)));
    ProchainIdMatiere = kMatieres;
    Verifier(EnregistrerFichierMatieres(ListeMatieres), "des matières");

    for (int i = 1; i <= kProfesseurs; ++i)
        ListeProfesseurs.push_back(std::make_shared<TProfesseur>(i, nom(), prenom(), uint8_t(tirer(2)),
                                                                 1 + tirer(kMatieres), QStringLiteral("P%1").arg(i),
                                                                 QString()));
    ProchainIdProfesseur = kProfesseurs;
    Verifier(EnregistrerFichierProfesseurs(ListeProfesseurs), "des professeurs");

    // The guardians' keys are drawn from the same seeded engine, so they too repeat from one call
    // to the next.
    DefinirGenerateurCles(tirer);
    for (int i = 0; i < kResponsables; ++i)
        ListeParents.push_back(std::make_shared<TParent>(
            GenererCleResponsables(), 1, 0, nom(), nom(), prenom(), prenom(), QStringLiteral("%1 rue des Tilleuls").arg(i),
            QString(), QStringLiteral("%1 avenue de la Gare").arg(i), QString(), QStringLiteral("71100"),
            QStringLiteral("21000"), QStringLiteral("Chalon-sur-Saône"), QStringLiteral("Dijon"),
            QStringLiteral("06 12 34 56 78"), QStringLiteral("03 85 00 00 00")));
    // The generator holds a reference to the local engine, so it must be withdrawn before this
    // function returns.
    DefinirGenerateurCles({});
    Verifier(EnregistrerFichierResponsables(ListeParents), "des responsables");

    // The classes are dealt out in turn: student 80 goes to class 80, student 81 to class 1 again,
    // which makes 25 per class. Days stop at 28 so that each date exists whatever the month. The
    // guardian's key is taken from ListeParents, which must therefore be filled first; several
    // students may share one guardian.
    for (int i = 1; i <= kEleves; ++i)
        ListeEleves.push_back(std::make_shared<TEleve>(
            i, nom(), prenom(), QStringLiteral("%1/%2/2012").arg(1 + tirer(28), 2, 10, QLatin1Char('0')).arg(1 + tirer(12), 2, 10, QLatin1Char('0')),
            1 + (i - 1) % kClasses, QStringLiteral("%1").arg(10000 + i), tirer(2) ? QStringLiteral("F") : QStringLiteral("M"),
            uint8_t(tirer(3)), false, std::array<QString, 6>{QStringLiteral("030201"), QStringLiteral("030602")}, true,
            ListeParents[tirer(kResponsables)]->Cle, QStringLiteral("%1A").arg(1000000000 + i), 0, 0, 50000 + i,
            QStringLiteral("Dijon"), QString()));
    ProchainIdEleve = kEleves;
    Verifier(EnregistrerFichierEleves(ListeEleves), "des élèves");

    for (int i = 1; i <= kRegroupements; ++i) {
        ListeRgpments.push_back(std::make_shared<TRgpment>(i, QStringLiteral("Groupe %1").arg(i)));
        // Thirty draws for each of the 60 groupings give 1,800 memberships, kept in a list and a
        // file apart from the groupings themselves.
        for (int k = 0; k < 30; ++k)
            ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(i, 1 + tirer(kEleves)));
    }
    ProchainIdRgpment = kRegroupements;
    Verifier(EnregistrerFichierRegroupements(ListeRgpments), "des regroupements");
    Verifier(EnregistrerFichierElevesRegroupements(ListeElevesRgr), "des membres");

    // The student ids are 7, 14 and so on up to 140, all within the students created above.
    for (int i = 1; i <= 20; ++i)
        ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(i * 7, 1 + tirer(kClasses)));
    EnregistrerFichierElevesSupprimes();
    for (int i = 1; i <= 4; ++i)
        ListeNiveaux.push_back(std::make_shared<TNiveau>(i, QStringLiteral("Niveau %1").arg(i), 0, 0));
    ProchainIdNiveau = 4;
    Verifier(EnregistrerNiveauxGeneres(), "des niveaux");

    // Syntheses spread over a few folders, one per class.
    for (int d = 1; d <= kDossiersSynthese; ++d) {
        ListeDossSynth.push_back(std::make_shared<TDossSynth>(d, QStringLiteral("Période %1").arg(d), QString()));
        ListeBase<TListTableaux> syntheses;
        // Starting at d and stepping by the number of folders puts each class in exactly one
        // folder: 1, 4 … 79 in the first, 2, 5 … 80 in the second, 3, 6 … 78 in the third, so 27,
        // 27 and 26 syntheses.
        for (int c = d; c <= kClasses; c += kDossiersSynthese)
            syntheses.push_back(std::make_shared<TListTableaux>(c, QStringLiteral("C%1").arg(c),
                                                                TypeTableau::SyntheseClasse, c, true, 46000.5));
        // The folder is made before the list of its syntheses is written into it.
        QDir().mkpath(CheminDossierTableaux(CheminBase, true, d));
        ProchainIdListeTableaux = kClasses;
        EnregistrerFichierListeTableaux(syntheses, CheminBase, true, d);
    }
    ProchainIdDossSynth = kDossiersSynthese;
    Verifier(EnregistrerFichierDossiersSynthese(ListeDossSynth), "des dossiers de synthèses");
    ReconstruireSynthesesClasses(ListeSynth, true);
    // Memory is emptied so that what a benchmark later finds in the lists comes from the files.
    ViderBase();
}

// Reads each file whole and returns the total of bytes; a file that does not open adds nothing and
// stops nothing.
qint64 LireBrut(const QString& dossier)
{
    qint64 total = 0;
    for (const char* nom : kFichiers) {
        QFile fichier(dossier + QLatin1String(nom));
        if (fichier.open(QIODevice::ReadOnly))
            total += fichier.readAll().size();
    }
    return total;
}

void BM_ChargerBase(benchmark::State& state)
{
    // Local to the call: the library may call this function again with another iteration count,
    // and each call then writes its own school, outside the measured time.
    QTemporaryDir temporaire;
    const QString dossier = temporaire.path() + QLatin1Char('/');
    GenererEcole(dossier);
    CheminBase = dossier;

    using Horloge = std::chrono::steady_clock;
    double totalChargement = 0;
    double totalBrut = 0;
    for (auto _ : state) {
        // Each load replaces the lists of the previous one in place, as a
        // reload does: the readers empty their lists themselves.
        const auto debut = Horloge::now();
        ChargerBase();
        const auto milieu = Horloge::now();
        // DoNotOptimize keeps the unused total, and so the reading behind it, from being optimised
        // away.
        benchmark::DoNotOptimize(LireBrut(dossier));
        const auto fin = Horloge::now();
        const double chargement = std::chrono::duration<double>(milieu - debut).count();
        totalChargement += chargement;
        totalBrut += std::chrono::duration<double>(fin - milieu).count();
        // Only the load is given as the iteration's time; the raw read after it goes into its own
        // total. This needs UseManualTime at the registration, without which the library would
        // time the whole loop body.
        state.SetIterationTime(chargement);
    }
    // Checked once, on the lists left by the last load. An incomplete load would otherwise pass
    // for a fast one, and lists not emptied between loads would show as well: two loads would
    // leave 4,000 students.
    if (ListeEleves.size() != kEleves || ListeParents.size() != kResponsables || ListeSynth.size() != kClasses)
        state.SkipWithError("la base n'a pas été chargée entière");
    // The totals are in seconds over all iterations: 0.2 s of loading and 0.05 s of raw reading in
    // 10 iterations give 20 ms, 5 ms and a ratio of 4.
    const double n = double(state.iterations());
    state.counters["brut_ms"] = 1000.0 * totalBrut / n;
    state.counters["chargement_ms"] = 1000.0 * totalChargement / n;
    state.counters["rapport"] = totalBrut > 0 ? totalChargement / totalBrut : 0.0;
    ViderBase();
}

BENCHMARK(BM_ChargerBase)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EnregistrerBase(benchmark::State& state)
{
    QTemporaryDir temporaire;
    const QString dossier = temporaire.path() + QLatin1Char('/');
    GenererEcole(dossier);
    CheminBase = dossier;
    // The generator leaves the lists empty, so the school is loaded back first, outside the
    // timing; otherwise the loop would save an empty base.
    ChargerBase();
    const bool empreintes = state.range(0) != 0;
    DefinirEmpreintesMarqueurs(empreintes);
    state.SetLabel(empreintes ? "avec empreintes" : "sans empreintes");
    for (auto _ : state)
        if (!EnregistrerBase())
            state.SkipWithError("la base n'a pas été enregistrée");
    // The setting belongs to the whole program and not to this run, so it is switched back on for
    // whatever is measured next.
    DefinirEmpreintesMarqueurs(true);
    // Sizes are taken from the files left by the last save: the figure is that of one save,
    // whatever the number of iterations.
    qint64 octets = 0;
    for (const char* nom : kFichiers)
        octets += QFileInfo(dossier + QLatin1String(nom)).size();
    state.counters["octets"] = double(octets);
    ViderBase();
}

// Two separate runs, with the digests first and then without; the argument reaches the function as
// state.range(0), and the label names the case in the results.
BENCHMARK(BM_EnregistrerBase)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
