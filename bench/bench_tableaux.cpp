// Opening (load and check) and saving (write and read-back) the tables of a
// large school: 1,500 teacher tables and 80 syntheses in a temporary data
// folder, against reading and writing the same bytes raw; and one teacher
// table of 35 students on its own; and a large table one line short, which
// the load reports damaged.
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace qv;

namespace {

// Becomes Options.NombreMaxColonnes in Preparer, so it is in force before the first table is
// built.
constexpr int M = 100;
// 50 teachers with 30 tables each give the 1,500 teacher tables, and 4 folders of 20 give the 80
// syntheses, so a full pass covers 1,580 files.
constexpr int Professeurs = 50;
constexpr int TableauxParProfesseur = 30;
constexpr int DossiersSyntheses = 4;
constexpr int SynthesesParDossier = 20;

// One saved table as the benchmarks find it again: folder, name and kind are the arguments of
// TGrilleTableau::Ouvrir, the path serves the raw reads and writes of the same file.
struct Tableau
{
    QString Dossier;
    QString Nom;
    bool Synthese;
    QString Chemin;
};

// A table of 3 periods and 12 columns, a mark for every student, a comment
// for every student of the syntheses.
void Remplir(TGrilleTableau& t, TypeTableau Type, int Eleves, int Graine)
{
    // The caller passes the same grid for table after table, so it is reset before the type and
    // the counts are set.
    t.Reinitialiser();
    t.SetTypeTableau(Type);
    t.SetNombrePeriodes(3);
    t.SetNombreLignesEleves(Eleves);
    for (int p = 0; p < 3; ++p) {
        t.SetNomPeriode(QStringLiteral("Trimestre %1").arg(p + 1), p);
        for (int c = 0; c < 12; ++c) {
            const int col = TGrilleTableau::ColonneGrille(p, c);
            t.SetCellule(col, 0,
                         Type == TypeTableau::SyntheseClasse ? QString::number(c + 1)
                                                             : QStringLiteral("Devoir %1").arg(c + 1));
            t.SetCellule(col, 1, QStringLiteral("12/10/2026"));
            t.SetCellule(col, 2, QStringLiteral("1"));
            // Half-point marks from 0.0 to 20.0, the same at every run: student 0, column 0,
            // period 0 with Graine 32 gives 32 % 41 = 32, hence "16.0". The factors 7 and 3 make
            // neighbouring rows and columns differ.
            for (int e = 0; e < Eleves; ++e)
                t.SetCellule(col, TGrilleTableau::LigneEleves + e,
                             QString::number(((e * 7 + c * 3 + p + Graine) % 41) / 2.0, 'f', 1));
        }
        // Three parts joined by "/ -- /", so each synthesis comment has the full form that the
        // comment code splits.
        if (Type == TypeTableau::SyntheseClasse)
            for (int e = 0; e < Eleves; ++e)
                t.SetAppreciation(p, e, QStringLiteral("Bon trimestre/ -- /Des efforts/ -- /Continuer ainsi"));
    }
    for (int e = 0; e < Eleves; ++e) {
        t.SetIdEleve(e, 1000 + e);
        t.SetCellule(1, TGrilleTableau::LigneEleves + e, QStringLiteral("/n1//a1//v1//n2//a2//v2//ln//l1//l2//Op/"));
    }
}

// Builds the whole school on disk in its constructor and then only hands out the list of its
// tables. The global CheminBase points into its temporary folder, so the object has to outlive
// every use of the tables.
class Ecole
{
public:
    Ecole()
    {
        // Set before the first Creer, which builds every folder and file path from it; the final
        // slash is part of the value.
        CheminBase = dossier_.path() + QLatin1Char('/');
        InitialiserListesBase();
        TGrilleTableau t;
        for (int p = 1; p <= Professeurs; ++p) {
            // The teacher joins the global list before his tables are written, because Creer
            // passes ConstruireCheminTableau the caption of his folder and not his number.
            ListeProfesseurs.push_back(std::make_shared<TProfesseur>(p, QStringLiteral("PROF%1").arg(p),
                                                                     QStringLiteral("Prénom"), 0, 1, "", ""));
            Creer(t, p, false, TableauxParProfesseur, GetNomDossierProf(p));
        }
        for (int d = 1; d <= DossiersSyntheses; ++d) {
            ListeDossSynth.push_back(std::make_shared<TDossSynth>(d, QStringLiteral("Conseils %1").arg(d), ""));
            Creer(t, d, true, SynthesesParDossier, QStringLiteral("Conseils %1").arg(d));
        }
    }
    const std::vector<Tableau>& Tableaux() const { return tableaux_; }

private:
    // Name, three spaces, first name, as in "PROF7   Prénom"; it has to agree with the name and
    // first name given to TProfesseur in the constructor.
    static QString GetNomDossierProf(int p) { return QStringLiteral("PROF%1   Prénom").arg(p); }

    // Writes one folder: the directory, then its list file, then each table named in that list,
    // and records every table in tableaux_ for the benchmarks.
    void Creer(TGrilleTableau& t, int Id, bool Synthese, int Nombre, const QString& Dossier)
    {
        // mkpath also creates the missing parent directories, so nothing has to be prepared in the
        // empty temporary folder.
        QDir().mkpath(CheminDossierTableaux(CheminBase, Synthese, Id));
        const TypeTableau genre = Synthese ? TypeTableau::SyntheseClasse : TypeTableau::Professeur;
        ListeBase<TListTableaux> liste;
        for (int i = 1; i <= Nombre; ++i)
            liste.push_back(
                std::make_shared<TListTableaux>(i, QStringLiteral("Tableau %1").arg(i), genre, 1, true, 0.0));
        ProchainIdListeTableaux = Nombre;
        EnregistrerFichierListeTableaux(liste, CheminBase, Synthese, Id);
        for (const auto& entree : liste) {
            // The seed changes with folder and table: folder 2, table 3 gives 2 * 31 + 3 = 65.
            // With at most 30 tables a folder, no two folders of one kind share a seed.
            Remplir(t, genre, Synthese ? 30 : 35, Id * 31 + entree->Id);
            t.NomDossier = Dossier;
            t.NomTableau = entree->Nom;
            // Fills t.Chemin, which is recorded below after the save, so the raw passes work on
            // the very file the program wrote.
            ConstruireCheminTableau(CheminBase, Dossier, entree->Nom, t.Chemin, FichierTableau, Synthese);
            t.Enregistrer();
            tableaux_.push_back({ Dossier, entree->Nom, Synthese, t.Chemin });
        }
    }

    // Deletes the folder and its files when the school is destroyed, at the end of the process
    // since the school is a static object.
    QTemporaryDir dossier_;
    std::vector<Tableau> tableaux_;
};

Ecole& LaGrandeEcole()
{
    // Built on the first call and shared by the benchmarks that follow. They call this ahead of
    // their timing loop, so writing 1,580 tables is not measured.
    static Ecole ecole;
    return ecole;
}

// Has to run before LaGrandeEcole, whose constructor already builds grids under the column limit
// set here. It may be called any number of times: the message handler is installed once.
void Preparer()
{
    Options.NombreMaxColonnes = M;
    static bool installe = false;
    if (!installe) {
        InstallerBoiteMessage(std::make_unique<EnregistreurMessages>());
        installe = true;
    }
}

// Times the program's pass over the tables, then the same work on their
// bytes raw; the program's pass is the iteration's time. The last
// iteration's figures are reported, per table.
template <class Programme, class Brut>
void ComparerAuBrut(benchmark::State& state, std::size_t nombre, Programme programme, Brut brut)
{
    // Assigned and not summed in the loop, so with two iterations the counters describe the second
    // one.
    double tempsProgramme = 0;
    double tempsBrut = 0;
    for (auto _ : state) {
        QElapsedTimer chrono;
        chrono.start();
        programme();
        tempsProgramme = double(chrono.nsecsElapsed()) / 1e6;
        // Restarted so that the raw pass is timed from zero, without the program's pass.
        chrono.restart();
        brut();
        tempsBrut = double(chrono.nsecsElapsed()) / 1e6;
        // The library expects seconds, hence milliseconds / 1e3. The raw pass runs inside the loop
        // too, but stays out of the reported time as long as the benchmark is registered with
        // UseManualTime.
        state.SetIterationTime(tempsProgramme / 1e3);
    }
    state.counters["ms_par_tableau"] = tempsProgramme / double(nombre);
    state.counters["brut_ms_par_tableau"] = tempsBrut / double(nombre);
    // Above 1 when the program is slower than raw access: 2 ms a table against 0.5 ms gives 4.
    state.counters["rapport"] = tempsProgramme / tempsBrut;
}

void BM_OuvrirToutesLesTables(benchmark::State& state)
{
    Preparer();
    const auto& tableaux = LaGrandeEcole().Tableaux();
    // A single grid takes all the tables in turn, so the pass measures loading into a grid already
    // used.
    TGrilleTableau t;
    ComparerAuBrut(
        state, tableaux.size(),
        [&] {
            for (const Tableau& tableau : tableaux)
                if (!t.Ouvrir(tableau.Dossier, tableau.Nom, true, CheminBase, tableau.Synthese))
                    state.SkipWithError("table non ouverte");
        },
        [&] {
            for (const Tableau& tableau : tableaux) {
                QByteArray octets;
                LireFichierOctets(tableau.Chemin, octets);
                // Keeps the compiler from dropping a read whose result nobody uses.
                benchmark::DoNotOptimize(octets);
            }
        });
}
BENCHMARK(BM_OuvrirToutesLesTables)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_EnregistrerToutesLesTables(benchmark::State& state)
{
    Preparer();
    const auto& tableaux = LaGrandeEcole().Tableaux();
    // Every table is held open at once. Through the pointers, the growing vector moves addresses
    // and not whole grids.
    std::vector<std::unique_ptr<TGrilleTableau>> documents;
    std::vector<QByteArray> octets;
    for (const Tableau& tableau : tableaux) {
        documents.push_back(std::make_unique<TGrilleTableau>());
        documents.back()->Ouvrir(tableau.Dossier, tableau.Nom, true, CheminBase, tableau.Synthese);
        QByteArray o;
        // Taken before the first save, so the raw pass writes the bytes found at the start and
        // puts them back after each program pass.
        LireFichierOctets(tableau.Chemin, o);
        octets.push_back(o);
    }
    ComparerAuBrut(
        state, tableaux.size(),
        [&] {
            for (auto& document : documents)
                if (!document->Enregistrer())
                    state.SkipWithError("table non enregistrée");
        },
        [&] {
            // Write, then read back, to set the same two file operations against the program's
            // save.
            for (std::size_t i = 0; i < tableaux.size(); ++i) {
                RemplacerFichier(tableaux[i].Chemin, octets[i]);
                QByteArray relu;
                LireFichierOctets(tableaux[i].Chemin, relu);
                benchmark::DoNotOptimize(relu);
            }
        });
}
BENCHMARK(BM_EnregistrerToutesLesTables)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_OuvrirTableau35Eleves(benchmark::State& state)
{
    Preparer();
    // The first table is table 1 of teacher 1, since the school creates the teachers before the
    // syntheses; hence false for Synthese below.
    const Tableau& tableau = LaGrandeEcole().Tableaux().front();
    TGrilleTableau t;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Ouvrir(tableau.Dossier, tableau.Nom, true, CheminBase, false));
}
BENCHMARK(BM_OuvrirTableau35Eleves)->Unit(benchmark::kMillisecond);

void BM_EnregistrerTableau35Eleves(benchmark::State& state)
{
    Preparer();
    const Tableau& tableau = LaGrandeEcole().Tableaux().front();
    TGrilleTableau t;
    // Opened once outside the loop, so only the save is timed.
    t.Ouvrir(tableau.Dossier, tableau.Nom, true, CheminBase, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.Enregistrer());
}
BENCHMARK(BM_EnregistrerTableau35Eleves)->Unit(benchmark::kMillisecond);

// 3 periods of 100 columns for 1,000 students, every cell a mark, the last
// line missing: the check, without the quick mode, gives up on it.
void BM_ChargerGrandTableauEndommage(benchmark::State& state)
{
    Preparer();
    constexpr int b = 100;
    constexpr int a = 1000;
    constexpr int c = 3;
    // With these counts: (4 * 104 + 3 + 2) * 1022 + 3 = 430,265 lines, the last 3 of the sum being
    // the count lines at the top.
    constexpr qint64 lignes = ((c + 1) * (b + 4) + c + 2) * qint64(a + 22) + 3;
    static QTemporaryDir dossier;
    const QString chemin = dossier.path() + QStringLiteral("/tableau.1");
    QByteArray contenu
        = QByteArray::number(b) + "\r\n" + QByteArray::number(a) + "\r\n" + QByteArray::number(c) + "\r\n";
    // Starts after the 3 count lines and stops one short: 430,261 marks, 430,264 lines in all.
    for (qint64 i = 3; i < lignes - 1; ++i)
        contenu += "12.5\r\n";
    RemplacerFichier(chemin, contenu);
    CheminTemp = dossier.path() + QStringLiteral("/temp");
    TGrilleTableau t;
    for (auto _ : state) {
        t.Reinitialiser();
        t.Chemin = chemin;
        bool libre = false;
        // Starts at the answer that is wrong here, so a load that left it untouched would also be
        // reported.
        EtatChargement etat = EtatChargement::Charge;
        t.ChargerFichier(libre, etat, false, CheminTemp + QLatin1Char(' '), false);
        if (etat != EtatChargement::Endommage)
            state.SkipWithError("table non signalée endommagée");
    }
    state.counters["octets"] = double(contenu.size());
}
BENCHMARK(BM_ChargerGrandTableauEndommage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
