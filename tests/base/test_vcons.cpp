/*
 * Checks how the registry of class sets is kept in memory and on disk: reading, writing, updating,
 * sorting, and preparing the folder of the school year. The fixture points the program's global
 * paths at a test folder and starts with an empty ListeVCons. The tests then put hand-built bytes
 * in that folder or entries in the list, call the functions under test, and compare the list, the
 * file bytes and the recorded message boxes. List, current set, clock and message handler are
 * global state, so they are reset or put back around the tests. The last tests cover the loading
 * journal, module closing and waiting for a medium.
 */
#include "commun/affichage.h"
#include "commun/autreutilisateur.h"
#include "commun/comptebips.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/octets.h"

#include "base/globales.h"
#include "base/vcons.h"
#include "platform/arretprogramme.h"
#include "platform/boitemessage.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QPixmap>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;
using qvtest::Cp;
using qvtest::DossierTest;
using qvtest::ArretDemande;
using qvtest::Octets;

namespace {

// One registry entry in plain values, with the fields in the order in which Enregistrement lays
// them out.
struct Jeu
{
    const char* dossier;
    const char* selection;
    int32_t numDossier;
    int32_t numSelection;
    const char* motDePasse;
    // Takes four bytes in the record, though reading keeps just the low one: 0 reads back as
    // kGenreConseil, 1 as kGenreSelection.
    uint32_t genre;
};

// Builds one record of 73 bytes. Each text takes its fixed width plus one length byte, so 26 + 26
// + 4 + 4 + 9 + 4 = 73. The tests that cut the file or check its size rely on this number.
Octets Enregistrement(const Jeu& j)
{
    Octets o;
    o.texte(Cp(j.dossier), 25)
        .texte(Cp(j.selection), 25)
        .i32(j.numDossier)
        .i32(j.numSelection)
        .texte(Cp(j.motDePasse), 8)
        .u32(j.genre);
    return o;
}

// Builds a whole registry image: a 12-byte header, then the records end to end with nothing
// between them. An empty list gives the header alone.
QByteArray Registre(std::initializer_list<Jeu> jeux)
{
    Octets o;
    // The record count fills the first two bytes and ten zero bytes complete the header.
    o.u16(uint16_t(jeux.size())).zeros(10);
    for (const Jeu& j : jeux)
        o.brut(Enregistrement(j));
    return o;
}

// Shared ground of the tests. Files go through programme, message boxes are recorded by boites
// instead of being shown, and a stop of the program surfaces as the exception ArretDemande.
class Registre_ : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CheminProgramme = programme.chemin();
        CheminBase = programme.chemin();
        // Same names as PreparerDossierAnnee gives for school year 25, so tests that never call it
        // still have a registry name and a relative path to work with.
        NomFichierRegistre = QStringLiteral("quarve25.dbn");
        CheminRelatifJeux = QStringLiteral("QVM25/Doss");
        ListeVCons.clear();
        VConsCourant.reset();
    }
    void TearDown() override
    {
        // A test's clock may hold references to locals of the test body, which are gone by now, so
        // it must be dropped before anything asks for the time again.
        DefinirHorloge({});
        ListeVCons.clear();
        VConsCourant.reset();
    }

    // Adds to the list in memory only; the file changes when a test writes it or calls one of the
    // writing functions.
    void Ajouter(const QString& dossier, const QString& selection, int32_t n, int32_t m, const QString& mdp,
                 uint8_t genre)
    {
        ListeVCons.push_back(std::make_shared<TVCons>(dossier, selection, n, m, mdp, genre));
    }

    QStringList Textes() const { return boites->Textes(); }

    DossierTest programme;
    qvtest::BoitesEnregistrees boites;

private:
    // Members are built before SetUp runs, so these two see the paths as they were before the test
    // folder replaces them.
    qvtest::Garder<QString> chemin_{CheminProgramme};
    qvtest::Garder<QString> base_{CheminBase};
    qvtest::ArretIntercepte arret_;
};

} // namespace

TEST_F(Registre_, LectureDesEnregistrementsAuxDecalagesDuFormat)
{
    // The second name claims 30 characters: only 25 are taken. Only the low
    // byte of the kind counts; bytes after the last record are ignored.
    Octets o;
    // The two 7s fill header bytes after the count; the reading must succeed whatever they hold.
    // The header is still 2 + 2 + 2 + 6 = 12 bytes.
    o.u16(2).u16(7).u16(7).zeros(6);
    o.brut(Enregistrement({"Troisième", "3e A", 3, 12, "secret", 0}));
    o.texte(Cp("Quatrième"), 25)
        .texte("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 25, 30)
        .i32(4)
        .i32(2)
        .texte("", 8)
        .u32(0x0101);
    o.zeros(5);
    programme.ecrire("quarve25.dbn", o);
    // This entry must be gone after the reading, which replaces the list rather than adding to it.
    Ajouter("ancien", "ancien", 1, 1, "", 0);

    ASSERT_TRUE(LireRegistreDonnees());
    ASSERT_EQ(ListeVCons.size(), 2u);
    const TVCons& a = *ListeVCons[0];
    EXPECT_EQ(a.NomDossier, QStringLiteral("Troisième"));
    EXPECT_EQ(a.NomSelection, QStringLiteral("3e A"));
    EXPECT_EQ(a.NumDossier, 3);
    EXPECT_EQ(a.NumSelection, 12);
    EXPECT_EQ(a.MotDePasse, QStringLiteral("secret"));
    EXPECT_EQ(a.Genre, kGenreConseil);
    const TVCons& b = *ListeVCons[1];
    EXPECT_EQ(b.NomSelection, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_EQ(b.NumDossier, 4);
    EXPECT_EQ(b.NumSelection, 2);
    EXPECT_TRUE(b.MotDePasse.isEmpty());
    EXPECT_EQ(b.Genre, kGenreSelection);
    EXPECT_TRUE(Textes().isEmpty());
}

TEST_F(Registre_, FichierVideAbsentOuMarque)
{
    Ajouter("gardé", "gardé", 1, 1, "", 0);
    // A refused reading returns false and leaves the list as it was, both for a missing file and
    // for one carrying the usage mark.
    EXPECT_FALSE(LireRegistreDonnees()); // missing
    EXPECT_EQ(ListeVCons.size(), 1u);

    programme.ecrire("quarve25.dbn", Registre({{"A", "B", 1, 2, "", 0}}));
    ASSERT_TRUE(PoserMarqueUtilisation(programme.fichier("quarve25.dbn")));
    EXPECT_FALSE(LireRegistreDonnees());
    EXPECT_EQ(ListeVCons.size(), 1u);
    EXPECT_EQ(ListeVCons[0]->NomDossier, QStringLiteral("gardé"));

    ASSERT_TRUE(OterMarqueUtilisation(programme.fichier("quarve25.dbn")));
    // A file of zero bytes is a valid empty registry: the reading succeeds, clears the list and
    // shows no message. A header cut short, tested below, does bring a warning.
    programme.ecrire("quarve25.dbn", QByteArray());
    EXPECT_TRUE(LireRegistreDonnees());
    EXPECT_TRUE(ListeVCons.empty());
    EXPECT_TRUE(Textes().isEmpty());
}

TEST_F(Registre_, FichierCoupeLuJusquauDernierEnregistrementEntier)
{
    struct Cas
    {
        const char* nom;
        QByteArray octets;
        size_t lus;
    };
    const QByteArray complet = Registre({{"Un", "Synthèse 1", 1, 10, "motdepas", 0},
                                         {"Deux", "Synthèse 2", 2, 20, "motdepas", 0},
                                         {"Trois", "Synthèse 3", 3, 30, "motdepas", 1}});
    const Cas cas[] = {
        {"dernier enregistrement coupé", complet.left(12 + 2 * 73 + 40), 2},
        {"entête seul", complet.left(12), 0},
        {"entête coupé", complet.left(5), 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        boites->Vider();
        ListeVCons.clear();
        programme.ecrire("quarve25.dbn", c.octets);
        // A cut file still counts as read: the result is true, the whole records are kept and a
        // single warning tells the user.
        EXPECT_TRUE(LireRegistreDonnees());
        ASSERT_EQ(ListeVCons.size(), c.lus);
        if (c.lus > 0) {
            EXPECT_EQ(ListeVCons.back()->NomDossier, QStringLiteral("Deux"));
        }
        ASSERT_EQ(boites->Messages().size(), 1);
        EXPECT_EQ(boites->Messages()[0].type, TypeMessage::Avertissement);
        EXPECT_TRUE(boites->Messages()[0].texte.contains(QStringLiteral("incomplet")));
        // The sets' password never reaches a message.
        EXPECT_FALSE(boites->Messages()[0].texte.contains(QStringLiteral("motdepas")));
    }
}

TEST_F(Registre_, EcritureAuxDecalagesDuFormat)
{
    ASSERT_TRUE(EcrireRegistreDonnees());
    // An empty list is written as a full header with count 0, not as a file of zero bytes.
    EXPECT_EQ(programme.lire("quarve25.dbn"), QByteArray(12, '\0'));

    // The constructor cuts the names to 25 characters, the password to 8.
    Ajouter(QString(30, QLatin1Char('n')), QStringLiteral("Sélection"), 7, 3, QStringLiteral("abcdefghij"), 1);
    Ajouter(QStringLiteral("Troisième"), QStringLiteral("3e A"), 3, 12, QString(), 0);
    EXPECT_EQ(ListeVCons[0]->NomDossier.size(), 25);
    EXPECT_EQ(ListeVCons[0]->MotDePasse, QStringLiteral("abcdefgh"));
    ASSERT_TRUE(EcrireRegistreDonnees());
    EXPECT_EQ(programme.lire("quarve25.dbn"),
              Registre({{"nnnnnnnnnnnnnnnnnnnnnnnnn", "Sélection", 7, 3, "abcdefgh", 1},
                        {"Troisième", "3e A", 3, 12, "", 0}}));
}

// The registry holds the sets' passwords: under umask 077, in a program
// folder of the user's own (0755), it is the user's alone; in one the
// users of the machine share (2770), their group's.
TEST_F(Registre_, UnRegistreNeufSousUmask077NEstPasPlusLargeQueLeDossierEtLeMasque)
{
    Ajouter(QStringLiteral("Troisième"), QStringLiteral("3e A"), 3, 12, QStringLiteral("secret"), 0);
    // Pairs of folder mode and expected file mode. With umask 077 a plain creation would give 0600
    // in both cases; in the 02770 folder the group must get its read and write bits back, giving
    // 0660, while others get nothing.
    for (const auto& [dossier, attendu] : {std::pair{mode_t(0755), mode_t(0600)}, std::pair{mode_t(02770), mode_t(0660)}}) {
        // The trace prints the mode in decimal: 0755 shows as 493 and 02770 as 1528.
        SCOPED_TRACE(std::to_string(dossier));
        // An existing file could keep the mode of the previous round, so the registry has to be
        // created anew each time.
        QFile::remove(programme.fichier("quarve25.dbn"));
        ASSERT_EQ(::chmod(QFile::encodeName(programme.chemin()).constData(), dossier), 0);
        EXPECT_TRUE(qvtest::SousUmask(077, [] { return EcrireRegistreDonnees(); }));
        EXPECT_EQ(qvtest::ModeDe(programme.fichier("quarve25.dbn")), attendu);
    }
}

TEST_F(Registre_, EcritureRefuseeLaisseLAncienFichier)
{
    const QByteArray ancien = Registre({{"A", "B", 1, 2, "", 0}});
    programme.ecrire("quarve25.dbn", ancien);
    // The mark makes the file refuse writing. The old bytes must survive whole, and the message
    // must end with the reason.
    ASSERT_TRUE(PoserMarqueUtilisation(programme.fichier("quarve25.dbn")));
    Ajouter("C", "D", 3, 4, "", 0);
    EXPECT_FALSE(EcrireRegistreDonnees());
    EXPECT_EQ(programme.lire("quarve25.dbn"), ancien);
    ASSERT_EQ(boites->Messages().size(), 1);
    EXPECT_TRUE(boites->Messages()[0].texte.endsWith(QStringLiteral("Le fichier est en lecture seule.")));
}

// The three keys are folder number, selection number and kind. One list is carried through the
// successive modes, so each step depends on the entries left by the one before.
TEST_F(Registre_, MisesAJourParLesTroisCles)
{
    const auto noms = [] {
        QStringList n;
        for (const auto& j : ListeVCons)
            n << j->NomSelection;
        return n;
    };
    // Reads the file back to compare it with memory. Reading replaces ListeVCons, so the list is
    // set aside and restored; otherwise later steps would work on the reloaded entries and hide a
    // difference between memory and disk.
    const auto relu = [this] {
        ListeBase<TVCons> avant = ListeVCons;
        EXPECT_TRUE(LireRegistreDonnees());
        QStringList n;
        for (const auto& j : ListeVCons)
            n << j->NomSelection;
        ListeVCons = avant;
        return n;
    };

    Ajouter("D1", "a", 1, 5, "", 0);
    Ajouter("D1", "b", 1, 5, "", 1);
    Ajouter("D1", "c", 1, 6, "", 0);
    Ajouter("D1", "d", 1, 5, "", 0);

    // Mode 3 updates every entry with the three keys, and only the texts.
    ASSERT_TRUE(MettreAJourRegistre(kRegistreModifier, 1, 5, QStringLiteral("Nouveau"), QString(30, 'x'),
                                    QStringLiteral("0123456789"), 0));
    EXPECT_EQ(noms(), (QStringList{QString(25, 'x'), "b", "c", QString(25, 'x')}));
    EXPECT_EQ(ListeVCons[3]->NomDossier, QStringLiteral("Nouveau"));
    EXPECT_EQ(ListeVCons[3]->MotDePasse, QStringLiteral("01234567"));
    EXPECT_EQ(ListeVCons[1]->NomDossier, QStringLiteral("D1"));
    EXPECT_EQ(relu(), noms());

    // Mode 6 removes the first entry matching all three keys, or nothing.
    ASSERT_TRUE(MettreAJourRegistre(kRegistreSupprimer, 1, 5, {}, {}, {}, 1));
    EXPECT_EQ(noms(), (QStringList{QString(25, 'x'), "c", QString(25, 'x')}));
    // Neither call finds an entry: no selection 7 exists, and selection 6 belongs to folder 1, not
    // 2. Removing nothing still returns true.
    ASSERT_TRUE(MettreAJourRegistre(kRegistreSupprimer, 1, 7, {}, {}, {}, 0));
    ASSERT_TRUE(MettreAJourRegistre(kRegistreSupprimer, 2, 6, {}, {}, {}, 0));
    EXPECT_EQ(noms().size(), 3);
    // Two entries match here; the one before "c" goes and the one after it stays.
    ASSERT_TRUE(MettreAJourRegistre(kRegistreSupprimer, 1, 5, {}, {}, {}, 0));
    EXPECT_EQ(noms(), (QStringList{"c", QString(25, 'x')}));
    EXPECT_EQ(relu(), noms());

    // Mode 4 appends, and the current set is an object of its own.
    ASSERT_TRUE(MettreAJourRegistre(kRegistreAjouter, 9, 2, QStringLiteral("D9"), QStringLiteral("e"),
                                    QStringLiteral("pw"), 1));
    ASSERT_TRUE(VConsCourant);
    // Separate objects mean that a change to the current set does not alter the list entry behind
    // the caller's back.
    EXPECT_NE(VConsCourant.get(), ListeVCons.back().get());
    EXPECT_EQ(VConsCourant->NumDossier, 9);
    EXPECT_EQ(ListeVCons.back()->NomSelection, QStringLiteral("e"));
    EXPECT_EQ(ListeVCons.back()->Genre, kGenreSelection);
    EXPECT_EQ(relu(), noms());

    // Any other mode only rewrites the file.
    programme.ecrire("quarve25.dbn", QByteArray());
    ASSERT_TRUE(MettreAJourRegistre(0, 1, 6, QStringLiteral("ignoré"), {}, {}, 0));
    EXPECT_EQ(relu(), (QStringList{"c", QString(25, 'x'), "e"}));
}

TEST_F(Registre_, DossierEtRegistreDeLAnneeScolaire)
{
    struct Cas
    {
        QDate date;
        const char* annee;
    };
    // The school year turns on 1 September and is named by the year it starts in: 31 August 2025
    // still gives 24, the next day gives 25. January 2001 belongs to the year begun in 2000,
    // written "00" with both digits.
    for (const Cas& c : {Cas{QDate(2025, 8, 31), "24"}, Cas{QDate(2025, 9, 1), "25"}, Cas{QDate(2001, 1, 5), "00"}}) {
        SCOPED_TRACE(c.annee);
        DefinirHorloge([&c] { return QDateTime(c.date, QTime(23, 59)); });
        // Must come before CheminJeu, which builds its paths from the relative path set here.
        PreparerDossierAnnee();
        EXPECT_EQ(NomFichierRegistre, QStringLiteral("quarve%1.dbn").arg(c.annee));
        EXPECT_EQ(CheminRelatifJeux, QStringLiteral("QVM%1/Doss").arg(c.annee));
        EXPECT_TRUE(QFileInfo(programme.fichier(QStringLiteral("QVM%1").arg(c.annee))).isDir());
        EXPECT_EQ(CheminJeu(3, 12, kGenreConseil), programme.fichier(QStringLiteral("QVM%1/Doss3/Cons12").arg(c.annee)));
        // With the last argument true, the folder of selection 2 is named "ExS2".
        EXPECT_EQ(CheminJeu(3, 2, kGenreSelection, true),
                  programme.fichier(QStringLiteral("QVM%1/Doss3/ExS2").arg(c.annee)));
    }
    EXPECT_TRUE(Textes().isEmpty());
}

TEST_F(Registre_, ReprendLesDonneesDeLAncienneEdition)
{
    DefinirHorloge([] { return QDateTime(QDate(2025, 10, 1), QTime(8, 0)); });
    // Data under the older names, "Donnees" and "quarvelo.dbn", must be moved to the names of the
    // year, subfolders included; the source folder no longer exists afterwards.
    programme.ecrire("Donnees/Doss1/Cons4/marque.txt", "ancien");
    programme.ecrire("quarvelo.dbn", Registre({{"A", "B", 1, 4, "", 0}}));
    PreparerDossierAnnee();
    EXPECT_EQ(programme.lire("QVM25/Doss1/Cons4/marque.txt"), QByteArray("ancien"));
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("Donnees")));
    EXPECT_TRUE(LireRegistreDonnees());
    EXPECT_EQ(ListeVCons.size(), 1u);

    // This year's folder and registry are never replaced.
    programme.ecrire("Donnees/x.txt", "x");
    programme.ecrire("quarvelo.dbn", QByteArray());
    PreparerDossierAnnee();
    EXPECT_TRUE(QFileInfo::exists(programme.fichier("Donnees/x.txt")));
    EXPECT_TRUE(QFileInfo::exists(programme.fichier("quarvelo.dbn")));
    // Still the header and one record, 85 bytes: the empty quarvelo.dbn did not overwrite it.
    EXPECT_EQ(programme.lire("quarve25.dbn").size(), 12 + 73);
    EXPECT_TRUE(Textes().isEmpty());
}

TEST_F(Registre_, DossierDeLAnneeImpossibleACreer)
{
    DefinirHorloge([] { return QDateTime(QDate(2025, 10, 1), QTime(8, 0)); });
    // A plain file already holding the folder's name makes the creation fail. The call reports it
    // in one message and returns.
    programme.ecrire("QVM25", "un fichier à la place du dossier");
    PreparerDossierAnnee();
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("Impossible de créer le répertoire QVM25.")});
    EXPECT_EQ(NomFichierRegistre, QStringLiteral("quarve25.dbn"));
}

TEST_F(Registre_, OuvertureCreeUnRegistreVideEtLanceLAssistant)
{
    VConsCourant = std::make_shared<TVCons>("A", "B", 1, 2, "", 0);
    NombreEssaisMotDePasse = 2;
    int assistant = 0;
    // The callback runs after the state is cleared: the wizard must find no current set and a
    // password counter back at 0, whatever was left from before.
    OuvrirRegistreDonnees([&assistant] {
        ++assistant;
        EXPECT_FALSE(VConsCourant);
        EXPECT_EQ(NombreEssaisMotDePasse, 0);
    });
    EXPECT_EQ(assistant, 1);
    EXPECT_TRUE(QFileInfo::exists(programme.fichier("quarve25.dbn")));
    // The file made by opening has zero bytes, unlike the 12-byte header that
    // EcrireRegistreDonnees writes for an empty list; LireRegistreDonnees accepts both.
    EXPECT_TRUE(programme.lire("quarve25.dbn").isEmpty());

    programme.ecrire("quarve25.dbn", Registre({{"A", "B", 1, 2, "", 0}}));
    OuvrirRegistreDonnees({});
    EXPECT_EQ(ListeVCons.size(), 1u);
}

TEST_F(Registre_, JournalDeChargementDuDossier)
{
    const QString dossier = programme.fichier("QVM25/Doss3/Cons12");
    QDir().mkpath(dossier);
    EXPECT_TRUE(LireDateDerniereUtilisation(dossier).isEmpty());
    // The journal lies beside the set's folder, its name being the folder path followed directly
    // by "journal.qvc". An empty journal reads like a missing one, as an empty text.
    programme.ecrire("QVM25/Doss3/Cons12journal.qvc", QByteArray());
    EXPECT_TRUE(LireDateDerniereUtilisation(dossier).isEmpty());

    DefinirHorloge([] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 42)); });
    // The final '/' has to be dropped before the suffix is added, or the journal would land inside
    // the folder. Seconds are not kept: 09:05:42 is written as 09:05, and the line ends with CR
    // LF.
    ASSERT_TRUE(EcrireDateDerniereUtilisation(dossier + QLatin1Char('/')));
    EXPECT_EQ(programme.lire("QVM25/Doss3/Cons12journal.qvc"), QByteArray("07/03/2026 09:05\r\n"));

    // Read from the folder without its final '/', as the wizard gives it;
    // a marked journal is unmarked by the reading.
    ASSERT_TRUE(PoserMarqueUtilisation(programme.fichier("QVM25/Doss3/Cons12journal.qvc")));
    EXPECT_EQ(LireDateDerniereUtilisation(dossier), QStringLiteral("07/03/2026 09:05"));
    EXPECT_FALSE(EstMarqueUtilisation(programme.fichier("QVM25/Doss3/Cons12journal.qvc")));

    // At exactly midnight the text read back is the date alone, without "00:00", so callers cannot
    // count on a fixed length.
    DefinirHorloge([] { return QDateTime(QDate(2026, 3, 8), QTime(0, 0)); });
    ASSERT_TRUE(EcrireDateDerniereUtilisation(dossier));
    EXPECT_EQ(LireDateDerniereUtilisation(dossier), QStringLiteral("08/03/2026"));
    EXPECT_TRUE(Textes().isEmpty());
}

TEST_F(Registre_, FermerModule)
{
    // Code 3 shows its message and returns, whereas code 2 shows its own and then stops the
    // program, seen here as ArretDemande.
    FermerModule(3);
    EXPECT_EQ(Textes(), QStringList{kChargementEchoue});
    boites->Vider();
    try {
        FermerModule(2);
        FAIL() << "le programme aurait dû s'arrêter";
    } catch (const ArretDemande&) {
    }
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("Fermeture de Quarvelo Module Vurorer de classe ! ")});
}

TEST_F(Registre_, AttendreDisquette)
{
    // Every failed test of the medium beeps.
    qvtest::CompteBips bips;
    const QString absent = programme.fichier("pas de support/");
    // With false as first argument the medium is tested once and no box is shown: one beep, then
    // false.
    EXPECT_FALSE(AttendreDisquette(false, QStringLiteral("Introduire"), absent));
    EXPECT_EQ(bips.n, 1);
    EXPECT_TRUE(AttendreDisquette(false, QStringLiteral("Introduire"), programme.chemin()));
    EXPECT_TRUE(AttendreDisquette(true, QStringLiteral("Introduire"), programme.chemin()));
    EXPECT_TRUE(Textes().isEmpty());
    EXPECT_EQ(bips.n, 1);

    // OK tests again; the medium shows up after the second box.
    int boitesVues = 0;
    class Boite : public IBoiteMessage
    {
    public:
        Boite(int& vues, QString dossier) : vues_(vues), dossier_(std::move(dossier)) {}
        ReponseMessage Afficher(TypeMessage type, const QString& texte, BoutonsMessage boutons, QWidget*) override
        {
            EXPECT_EQ(type, TypeMessage::Information);
            EXPECT_EQ(texte, QStringLiteral("Introduire"));
            EXPECT_EQ(boutons, BoutonsMessage::OkAnnuler);
            if (++vues_ == 2)
                QDir().mkpath(dossier_);
            return ReponseMessage::Ok;
        }

    private:
        int& vues_;
        QString dossier_;
    };
    // Installing a handler hands back the previous one. It must be kept and reinstalled below,
    // since the checks that follow count the messages recorded through boites.
    auto enregistreur = InstallerBoiteMessage(std::make_unique<Boite>(boitesVues, absent));
    EXPECT_TRUE(AttendreDisquette(true, QStringLiteral("Introduire"), absent));
    EXPECT_EQ(boitesVues, 2);
    // One beep from before plus two failed tests, one ahead of each box; the successful third test
    // is silent.
    EXPECT_EQ(bips.n, 3);
    InstallerBoiteMessage(std::move(enregistreur));

    const QString toujoursAbsent = programme.fichier("autre/");
    boites->Vider();
    // Replies are used in order. OK leads to a second test, which fails too, then Cancel ends the
    // wait with false: two boxes and two more beeps, 5 in all.
    boites->AjouterReponse(ReponseMessage::Ok);
    boites->AjouterReponse(ReponseMessage::Annuler);
    EXPECT_FALSE(AttendreDisquette(true, QStringLiteral("Introduire"), toujoursAbsent));
    EXPECT_EQ(boites->Messages().size(), 2);
    EXPECT_EQ(bips.n, 5);
}

// Accents and case do not count, so the names compare as adele, emile, emile, eva, zoe. The
// numbers given to Ajouter identify the entries once sorted.
TEST_F(Registre_, TriParNomDeSelectionSansAccents)
{
    Ajouter("D", "émile", 1, 1, "", 0);
    Ajouter("D", "Zoé", 1, 2, "", 0);
    Ajouter("D", "Eva", 1, 3, "", 0);
    Ajouter("D", "EMILE", 1, 4, "", 1);
    Ajouter("D", "adèle", 1, 5, "", 0);
    TrierListeVCons();
    QList<int32_t> ordre;
    for (const auto& j : ListeVCons)
        ordre << j->NumSelection;
    // "émile" (1) and "EMILE" (4) compare equal and keep the order in which they were added,
    // although their kinds differ: the kind plays no part in the sort.
    EXPECT_EQ(ordre, (QList<int32_t>{5, 1, 4, 3, 2}));
    EXPECT_EQ(ComparerNomsSelections(*ListeVCons[1], *ListeVCons[2]), 0);
}

