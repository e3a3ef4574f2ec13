/*
 * Checks how the council's data set is read from its text file, written back and matched with the
 * class synthesis. Bloc and Fichier build a file line by line, and the fixture's Lire stores it
 * and reads it into a new set. The line order matters throughout: three counts, a block per
 * period, two lines per student for the key, then a year block. Synthese supplies the grid whose
 * students the set is aligned with and whose labels limit the opinion codes. The clock is fixed,
 * since missing dates are filled in with today's.
 */
#include "commun/basetest.h"
#include "commun/fichiersnonordinaires.h"
#include "commun/gardes.h"
#include "commun/octets.h"

#include "base/fichiersbase.h"
#include "base/fichieroptions.h"
#include "platform/fichiertexte.h"
#include "council/donneesvurorer.h"
#include "council/globalesvurorer.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

// The code of an opinion that was never given. It stands as -1 in the file, and it is not the same
// as 0, which is a real opinion.
constexpr uint8_t Vide = TDonneesVurorer::CodeVide;

// The lines of a council file, CR LF each, their texts in Windows-1252.
QByteArray Fichier(const QStringList& Lignes)
{
    // The last line gets its CR LF too, as in the files the writer produces, so the result can be
    // compared with them byte for byte.
    QByteArray octets;
    for (const QString& ligne : Lignes)
        octets += qvtest::Cp(ligne.toUtf8().constData()) + "\r\n";
    return octets;
}

// A period block: date, four delegates, three remarks, the subject rows,
// then six lines per student given as {synthesis, orientation, text, exam}.
QStringList Bloc(const QString& Date, const QStringList& Delegues, const QStringList& Remarques,
                 const QStringList& Matieres, const QList<QStringList>& Eleves)
{
    // The reader goes by position, so four delegates and three remarks must be given, and four
    // texts per student; one fewer shifts the lines after it. With two subjects and two students a
    // block has 1 + 4 + 3 + 2 + 2 * 6 = 22 lines.
    QStringList lignes{Date};
    lignes << Delegues << Remarques << Matieres;
    for (const QStringList& e : Eleves)
        lignes << QString() << QString() << e[0] << e[1] << e[2] << e[3];
    return lignes;
}

// A synthesis of two normal periods whose rows hold these students.
std::unique_ptr<TGrilleTableau> Synthese(const QList<int>& Ids)
{
    auto t = std::make_unique<TGrilleTableau>();
    t->SetTypeTableau(TypeTableau::SyntheseClasse);
    t->SetNombrePeriodes(2);
    // The rows are created before the ids are put in them.
    t->SetNombreLignesEleves(int(Ids.size()));
    t->SetNombreEleves(int(Ids.size()));
    for (int k = 0; k < Ids.size(); ++k)
        t->SetIdEleve(k, Ids[k]);
    const char* libelles[] = {"Félicitations", "Compliments", "Encouragements", "Avertissement travail",
                              "Avertissement conduite"};
    // Slots 37 to 41 hold the synthesis opinions in code order, so code 2 is slot 39,
    // "Encouragements".
    for (int i = 0; i < 5; ++i)
        t->TextesBulletin[std::size_t(37 + i)] = QString::fromUtf8(libelles[i]);
    t->TextesBulletin[4] = QStringLiteral("Admis en classe supérieure");
    t->TextesBulletin[5] = QStringLiteral("Redoublement");
    t->TextesBulletin[6] = QStringLiteral("Réorientation");
    t->TextesBulletin[7] = QStringLiteral("Très favorable");
    t->TextesBulletin[8] = QStringLiteral("Favorable");
    t->TextesBulletin[9] = QStringLiteral("Assez favorable");
    t->TextesBulletin[10] = QStringLiteral("Doit faire ses preuves à l'examen");
    return t;
}

class DonneesVurorerTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = 100;
    }

    // Reads the lines as a council file, in a set of its own.
    std::unique_ptr<TDonneesVurorer> Lire(const QStringList& Lignes, bool* Lu = nullptr, uint8_t Mode = 1,
                                          TGrilleTableau* Tableau = nullptr)
    {
        // The file is replaced at each call and the set is new, so a test can read several files
        // in a row without values of the one before remaining.
        dossier.ecrire(QStringLiteral("vurorer.1"), Fichier(Lignes));
        auto d = std::make_unique<TDonneesVurorer>();
        const bool lu = d->LireFichierVurorer(dossier.fichier(QStringLiteral("vurorer.1")), Mode, Tableau);
        if (Lu)
            *Lu = lu;
        return d;
    }

    // The day that the tests expect as "14/01/2027" wherever the set fills in a date itself.
    qvtest::HorlogeFixe horloge{QDateTime(QDate(2027, 1, 14), QTime(10, 0))};
    qvtest::Garder<bool> modifie{TableauModifie};
};

// The œ of the last name exists in Windows-1252 but not in Latin-1, so a mix-up of the two
// encodings shows.
const QStringList kDelegues{"Mme Dupré", "M. Lefèvre", "Zoé Martin", "Noé Bœuf"};

// Two periods, two subject rows, two students, a year block: every value
// as the writer puts it, so it reads and writes back the same bytes.
QStringList FichierComplet()
{
    // Two periods, two subject rows and two students. The year block comes after the student keys,
    // not next to the period blocks.
    QStringList l{"2", "2", "2"};
    l << Bloc("12/12/2026", kDelegues, {"Vie scolaire sérieuse", "Parents : rien à signaler", "Élèves : cœur"},
              {"Bon trimestre en français", ""}, {{"0", "3", "Bac pro œnologie", "1"}, {"-1", "0", "", "-1"}});
    l << Bloc("20/03/2027", kDelegues, {"", "", ""}, {"x", "Des progrès à l'oral"},
              {{"2", "1", "", "2"}, {"5", "0", "", "0"}});
    l << "101" << "" << "102" << "";
    l << Bloc("30/06/2027", kDelegues, {"Année calme", "", ""}, {"", ""}, {{"4", "2", "", "4"}, {"-1", "-1", "", "-1"}});
    return l;
}

TEST_F(DonneesVurorerTest, UnFichierRelEtRecritDonneLesMemesOctets)
{
    const QByteArray octets = Fichier(FichierComplet());
    // Makes sure that the sample really holds an é, an œ and CR LF; in plain ASCII the comparison
    // of bytes would say nothing about the encoding.
    ASSERT_TRUE(octets.contains("\xe9") && octets.contains("\x9c") && octets.contains("\r\n"));
    bool lu = false;
    auto d = Lire(FichierComplet(), &lu);
    ASSERT_TRUE(lu);
    EXPECT_EQ(d->NombrePeriodesVurorer, 2);
    EXPECT_EQ(d->NombreMatieresVurorer, 2);
    EXPECT_EQ(d->NombreElevesVurorer, 2);
    // The first index is the row: 0 the date, 1 to 4 the delegates, 5 to 7 the remarks, then the
    // subjects from 8. The second is the period, with the year in the column after the last one,
    // here 2.
    EXPECT_EQ(d->DonneesVurorer[4][1], QStringLiteral("Noé Bœuf"));
    EXPECT_EQ(d->DonneesVurorer[9][1], QStringLiteral("Des progrès à l'oral"));
    EXPECT_EQ(d->TextesOrientation[0][0], QStringLiteral("Bac pro œnologie"));
    EXPECT_EQ(d->AvisSynthese[1][0], Vide);
    EXPECT_EQ(d->AvisOrientation[0][2], 2);
    EXPECT_EQ(d->ClesElevesVurorer[1], QStringLiteral("102"));

    const QString copie = dossier.fichier(QStringLiteral("copie"));
    // With false and no grid, the set is written as it stands.
    d->EnregistrerFichierVurorer(copie, false);
    EXPECT_EQ(dossier.lire(QStringLiteral("copie")), octets);
}

TEST_F(DonneesVurorerTest, CasDeLecture)
{
    // Period 1's delegates and an empty date; a code that is no number; no
    // year block after the ids.
    QStringList l{"2", "0", "1"};
    // Each bad value has its own place in these two blocks: "abc" and "x" are not numbers, and
    // "300" and "-2" do not fit in a byte.
    l << Bloc("", kDelegues, {"a", "b", "c"}, {}, {{"abc", "-1", "t", "300"}});
    l << Bloc("", {"Autre 1", "Autre 2", "Autre 3", "Autre 4"}, {"", "", ""}, {}, {{"3", "x", "", "-2"}});
    l << "7" << "seconde";
    bool lu = false;
    auto d = Lire(l, &lu);
    ASSERT_TRUE(lu);
    // An empty date is replaced by the clock's day, in both periods.
    EXPECT_EQ(d->DonneesVurorer[0][0], QStringLiteral("14/01/2027"));
    EXPECT_EQ(d->DonneesVurorer[0][1], QStringLiteral("14/01/2027"));
    // The second period's own delegates, "Autre 1" to "Autre 4", give way to those of the first.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(d->DonneesVurorer[r][1], kDelegues[r - 1]) << r;
    // A text that is no number reads as 0, a real opinion, and not as Vide.
    EXPECT_EQ(d->AvisSynthese[0][0], 0);
    EXPECT_EQ(d->AvisOrientation[0][0], Vide);
    // The codes are kept in a byte, so 300 wraps to 44, and -2 below to 254.
    EXPECT_EQ(d->AvisExamen[0][0], 300 % 256);
    EXPECT_EQ(d->AvisOrientation[0][1], 0);
    EXPECT_EQ(d->AvisExamen[0][1], 254);
    // The line after the student's key is kept in mode 1.
    EXPECT_EQ(d->SecondesLignesVurorer[0], QStringLiteral("seconde"));
    // Without a year block, its column stays empty.
    EXPECT_TRUE(d->DonneesVurorer[0][2].isEmpty());
    EXPECT_EQ(d->AvisSynthese[0][2], Vide);

    // Mode 3 does not keep the second line.
    d = Lire(l, &lu, 3, Synthese({7}).get());
    EXPECT_TRUE(d->SecondesLignesVurorer[0].isEmpty());

    // A file cut short reads empty texts and code 0.
    d = Lire({"1", "0", "1", "01/02/2027", "Mme A"}, &lu);
    ASSERT_TRUE(lu);
    EXPECT_EQ(d->DonneesVurorer[1][0], QStringLiteral("Mme A"));
    // A missing line counts as an empty text, which gives code 0; Vide takes an explicit -1.
    EXPECT_EQ(d->AvisSynthese[0][0], 0);
    EXPECT_TRUE(d->ClesElevesVurorer[0].isEmpty());
}

// A student count of zero, below zero or not a number makes the reading return false. The counts
// of periods and subjects have been taken by then, but nothing of the first block.
TEST_F(DonneesVurorerTest, SansEleveLaLectureEchoue)
{
    for (const char* nombre : {"0", "-3", "aucun"}) {
        bool lu = true;
        // lu starts out true, so the false checked below must come from the reading itself.
        auto d = Lire({"3", "4", nombre, "01/02/2027", "Mme A"}, &lu);
        EXPECT_FALSE(lu) << nombre;
        EXPECT_EQ(d->NombreElevesVurorer, 0);
        EXPECT_EQ(d->NombrePeriodesVurorer, 3);
        EXPECT_EQ(d->NombreMatieresVurorer, 4);
        EXPECT_TRUE(d->DonneesVurorer[1][0].isEmpty());
    }
}

TEST_F(DonneesVurorerTest, CeQuiNEstPasUnFichierEstRefuseSansAttendre)
{
    const QString chemin = dossier.fichier(QStringLiteral("vurorer.1"));
    for (const auto genre : qvtest::kGenresSpeciaux) {
        const qvtest::FichierSpecial special(chemin, genre);
        ASSERT_TRUE(special.Cree());
        TDonneesVurorer d;
        QString erreur;
        // If nothing is thrown, erreur stays empty and the comparison below fails, so the refusal
        // is required along with its exact text.
        try {
            d.LireFichierVurorer(chemin, 1);
        } catch (const ErreurFichierBase& e) {
            erreur = e.Texte();
        }
        EXPECT_EQ(erreur, kPasFichierOrdinaire) << special.Nom();
        EXPECT_FALSE(special.Debloquee());
    }
}

TEST_F(DonneesVurorerTest, AuDelaDeLaCapaciteLeResteGardeSaPlace)
{
    // 250 students and 95 subject rows: the council keeps 200 and 93, and
    // period 1, the ids and the year block are read where they lie.
    constexpr int N = 250;
    // Two rows over the limit of 93, and 50 students over the limit of 200, so the reader has to
    // pass over lines both in the middle of a block and at its end.
    constexpr int S = 95;
    QStringList matieres;
    for (int s = 0; s < S; ++s)
        matieres << QStringLiteral("matière %1").arg(s);
    // The codes and texts depend on both the period and the student, so a value read from the
    // wrong place does not match.
    const auto eleves = [](int p) {
        QList<QStringList> e;
        for (int i = 0; i < N; ++i)
            e << QStringList{QString::number((i + p) % 5), "1", QStringLiteral("t%1-%2").arg(p).arg(i), "2"};
        return e;
    };
    QStringList l{"2", QString::number(S), QString::number(N)};
    l << Bloc("01/12/2026", kDelegues, {"r0", "", ""}, matieres, eleves(0));
    l << Bloc("01/03/2027", kDelegues, {"r1", "", ""}, matieres, eleves(1));
    for (int i = 0; i < N; ++i)
        l << QString::number(1000 + i) << "";
    l << Bloc("30/06/2027", kDelegues, {"année", "", ""}, matieres, eleves(2));
    bool lu = false;
    auto d = Lire(l, &lu);
    ASSERT_TRUE(lu);
    EXPECT_EQ(d->NombreElevesVurorer, 200);
    EXPECT_EQ(d->NombreMatieresVurorer, 93);
    // The right date here means that the first block's surplus was passed over: 2 subject lines
    // and 50 * 6 = 300 student lines.
    EXPECT_EQ(d->DonneesVurorer[0][1], QStringLiteral("01/03/2027"));
    EXPECT_EQ(d->DonneesVurorer[5][1], QStringLiteral("r1"));
    // The last subject that is kept: index 92 of 93, after the eight rows of date, delegates and
    // remarks.
    EXPECT_EQ(d->DonneesVurorer[8 + 92][1], QStringLiteral("matière 92"));
    EXPECT_EQ(d->TextesOrientation[199][1], QStringLiteral("t1-199"));
    // Student 3 in period 1 was given (3 + 1) % 5 = 4.
    EXPECT_EQ(d->AvisSynthese[3][1], 4);
    EXPECT_EQ(d->ClesElevesVurorer[0], QStringLiteral("1000"));
    EXPECT_EQ(d->ClesElevesVurorer[199], QStringLiteral("1199"));
    EXPECT_TRUE(d->ClesElevesVurorer[200].isEmpty());
    // The year block is found after the keys of the 250 students, including the 100 lines of the
    // 50 that are not kept.
    EXPECT_EQ(d->DonneesVurorer[5][2], QStringLiteral("année"));
    EXPECT_EQ(d->TextesOrientation[10][2], QStringLiteral("t2-10"));
}

TEST_F(DonneesVurorerTest, DesPeriodesAnnonceesSansFinSArretentALaFinDuFichier)
{
    // 2,147,483,647 periods announced in a few bytes: the reading ends with
    // the file, in a child that an alarm stops after a few seconds.
    dossier.ecrire(QStringLiteral("vurorer.1"), Fichier({"2147483647", "1", "1", "01/12/2026", "Mme A"}));
    const QString chemin = dossier.fichier(QStringLiteral("vurorer.1"));
    // The reading runs in a child process because a loop of that length could not be stopped from
    // inside the test. The alarm's signal ends the child, and the parent goes on and reports it.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so it does not run the destructors and the rest of the test
    // program a second time. Its exit code is 0 when the reading succeeded, the period count was
    // capped at NombreMaxPeriodes and the first two lines are in place.
    if (pid == 0) {
        ::alarm(5);
        TDonneesVurorer d;
        const bool lu = d.LireFichierVurorer(chemin, 1);
        ::_exit(lu && d.NombrePeriodesVurorer == TDonneesVurorer::NombreMaxPeriodes
                        && d.DonneesVurorer[0][0] == QStringLiteral("01/12/2026")
                        && d.DonneesVurorer[1][0] == QStringLiteral("Mme A")
                    ? 0
                    : 1);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    // An exit by signal is told apart first, since WEXITSTATUS has a meaning only after a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(etat)) << "stopped by signal " << WTERMSIG(etat);
    EXPECT_EQ(WEXITSTATUS(etat), 0);
}

TEST_F(DonneesVurorerTest, UnCodeJamaisDonneSEcritMoinsUn)
{
    // The set is filled by hand and never initialised from a synthesis, so the codes that are not
    // assigned still have their starting value.
    TDonneesVurorer d;
    d.NombrePeriodesVurorer = 1;
    d.NombreElevesVurorer = 1;
    d.ClesElevesVurorer[0] = QStringLiteral("5");
    d.AvisSynthese[0][0] = 2;
    d.EnregistrerFichierVurorer(dossier.fichier(QStringLiteral("v")), false);
    // Counts, an empty period block whose student has opinion 2 and every
    // other code unset, the id, then the empty year block.
    QStringList attendu{"1", "0", "1"};
    // Ten empty lines are the eight of date, delegates and remarks plus the student's first two.
    // The empty date is written empty; it is the reader that fills in the day.
    attendu << QStringList(10, QString()) << "2" << "-1" << "" << "-1" << "5" << "";
    attendu << QStringList(10, QString()) << "-1" << "-1" << "" << "-1";
    EXPECT_EQ(dossier.lire(QStringLiteral("v")), Fichier(attendu));
    auto relu = std::make_unique<TDonneesVurorer>();
    ASSERT_TRUE(relu->LireFichierVurorer(dossier.fichier(QStringLiteral("v")), 1));
    // The -1 comes back as Vide, so a code that was never given survives a save and a reload.
    EXPECT_EQ(relu->AvisOrientation[0][0], Vide);
    EXPECT_EQ(relu->AvisSynthese[0][0], 2);
}

TEST_F(DonneesVurorerTest, UnFichierIllisibleOuProtegeRemonteSonErreur)
{
    TDonneesVurorer d;
    EXPECT_THROW(d.LireFichierVurorer(dossier.fichier(QStringLiteral("absent")), 1), ErreurFichierBase);
    // The save does not create the missing folder "absent"; it fails.
    EXPECT_THROW(d.EnregistrerFichierVurorer(dossier.fichier(QStringLiteral("absent/vurorer.1")), false),
                 ErreurFichierBase);

    // A file marked in use elsewhere stays whole.
    dossier.ecrire(QStringLiteral("vurorer.2"), "ancien\r\n");
    const QString chemin = dossier.fichier(QStringLiteral("vurorer.2"));
    // Without the owner's write permission the file counts as in use, and the save must fail
    // before it has changed a byte.
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_THROW(d.EnregistrerFichierVurorer(chemin, false), ErreurFichierBase);
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(dossier.lire(QStringLiteral("vurorer.2")), QByteArray("ancien\r\n"));
}

TEST_F(DonneesVurorerTest, LesElevesSuiventCeuxDeLaSynthese)
{
    // Council [A, B, C, D], synthesis {A, C, E}.
    QStringList l{"1", "0", "4"};
    // The code, text and exam opinion differ from student to student, so a value that ends up in
    // another slot is noticed.
    l << Bloc("01/12/2026", kDelegues, {"", "", ""}, {},
              {{"0", "1", "a", "1"}, {"1", "2", "b", "2"}, {"2", "3", "c", "3"}, {"3", "1", "d", "4"}});
    l << "1" << "" << "2" << "" << "3" << "" << "4" << "";
    auto synthese = Synthese({1, 3, 5});
    bool lu = false;
    // Mode 2 takes the grid's students as the reference: the set ends up with the same ones in the
    // same order.
    auto d = Lire(l, &lu, 2, synthese.get());
    ASSERT_TRUE(lu);
    ASSERT_EQ(d->NombreElevesVurorer, 3);
    EXPECT_EQ(d->ClesElevesVurorer[0], QStringLiteral("1"));
    EXPECT_EQ(d->ClesElevesVurorer[1], QStringLiteral("3"));
    EXPECT_EQ(d->ClesElevesVurorer[2], QStringLiteral("5"));
    // The student with key 3 moves from slot 2 to slot 1 and brings the text "c" and exam code 3
    // along. Keys 2 and 4 are not in the synthesis and go.
    EXPECT_EQ(d->TextesOrientation[1][0], QStringLiteral("c"));
    EXPECT_EQ(d->AvisExamen[1][0], 3);
    for (int c = 0; c < TDonneesVurorer::NombreColonnesEleves; ++c) {
        // Student 5 is new to the council and gets starting codes in each column, the year
        // included: 5 for the synthesis, 0 for the other two. These are not Vide.
        EXPECT_EQ(d->AvisSynthese[2][c], 5);
        EXPECT_EQ(d->AvisOrientation[2][c], 0);
        EXPECT_EQ(d->AvisExamen[2][c], 0);
    }
    EXPECT_TRUE(d->ClesElevesVurorer[3].isEmpty());
    // The slot freed by going from four students to three is emptied, so nothing of the old fourth
    // student remains.
    EXPECT_EQ(d->AvisSynthese[3][0], Vide);

    // The same key twice keeps its first entry, in the first slots too.
    l = QStringList{"1", "0", "4"};
    l << Bloc("01/12/2026", kDelegues, {"", "", ""}, {},
              {{"0", "1", "premier", "1"}, {"1", "2", "second", "2"}, {"2", "3", "huit", "3"}, {"3", "1", "", "4"}});
    l << "7" << "" << "7" << "" << "8" << "" << "7" << "";
    // The keys in the file are 7, 7, 8, 7. The first 7 keeps slot 0, and 8 comes down from slot 2
    // to slot 1, over the second 7.
    auto deux = Synthese({7, 8});
    d = Lire(l, &lu, 2, deux.get());
    ASSERT_EQ(d->NombreElevesVurorer, 2);
    EXPECT_EQ(d->TextesOrientation[0][0], QStringLiteral("premier"));
    EXPECT_EQ(d->TextesOrientation[1][0], QStringLiteral("huit"));
}

TEST_F(DonneesVurorerTest, LesAppreciationsVontEtViennentDeLaSynthese)
{
    auto synthese = Synthese({1, 2});
    // The three parts are the observation, the behaviour and the school life. The first index is
    // the period, and period 2 is the year after the two normal ones.
    synthese->SetAppreciation(0, 0, QStringLiteral("Obs 1/ -- /Comp 1/ -- /Vie scolaire 1"));
    synthese->SetAppreciation(1, 0, QStringLiteral("Obs 2/ -- /Comp 2/ -- /Vie scolaire 2"));
    synthese->SetAppreciation(2, 0, QStringLiteral("Obs an/ -- /Comp an/ -- /Vie an"));
    synthese->SetPeriodeCourante(1);

    auto d = std::make_unique<TDonneesVurorer>();
    d->InitialiserNouveauVurorer(*synthese);
    EXPECT_EQ(d->NombrePeriodesVurorer, 2);
    EXPECT_EQ(d->NombreElevesVurorer, 2);
    EXPECT_EQ(d->DonneesVurorer[0][2], QStringLiteral("14/01/2027"));
    EXPECT_EQ(d->ClesElevesVurorer[1], QStringLiteral("2"));
    // A new council starts with the same codes as a student added to an existing one, 5 and 0.
    EXPECT_EQ(d->AvisSynthese[1][0], 5);
    EXPECT_EQ(d->AvisOrientation[1][0], 0);
    EXPECT_EQ(d->ObservationsVurorer[0][1], QStringLiteral("Obs 2"));
    EXPECT_EQ(d->ComportementsVurorer[0][2], QStringLiteral("Comp an"));

    // In the council's arrays the student comes first and the period second, the reverse of the
    // grid's appreciations.
    d->ObservationsVurorer[0][1] = QStringLiteral("Nouvelle obs");
    d->ComportementsVurorer[0][2] = QStringLiteral("Nouveau comp");
    TDonneesVurorer::Saisie saisie;
    saisie.Delegues = {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("E1"), QStringLiteral("E2")};
    QMap<int, QString> grille;
    // The save calls this function for the appreciations of the period on display. The map is
    // captured by reference, so it must outlive the save.
    saisie.GrilleAppreciations = [&grille](int Eleve, const QString& Texte) { grille[Eleve] = Texte; };
    // Cleared first, so that the true found afterwards is the work of the save.
    TableauModifie = false;
    d->EnregistrerFichierVurorer(dossier.fichier(QStringLiteral("v")), true, saisie, synthese.get());

    // The observation and the behaviour are put back from the council's arrays, while the third
    // part, which was not changed here, stays.
    EXPECT_EQ(synthese->GetAppreciation(1, 0), QStringLiteral("Nouvelle obs/ -- /Comp 2/ -- /Vie scolaire 2"));
    EXPECT_EQ(synthese->GetAppreciation(2, 0), QStringLiteral("Obs an/ -- /Nouveau comp/ -- /Vie an"));
    EXPECT_EQ(synthese->GetAppreciation(0, 0), QStringLiteral("Obs 1/ -- /Comp 1/ -- /Vie scolaire 1"));
    // Period 1 is current, so the display receives that period's texts, one for each of the two
    // students, and not the year's text that was changed as well.
    EXPECT_EQ(grille.value(0), QStringLiteral("Nouvelle obs/ -- /Comp 2/ -- /Vie scolaire 2"));
    EXPECT_EQ(grille.size(), 2);
    EXPECT_TRUE(TableauModifie);
    const QStringList lignes = QString::fromLatin1(dossier.lire(QStringLiteral("v"))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lignes.mid(4, 4), (QStringList{"P1", "P2", "E1", "E2"}));
}

TEST_F(DonneesVurorerTest, AvisDUnEleve)
{
    QStringList l{"2", "0", "2"};
    // The texts of a student are in file order: synthesis, orientation, free text, exam. The cases
    // below list the orientation first, then the exam, then the synthesis.
    l << Bloc("01/12/2026", kDelegues, {"", "", ""}, {}, {{"1", "0", "", "2"}, {"-1", "3", "BTS", "-1"}});
    l << Bloc("01/03/2027", kDelegues, {"", "", ""}, {}, {{"9", "1", "", "0"}, {"4", "3", "CAP", "4"}});
    l << "11" << "" << "12" << "";
    auto synthese = Synthese({11, 12});
    auto d = Lire(l);
    struct Cas
    {
        // For "none of them" the synthesis and the exam give 5 and the orientation 4. Student 11's
        // synthesis code 9 in period 1 therefore comes back as 5, and period 10, which does not
        // exist, gives none for the three.
        int eleve, periode, orientation, examen, synthese;
        const char* texte;
    };
    // Codes go through the synthesis's labels: an unset code or one beyond
    // the labels comes back as "none of them".
    const Cas cas[] = {
        {11, 0, 0, 2, 1, ""},
        {12, 0, 3, 5, 5, "BTS"},
        {11, 1, 1, 0, 5, ""},
        {12, 1, 3, 4, 4, "CAP"},
        {12, 10, 4, 5, 5, ""},
        {13, 0, -1, -1, -1, "inchangé"},
    };
    for (const Cas& c : cas) {
        // 99 is not an expected answer, so each variable must have been written, even for the
        // unknown student 13, who gets -1 three times. That student's text is left as it was.
        int o = 99, e = 99, s = 99;
        QString texte = QStringLiteral("inchangé");
        d->LireAvisEleve(false, *synthese, c.eleve, c.periode, o, e, s, texte);
        EXPECT_EQ(o, c.orientation) << c.eleve << " " << c.periode;
        EXPECT_EQ(e, c.examen) << c.eleve << " " << c.periode;
        EXPECT_EQ(s, c.synthese) << c.eleve << " " << c.periode;
        EXPECT_EQ(texte, QString::fromUtf8(c.texte)) << c.eleve << " " << c.periode;
    }
}

} // namespace

TEST_F(DonneesVurorerTest, UnNouveauConseilEtLaReconciliationRestentDansLesBornes)
{
    // 100 subject columns and 250 students: the council keeps 93 and 200.
    QList<int> ids;
    for (int k = 0; k < 250; ++k)
        ids << 1000 + k;
    auto synthese = Synthese(ids);
    // Writing in column 99 brings the grid to 100 columns, which the next line confirms before the
    // limit of 93 is tested.
    synthese->SetCellule(TGrilleTableau::ColonneGrille(0, 99), 0, QStringLiteral("Option"));
    ASSERT_EQ(synthese->GetNombreColonnes(0, true), 100);
    auto d = std::make_unique<TDonneesVurorer>();
    d->InitialiserNouveauVurorer(*synthese);
    EXPECT_EQ(d->NombreMatieresVurorer, TDonneesVurorer::NombreMaxMatieres);
    EXPECT_EQ(d->NombreElevesVurorer, TDonneesVurorer::NombreMaxEleves);
    EXPECT_TRUE(d->ClesElevesVurorer[200].isEmpty());

    // A council of 199 students matched with the 250: one more, then full.
    QStringList l{"1", "0", "199"};
    QList<QStringList> eleves;
    // The keys given to these 199 students are 1000 to 1198, the first 199 of the synthesis, so
    // none of them is dropped in the matching.
    for (int i = 0; i < 199; ++i)
        eleves << QStringList{"0", "0", "", "0"};
    l << Bloc("01/12/2026", kDelegues, {"", "", ""}, {}, eleves);
    for (int i = 0; i < 199; ++i)
        l << QString::number(1000 + i) << QString();
    bool lu = false;
    d = Lire(l, &lu, 2, synthese.get());
    ASSERT_TRUE(lu);
    // The first student missing from the council, 1199, takes the last free slot, 199. The 50
    // after it find no room and are left out.
    EXPECT_EQ(d->NombreElevesVurorer, 200);
    EXPECT_EQ(d->ClesElevesVurorer[199], "1199");
    EXPECT_TRUE(d->ClesElevesVurorer[200].isEmpty());
}
