/*
 * Checks how the Quarvelo.db* files are read into the global lists and written back. Expected
 * files are built byte by byte with Octets, written into the test's own folder, read by the
 * function under test and compared with the lists, the Prochain... counters and the recorded
 * message boxes; the writers are checked the other way round. Most files are a header followed by
 * fixed-size records, while Quarvelo.dbb is text. The lists and counters are shared state, so
 * several tests fill them with marker values first to tell "left alone" from "emptied".
 */
#include "base/fichiersbase.h"

#include "base/globales.h"
#include "base/modefichier.h"
#include "commun/basetest.h"
#include "commun/octets.h"
#include "commun/octetslus.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qv;
using qvtest::Cp;
using qvtest::Octets;

namespace {

// Each test gets an empty base in a folder of its own and a recorder for
// the message boxes.
class FichiersBase : public qvtest::BaseTest
{
};

// Fourteen bytes: record count, last identifier counter, layout version, then eight zero bytes.
// The count and the counter are 16-bit words, which sets the limits tested further down.
Octets Entete7(uint16_t nombre, uint16_t compteur, uint16_t version)
{
    Octets o;
    o.u16(nombre).u16(compteur).u16(version).zeros(8);
    return o;
}

// The twelve-byte header of db7 and db8, whose records are couples of identifiers: there is no
// counter, so the version is the second word instead of the third.
Octets Entete6(uint16_t nombre, uint16_t version = 0)
{
    Octets o;
    o.u16(nombre).u16(version).zeros(8);
    return o;
}

// Class 12 "6A" / "Sixième A", in each of the three layouts.
QByteArray ClasseV0()
{
    // A text takes one length byte plus its full field width, so this record is 4 + 6 + 21 + 4 + 4
    // + 2 + 2 = 43 bytes.
    return Octets().i32(12).texte("6A", 5).texte(Cp("Sixième A"), 20).i32(3).i32(0).i16(2).i16(1);
}
QByteArray ClasseV1()
{
    // Both texts are wider, 8 and 25 characters instead of 5 and 20, which brings the record to 51
    // bytes.
    return Octets().i32(12).texte("6A", 8).texte(Cp("Sixième A"), 25).i32(3).i32(0).i16(2).i16(1);
}
QByteArray ClasseV2()
{
    // Adds a last 16-bit field, Reserve, for 53 bytes in all. This is the layout the writer
    // produces.
    return Octets().i32(12).texte("6A", 8).texte(Cp("Sixième A"), 25).i32(3).i32(0).i16(2).i16(1).i16(9);
}

QByteArray ProfesseurV1()
{
    // Version 1 of the record; the final 50-character text is what version 0 lacks. It holds the
    // same values as the object saved in LesEcrivainsDonnentLaDerniereVersion, so the two must
    // change together.
    return Octets().i32(4).texte("Martin", 25).texte(Cp("Hélène"), 25).u8(1).i32(7).texte("MAR", 8).texte(
        "Salle 12", 50);
}

} // namespace

TEST_F(FichiersBase, ChaqueVersionDuFichierDesClassesSeLit)
{
    struct Cas
    {
        uint16_t version;
        QByteArray enregistrement;
        int16_t reserve;
    };
    // Layouts older than version 2 have no Reserve field, so it reads as 0. Version 7 is higher
    // than the writer's own and is read with the version 2 layout.
    const Cas cas[] = {{0, ClasseV0(), 0}, {1, ClasseV1(), 0}, {2, ClasseV2(), 9}, {7, ClasseV2(), 9}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        // Bytes after the last record are not read.
        dossier.ecrire("Quarvelo.db0", Octets(Entete7(1, 40, c.version)).brut(c.enregistrement).zeros(5));
        // Put back to 0 on each pass, so the 40 expected below can come from nothing but the
        // header just read.
        ProchainIdClasse = 0;
        ASSERT_TRUE(LireFichierClasses(ListeClasses));
        // The list is not cleared between passes; a size of one shows that the reader replaces its
        // content instead of adding to it.
        ASSERT_EQ(ListeClasses.size(), 1u);
        const TClasse& classe = *ListeClasses[0];
        EXPECT_EQ(classe.Id, 12);
        EXPECT_EQ(classe.Code, "6A");
        EXPECT_EQ(classe.Nom, "Sixième A");
        EXPECT_EQ(classe.ProfPrincipal1, 3);
        EXPECT_EQ(classe.Ligne, 2);
        EXPECT_EQ(classe.Colonne, 1);
        EXPECT_EQ(classe.Reserve, c.reserve);
        EXPECT_EQ(ProchainIdClasse, 40);
    }
    EXPECT_TRUE(messages->Messages().isEmpty());
}

// Follows one record through an upgrade: read in the old 43-byte layout, then saved in the current
// one with wider fields.
TEST_F(FichiersBase, UnCodeDeVersion0GardeCinqCaracteresEtSeReecritEnVersion2)
{
    // Length bytes larger than their fields: the field's width wins.
    dossier.ecrire("Quarvelo.db0", Octets(Entete7(1, 12, 0))
                                       .i32(12)
                                       .texte("ABCDE", 5, 200)
                                       .texte(QByteArray(20, 'N'), 20, 99)
                                       .i32(0)
                                       .i32(0)
                                       .i16(0)
                                       .i16(0));
    ASSERT_TRUE(LireFichierClasses(ListeClasses));
    // The length byte claims 200 characters, but reading stops at the 5 of the field; otherwise
    // the code would swallow the bytes of the name that follows.
    EXPECT_EQ(ListeClasses[0]->Code, "ABCDE");
    EXPECT_EQ(ListeClasses[0]->Nom, QString(20, 'N'));

    ASSERT_TRUE(EnregistrerFichierClasses(ListeClasses));
    // The counter 12 was taken from the header by the read and goes back out unchanged. The final
    // zero word is Reserve, absent from the old file.
    const QByteArray attendu = Octets(Entete7(1, 12, 2))
                                   .i32(12)
                                   .texte("ABCDE", 8)
                                   .texte(QByteArray(20, 'N'), 25)
                                   .i32(0)
                                   .i32(0)
                                   .i16(0)
                                   .i16(0)
                                   .i16(0);
    EXPECT_EQ(dossier.lire("Quarvelo.db0"), attendu);
    // Pins the current layout itself: a 14-byte header and one 53-byte record.
    EXPECT_EQ(attendu.size(), 14 + 53);
}

TEST_F(FichiersBase, LesDeuxVersionsDuFichierDesProfesseursSeLisent)
{
    // The version 0 record, which ends after the code; Infos is then expected empty.
    const QByteArray v0 = Octets().i32(4).texte("Martin", 25).texte(Cp("Hélène"), 25).u8(1).i32(7).texte("MAR", 8);
    struct Cas
    {
        uint16_t version;
        QByteArray enregistrement;
        QString infos;
    };
    // Version 5 stands for a version above the latest one and is read with the version 1 layout.
    const Cas cas[] = {{0, v0, ""}, {1, ProfesseurV1(), "Salle 12"}, {5, ProfesseurV1(), "Salle 12"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        dossier.ecrire("Quarvelo.db2", Octets(Entete7(1, 4, c.version)).brut(c.enregistrement));
        ASSERT_TRUE(LireFichierProfesseurs(ListeProfesseurs));
        ASSERT_EQ(ListeProfesseurs.size(), 1u);
        const TProfesseur& p = *ListeProfesseurs[0];
        EXPECT_EQ(p.Id, 4);
        EXPECT_EQ(p.Nom, "Martin");
        EXPECT_EQ(p.Prenom, "Hélène");
        EXPECT_EQ(p.Civilite, 1);
        EXPECT_EQ(p.MatiereId, 7);
        EXPECT_EQ(p.CodeProf, "MAR");
        EXPECT_EQ(p.Infos, c.infos);
    }
}

// A base file's count is a 16-bit word: past its 65,535th record nothing
// can be one, and nothing there is read. Quarvelo.db7: 6 header words and
// couples of 8 bytes.
TEST_F(FichiersBase, UnFichierSeLitJusquASaBorneEtPasAuDela)
{
    // 12 + 65535 * 8 = 524292 bytes, the largest size the 16-bit count can describe for this file.
    constexpr qint64 kBorne = 6 * 2 + qint64(0xFFFF) * 8;
    Octets plein(Entete6(0xFFFF));
    for (int i = 0; i < 0xFFFF; ++i)
        plein.i32(8).i32(i);
    ASSERT_EQ(QByteArray(plein).size(), kBorne);
    // The file is tried at its exact limit, then with one stray byte after it; both must read the
    // same number of bytes and give the same list.
    for (const qint64 enTrop : {qint64(0), qint64(1)}) {
        dossier.ecrire("Quarvelo.db7", QByteArray(plein) + QByteArray(enTrop, '\x7F'));
        // Has to be created after the file is written and just before the read, so that the count
        // covers the reader's work alone.
        const qvtest::OctetsLus lus;
        ASSERT_TRUE(LireFichierElevesRegroupements(ListeElevesRgr)) << enTrop;
        EXPECT_EQ(lus.Depuis(), kBorne) << enTrop;
        ASSERT_EQ(ListeElevesRgr.size(), 0xFFFFu) << enTrop;
        // The identifiers run from 0, so the last of the 65,535 couples holds 65,534.
        EXPECT_EQ(ListeElevesRgr.back()->EleveId, 0xFFFE) << enTrop;
    }
}

TEST_F(FichiersBase, LesFichiersAUneSeuleVersionSeLisent)
{
    // The second word of these seven-word headers is the counter that ends up in
    // ProchainIdDossSynth, ProchainIdRgpment and ProchainIdNiveau; db7 and db8 have none.
    dossier.ecrire("Quarvelo.db4", Octets(Entete7(2, 5, 0))
                                       .i32(1)
                                       .texte("Brevet", 25)
                                       .texte("", 8)
                                       .i32(5)
                                       .texte(Cp("Troisième"), 25)
                                       .texte("secret", 8));
    dossier.ecrire("Quarvelo.db6", Octets(Entete7(1, 8, 0)).i32(8).texte("Latin 4e", 20));
    dossier.ecrire("Quarvelo.db7", Octets(Entete6(2)).i32(8).i32(100).i32(8).i32(101));
    dossier.ecrire("Quarvelo.db8", Octets(Entete6(1)).i32(100).i32(12));
    dossier.ecrire("Quarvelo.db9", Octets(Entete7(1, 3, 0)).i32(3).texte(Cp("Cinquième"), 20).i32(-1).i32(77));

    ASSERT_TRUE(LireFichierDossiersSynthese(ListeDossSynth));
    ASSERT_EQ(ListeDossSynth.size(), 2u);
    EXPECT_EQ(ListeDossSynth[1]->Nom, "Troisième");
    EXPECT_EQ(ListeDossSynth[1]->MotDePasse, "secret");
    EXPECT_EQ(ProchainIdDossSynth, 5);

    ASSERT_TRUE(LireFichierRegroupements(ListeRgpments));
    ASSERT_EQ(ListeRgpments.size(), 1u);
    EXPECT_EQ(ListeRgpments[0]->Id, 8);
    EXPECT_EQ(ListeRgpments[0]->Nom, "Latin 4e");
    EXPECT_EQ(ProchainIdRgpment, 8);

    ASSERT_TRUE(LireFichierElevesRegroupements(ListeElevesRgr));
    ASSERT_EQ(ListeElevesRgr.size(), 2u);
    EXPECT_EQ(ListeElevesRgr[1]->RgpmentId, 8);
    EXPECT_EQ(ListeElevesRgr[1]->EleveId, 101);

    ASSERT_TRUE(LireFichierElevesSupprimes());
    ASSERT_EQ(ListeElSupprCla.size(), 1u);
    EXPECT_EQ(ListeElSupprCla[0]->EleveId, 100);
    EXPECT_EQ(ListeElSupprCla[0]->AncienneClasseId, 12);

    ASSERT_TRUE(LireFichierNiveaux(ListeNiveaux));
    ASSERT_EQ(ListeNiveaux.size(), 1u);
    EXPECT_EQ(ListeNiveaux[0]->Nom, "Cinquième");
    // A negative value makes sure the field is read as a signed 32-bit number.
    EXPECT_EQ(ListeNiveaux[0]->Valeur1, -1);
    EXPECT_EQ(ListeNiveaux[0]->Valeur2, 77);
    EXPECT_EQ(ProchainIdNiveau, 3);
}

TEST_F(FichiersBase, LesEcrivainsDonnentLaDerniereVersion)
{
    ListeProfesseurs.push_back(std::make_shared<TProfesseur>(4, "Martin", "Hélène", 1, 7, "MAR", "Salle 12"));
    // The header has a 16-bit word for the counter, so 70000 is written as 70000 - 65536 = 4464.
    ProchainIdProfesseur = 70000; // only the low 16 bits travel
    ListeDossSynth.push_back(std::make_shared<TDossSynth>(1, "Brevet", "pass"));
    ProchainIdDossSynth = 1;
    ListeRgpments.push_back(std::make_shared<TRgpment>(8, "Latin 4e"));
    ProchainIdRgpment = 9;
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(8, 100));
    ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(100, 12));

    ASSERT_TRUE(EnregistrerFichierProfesseurs(ListeProfesseurs));
    ASSERT_TRUE(EnregistrerFichierDossiersSynthese(ListeDossSynth));
    ASSERT_TRUE(EnregistrerFichierRegroupements(ListeRgpments));
    ASSERT_TRUE(EnregistrerFichierElevesRegroupements(ListeElevesRgr));
    // Gives no result to assert: unlike the other writers it reports a failure by throwing, which
    // would fail this test by itself.
    EnregistrerFichierElevesSupprimes();

    // Compares whole files, so the header, the padding and the version number are pinned along
    // with the fields.
    EXPECT_EQ(dossier.lire("Quarvelo.db2"), QByteArray(Octets(Entete7(1, 70000 & 0xFFFF, 1)).brut(ProfesseurV1())));
    EXPECT_EQ(dossier.lire("Quarvelo.db4"),
              QByteArray(Octets(Entete7(1, 1, 0)).i32(1).texte("Brevet", 25).texte("pass", 8)));
    EXPECT_EQ(dossier.lire("Quarvelo.db6"), QByteArray(Octets(Entete7(1, 9, 0)).i32(8).texte("Latin 4e", 20)));
    EXPECT_EQ(dossier.lire("Quarvelo.db7"), QByteArray(Octets(Entete6(1)).i32(8).i32(100)));
    EXPECT_EQ(dossier.lire("Quarvelo.db8"), QByteArray(Octets(Entete6(1)).i32(100).i32(12)));
    // The writers have to leave the global FileMode in its reading state; the failure tests below
    // check the same after an error.
    EXPECT_EQ(FileMode, ModeFichierLecture);
}

// An empty list is valid: the file is its 14-byte header with a count of 0, and the counter is
// still saved so that identifiers go on from it.
TEST_F(FichiersBase, UneListeVideSEcritEnUnSeulEntete)
{
    ProchainIdClasse = 3;
    ASSERT_TRUE(EnregistrerFichierClasses({}));
    EXPECT_EQ(dossier.lire("Quarvelo.db0"), QByteArray(Entete7(0, 3, 2)));
}

namespace {

// One fixed-record reader seen from outside: its file, its message, a good
// one-record file, and how to read it and count what it put in its list.
struct Lecteur
{
    const char* fichier;
    QString message; // empty for a reader that reports nothing
    // Builds a file holding exactly one record whatever count is asked for; passing 2 therefore
    // gives a file that ends too early.
    QByteArray (*unEnregistrement)(uint16_t nombre, uint16_t version);
    std::function<bool()> lire;
    std::function<size_t()> taille;
    std::function<void()> garnir; // puts one object in the list beforehand
    // True for a reader that empties its list before it knows whether the file can be opened, so a
    // missing or marked file also costs it the old content.
    bool videAvantLecture = false;
};

// The table that lets one test put the six readers through the same faults. A new reader of this
// kind needs just a row here. Quarvelo.db8 stays out because its reader throws instead of showing
// a message.
std::vector<Lecteur> Lecteurs()
{
    // The class and teacher rows write their latest layout even under version 0. The truncated
    // case still holds: a version 0 class takes 43 of the 53 bytes, and the 10 left are too few
    // for the second one announced.
    return {
        {"Quarvelo.db0", "Erreur dans la lecture du fichier des classes (Quarvelo.db0)  : ",
         [](uint16_t n, uint16_t v) { return QByteArray(Octets(Entete7(n, 1, v)).brut(ClasseV2())); },
         [] { return LireFichierClasses(ListeClasses); }, [] { return ListeClasses.size(); },
         [] { ListeClasses.push_back(std::make_shared<TClasse>(1, "X", "X", 0, 0, 0, 0, 0)); }},
        {"Quarvelo.db2", "Erreur dans la lecture du fichier des professeurs (Quarvelo.db2)  : ",
         [](uint16_t n, uint16_t v) { return QByteArray(Octets(Entete7(n, 1, v)).brut(ProfesseurV1())); },
         [] { return LireFichierProfesseurs(ListeProfesseurs); }, [] { return ListeProfesseurs.size(); },
         [] { ListeProfesseurs.push_back(std::make_shared<TProfesseur>(1, "X", "X", 0, 0, "", "")); }},
        {"Quarvelo.db4", "Erreur dans la lecture du fichier des dossiers de synthèses (Quarvelo.db4)  : ",
         [](uint16_t n, uint16_t v) {
             return QByteArray(Octets(Entete7(n, 1, v)).i32(1).texte("D", 25).texte("", 8));
         },
         [] { return LireFichierDossiersSynthese(ListeDossSynth); }, [] { return ListeDossSynth.size(); },
         [] { ListeDossSynth.push_back(std::make_shared<TDossSynth>(1, "X", "")); }},
        {"Quarvelo.db6", "Erreur dans la lecture du fichier des regroupements (Quarvelo.db6)  : ",
         [](uint16_t n, uint16_t v) { return QByteArray(Octets(Entete7(n, 1, v)).i32(1).texte("G", 20)); },
         [] { return LireFichierRegroupements(ListeRgpments); }, [] { return ListeRgpments.size(); },
         [] { ListeRgpments.push_back(std::make_shared<TRgpment>(1, "X")); }},
        {"Quarvelo.db7",
         "Erreur dans la lecture du fichier des élèves dans les regoupements (Quarvelo.db7)  : ",
         [](uint16_t n, uint16_t v) { return QByteArray(Octets(Entete6(n, v)).i32(1).i32(2)); },
         [] { return LireFichierElevesRegroupements(ListeElevesRgr); }, [] { return ListeElevesRgr.size(); },
         [] { ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(1, 1)); }},
        {"Quarvelo.db9", "Erreur dans la lecture du fichier des niveaux (Quarvelo.db9)  : ",
         [](uint16_t n, uint16_t v) {
             return QByteArray(Octets(Entete7(n, 1, v)).i32(1).texte("N", 20).i32(0).i32(0));
         },
         [] { return LireFichierNiveaux(ListeNiveaux); }, [] { return ListeNiveaux.size(); },
         [] { ListeNiveaux.push_back(std::make_shared<TNiveau>(1, "X", 0, 0)); }, true},
    };
}

} // namespace

TEST_F(FichiersBase, LesLecteursFaceAuxFichiersAbsentsOccupesVidesOuTronques)
{
    // Absent and Marque stop the reader before any content is read, Longueur0 and VersionInconnue
    // are accepted, and the two truncated states must be reported.
    enum Etat { Absent, Marque, Longueur0, Tronque, EnteteTronque, VersionInconnue };
    for (const Lecteur& l : Lecteurs()) {
        for (Etat etat : {Absent, Marque, Longueur0, Tronque, EnteteTronque, VersionInconnue}) {
            SCOPED_TRACE(std::string(l.fichier) + " cas " + std::to_string(etat));
            // Removes what the previous state left, so that Absent really starts without a file.
            QFile::remove(dossier.fichier(l.fichier));
            switch (etat) {
            case Absent: break;
            case Marque:
                dossier.ecrire(l.fichier, l.unEnregistrement(1, 0));
                PoserMarqueUtilisation(dossier.fichier(l.fichier));
                break;
            case Longueur0: dossier.ecrire(l.fichier, {}); break;
            // The header announces two records and one follows.
            case Tronque: dossier.ecrire(l.fichier, l.unEnregistrement(2, 0)); break;
            // Five bytes stop inside the header, before any record can be read.
            case EnteteTronque: dossier.ecrire(l.fichier, l.unEnregistrement(1, 0).left(5)); break;
            case VersionInconnue: dossier.ecrire(l.fichier, l.unEnregistrement(1, 7)); break;
            }
            InitialiserListesBase();
            // Done after the lists are reset: with one object in place, a final size of 1 means
            // the reader left the list alone and 0 means it emptied it.
            l.garnir();
            messages->Vider();

            const bool lu = l.lire();

            switch (etat) {
            case Absent:
            case Marque:
                EXPECT_FALSE(lu);
                EXPECT_TRUE(messages->Textes().isEmpty());
                // The object put in by garnir survives, except with the levels reader, which
                // clears its list first.
                EXPECT_EQ(l.taille(), l.videAvantLecture ? 0u : 1u);
                break;
            case Longueur0:
                // A file of no bytes at all counts as an empty base and not as a truncated header,
                // so the read succeeds and the list is emptied.
                EXPECT_TRUE(lu);
                EXPECT_TRUE(messages->Textes().isEmpty());
                EXPECT_EQ(l.taille(), 0u);
                break;
            case Tronque:
            case EnteteTronque:
                EXPECT_FALSE(lu);
                EXPECT_EQ(messages->Textes(), QStringList{l.message + kFinFichierInattendue});
                // What was read before the fault stays.
                EXPECT_EQ(l.taille(), etat == Tronque ? 1u : 0u);
                break;
            case VersionInconnue:
                EXPECT_TRUE(lu);
                EXPECT_EQ(l.taille(), 1u);
                break;
            }
            // The mark must not outlive its state, or the next one would be refused as in use
            // before its own fault is reached.
            OterMarqueUtilisation(dossier.fichier(l.fichier));
        }
    }
}

// Goes through each cut of a two-class file, so a field whose end of file went unnoticed would
// show at its own length.
TEST_F(FichiersBase, ChaqueCoupureDuFichierEstUneErreurDeLecture)
{
    const QByteArray complet = Octets(Entete7(2, 12, 2)).brut(ClasseV2()).brut(ClasseV2());
    // Starts at 1 because an empty file is valid, and stops one byte before the full 14 + 2 * 53 =
    // 120.
    for (int longueur = 1; longueur < complet.size(); ++longueur) {
        SCOPED_TRACE(longueur);
        dossier.ecrire("Quarvelo.db0", complet.left(longueur));
        messages->Vider();
        EXPECT_FALSE(LireFichierClasses(ListeClasses));
        EXPECT_EQ(messages->Textes().size(), 1);
        // Counts the complete records before the cut: 66 bytes give (66 - 14) / 53 = 0, 67 give 1
        // and 119 still give 1. The record being read when the file ends is not added.
        EXPECT_EQ(ListeClasses.size(), longueur < 14 ? 0u : static_cast<size_t>((longueur - 14) / 53));
    }
}

TEST_F(FichiersBase, UnFichierVideLaisseLeCompteur)
{
    ProchainIdClasse = 17;
    dossier.ecrire("Quarvelo.db0", {});
    EXPECT_TRUE(LireFichierClasses(ListeClasses));
    // There is no header to take a counter from, so the one in memory is kept rather than set to
    // 0.
    EXPECT_EQ(ProchainIdClasse, 17);
}

TEST_F(FichiersBase, LeNomDuFichierSeResoutSansEgardALaCasse)
{
    dossier.ecrire("QUARVELO.DB0", Octets(Entete7(1, 12, 2)).brut(ClasseV2()));
    ASSERT_TRUE(LireFichierClasses(ListeClasses));
    ASSERT_TRUE(EnregistrerFichierClasses(ListeClasses));
    // The writer goes back to the name already on disk; creating a second file under the usual
    // spelling would leave two versions of the same data.
    EXPECT_FALSE(QFile::exists(dossier.fichier("Quarvelo.db0")));
    EXPECT_EQ(dossier.lire("QUARVELO.DB0").size(), 14 + 53);
}

TEST_F(FichiersBase, UnFichierMarqueNEstPasEcraseEtLeMessageLeDit)
{
    struct Cas
    {
        const char* fichier;
        std::function<bool()> ecrire;
        QString message;
    };
    // Most of the other lists stay empty, and the refusal is expected for them just the same.
    ListeClasses.push_back(std::make_shared<TClasse>(1, "6A", "Sixième A", 0, 0, 0, 0, 0));
    ListeRedoublements.push_back(std::make_shared<TRedoublement>(1, "Redoublement"));
    const Cas cas[] = {
        {"Quarvelo.db0", [] { return EnregistrerFichierClasses(ListeClasses); },
         "Erreur à l'enregistrement du fichier des classes (Quarvelo.db0)  : "},
        {"Quarvelo.db2", [] { return EnregistrerFichierProfesseurs(ListeProfesseurs); },
         "Erreur à l'enregistrement du fichier des professeurs (Quarvelo.db2)  : "},
        {"Quarvelo.db4", [] { return EnregistrerFichierDossiersSynthese(ListeDossSynth); },
         "Erreur à l'enregistrement du fichier des dossiers de synthèses (Quarvelo.db4)  : "},
        {"Quarvelo.db6", [] { return EnregistrerFichierRegroupements(ListeRgpments); },
         "Erreur à l'enregistrement du fichier des regroupements (Quarvelo.db6)  : "},
        {"Quarvelo.db7", [] { return EnregistrerFichierElevesRegroupements(ListeElevesRgr); },
         "Erreur à l'enregistrement du fichier des élèves dans les regroupements (Quarvelo.db7)  : "},
        {"Quarvelo.dbb", [] { return EnregistrerFichierLibellesRedoublements(); },
         "Erreur à l'enregistrement du fichier des libellés des redoublements (Quarvelo.dbb)  : "},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        // Not a valid base file on purpose: the text is there to be found intact after the refused
        // write.
        dossier.ecrire(c.fichier, "ancien");
        ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(c.fichier)));
        messages->Vider();
        EXPECT_FALSE(c.ecrire());
        // Exactly one message is expected: the writer's own prefix followed by the shared
        // read-only text.
        EXPECT_EQ(messages->Textes(), QStringList{c.message + kFichierLectureSeule});
        EXPECT_EQ(dossier.lire(c.fichier), "ancien");
        EXPECT_EQ(FileMode, ModeFichierLecture);
    }
}

TEST_F(FichiersBase, UneListeTropLonguePourLeCompteNEstPasEcrite)
{
    dossier.ecrire("Quarvelo.db7", "ancien");
    // The bound is inclusive, which gives 65,536 couples, one more than a 16-bit count can hold;
    // the count would wrap round to 0.
    for (int i = 0; i <= 0xFFFF; ++i)
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(1, i));
    EXPECT_FALSE(EnregistrerFichierElevesRegroupements(ListeElevesRgr));
    EXPECT_EQ(messages->Textes(),
              QStringList{"Erreur à l'enregistrement du fichier des élèves dans les regroupements (Quarvelo.db7)  : "
                          + kTropEnregistrements});
    // The length has to be checked before the old file is touched, so that a refused save loses
    // nothing.
    EXPECT_EQ(dossier.lire("Quarvelo.db7"), "ancien");
}

TEST_F(FichiersBase, UneEcritureImpossibleEstSignalee)
{
    // Points the base at a folder that was not created, so the file cannot be opened for writing.
    CheminBase = dossier.chemin() + "absent/";
    ListeRgpments.push_back(std::make_shared<TRgpment>(1, "G"));
    EXPECT_FALSE(EnregistrerFichierRegroupements(ListeRgpments));
    ASSERT_EQ(messages->Textes().size(), 1);
    // Just the start of the message is compared; the text after the prefix is left open.
    EXPECT_TRUE(messages->Textes()[0].startsWith(
        "Erreur à l'enregistrement du fichier des regroupements (Quarvelo.db6)  : "));
    EXPECT_EQ(FileMode, ModeFichierLecture);
}

// The db8 functions differ from the others in two ways: a missing file is created on reading, and
// errors reach the caller as ErreurFichierBase with no message box. Callers therefore have to be
// ready to catch.
TEST_F(FichiersBase, ElevesSupprimesAbsentOccupeOuTronque)
{
    // Missing: emptied, created empty, false.
    ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(1, 2));
    EXPECT_FALSE(LireFichierElevesSupprimes());
    EXPECT_TRUE(ListeElSupprCla.empty());
    ASSERT_TRUE(QFile::exists(dossier.fichier("Quarvelo.db8")));
    // Created with no bytes at all, without even a header.
    EXPECT_EQ(QFileInfo(dossier.fichier("Quarvelo.db8")).size(), 0);

    // Marked in use: false, list untouched.
    ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(1, 2));
    dossier.ecrire("Quarvelo.db8", Octets(Entete6(0)));
    PoserMarqueUtilisation(dossier.fichier("Quarvelo.db8"));
    EXPECT_FALSE(LireFichierElevesSupprimes());
    EXPECT_EQ(ListeElSupprCla.size(), 1u);
    // For the same mark the reader returns false while the writer throws, and the file keeps its
    // bytes.
    EXPECT_THROW(EnregistrerFichierElevesSupprimes(), ErreurFichierBase);
    EXPECT_EQ(dossier.lire("Quarvelo.db8"), QByteArray(Octets(Entete6(0))));
    OterMarqueUtilisation(dossier.fichier("Quarvelo.db8"));

    // Cut short: the failure goes to the caller, what was read stays.
    dossier.ecrire("Quarvelo.db8", Octets(Entete6(2)).i32(5).i32(6));
    EXPECT_THROW(LireFichierElevesSupprimes(), ErreurFichierBase);
    // The header announced two couples and one was there. The object added earlier is gone, so the
    // list had been emptied before the fault.
    ASSERT_EQ(ListeElSupprCla.size(), 1u);
    EXPECT_EQ(ListeElSupprCla[0]->EleveId, 5);
    // So does a header cut short, with no box of its own either.
    dossier.ecrire("Quarvelo.db8", QByteArray("\x01\x00\x00", 3));
    EXPECT_THROW(LireFichierElevesSupprimes(), ErreurFichierBase);
    // The list is cleared before the header is read, so the couple kept by the previous failure
    // does not remain.
    EXPECT_TRUE(ListeElSupprCla.empty());
    EXPECT_TRUE(messages->Textes().isEmpty());
}

// Quarvelo.dbb is text: the counter on the first line, then two lines for each entry, its number
// and its label. The reader takes the folder as an argument, whereas the writer is called without
// one.
TEST_F(FichiersBase, LibellesDesRedoublements)
{
    const QString ancien = "Ancien";
    ListeRedoublements.push_back(std::make_shared<TRedoublement>(9, ancien));

    // Missing: true, nothing changes.
    EXPECT_TRUE(LireFichierLibellesRedoublements(dossier.chemin()));
    // A missing file is not an error here, unlike with the fixed-record readers, which return
    // false for it.
    ASSERT_EQ(ListeRedoublements.size(), 1u);

    // Marked: false, nothing changes.
    dossier.ecrire("Quarvelo.dbb", "1\r\n1\r\nx\r\n");
    PoserMarqueUtilisation(dossier.fichier("Quarvelo.dbb"));
    EXPECT_FALSE(LireFichierLibellesRedoublements(dossier.chemin()));
    EXPECT_EQ(ListeRedoublements.size(), 1u);
    OterMarqueUtilisation(dossier.fichier("Quarvelo.dbb"));

    // Read: LF ends accepted, a bad counter line gives 0, a last number
    // without its text reads an empty label.
    dossier.ecrire("Quarvelo.dbb", Cp("x\r\n1\r\nRedoublement choisi\n2\r\nMaintien demandé par l'élève\r\n5\r\n"));
    // A value other than 0, so the 0 expected below has to come from the unreadable counter line.
    CompteurRedoublements = 4;
    ASSERT_TRUE(LireFichierLibellesRedoublements(dossier.chemin()));
    EXPECT_EQ(CompteurRedoublements, 0);
    // The three entries are those of the file; "Ancien" was replaced.
    ASSERT_EQ(ListeRedoublements.size(), 3u);
    EXPECT_EQ(ListeRedoublements[1]->Id, 2);
    EXPECT_EQ(ListeRedoublements[1]->Libelle, "Maintien demandé par l'élève");
    EXPECT_EQ(ListeRedoublements[2]->Id, 5);
    EXPECT_EQ(ListeRedoublements[2]->Libelle, "");

    CompteurRedoublements = 2;
    // Drops entry 5, the one with the empty label, leaving two complete entries to save.
    ListeRedoublements.pop_back();
    ASSERT_TRUE(EnregistrerFichierLibellesRedoublements());
    // Line ends are made uniform: the first label was read with a bare LF and is written back with
    // CRLF.
    EXPECT_EQ(dossier.lire("Quarvelo.dbb"),
              Cp("2\r\n1\r\nRedoublement choisi\r\n2\r\nMaintien demandé par l'élève\r\n"));
}

// Loads the whole base with three files present; the missing ones must not stop the loading of the
// others.
TEST_F(FichiersBase, ChargerBaseLitChaqueFichierDansSaListe)
{
    dossier.ecrire("Quarvelo.db0", Octets(Entete7(1, 12, 2)).brut(ClasseV2()));
    dossier.ecrire("Quarvelo.db2", Octets(Entete7(1, 4, 1)).brut(ProfesseurV1()));
    dossier.ecrire("Quarvelo.db6", Octets(Entete7(1, 8, 0)).i32(8).texte("Latin", 20));
    ChargerBase();
    EXPECT_EQ(ListeClasses.size(), 1u);
    EXPECT_EQ(ListeProfesseurs.size(), 1u);
    EXPECT_EQ(ListeRgpments.size(), 1u);
    // The missing file of students taken out of their class is created on the way.
    EXPECT_TRUE(QFile::exists(dossier.fichier("Quarvelo.db8")));
    // Missing files are not reported to the user, so opening a partly filled or new base shows no
    // message box.
    EXPECT_TRUE(messages->Textes().isEmpty());
}
