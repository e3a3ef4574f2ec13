// Students and groupings changes carried into every table of every folder,
// over a small data folder whose tables are laid out here line by line.
#include "commun/basetest.h"
#include "commun/disquedefaillant.h"
#include "commun/gardes.h"

#include "fichiertableautest.h"

#include "base/editioneleves.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichierparents.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/repercussionseleves.h"
#include "tables/servicesconseil.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <tuple>

using namespace qv;

namespace {

using qvtest::M;
using qvtest::L;
// The name a teacher's folder goes by when a table is opened or linked: surname, three spaces,
// first name, made of the same words as the TProfesseur entries added in SetUp.
const QString kDupont = QStringLiteral("DUPONT   Jean");
const QString kMartin = QStringLiteral("MARTIN   Anne");
const QString kBalises = QStringLiteral("/n1//a1//v1//n2//a2//v2//ln//l1//l2//Op/");

// Grid column of a period's average, counted from the start of that period's block and past its M
// mark columns.
int Moy(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + M + 4;
}
// Grid column of a period's comment, two columns before the average of the same period.
int Appr(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + M + 2;
}

// What the walks show in the wait window and what the user answers.
class ServicesEnregistres : public IServicesFenetres
{
public:
    // Texts are appended in the order they arrive, so a test can compare the places a walk went
    // through as one ordered list.
    void DefinirDossierPatientez(const QString& Texte) override { dossiers << Texte; }
    void DefinirTableauPatientez(const QString& Texte) override { tableau = Texte; }
    void DefinirCompteurPatientez(const QString& Texte, bool) override
    {
        // The counter is stored with the table line shown at that moment, so the pairs are
        // meaningful because a walk sets the table line first and the counter after it.
        compteurs.push_back({ tableau, Texte });
    }
    void MontrerPatientezModal() override { ++modales; }
    // The question is counted before the answer is looked at, so a refused one counts too. On
    // refusal both outputs keep the caller's values; on acceptance both are set from the fields
    // below.
    bool DemanderRepercussions(bool& ElevesSeulement, bool& ReporterNotes) override
    {
        ++questions;
        if (!accepter)
            return false;
        ElevesSeulement = seulement;
        ReporterNotes = reporter;
        return true;
    }

    QStringList dossiers;
    QString tableau;
    std::vector<std::pair<QString, QString>> compteurs; // the table line shown, the counter
    int modales = 0;
    int questions = 0;
    // By default the user accepts, lets the marks go with the student and carries nothing to
    // another class. A test changes these fields through vue before the call that asks.
    bool accepter = true;
    bool seulement = false;
    bool reporter = false;
};

// The council's side of a change of class, as it was asked.
class ConseilEnregistre : public IServicesConseil
{
public:
    // Keeps a reference, not a copy: the vector belongs to the fixture, so the calls can still be
    // read there whoever owns this object, and the vector has to outlive it.
    explicit ConseilEnregistre(std::vector<std::tuple<QString, int, int, int>>& Appels)
        : appels_(Appels)
    {
    }
    // Only the arguments are recorded and nothing is transferred. The table's name is copied at
    // once, so the check made later does not need the table to be still open.
    void TransfererVurorerEleve(TGrilleTableau& Tableau, int IdEleve, int IdTableau, int IdDossier) override
    {
        appels_.emplace_back(Tableau.NomTableau, IdEleve, IdTableau, IdDossier);
    }

private:
    std::vector<std::tuple<QString, int, int, int>>& appels_;
};

// Teachers DUPONT (folder 2) and MARTIN (folder 3), the synthesis folder
// "Conseils" (1). Class 3 (students 11, 12 and the newcomers 13, 14) has
// "Maths 3A" and "Histoire 3A" in DUPONT's folder and the synthesis "3A";
// class 4 (student 21) has "Maths 4A" and "4A". Grouping 5 "Latin" has 12
// alone (a DUPONT table), grouping 6 "Grec" has 12 and 11 (a MARTIN table).
// "3A" imports its Maths column from "Maths 3A", "4A" from "Maths 4A", as
// their teaching teams say.
class RepercussionsElevesTest : public qvtest::BaseTest
{
protected:
    // Fills the global lists in memory first, then creates the folders, then writes the table
    // lists, the tables and the teams into them, and installs the recording services last. The
    // students, guardians and members files are not written here, so a test that needs one of them
    // on disk saves it itself.
    void SetUp() override
    {
        BaseTest::SetUp();
        // The column helpers and the snapshot of a table count M mark columns, so the option is
        // set to the same number before any table is built.
        Options.NombreMaxColonnes = M;
        CreerTableauxPartages();
        // The teacher's number is also the number of his folder: 2 here gives Notes/Doss2 below, 3
        // gives Notes/Doss3.
        ListeProfesseurs.push_back(std::make_shared<TProfesseur>(2, "DUPONT", "Jean", 0, 1, "", ""));
        ListeProfesseurs.push_back(std::make_shared<TProfesseur>(3, "MARTIN", "Anne", 0, 1, "", ""));
        ListeDossSynth.push_back(std::make_shared<TDossSynth>(1, "Conseils", ""));
        ListeClasses.push_back(
            std::make_shared<TClasse>(3, "3A", "Troisième A", 0, 0, int16_t(0), int16_t(0), 0));
        ListeClasses.push_back(
            std::make_shared<TClasse>(4, "4A", "Quatrième A", 0, 0, int16_t(0), int16_t(0), 0));
        const struct
        {
            int id;
            const char* nom;
            const char* prenom;
            const char* date;
            int classe;
        } eleves[] = {
            { 11, "MARTIN", "Paul", "03/04/2011", 3 },
            { 12, "BERNARD", "Zoé", "05/06/2011", 3 },
            { 13, "DURAND", "Léa", "01/02/2011", 3 },
            { 14, "PETIT", "Noé", "07/08/2011", 3 },
            { 21, "ROUX", "Eva", "09/10/2012", 4 },
        };
        std::array<QString, 6> options {};
        for (const auto& e : eleves)
            ListeEleves.push_back(
                std::make_shared<TEleve>(e.id, QString::fromUtf8(e.nom), QString::fromUtf8(e.prenom), e.date,
                    e.classe, "", "F", 0, false, options, false, "*****", "", 0, 0, -1, "", ""));
        ListeRgpments.push_back(std::make_shared<TRgpment>(5, "Latin"));
        ListeRgpments.push_back(std::make_shared<TRgpment>(6, "Grec"));
        // 12 is in both groupings and 11 in Greek alone, so taking 12 out empties one grouping and
        // leaves the other with a member.
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(5, 12));
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(6, 12));
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(6, 11));
        // Class, synthesis folder, table number: class 3 has table 1 of folder 1 and class 4 has
        // table 2, the numbers that end the Synth and pedago file names below.
        ListeSynth.push_back(std::make_shared<TSynth>(3, 1, 1));
        ListeSynth.push_back(std::make_shared<TSynth>(4, 1, 2));

        for (int d : { 2, 3 })
            QDir().mkpath(CheminDossierTableaux(CheminBase, false, d));
        QDir().mkpath(CheminDossierTableaux(CheminBase, true, 1));
        ProchainIdListeTableaux = 0;
        // The first number of an entry has to match the suffix of its table file: "Histoire 3A" is
        // entry 4 and lives in tableau.4. The fourth value is a class number when the flag after
        // it is true and a grouping number when it is false.
        EnregistrerFichierListeTableaux(
            { std::make_shared<TListTableaux>(1, "Maths 3A", TypeTableau::Professeur, 3, true, 0.0),
                std::make_shared<TListTableaux>(2, "Maths 4A", TypeTableau::Professeur, 4, true, 0.0),
                std::make_shared<TListTableaux>(3, "Latin", TypeTableau::Professeur, 5, false, 0.0),
                std::make_shared<TListTableaux>(4, "Histoire 3A", TypeTableau::Professeur, 3, true, 0.0) },
            CheminBase, false, 2);
        EnregistrerFichierListeTableaux(
            { std::make_shared<TListTableaux>(1, "Grec", TypeTableau::Professeur, 6, false, 0.0) },
            CheminBase, false, 3);
        EnregistrerFichierListeTableaux(
            { std::make_shared<TListTableaux>(1, "3A", TypeTableau::SyntheseClasse, 3, true, 0.0),
                std::make_shared<TListTableaux>(2, "4A", TypeTableau::SyntheseClasse, 4, true, 0.0) },
            CheminBase, true, 1);

        EcrireTableau("Notes/Doss2/tableau.1", TableauProfesseur(3, { 11, 12 }));
        EcrireTableau("Notes/Doss2/tableau.2", TableauProfesseur(4, { 21 }));
        EcrireTableau("Notes/Doss2/tableau.3", TableauProfesseur(0, { 12 }, 5));
        // A grouping's table has class 0 and carries the grouping's number instead.
        EcrireTableau("Notes/Doss2/tableau.4", TableauProfesseur(3, { 12, 11 }));
        // 12 comes before 11 here and in "Histoire 3A", but after him in "Maths 3A". A walk that
        // relied on the row position rather than on the student's number would touch the wrong row
        // in one of them.
        EcrireTableau("Notes/Doss3/tableau.1", TableauProfesseur(0, { 12, 11 }, 6));
        EcrireTableau("Synth/Doss1/Synth.1", Synthese(3, { 11, 12 }, "Maths 3A"));
        EcrireTableau("Synth/Doss1/Synth.2", Synthese(4, { 21 }, "Maths 4A"));
        // Subject 1, teacher 2, linked to DUPONT's table 1 (3A) or 2 (4A).
        EcrireEquipe("Synth/Doss1/pedago.1", 1);
        EcrireEquipe("Synth/Doss1/pedago.2", 2);

        auto services = std::make_unique<ServicesEnregistres>();
        // The plain pointer is taken before ownership moves to the installed services. It stays
        // usable until TearDown puts the former services back.
        vue = services.get();
        // Installing hands back the services that were in place; they are kept so that TearDown
        // can restore them for the next test.
        servicesPrecedents_ = InstallerServicesFenetres(std::move(services));
        conseilPrecedent_ = InstallerServicesConseil(std::make_unique<ConseilEnregistre>(appelsConseil));
    }
    void TearDown() override
    {
        // The services are put back in the reverse order of their installation. The recording
        // objects are destroyed when these calls return, so vue must not be used from here on. The
        // base class comes last, once the shared tables are released.
        InstallerServicesConseil(std::move(conseilPrecedent_));
        InstallerServicesFenetres(std::move(servicesPrecedents_));
        LibererTableauxPartages();
        ListePedagoEleves.clear();
        BaseTest::TearDown();
    }

    // One term "T1", the mark column "DS1" and, per student, a mark, an
    // average and a comment; Maths 3A gives 11 the average 14.5.
    static std::unique_ptr<TGrilleTableau> TableauProfesseur(
        int Classe, const std::vector<int>& Ids, int Regroupement = 0)
    {
        auto document = std::make_unique<TGrilleTableau>();
        TGrilleTableau& t = *document;
        t.SetTypeTableau(TypeTableau::Professeur);
        t.SetNombrePeriodes(1);
        t.SetNomPeriode("T1", 0);
        t.SetIdClasse(Classe);
        t.SetIdRegroupement(Regroupement);
        t.SetNombreLignesEleves(static_cast<int>(Ids.size()));
        t.SetNombreEleves(static_cast<int>(Ids.size()));
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 0, "DS1");
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 2, "1");
        for (std::size_t f = 0; f < Ids.size(); ++f) {
            const int ligne = L + static_cast<int>(f);
            // The student's number is set by his rank from 0, whereas the cells take a grid row,
            // which starts at L: rank 1 is row L + 1.
            t.SetIdEleve(static_cast<int>(f), Ids[f]);
            t.SetCellule(1, ligne, kBalises);
            t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), ligne, "14.5");
            t.SetCellule(Moy(0), ligne, "14.5");
            // Three parts separated by "/ -- /": "Bien", "b" and "c". Three different texts show
            // that a change of class carries the whole comment and not its first part alone.
            t.SetCellule(Appr(0), ligne, "Bien/ -- /b/ -- /c");
        }
        return document;
    }

    // One period "P1" whose column 0 (subject 1) imports from Lien.
    static std::unique_ptr<TGrilleTableau> Synthese(
        int Classe, const std::vector<int>& Ids, const QString& Lien)
    {
        auto document = std::make_unique<TGrilleTableau>();
        TGrilleTableau& s = *document;
        s.SetTypeTableau(TypeTableau::SyntheseClasse);
        s.SetNombrePeriodes(1);
        s.SetNomPeriode("P1", 0);
        s.SetIdClasse(Classe);
        s.SetNombreLignesEleves(static_cast<int>(Ids.size()));
        s.SetNombreEleves(static_cast<int>(Ids.size()));
        s.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 0, "1");
        s.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 1, "2");
        s.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 2, "1");
        // The link names the folder and the table by their text, so both must match the teacher's
        // folder name and the table's title in the list.
        s.SetDossierLien(0, 0, kDupont, false);
        s.SetTableauLien(0, 0, Lien, false);
        for (std::size_t i = 0; i < Ids.size(); ++i) {
            s.SetIdEleve(static_cast<int>(i), Ids[i]);
            s.SetCellule(1, L + static_cast<int>(i), kBalises);
            // The synthesis gives its students a comment but no mark. The text differs from the
            // teachers' "Bien", which tells a comment taken from the synthesis from one taken from
            // a teacher's table.
            s.SetCellule(Appr(0), L + static_cast<int>(i), "Conseil/ -- // -- /");
        }
        return document;
    }

    void EcrireTableau(const QString& Nom, const std::unique_ptr<TGrilleTableau>& Document)
    {
        const TGrilleTableau& t = *Document;
        // The snapshot covers L + 4 grid rows, room for four students where the fixture places at
        // most two. The bytes come from the test helpers, not from the program's own saving, so a
        // test starts from a file that the code under test did not write.
        dossier.ecrire(Nom,
            qvtest::OctetsLignes(qvtest::Disposer(qvtest::Instantane(t, 2 * (M + 5), L + 4), 61,
                t.GetNombreLignesEleves(), 1, QString(), true)));
    }

    // A team of one entry, version 2: subject 1, teacher 2, not a
    // sub-subject, linked to table Tableau of folder 2 for period 0.
    void EcrireEquipe(const QString& Nom, int Tableau)
    {
        QByteArray o;
        // Low byte first, then the high one. The next helper does the same with two words, low
        // word first, so entier(2) gives the bytes 02 00 00 00.
        const auto mot = [&o](int v) { o.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
        const auto entier = [&](int v) {
            mot(v & 0xFFFF);
            mot((v >> 16) & 0xFFFF);
        };
        mot(1);
        mot(2);
        o.append(8, '\0');
        entier(1);
        entier(2);
        // One byte for the sub-subject flag, unlike the four-byte numbers around it. The whole
        // file is 33 bytes long: 4 for the two words, 8 zeros, 8 for subject and teacher, 1 for
        // this flag and 12 for the link.
        o.append('\0');
        entier(2);
        entier(Tableau);
        entier(0);
        dossier.ecrire(Nom, o);
    }

    // Opens the table from disk into a new document, so the checks see what was saved and not what
    // a walk held in memory. A failed opening is reported under the table's name and the document
    // is returned anyway, so the test goes on.
    static std::unique_ptr<TGrilleTableau> Relire(const QString& Dossier, const QString& Nom, bool Synthese)
    {
        auto t = std::make_unique<TGrilleTableau>();
        EXPECT_TRUE(t->Ouvrir(Dossier, Nom, true, CheminBase, Synthese)) << Nom.toStdString();
        return t;
    }

    static QList<int> Ids(const std::unique_ptr<TGrilleTableau>& Document)
    {
        // Rows are listed in grid order, including those without a student: -1 marks a row that
        // was emptied and 0 a row kept starred after its student left.
        const TGrilleTableau& t = *Document;
        QList<int> ids;
        for (int e = 0; e < t.GetNombreLignesEleves(); ++e)
            ids << t.GetIdEleve(e);
        return ids;
    }

    // Path below the base folder to file content. Comparing two of these maps catches a file
    // created, deleted or changed by a single byte, which is how the tests prove that a refused
    // action left the disk alone.
    std::map<QString, QByteArray> Fichiers() const { return qvtest::FichiersSousDossier(CheminBase); }

    // Not owned: it points into the installed services.
    ServicesEnregistres* vue = nullptr;
    std::vector<std::tuple<QString, int, int, int>> appelsConseil;
    // The class change test reads this day back as "15/12/2026" in the column that receives the
    // old average.
    qvtest::HorlogeFixe horloge_ { QDateTime(QDate(2026, 12, 15), QTime(9, 30)) };

private:
    // The class change test sets this global to true, so its value is kept here for the length of
    // a test.
    qvtest::Garder<bool> changementClasse_ { ChangementClasseNotes };
    std::unique_ptr<IServicesFenetres> servicesPrecedents_;
    std::unique_ptr<IServicesConseil> conseilPrecedent_;
};

TEST_F(RepercussionsElevesTest, UnEleveAjouteASaClasseRejointSesTroisTableaux)
{
    // Another class's table, busy elsewhere, is not even opened.
    PoserMarqueUtilisation(dossier.fichier("Notes/Doss2/tableau.2"));
    // Read after the mark is set and compared at the end, to show that the walk left the file of
    // class 4 as it was.
    const QByteArray autreClasse = dossier.lire("Notes/Doss2/tableau.2");

    // The result is the number of tables changed: "Maths 3A", "Histoire 3A" and the synthesis
    // "3A". The grouping tables of 11 and 12 are not among them, since 13 joins a class here.
    EXPECT_EQ(AjouterElevesTableaux(true, true, 3, 13, {}), 3);

    const auto maths = Relire(kDupont, "Maths 3A", false);
    EXPECT_EQ(Ids(maths), QList<int>({ 11, 12, 13 }));
    EXPECT_EQ(maths->GetCellule(M + 6, 1), "1");
    // The newcomer goes after the rows in place, whatever their order: 12, 11 becomes 12, 11, 13
    // and is not sorted.
    EXPECT_EQ(Ids(Relire(kDupont, "Histoire 3A", false)), QList<int>({ 12, 11, 13 }));
    const auto synthese = Relire("Conseils", "3A", true);
    EXPECT_EQ(Ids(synthese), QList<int>({ 11, 12, 13 }));
    EXPECT_EQ(synthese->GetCellule(M + 6, 1), "1");
    EXPECT_EQ(dossier.lire("Notes/Doss2/tableau.2"), autreClasse);
    // A table that is due for a change but cannot be written would be listed here. The busy "Maths
    // 4A" is absent because its class is not the one asked for.
    EXPECT_TRUE(ServicesFenetres().NonVerifies().isEmpty());
    EXPECT_EQ(vue->modales, 0);

    // The counter tells the tables changed before the one shown.
    std::map<QString, QString> compteurs(vue->compteurs.begin(), vue->compteurs.end());
    // Traced: nothing is changed yet when "Maths 3A" is shown, so the count is 0; "Maths 4A" comes
    // after it and shows 1 without adding to it; "Histoire 3A" makes it 2 by the time "3A" is
    // shown. The wording changes at 0, 1 and above.
    EXPECT_EQ(compteurs["Tableau : Maths 3A"], "Aucun tableau n'est concerné");
    EXPECT_EQ(compteurs["Tableau : Maths 4A"], "1 tableau est concerné");
    EXPECT_EQ(compteurs["Tableau : 3A"], "2 tableaux sont concernés");
    EXPECT_EQ(vue->compteurs.back().second, "3 tableaux sont concernés");
    EXPECT_TRUE(vue->dossiers.contains("Recherche dans le dossier : " + kMartin));
    EXPECT_TRUE(vue->dossiers.contains("Recherche dans le dossier : Conseils"));

    // The same student again: no table changes, none is written.
    const auto avant = Fichiers();
    EXPECT_EQ(AjouterElevesTableaux(true, true, 3, 13, {}), 0);
    EXPECT_EQ(Fichiers(), avant);
    EXPECT_EQ(vue->compteurs.back().second, "Aucun tableau n'est concerné");
}

TEST_F(RepercussionsElevesTest, UnTableauOccupeOuQuiNePeutSEnregistrerEstListeEtNonCompte)
{
    // The in-use mark is the write bits, which root would write through.
    const QString histoire = dossier.fichier("Notes/Doss2/tableau.4");
    ASSERT_TRUE(PoserMarqueUtilisation(histoire));
    ASSERT_FALSE(
        QFileInfo(histoire).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    // Taken after the mark, so the comparison below concerns the walk and not the marking.
    const QByteArray avant = dossier.lire("Notes/Doss2/tableau.4");

    // Two out of three: the busy "Histoire 3A" is passed over and the walk goes on to the
    // synthesis, which is still updated. The one failure is listed by table and folder, and the
    // window is shown once.
    EXPECT_EQ(AjouterElevesTableaux(true, true, 3, 13, {}), 2);
    EXPECT_EQ(ServicesFenetres().NonVerifies(), QStringList({ "Tableau Histoire 3A du dossier " + kDupont }));
    EXPECT_EQ(vue->modales, 1);
    EXPECT_EQ(dossier.lire("Notes/Doss2/tableau.4"), avant);
    EXPECT_EQ(vue->compteurs.back().second, "2 tableaux sont concernés");
    // Released before the second part, so that "Histoire 3A" is stopped there by the disk and not
    // by its mark.
    OterMarqueUtilisation(histoire);

    // A disk that refuses every write: each save fails, nothing counts.
    const auto fichiers = Fichiers();
    {
        qvtest::EcritureDefaillante disque(0, ENOSPC);
        // Student 14 and not 13 again: 13 is already in two of the tables, which would then need
        // no saving and could not fail. The first argument of the disk object is the number of
        // bytes accepted before the error, here none, and the block ends the failure before the
        // files are read back.
        EXPECT_EQ(AjouterElevesTableaux(true, true, 3, 14, {}), 0);
    }
    EXPECT_EQ(Fichiers(), fichiers);
    // The list holds the tables of this walk and nothing of the previous one, since "Histoire 3A"
    // appears once. The window count goes from 1 to 2: it is shown per walk with failures, not per
    // table.
    EXPECT_EQ(ServicesFenetres().NonVerifies(),
        QStringList({ "Tableau Maths 3A du dossier " + kDupont, "Tableau Histoire 3A du dossier " + kDupont,
            "Tableau 3A du dossier Conseils" }));
    EXPECT_EQ(vue->compteurs.back().second, "Aucun tableau n'est concerné");
    EXPECT_EQ(vue->modales, 2);
}

TEST_F(RepercussionsElevesTest, LesLignesMarqueesDUnRegroupement)
{
    // Adding: the marked rows by the number of the student each shows, one
    // already there. 15 differs from 13 only by case and accents.
    std::array<QString, 6> options {};
    ListeEleves.push_back(std::make_shared<TEleve>(
        15, "durand", "LEA", "01/02/2011", 3, "", "F", 0, false, options, false, "*****", "", 0, 0, -1, "", ""));
    // The last value of a row is the student's number, and it decides: 15 is added, 12 is already
    // there and is not added twice, and 0 stands for a row that matches no student and is skipped.
    const LignesMarquees ajout { { "durand", "LEA", "01/02/2011", 15 }, { "BERNARD", "Zoé", "05/06/2011", 12 },
        { "INCONNU", "X", "01/01/2000", 0 } };
    // With a grouping the student argument is 0, because the marked rows say who is added. The
    // result counts tables, so it is 1 whatever the number of rows.
    EXPECT_EQ(AjouterElevesTableaux(false, false, 6, 0, ajout), 1);
    EXPECT_EQ(Ids(Relire(kMartin, "Grec", false)), QList<int>({ 12, 11, 15 }));

    // Removing asks what becomes of the rows: kept starred ("0") or gone.
    struct Cas
    {
        bool seulement;
        int statut;
    };
    // Answering "the student only" keeps the row with status 0; removing the marks too leaves -1.
    // The table is written again for each case because the one before has changed it.
    for (const Cas c : { Cas { true, 0 }, Cas { false, -1 } }) {
        SCOPED_TRACE(c.statut);
        EcrireTableau("Notes/Doss3/tableau.1", TableauProfesseur(0, { 12, 11 }, 6));
        vue->seulement = c.seulement;
        EXPECT_TRUE(RetirerElevesTableaux(
            RetraitMarquesRegroupement, 6, 0, { { "MARTIN", "Paul", "03/04/2011", 11 } }, {}, true, 0));
        // In both cases the row keeps its place, so the table still has two rows and 12 does not
        // move.
        EXPECT_EQ(Ids(Relire(kMartin, "Grec", false)), QList<int>({ 12, c.statut }));
    }
}

TEST_F(RepercussionsElevesTest, AnnulerLaQuestionNeChangeAucunFichier)
{
    vue->accepter = false;
    const auto avant = Fichiers();
    // Two kinds of removal, by change of class and by marked rows of a grouping, put the question
    // once each. Refusing gives false before a table is saved or the council is called.
    EXPECT_FALSE(RetirerElevesTableaux(RetraitChangementClasse, 3, 11, {}, {}, true, 4));
    EXPECT_FALSE(RetirerElevesTableaux(
        RetraitMarquesRegroupement, 6, 0, { { "MARTIN", "Paul", "03/04/2011", 11 } }, {}, true, 0));
    EXPECT_EQ(vue->questions, 2);
    EXPECT_EQ(Fichiers(), avant);
    EXPECT_TRUE(appelsConseil.empty());
}

TEST_F(RepercussionsElevesTest, LeDernierMembreDUnRegroupementEmporteSesTableaux)
{
    RetirerEleveRegroupements(12);

    // Latin had 12 alone: its table is gone. Grec keeps 11.
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("Notes/Doss2/tableau.3")));
    // -1 says that the name is no longer in the folder's list: the entry goes along with the file,
    // otherwise the list would name a table that does not exist.
    EXPECT_EQ(GetIdTableauParNom("Latin", 2, false), -1);
    EXPECT_EQ(Ids(Relire(kMartin, "Grec", false)), QList<int>({ -1, 11 }));
    ASSERT_EQ(ListeElevesRgr.size(), 1u);
    EXPECT_EQ(ListeElevesRgr[0]->EleveId, 11);
    // SetUp fills the members list in memory only, so this file exists because the removal saved
    // it.
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier("Quarvelo.db7")));
    EXPECT_EQ(vue->dossiers,
        QStringList({ "Recherche dans le regroupement : Latin", "Recherche dans le regroupement : Grec" }));
    ASSERT_GE(vue->compteurs.size(), 2u);
    // This counter counts groupings and, like the one for tables, is shown before the grouping is
    // dealt with: 0 at Latin, 1 at Greek, 2 at the end.
    EXPECT_EQ(vue->compteurs[0].second, "Aucun regroupement n'est concerné");
    EXPECT_EQ(vue->compteurs[1].second, "1 regroupement est concerné");
    EXPECT_EQ(vue->compteurs.back().second, "2 regroupements sont concernés");
    EXPECT_EQ(vue->modales, 0);
}

TEST_F(RepercussionsElevesTest, UnChangementDeClasseEmporteMoyenneAppreciationsEtAvis)
{
    // The editor's run: the old class first, then the new one.
    ChangementClasseNotes = true;
    // The removal and the addition talk to each other through this global list of pieces, so it
    // has to be empty before the first of the two.
    ListePedagoEleves.clear();
    vue->reporter = true;
    EXPECT_TRUE(RetirerElevesTableaux(RetraitChangementClasse, 3, 11, {}, {}, true, 4));
    EXPECT_TRUE(ChangementClasseNotes);
    const auto eleve = ChercherEleveParId(ListeEleves, 11);
    ASSERT_TRUE(eleve);
    // The class is changed between the two calls: the removal works on class 3 and its tables, the
    // addition on class 4, with the student's record already there.
    eleve->ClasseId = 4;
    // Two tables of class 4 receive him, "Maths 4A" and the synthesis "4A".
    EXPECT_EQ(AjouterElevesTableaux(true, true, 4, 11, {}), 2);

    // The old class's tables let him go.
    EXPECT_EQ(Ids(Relire(kDupont, "Maths 3A", false)), QList<int>({ -1, 12 }));
    EXPECT_EQ(Ids(Relire(kDupont, "Histoire 3A", false)), QList<int>({ 12, -1 }));
    EXPECT_EQ(Ids(Relire("Conseils", "3A", true)), QList<int>({ -1, 12 }));

    // The new teacher's table: his average in a column of its own.
    const auto maths = Relire(kDupont, "Maths 4A", false);
    // An assertion that stops the test, because the cells read below are those of row L + 1, which
    // must be his.
    ASSERT_EQ(Ids(maths), QList<int>({ 21, 11 }));
    // "DS1" holds column 0, so the carried average takes the next one, column 1.
    const int colonne = TGrilleTableau::ColonneGrille(0, 1);
    EXPECT_EQ(maths->GetCellule(colonne, 0), "Moy. anc. classe");
    EXPECT_EQ(maths->GetCellule(colonne, 1), "15/12/2026");
    EXPECT_EQ(maths->GetCoefficient(0, 1), "1");
    // Compared as a number, so the way the text is padded does not matter. With coefficient 1 and
    // no other mark, his average in the new table is again 14.5 x 1 / 1. The cell of 21 in that
    // column stays empty, so her average is not touched.
    EXPECT_EQ(ConvertirEnReel(maths->GetCellule(colonne, L + 1)), 14.5);
    EXPECT_TRUE(maths->GetCellule(colonne, L).isEmpty());
    EXPECT_EQ(maths->GetCellule(Appr(0), L + 1), "Bien/ -- /b/ -- /c");
    EXPECT_EQ(ConvertirEnReel(maths->GetMoyenneEleve(0, 1)), 14.5);

    // The new synthesis: the council's comment; the council opinions go
    // through the council code, from the old synthesis to the new one.
    const auto synthese = Relire("Conseils", "4A", true);
    ASSERT_EQ(Ids(synthese), QList<int>({ 21, 11 }));
    EXPECT_EQ(synthese->GetCellule(Appr(0), L + 1), "Conseil/ -- // -- /");
    ASSERT_EQ(appelsConseil.size(), 1u);
    // The table handed over is the old synthesis "3A"; the numbers that follow are the student,
    // then table 2 of folder 1, the new synthesis "4A".
    EXPECT_EQ(appelsConseil[0], std::make_tuple(QStringLiteral("3A"), 11, 2, 1));

    // Every piece went to the new class.
    for (const auto& m : ListePedagoEleves)
        EXPECT_TRUE(m->Reporte) << m->MatiereId << " " << m->Periode;
}

TEST_F(RepercussionsElevesTest, LeChangementDeClasseSansLesNotesLaisseLesLignes)
{
    // "L'élève seulement": the rows stay, the student is listed as gone.
    vue->seulement = true;
    const QByteArray maths = dossier.lire("Notes/Doss2/tableau.1");
    // The last number is the class he goes to. The answer keeps the table file byte for byte, and
    // he is recorded with his former class 3 so that his rows can still be traced to it.
    EXPECT_TRUE(RetirerElevesTableaux(RetraitChangementClasse, 3, 11, {}, {}, false, 4));
    EXPECT_EQ(dossier.lire("Notes/Doss2/tableau.1"), maths);
    ASSERT_EQ(ListeElSupprCla.size(), 1u);
    EXPECT_EQ(ListeElSupprCla[0]->EleveId, 11);
    EXPECT_EQ(ListeElSupprCla[0]->AncienneClasseId, 3);
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier("Quarvelo.db8")));
    EXPECT_TRUE(appelsConseil.empty());

    // Without progress the answer is the choice.
    vue->seulement = false;
    // False does not mean a refusal here, as it does when the sixth argument is true: the rows are
    // removed, as the last check shows. A caller that passes false must read the result as the
    // answer given. The entry left by the first call is taken off the list as well.
    EXPECT_FALSE(RetirerElevesTableaux(RetraitChangementClasse, 3, 11, {}, {}, false, 4));
    EXPECT_TRUE(ListeElSupprCla.empty());
    EXPECT_EQ(Ids(Relire(kDupont, "Maths 3A", false)), QList<int>({ -1, 12 }));
}

TEST_F(RepercussionsElevesTest, SupprimerDesElevesSeulementLesRangeAPart)
{
    ElevesSelectionnes = { ChercherEleveParId(ListeEleves, 11), ChercherEleveParId(ListeEleves, 12) };
    const auto avant = Fichiers();
    // Passed by reference: it receives what the user chose, so a caller can tell afterwards which
    // kind of deletion took place.
    bool seulement = true;
    vue->accepter = false;
    EXPECT_FALSE(SupprimerEleves(seulement));
    EXPECT_EQ(Fichiers(), avant);

    // Kept in the tables, moved to the class of deleted students.
    vue->accepter = true;
    vue->seulement = true;
    EXPECT_TRUE(SupprimerEleves(seulement));
    EXPECT_TRUE(seulement);
    // Nobody leaves the base list; the five students are still there and only the class of two of
    // them changes.
    EXPECT_EQ(ListeEleves.size(), 5u);
    for (int id : { 11, 12 }) {
        const auto eleve = ChercherEleveParId(ListeEleves, id);
        ASSERT_TRUE(eleve) << id;
        EXPECT_EQ(eleve->ClasseId, IdClasseElevesSupprimes);
    }
    ASSERT_EQ(ListeElSupprCla.size(), 2u);
    // The removed students are listed in the order of the selection, so entry 1 is 12.
    EXPECT_EQ(ListeElSupprCla[1]->EleveId, 12);
    EXPECT_EQ(ListeElSupprCla[1]->AncienneClasseId, 3);
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier("Quarvelo.db1")));
    EXPECT_EQ(dossier.lire("Notes/Doss2/tableau.1"), avant.at("Notes/Doss2/tableau.1"));
    // The selection is a global that holds shared pointers to students, so it is emptied before
    // the next test.
    ElevesSelectionnes.clear();
}

TEST_F(RepercussionsElevesTest, SupprimerSeulementSansPouvoirEnregistrerLesElevesNeChangeRien)
{
    // The students file open elsewhere (its write bits off, which root
    // would ignore): the removed-students file is not written either.
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db1")));
    ElevesSelectionnes = { ChercherEleveParId(ListeEleves, 11), ChercherEleveParId(ListeEleves, 12) };
    const auto avant = Fichiers();
    vue->accepter = true;
    vue->seulement = true;
    bool seulement = false;
    // The students must be saved for the removal to stand. When that fails, the memory is put back
    // as well as the disk: the list of removed students stays empty and both students are in class
    // 3 again.
    EXPECT_FALSE(SupprimerEleves(seulement));
    EXPECT_EQ(Fichiers(), avant);
    EXPECT_TRUE(ListeElSupprCla.empty());
    for (int id : { 11, 12 }) {
        const auto eleve = ChercherEleveParId(ListeEleves, id);
        ASSERT_TRUE(eleve) << id;
        EXPECT_EQ(eleve->ClasseId, 3);
    }
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages().at(0).texte.startsWith(
        QStringLiteral("Erreur à l'enregistrement du fichier des élèves (Quarvelo.db1)  : ")));
    ElevesSelectionnes.clear();
}

TEST_F(RepercussionsElevesTest, SupprimerUnEleveEtSesNotes)
{
    // 11 leaves the base, his rows and the Greek group, which keeps 12.
    ElevesSelectionnes = { ChercherEleveParId(ListeEleves, 11) };
    bool seulement = true;
    EXPECT_TRUE(SupprimerEleves(seulement));
    // It went in as true and comes out false, the default answer of the recording window.
    EXPECT_FALSE(seulement);
    EXPECT_EQ(vue->questions, 1);
    EXPECT_FALSE(ChercherEleveParId(ListeEleves, 11));
    EXPECT_EQ(Ids(Relire(kDupont, "Maths 3A", false)), QList<int>({ -1, 12 }));
    EXPECT_EQ(Ids(Relire("Conseils", "3A", true)), QList<int>({ -1, 12 }));
    EXPECT_EQ(Ids(Relire(kMartin, "Grec", false)), QList<int>({ 12, -1 }));
    // Three memberships less that of 11 in Greek: 12 stays in Latin and in Greek.
    EXPECT_EQ(ListeElevesRgr.size(), 2u);

    // The last student of class 4 takes its tables along.
    ElevesSelectionnes = { ChercherEleveParId(ListeEleves, 21) };
    // Class 4 has no student left after 21, so its teacher's table, its synthesis and the team
    // file beside it are deleted. Class 3 still has 12, 13 and 14, which is why its table stays
    // although 11 has gone.
    EXPECT_TRUE(SupprimerEleves(seulement));
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("Notes/Doss2/tableau.2")));
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("Synth/Doss1/Synth.2")));
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("Synth/Doss1/pedago.2")));
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier("Notes/Doss2/tableau.1")));
    ElevesSelectionnes.clear();
}

// 12 leaves Latin, of which he is the only member, and Greek: the members
// file changes with the base or nothing does, tables included.
TEST_F(RepercussionsElevesTest, SupprimerAvecLesNotesSansPouvoirEcrireSesRegroupementsNeChangeRien)
{
    // Both files must exist beforehand: the first to be restored and compared, the second to be
    // marked as in use.
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    ASSERT_TRUE(EnregistrerFichierElevesRegroupements(ListeElevesRgr));
    const QString membres = dossier.fichier("Quarvelo.db7");
    vue->accepter = true;
    vue->seulement = false;
    // Two ways to fail at different moments: a mark refuses the members file, while the full disk
    // lets the students file be written and stops the one after it.
    for (const bool marque : { true, false }) {
        SCOPED_TRACE(marque ? "marqué" : "disque plein");
        // Gone after a first case that deleted him: nothing left to try.
        const auto eleve = ChercherEleveParId(ListeEleves, 12);
        ASSERT_TRUE(eleve);
        ElevesSelectionnes = { eleve };
        messages->Vider();
        const auto avant = Fichiers();
        bool seulement = true;
        if (marque) {
            ASSERT_TRUE(PoserMarqueUtilisation(membres));
            EXPECT_FALSE(SupprimerEleves(seulement));
            // Cleared so that the second case meets the disk error and not the mark.
            ASSERT_TRUE(OterMarqueUtilisation(membres));
        } else {
            // The students file goes through, the members file after it not.
            qvtest::EcritureRefusee disque(qvtest::EcritureRefusee::SaufLePremier(), ENOSPC);
            EXPECT_FALSE(SupprimerEleves(seulement));
        }
        // In the full disk case the new students file had already been written when the members
        // file failed, so equality here means that the former one was put back.
        EXPECT_EQ(Fichiers(), avant);
        EXPECT_TRUE(ChercherEleveParId(ListeEleves, 12));
        EXPECT_EQ(ListeElevesRgr.size(), 3u);
        ASSERT_FALSE(messages->Textes().isEmpty());
        if (marque) {
            EXPECT_EQ(messages->Textes().last(),
                QStringLiteral("La mise à jour du regroupement a échoué. Le fichier des regroupements est "
                               "probablement utilisé. Recommencez ultérieurement."));
        }
    }
    ElevesSelectionnes.clear();

    // Alone, the removal from his groupings refuses the same way.
    ASSERT_TRUE(PoserMarqueUtilisation(membres));
    messages->Vider();
    EXPECT_FALSE(RetirerEleveRegroupements(12));
    EXPECT_EQ(messages->Textes(), QStringList { kMiseAJourRegroupementFichierOccupe });
    EXPECT_EQ(ListeElevesRgr.size(), 3u);
    // 12 is Latin's only member, so a successful removal would have deleted this table. It is
    // still there because the tables are left alone when the members file cannot be written.
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier("Notes/Doss2/tableau.3")));
}

TEST_F(RepercussionsElevesTest, UnEleveEtLaFicheDeSesResponsablesPartentEnsembleOuPasDuTout)
{
    // The key ties the student to the record "ABCDE", the only one of the four that his deletion
    // would remove.
    ChercherEleveParId(ListeEleves, 13)->CleResponsables = QStringLiteral("ABCDE");
    for (const char* cle : { "ABCDE", "FGHIJ", "KLMNO", "PQRST" })
        ListeParents.push_back(std::make_shared<TParent>(QString::fromLatin1(cle), 0, 0, "N1", "N2", "P1", "P2", "", "",
            "", "", "", "", "", "", "", ""));
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    ASSERT_TRUE(EnregistrerFichierResponsables(ListeParents));
    const auto avant = Fichiers();
    {
        // Room for the new students file, not for the guardians file after it.
        qvtest::EcritureDefaillante disque(long(avant.at("Quarvelo.db1").size()), ENOSPC);
        // The disk accepts as many bytes as the old students file. The new one is shorter by one
        // student, which leaves a little room, and the three guardians that remain must not fit in
        // it; this is what the extra records are for. The failure comes between the two files, and
        // the first has to be undone.
        EXPECT_FALSE(SupprimerEleveBase(13));
    }
    EXPECT_EQ(Fichiers(), avant);
    EXPECT_TRUE(ChercherEleveParId(ListeEleves, 13));
    EXPECT_EQ(ListeParents.size(), 4u);
    EXPECT_EQ(messages->Messages().size(), 1);
}

TEST_F(RepercussionsElevesTest, UnFichierDesElevesOccupeGardeLEleve)
{
    // A successful deletion saves the students file, which puts it on disk so that it can be
    // marked on the next line.
    ASSERT_TRUE(SupprimerEleveBase(13));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db1")));
    const QByteArray avant = dossier.lire("Quarvelo.db1");
    EXPECT_FALSE(SupprimerEleveBase(14));
    EXPECT_TRUE(ChercherEleveParId(ListeEleves, 14));
    EXPECT_EQ(dossier.lire("Quarvelo.db1"), avant);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages().at(0).texte,
        QStringLiteral("La mise à jour de l'élève a échoué. Le fichier des élèves est probablement utilisé. "
                       "Recommencez ultérieurement."));

    // A grouping left while its members file is busy elsewhere.
    ASSERT_TRUE(EnregistrerFichierElevesRegroupements(ListeElevesRgr));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db7")));
    // The grouping comes first, then the student. The refusal leaves the three memberships in
    // memory.
    EXPECT_FALSE(RetirerDuRegroupement(6, 11));
    EXPECT_EQ(ListeElevesRgr.size(), 3u);
}

} // namespace
