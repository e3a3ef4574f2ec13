/*
 * Checks how lists of tables are read, written and searched on disk, for class-council folders
 * under Synth and teacher folders under Notes. The tests build files byte by byte in the old
 * layout without dates or the current one with them, then compare the loaded entries, the
 * rewritten bytes or the error. Reading a list also moves the global number counter, which the
 * fixture sets to zero first. Most searches go back to the disk, so a test changes an answer by
 * rewriting or marking a file; the last test covers searches in memory.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/octets.h"
#include "commun/octetslus.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::Cp;
using qvtest::DossierTest;
using qvtest::Octets;

namespace {

// A table whose old date is missing or unreadable receives this moment, so it is the expected
// value wherever no date can be found.
const QDateTime kMaintenant(QDate(2026, 12, 15), QTime(10, 30));

// The date is an OLE date, in days. ListeV1 has no room for it and ignores it.
struct Tableau
{
    int32_t id;
    const char* nom;
    uint8_t genre;
    int32_t rattachement;
    bool surClasse;
    double date;
};

// Builds the current layout. The header is seven 16-bit words, 14 bytes: number of tables,
// counter, version 2, then 8 zero bytes. An entry takes 44 bytes: 4 for the number, 26 for the
// name, 1 for the kind, 4 for the attachment, 1 for the flag and 8 for the date.
QByteArray ListeV2(uint16_t compteur, std::initializer_list<Tableau> tableaux)
{
    Octets o;
    o.u16(uint16_t(tableaux.size())).u16(compteur).u16(2).zeros(8);
    for (const auto& t : tableaux)
        o.i32(t.id).texte(Cp(t.nom), 25).u8(t.genre).i32(t.rattachement).booleen(t.surClasse).f64(t.date);
    return o;
}

// Same header with version 1, and entries of 36 bytes, without the date. Such a list needs
// table.dat for its dates.
QByteArray ListeV1(uint16_t compteur, std::initializer_list<Tableau> tableaux)
{
    Octets o;
    o.u16(uint16_t(tableaux.size())).u16(compteur).u16(1).zeros(8);
    for (const auto& t : tableaux)
        o.i32(t.id).texte(Cp(t.nom), 25).u8(t.genre).i32(t.rattachement).booleen(t.surClasse);
    return o;
}

class ListeTableauxTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        ProchainIdListeTableaux = 0;
    }
    // The last test fills these three global lists. They are emptied before the base class
    // finishes its own clean-up.
    void TearDown() override
    {
        ListeCalculMoy.clear();
        ListeCasCalcul.clear();
        ListePedagoEleves.clear();
        BaseTest::TearDown();
    }

    qvtest::HorlogeFixe horloge_{kMaintenant};
};

TEST_F(ListeTableauxTest, ListeAncienneTireSesDatesDeTableDatPuisEstReecriteEnVersion2)
{
    dossier.ecrire("Notes/Doss4/table.tab",
                   ListeV1(9, {{3, "Maths 4A", 0, 2, true, 0}, {5, "Physique", 0, 7, false, 0},
                               {8, "Latin", 0, 2, true, 0}}));
    // There is no line for table 5, so it must take the clock's time, while 3 and 8 keep their
    // own. Dates are written day first: 02/03/2011 is 2 March.
    dossier.ecrire("Notes/Doss4/table.dat", "3#02/03/2011 08:15\r\n8#25/12/2012 17:40\r\n");

    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, false, 4));
    EXPECT_EQ(ProchainIdListeTableaux, 9);
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0]->Nom, QStringLiteral("Maths 4A"));
    EXPECT_EQ(liste[1]->RattachementId, 7);
    EXPECT_FALSE(liste[1]->SurClasse);
    const double d3 = DateHeureVersOle(QDateTime(QDate(2011, 3, 2), QTime(8, 15)));
    const double d5 = DateHeureVersOle(kMaintenant);
    const double d8 = DateHeureVersOle(QDateTime(QDate(2012, 12, 25), QTime(17, 40)));
    EXPECT_DOUBLE_EQ(liste[0]->DateModif, d3);
    EXPECT_DOUBLE_EQ(liste[1]->DateModif, d5);
    EXPECT_DOUBLE_EQ(liste[2]->DateModif, d8);

    // The list is written back in version 2, each date now inside its entry. That makes table.dat
    // redundant, and it is deleted.
    EnregistrerFichierListeTableaux(liste, CheminBase, false, 4);
    EXPECT_EQ(dossier.lire("Notes/Doss4/table.tab"),
              ListeV2(9, {{3, "Maths 4A", 0, 2, true, d3}, {5, "Physique", 0, 7, false, d5},
                          {8, "Latin", 0, 2, true, d8}}));
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("Notes/Doss4/table.dat")));
}

// A list of tables holds at most 65,535 entries of 44 bytes after its 7
// header words: nothing past them is read. Its old dates file, a line of
// at most 256 bytes per table, is refused past that.
TEST_F(ListeTableauxTest, ListeEtDatesLuesJusquALeurBorneEtPasAuDela)
{
    constexpr qint64 kBorneListe = 7 * 2 + qint64(0xFFFF) * 44;
    Octets liste;
    liste.u16(0xFFFF).u16(1).u16(2).zeros(8);
    // Numbers run from 0 to 65,534, so finding 0xFFFE at the back proves that the last entry was
    // read whole.
    for (int i = 0; i < 0xFFFF; ++i)
        liste.i32(i).texte("T", 25).u8(0).i32(2).booleen(true).f64(0);
    ASSERT_EQ(QByteArray(liste).size(), kBorneListe);
    // The second pass adds one byte after the last entry. The read still succeeds, and the byte
    // count stays at 2,883,554, the same as without it.
    for (const qint64 enTrop : {qint64(0), qint64(1)}) {
        dossier.ecrire("Notes/Doss4/table.tab", QByteArray(liste) + QByteArray(enTrop, '\x7F'));
        ListeBase<TListTableaux> lue;
        const qvtest::OctetsLus lus;
        ASSERT_TRUE(LireFichierListeTableaux(lue, false, 4)) << enTrop;
        EXPECT_EQ(lus.Depuis(), kBorneListe) << enTrop;
        ASSERT_EQ(lue.size(), 0xFFFFu) << enTrop;
        EXPECT_EQ(lue.back()->Id, 0xFFFE) << enTrop;
    }

    // One table of the old layout, its date on the last of the lines.
    constexpr qint64 kBorneDates = qint64(0xFFFF) * 256;
    dossier.ecrire("Notes/Doss4/table.tab", ListeV1(9, {{3, "Maths 4A", 0, 2, true, 0}}));
    const QByteArray derniere = "3#02/03/2011 08:15\r\n";
    for (const qint64 enTrop : {qint64(0), qint64(1)}) {
        // Full lines before it, so the lines stay few.
        QByteArray dates;
        // The date line takes 20 bytes, leaving 16,776,940 to fill: 65,534 lines of 256 bytes and
        // one of 236, or 237 with the extra byte. Both remainders leave room for the two line-end
        // bytes taken off each filler.
        for (qint64 reste = kBorneDates + enTrop - derniere.size(); reste > 0; reste -= 256)
            dates += QByteArray(int(std::min<qint64>(reste, 256)) - 2, 'x') + "\r\n";
        dates += derniere;
        ASSERT_EQ(dates.size(), kBorneDates + enTrop);
        dossier.ecrire("Notes/Doss4/table.dat", dates);
        ListeBase<TListTableaux> lue;
        QString erreur;
        // One byte more than the limit turns success into failure, even though the wanted date is
        // there at the end of the file.
        EXPECT_EQ(LireFichierListeTableaux(lue, false, 4, &erreur), enTrop == 0) << enTrop;
        if (enTrop == 0) {
            ASSERT_EQ(lue.size(), 1u);
            EXPECT_DOUBLE_EQ(lue[0]->DateModif, DateHeureVersOle(QDateTime(QDate(2011, 3, 2), QTime(8, 15))));
        } else {
            EXPECT_EQ(erreur, kFichierTropVolumineux);
        }
    }
}

TEST_F(ListeTableauxTest, DatesDeTableDat)
{
    // Table 7 has one unreadable line and two good ones. The search goes past the bad line and
    // stops at 14/07/2009, never reaching 2001. The hour may have a single digit, as in 9:05.
    dossier.ecrire("Synth/Doss1/table.dat", "2#31/02/2010 10:00\r\n"
                                            "7#pas une date\n"
                                            "7#14/07/2009 9:05\n"
                                            "7#01/01/2001 00:00\n"
                                            "sans diese\n"
                                            "4#05/06/2008\n");
    const struct
    {
        int32_t id;
        QDateTime attendu;
    } cas[] = {
        {7, QDateTime(QDate(2009, 7, 14), QTime(9, 5))}, // a bad line, then the first good one
        {2, kMaintenant},                                 // an impossible date
        {4, QDateTime(QDate(2008, 6, 5), QTime(0, 0))},   // a date alone
        {0, kMaintenant},                                 // a line without "#" is number 0 and no date
        {9, kMaintenant},                                 // not listed
    };
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(LireDateTableauAncienFormat(CheminBase + "Synth/Doss1/", c.id), DateHeureVersOle(c.attendu))
            << c.id;
    // This folder has no table.dat at all, which gives the same answer as a number that is not
    // listed.
    EXPECT_DOUBLE_EQ(LireDateTableauAncienFormat(CheminBase + "Synth/Doss2/", 7), DateHeureVersOle(kMaintenant));
}

TEST_F(ListeTableauxTest, LecturesAbsenteOuMarqueeLaissentLaListeVideSansMessage)
{
    // Every read starts from a list holding one entry, so an empty result proves that the reader
    // cleared it and did not merely leave it alone.
    const auto garde = [] {
        return ListeBase<TListTableaux>{std::make_shared<TListTableaux>(1, "garde", TypeTableau::Professeur, 0, false, 0.0)};
    };
    ListeBase<TListTableaux> liste = garde();
    // 42 must survive all the failed reads: the counter changes only when a list is really loaded.
    ProchainIdListeTableaux = 42;
    // Starts non-empty to show that the reader clears it. An absent or marked list returns false
    // with no reason, which is how a caller tells it from a damaged one.
    QString erreur = QStringLiteral("x");
    EXPECT_FALSE(LireFichierListeTableaux(liste, true, 3, &erreur));
    EXPECT_TRUE(liste.empty());
    EXPECT_TRUE(erreur.isEmpty());
    // A file where the folder should be holds no list either.
    dossier.ecrire("Synth/doss4", ListeV2(5, {{2, "3B", 1, 2, true, 1.0}}));
    liste = garde();
    EXPECT_FALSE(LireFichierListeTableaux(liste, true, 4));
    EXPECT_TRUE(liste.empty());
    dossier.ecrire("Synth/Doss3/table.tab", ListeV2(5, {{2, "3B", 1, 2, true, 1.0}}));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Synth/Doss3/table.tab")));
    liste = garde();
    EXPECT_FALSE(LireFichierListeTableaux(liste, true, 3, &erreur));
    EXPECT_TRUE(liste.empty());
    EXPECT_TRUE(erreur.isEmpty());
    EXPECT_EQ(ProchainIdListeTableaux, 42);
    EXPECT_TRUE(messages->Messages().isEmpty());

    // A list of length 0 is a valid empty list.
    dossier.ecrire("Synth/Doss6/table.tab", QByteArray());
    EXPECT_TRUE(LireFichierListeTableaux(liste, true, 6));
    EXPECT_TRUE(liste.empty());
}

TEST_F(ListeTableauxTest, ListeEndommageeRendFauxEtUneListeVideAvecLaRaison)
{
    // Cut in a record, and a header announcing 65,535 tables over two.
    QByteArray coupee = ListeV2(3, {{1, "6A", 1, 1, true, 1.0}, {2, "6B", 1, 2, true, 1.0}});
    // Ten bytes off the end remove the last entry's date, its flag and one byte of its attachment.
    // The first entry is still whole, yet nothing of the list is kept.
    coupee.chop(10);
    QByteArray annonce = ListeV2(3, {{1, "6A", 1, 1, true, 1.0}, {2, "6B", 1, 2, true, 1.0}});
    // The first two bytes are the number of tables. With both at FF it reads 65,535 whatever the
    // byte order, while only 88 bytes of entries follow.
    annonce[0] = char(0xFF);
    annonce[1] = char(0xFF);
    for (const QByteArray& octets : {coupee, annonce}) {
        dossier.ecrire("Synth/Doss1/table.tab", octets);
        ListeBase<TListTableaux> liste{std::make_shared<TListTableaux>(9, "garde", TypeTableau::Professeur, 0, false, 0.0)};
        QString erreur;
        EXPECT_FALSE(LireFichierListeTableaux(liste, true, 1, &erreur));
        EXPECT_TRUE(liste.empty());
        EXPECT_EQ(erreur, kFinFichierInattendue);
        // The reason is optional: without the pointer the outcome is the same.
        EXPECT_FALSE(LireFichierListeTableaux(liste, true, 1));
        EXPECT_TRUE(liste.empty());
        // The roads that write the list back stop on it.
        EXPECT_THROW(LireFichierListeTableauxOuLever(liste, true, 1), ErreurFichierBase);
        // A damaged list raises here. It is not confused with an unknown number, which gives an
        // empty name.
        EXPECT_THROW(GetNomTableau(1, 1, true), ErreurFichierBase);
    }
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(ListeTableauxTest, EcritureRefuseeSurUneListeMarqueeEtLaisseLAncienne)
{
    const QByteArray ancienne = ListeV2(1, {{1, "Ancienne", 0, 1, true, 1.0}});
    dossier.ecrire("Notes/Doss2/table.tab", ancienne);
    dossier.ecrire("Notes/Doss2/table.dat", "1#01/01/2001 10:00\r\n");
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Notes/Doss2/table.tab")));
    const ListeBase<TListTableaux> liste{
        std::make_shared<TListTableaux>(1, "Nouvelle", TypeTableau::Professeur, 1, true, 2.0)};
    EXPECT_THROW(EnregistrerFichierListeTableaux(liste, CheminBase, false, 2), ErreurFichierBase);
    EXPECT_EQ(dossier.lire("Notes/Doss2/table.tab"), ancienne);
    // The dates file is still there because it is removed only once the new list has been written.
    // Dropping it earlier would lose the old list's dates.
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier("Notes/Doss2/table.dat")));
    // A folder that does not exist cannot take the list either.
    EXPECT_THROW(EnregistrerFichierListeTableaux(liste, CheminBase, false, 77), ErreurFichierBase);
}

TEST_F(ListeTableauxTest, NomsVenusDeWindowsSansCasse)
{
    dossier.ecrire("NOTES/doss9/TABLE.TAB", ListeV1(2, {{1, "Anglais", 0, 1, true, 0}}));
    dossier.ecrire("NOTES/doss9/Table.Dat", "1#11/11/2011 11:11\r\n");
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, false, 9));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_DOUBLE_EQ(liste[0]->DateModif, DateHeureVersOle(QDateTime(QDate(2011, 11, 11), QTime(11, 11))));
    // The list is replaced where it stands, and its dates file goes.
    EnregistrerFichierListeTableaux(liste, CheminBase, false, 9);
    // The exact listing shows two things: the list kept its upper-case name with no second file
    // beside it, and the dates file was found and removed despite its mixed case.
    EXPECT_EQ(QDir(dossier.fichier("NOTES/doss9")).entryList(QDir::Files), QStringList{"TABLE.TAB"});
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("Notes")));
}

TEST_F(ListeTableauxTest, RecherchesRelisentLeDisque)
{
    dossier.ecrire("Synth/Doss2/table.tab",
                   ListeV2(12, {{4, "Élèves 3e", 1, 3, true, 1.0}, {11, "Latin", 3, 2, false, 1.0}}));
    // The number search compares names exactly, while the existence test folds case and accents. A
    // name can therefore be reported as existing and still give -1 here.
    EXPECT_EQ(GetIdTableauParNom("Élèves 3e", 2, true), 4);
    EXPECT_EQ(GetIdTableauParNom("élèves 3e", 2, true), -1); // exact
    EXPECT_TRUE(ExisteNomTableau("ELEVES 3E", 2, true));     // folded
    EXPECT_FALSE(ExisteNomTableau("Grec", 2, true));
    EXPECT_EQ(GetNomTableau(11, 2, true), QStringLiteral("Latin"));
    EXPECT_EQ(GetNomTableau(5, 2, true), QString());
    EXPECT_EQ(GetGenreTableau(11, 2, true), TypeTableau::SyntheseExamen);
    // An unknown number gives Professeur, so this answer alone does not prove that the table
    // exists.
    EXPECT_EQ(GetGenreTableau(5, 2, true), TypeTableau::Professeur);
    EXPECT_EQ(GetIdTableauParNom("Latin", 2, false), -1); // the teacher folder 2 has no list
    // The searches load the list through the same reader, so they also set the global counter to
    // the header's 12.
    EXPECT_EQ(ProchainIdListeTableaux, 12);

    // The file is replaced between two searches. Table 11 vanishes and Grec appears, so no earlier
    // reading is reused.
    dossier.ecrire("Synth/Doss2/table.tab", ListeV2(13, {{12, "Grec", 3, 2, false, 1.0}}));
    EXPECT_TRUE(ExisteNomTableau("Grec", 2, true));
    EXPECT_EQ(GetNomTableau(11, 2, true), QString());

    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, true, 2));
    liste.push_back(std::make_shared<TListTableaux>(13, "Élèves 3e", TypeTableau::SyntheseClasse, 3, true, 1.0));
    EXPECT_EQ(ChercherTableauParNom(liste, "eleves 3E"), liste[1]);
    EXPECT_EQ(ChercherTableauParNom(liste, "Allemand"), nullptr);
    EXPECT_EQ(ChercherTableauParId(liste, 12), liste[0]);
    EXPECT_EQ(ChercherTableauParId(liste, 4), nullptr);
    // Élèves must come before Grec. By raw character codes É would sort after G, so the order has
    // to fold accents.
    EXPECT_LT(ComparerTableauxParNom(*liste[1], *liste[0]), 0);
}

TEST_F(ListeTableauxTest, TableauRattacheCherchePartout)
{
    // The search goes through the folders of these global lists: two under Synth, and the
    // teacher's, whose number 7 gives Notes/Doss7. A folder absent from the lists would not be
    // visited.
    ListeDossSynth = {std::make_shared<TDossSynth>(1, "Trimestre 1", ""),
                      std::make_shared<TDossSynth>(2, "Trimestre 2", "")};
    ListeProfesseurs = {std::make_shared<TProfesseur>(7, "Martin", "Anne", 1, 3, "", "")};
    // The attachment number has a meaning only together with the flag. Latin and 5A both carry 5,
    // one off a class and the other on a class, and each answers its own question below.
    dossier.ecrire("Synth/Doss1/table.tab", ListeV2(1, {{1, "Latin", 1, 5, false, 1.0}}));
    dossier.ecrire("Synth/Doss2/table.tab", ListeV2(3, {{3, "5A", 1, 5, true, 1.0}}));
    dossier.ecrire("Notes/Doss7/table.tab", ListeV2(2, {{2, "Maths 6B", 0, 6, true, 1.0}}));

    EXPECT_TRUE(ExisteTableauRattache(true, 5));
    EXPECT_TRUE(ExisteTableauRattache(false, 5));
    EXPECT_TRUE(ExisteTableauRattache(true, 6)); // only in the teacher's folder
    EXPECT_FALSE(ExisteTableauRattache(false, 6));
    EXPECT_FALSE(ExisteTableauRattache(true, 9));

    // A list in use elsewhere holds nothing for the test.
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Synth/Doss2/table.tab")));
    // Synth/Doss2 held the only class table attached to 5. The answer turns false although that
    // table is still on disk, so false also covers lists that could not be read.
    EXPECT_FALSE(ExisteTableauRattache(true, 5));
}

TEST_F(ListeTableauxTest, PetitesRecherchesDesListesDeCalculEtDEquipe)
{
    // The key is the pair of case and table. The first two entries each share one half of (2, 10)
    // with the third, so a search on a single half would stop too early.
    ListeCalculMoy = {std::make_shared<TCalculMoy>(1, 10, true, "2"), std::make_shared<TCalculMoy>(2, 11, false, "1"),
                      std::make_shared<TCalculMoy>(2, 10, true, "3")};
    EXPECT_EQ(ChercherCalculMoy(2, 10), ListeCalculMoy[2]);
    EXPECT_EQ(ChercherCalculMoy(1, 11), nullptr);
    // The copy is a new object with the same values, so changing it leaves the global list as it
    // is. An unknown pair gives null.
    const auto copie = CopierCalculMoy(2, 11);
    ASSERT_TRUE(copie);
    EXPECT_NE(copie.get(), ListeCalculMoy[1].get());
    EXPECT_EQ(copie->NumeroCas, 2);
    EXPECT_EQ(copie->IdTableau, 11);
    EXPECT_FALSE(copie->Actif);
    EXPECT_EQ(copie->Coef, QStringLiteral("1"));
    EXPECT_EQ(CopierCalculMoy(3, 10), nullptr);

    ListeCasCalcul = {std::make_shared<TChaineCas>(1, "0110"), std::make_shared<TChaineCas>(2, "1111")};
    EXPECT_EQ(GetNumeroChaineCas("1111"), 2);
    // 0 stands for a chain that is not listed, so it cannot serve as a case number.
    EXPECT_EQ(GetNumeroChaineCas("1010"), 0);

    // Two entries share subject 4, and the first in list order is returned.
    const ListeBase<TPedago> equipe{std::make_shared<TPedago>(4, 7, false, 0, 0, 1),
                                    std::make_shared<TPedago>(4, 8, true, 0, 0, 2)};
    EXPECT_EQ(ChercherPedagoParMatiere(4, equipe), equipe[0]);
    EXPECT_EQ(ChercherPedagoParMatiere(5, equipe), nullptr);

    // Adds to the global list, with the carried-over flag off. The first two arguments form the
    // key used below, and their order counts: (12, 4) is found, (4, 12) is not.
    AjouterPedagoEleve(12, 4, 1, 3, 6, 2, "a", "b", "c", "texte");
    ASSERT_EQ(ListePedagoEleves.size(), 1u);
    const auto& piece = *ListePedagoEleves[0];
    EXPECT_EQ(piece.IdTableau, 6);
    EXPECT_EQ(piece.Partie3, QStringLiteral("c"));
    EXPECT_FALSE(piece.Reporte);
    EXPECT_TRUE(ExistePedagoEleve(12, 4, ListePedagoEleves));
    EXPECT_FALSE(ExistePedagoEleve(12, 5, ListePedagoEleves));
    EXPECT_FALSE(ExistePedagoEleve(4, 12, ListePedagoEleves));
}

} // namespace
