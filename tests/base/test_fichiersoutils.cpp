/*
 * Checks the file helpers and small utilities of the base: copying, deleting and measuring files,
 * matching masks, forming document paths, preparing folders, emptying XML, and computing colours
 * and angles. The file tests build their tree in a DossierTest of their own, call one helper, then
 * look at both its result and what is left on disk. Several helpers take their input from globals
 * such as CheminProgramme, CheminTemp or ProfesseurCourant, so a test sets these before the call.
 * Tables of cases carry the rules of the pure functions, and a small-stack thread shows that
 * emptying a document does not recurse.
 */
#include "commun/affichage.h"
#include "commun/autreutilisateur.h"
#include "commun/dossiertest.h"
#include "commun/fichiersnonordinaires.h"
#include "commun/gardes.h"

#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/vcons.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>

using namespace qv;
using qvtest::BoitesEnregistrees;
using qvtest::DossierTest;

TEST(CopierFichier, CopieSansJamaisEcraser)
{
    DossierTest d;
    d.ecrire("source.txt", "nouveau");
    d.ecrire("Cible.txt", "ancien");

    EXPECT_TRUE(CopierFichier(d.fichier("source.txt"), d.fichier("copie.txt")));
    EXPECT_EQ(d.lire("copie.txt"), QByteArray("nouveau"));

    // The destination exists, under the same name or another case of it.
    EXPECT_FALSE(CopierFichier(d.fichier("source.txt"), d.fichier("Cible.txt")));
    // On a file system that tells case apart, no file bears this exact name, so a plain existence
    // test would let the copy through. The helper has to compare with the folder's entries
    // regardless of case.
    EXPECT_FALSE(CopierFichier(d.fichier("source.txt"), d.fichier("CIBLE.TXT")));
    EXPECT_EQ(d.lire("Cible.txt"), QByteArray("ancien"));
    EXPECT_FALSE(QFileInfo::exists(d.fichier("CIBLE.TXT")));

    EXPECT_FALSE(CopierFichier(d.fichier("absent.txt"), d.fichier("autre.txt")));
}

TEST(CopierFichier, LaCopieALAccesDeSonDossier)
{
    DossierTest d;
    d.ecrire("source.bmp", "logo");
    d.ecrire("Partage/autre", "x");
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("source.bmp")).constData(), 0600), 0);
    // The source is its owner's alone while the folder is open to its group, with the setgid bit.
    // The expected 0660 is the folder's 0770 without the execute bits, so neither the source's
    // 0600 nor the umask decides.
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("Partage")).constData(), 02770), 0);
    EXPECT_TRUE(CopierFichier(d.fichier("source.bmp"), d.fichier("Partage/logo.bmp")));
    EXPECT_EQ(qvtest::ModeDe(d.fichier("Partage/logo.bmp")), 0660u);
}

TEST(CopierFichier, CeQuiNEstPasUnFichierNEstPasCopie)
{
    // The logo of a received set: a FIFO held the copy, /dev/zero filled the disk.
    DossierTest d;
    for (const auto genre : qvtest::kGenresSpeciaux) {
        const qvtest::FichierSpecial logo(d.fichier("logo.bmp"), genre);
        ASSERT_TRUE(logo.Cree());
        EXPECT_FALSE(CopierFichier(d.fichier("logo.bmp"), d.fichier("copie.bmp"))) << logo.Nom();
        EXPECT_FALSE(QFileInfo::exists(d.fichier("copie.bmp"))) << logo.Nom();
        EXPECT_FALSE(logo.Debloquee());
        // A failed EXPECT does not stop the loop. A copy left behind would make the next kind be
        // refused because its destination exists, whatever its source.
        QFile::remove(d.fichier("copie.bmp"));
    }
}

TEST(SupprimerDossier, SupprimeLArbreSansSuivreLesLiens)
{
    DossierTest d;
    d.ecrire("dehors/garde.txt", "intact");
    d.ecrire("arbre/a.txt", "a");
    d.ecrire("arbre/Notes/Doss1/tableau.1", "t");
    // A listing that skips hidden entries would leave this file, and the folder, not being empty,
    // could not be removed.
    d.ecrire("arbre/.cache", "c");
    PoserMarqueUtilisation(d.fichier("arbre/Notes/Doss1/tableau.1"));
    // Both links lead out of the tree, one to a folder and one to a file. A walk that followed
    // them would delete garde.txt or change it.
    QFile::link(d.fichier("dehors"), d.fichier("arbre/lien-dossier"));
    QFile::link(d.fichier("dehors/garde.txt"), d.fichier("arbre/Notes/lien-fichier"));

    SupprimerDossier(d.fichier("arbre/"));

    EXPECT_FALSE(QFileInfo::exists(d.fichier("arbre")));
    EXPECT_EQ(d.lire("dehors/garde.txt"), QByteArray("intact"));
    EXPECT_FALSE(EstMarqueUtilisation(d.fichier("dehors/garde.txt")));
}

TEST(SupprimerDossier, UnLienALaPlaceDuDossierNeSupprimeQueLeLien)
{
    DossierTest d;
    d.ecrire("dehors/garde.txt", "intact");
    QFile::link(d.fichier("dehors"), d.fichier("temp"));

    // With the final slash the system resolves the path through the link to its target. The helper
    // must look at the name without the slash to see the link and remove just that.
    SupprimerDossier(d.fichier("temp/"));

    // isSymLink looks at the link itself, whereas exists would follow it and also answer false for
    // a link that remained but led nowhere.
    EXPECT_FALSE(QFileInfo(d.fichier("temp")).isSymLink());
    EXPECT_EQ(d.lire("dehors/garde.txt"), QByteArray("intact"));
}

TEST(CorrespondMasque, MasquesWindows)
{
    struct Cas
    {
        const char* nom;
        const char* masque;
        bool attendu;
    };
    // Case is ignored and the mask must cover the whole name, so "appr.txt2" fails "*.txt" and
    // "xplan" fails "pl*.*". As in Windows, ".*" also accepts a name without a dot, hence "plan".
    // A "?" takes exactly one character, and "+" or parentheses stand for themselves, not for a
    // pattern's syntax.
    const Cas cas[] = {
        {"Appr.txt", "*.txt", true},       {"APPR.TXT", "*.txt", true},     {"appr.txt2", "*.txt", false},
        {"plan1.qv", "pl*.*", true},       {"plan", "pl*.*", true},         {"xplan", "pl*.*", false},
        {"quarvelo.db0", "quarvelo.db*", true}, {"quarvelo.db1u", "Quarvelo.DB*", true},
        {"actionQV.qva", "*.qv*", true},   {"notes.txt", "*.qv*", false},   {"tableau.1", "tab*.*", true},
        {"a", "?", true},                  {"ab", "?", false},              {"a+b(1).txt", "a+b(1).txt", true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CorrespondMasque(QString::fromUtf8(c.nom), QString::fromUtf8(c.masque)), c.attendu)
            << c.nom << " / " << c.masque;
}

TEST(GetTailleFichiers, SommeDesFichiersDuMasque)
{
    DossierTest d;
    d.ecrire("plans/pl1.qv", QByteArray(10, 'x'));
    d.ecrire("plans/PL2", QByteArray(5, 'x'));
    d.ecrire("plans/autre.qv", QByteArray(100, 'x'));
    d.ecrire("plans/pl3/dans.qv", QByteArray(1000, 'x'));

    // 10 + 5: PL2 counts despite its case and its missing dot, while the folder pl3 matches the
    // mask but adds nothing, nor does the file inside it.
    EXPECT_EQ(GetTailleFichiers(d.fichier("plans/pl*.*")), 15);
    EXPECT_EQ(GetTailleFichiers(d.fichier("plans/*.*")), 115);
    EXPECT_EQ(GetTailleFichiers(d.fichier("plans/autre.qv")), 100);
    // No match and no folder both give 0, not an error value.
    EXPECT_EQ(GetTailleFichiers(d.fichier("plans/absent.qv")), 0);
    EXPECT_EQ(GetTailleFichiers(d.fichier("absent/*.*")), 0);
}

TEST(ForcerExtensionDocument, ExtensionDuGenre)
{
    ProfesseurCourant = std::make_shared<TProfesseur>(3, QStringLiteral("Martin"), QStringLiteral("Anne"), 1, 2,
                                                       QString(), QString());
    TableauSelectionne
        = std::make_shared<TListTableaux>(4, QStringLiteral("Bilan 3e"), TypeTableau::SyntheseClasse, 2, true, 0.0);
    const qvtest::Garder professeursAvant(ListeProfesseurs);
    ListeProfesseurs = {std::make_shared<TProfesseur>(1, QStringLiteral("Bernard"), QString(), 0, 0, QString(),
                                                      QString())};
    const qvtest::Garder vconsAvant(VConsCourant);
    VConsCourant = std::make_shared<TVCons>(QStringLiteral("Troisièmes"), QStringLiteral("3eA"), 2, 7, QString(),
                                            kGenreConseil);
    struct Cas
    {
        const char* chemin;
        int genre;
        const char* attendu;
    };
    // A path with a file name keeps it and gets the extension of its kind, unless it already has
    // it in either case; kind 9 takes the extension off. The dot in "/x.d/" belongs to the folder
    // and is left alone. A path ending in either separator gets a name from the globals: Martin
    // for 1, Bilan 3e for 3, Bernard for 4, 3eA for 5. Kinds 2 and 7 have none to give, so the
    // extension stands alone.
    const Cas cas[] = {
        {"C:\\x\\bilan.txt", 8, "C:\\x\\bilan.xls"},
        {"C:\\x\\bilan", 7, "C:\\x\\bilan.txt"},
        {"/x/bilan.TXT", 7, "/x/bilan.TXT"},
        {"/x/bilan.v2.qvs", 2, "/x/bilan.v2.qvs"},
        {"/x.d/bilan", 6, "/x.d/bilan.qvr"},
        {"C:\\x\\", 1, "C:\\x\\Martin.qvp"},
        {"/x/", 3, "/x/Bilan 3e.qvc"},
        {"/x/", 4, "/x/Bernard.qvp"},
        {"A:\\", 5, "A:\\3eA.qvc"},
        {"/media/cle/sauv.zip", 5, "/media/cle/sauv.qvc"},
        {"/x/", 2, "/x/.qvs"},
        {"/x/", 7, "/x/.txt"},
        {"/x/bilan.txt", 9, "/x/bilan"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ForcerExtensionDocument(QString::fromUtf8(c.chemin), c.genre), QString::fromUtf8(c.attendu))
            << c.chemin << " " << c.genre;

    // A name from the base never leads into another folder.
    ProfesseurCourant->Nom = QStringLiteral("../etc/x");
    // What follows "/x/" holds no separator: "..qvp" is an ordinary file name there, not a step up
    // to the parent.
    EXPECT_EQ(ForcerExtensionDocument(QStringLiteral("/x/"), 1), QStringLiteral("/x/..qvp"));
    // Without a current teacher the name is empty, and the call must cope with the null pointer.
    ProfesseurCourant.reset();
    EXPECT_EQ(ForcerExtensionDocument(QStringLiteral("/x/"), 1), QStringLiteral("/x/.qvp"));
    TableauSelectionne.reset();
}

TEST(CreerDossiersBase, CreeLesDeuxDossiersOuAvertit)
{
    DossierTest d;
    BoitesEnregistrees boites;
    const qvtest::Garder avant(CheminProgramme);

    CheminProgramme = d.chemin();
    // Shared by a group: both folders are the group's, whatever the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(d.chemin()).constData(), 02770), 0);
    EXPECT_TRUE(CreerDossiersBase(QStringLiteral("26")));
    EXPECT_TRUE(QFileInfo(d.fichier("QVA26/BD26")).isDir());
    EXPECT_EQ(qvtest::ModeDe(d.fichier("QVA26")), 02770u);
    EXPECT_EQ(qvtest::ModeDe(d.fichier("QVA26/BD26")), 02770u);
    // A second call finds both folders in place and succeeds without a message, so it can be
    // repeated at each start.
    EXPECT_TRUE(CreerDossiersBase(QStringLiteral("26")));
    EXPECT_TRUE(boites->Textes().isEmpty());

    // A file where the program folder should be: nothing can be created there.
    d.ecrire("fichier", "x");
    // The path runs through a regular file, so creation fails even for a user whom permissions
    // would not stop.
    CheminProgramme = d.fichier("fichier/");
    EXPECT_FALSE(CreerDossiersBase(QStringLiteral("26")));
    // An ASSERT, since the next lines read the first message. The single warning names QVA26, the
    // outer folder: the failure there ends the work before BD26 is reported.
    ASSERT_EQ(boites->Messages().size(), 1);
    EXPECT_EQ(boites->Messages()[0].type, TypeMessage::Avertissement);
    EXPECT_EQ(boites->Messages()[0].texte,
              QStringLiteral("Impossible de créer le répertoire ") + d.fichier("fichier/QVA26")
                  + QStringLiteral(" Exécution stoppée. "));
}

TEST(ViderDossierTemp, VideEtRecreeLeDossierPrive)
{
    DossierTest d;
    const qvtest::Garder avant(CheminTemp);
    CheminTemp = d.fichier("TempsQV");
    d.ecrire("TempsQV/Synth/Doss1/synth.1", "s");
    d.ecrire("TempsQV/quarvelo.db0", "b");
    PoserMarqueUtilisation(d.fichier("TempsQV/quarvelo.db0"));

    ViderDossierTemp();

    const QFileInfo info(CheminTemp);
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(QDir(CheminTemp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The folder must grant nothing to the group or to others, so one bit of this set is enough to
    // fail.
    const auto autres = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(info.permissions() & autres);

    // Now the folder is absent rather than full: the call must create it without having anything
    // to empty.
    QDir().rmdir(CheminTemp);
    ViderDossierTemp();
    EXPECT_TRUE(QFileInfo(CheminTemp).isDir());
}

TEST(ViderDocumentXML, LeDocumentNeGardeAucunNoeud)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(
        QStringLiteral("<?xml version=\"1.0\"?><photos><eleve nom=\"a\"><photo>x.jpg</photo></eleve>"
                       "<eleve/></photos>")));
    // A QDomElement is a handle sharing its node with the document, so it outlives the removal. It
    // shows below that the root itself lost its children, not merely that the document let go of
    // the root.
    QDomElement racine = document.documentElement();

    ViderDocumentXML(document);

    EXPECT_FALSE(document.hasChildNodes());
    EXPECT_FALSE(racine.hasChildNodes());
}

namespace {

// Runs Faire on a thread of a 128 KB stack: a walk that recursed once per
// level of a deep tree would overflow it.
void SurPetitePile(void (*Faire)(void*), void* Donnees)
{
    // A thread's function receives one pointer, so the two travel together. The structure lives on
    // the caller's stack, which the join below keeps valid until the thread has finished.
    struct Appel
    {
        void (*Faire)(void*);
        void* Donnees;
    } appel{Faire, Donnees};
    pthread_attr_t attributs;
    pthread_attr_init(&attributs);
    pthread_attr_setstacksize(&attributs, 128 * 1024);
    pthread_t fil;
    ASSERT_EQ(pthread_create(
                  &fil, &attributs,
                  [](void* a) -> void* {
                      auto* appel = static_cast<Appel*>(a);
                      appel->Faire(appel->Donnees);
                      return nullptr;
                  },
                  &appel),
              0);
    pthread_join(fil, nullptr);
    pthread_attr_destroy(&attributs);
}

} // namespace

TEST(ViderDocumentXML, UnArbreProfondSeVideSansRecursion)
{
    // Deeper than any file is let in (each level costs the building a walk
    // up to the document, so not much deeper).
    QDomDocument document;
    QDomNode parent = document.appendChild(document.createElement(QStringLiteral("racine")));
    QDomElement racine = parent.toElement();
    // 5000 levels on 128 KB leave about 26 bytes each, less than a recursive call would need.
    for (int k = 0; k < 5000; ++k)
        parent = parent.appendChild(document.createElement(QStringLiteral("x")));
    // Drops the handle on the deepest node, so that just the document and racine still hold the
    // tree.
    parent = QDomNode();

    SurPetitePile([](void* d) { ViderDocumentXML(*static_cast<QDomDocument*>(d)); }, &document);

    EXPECT_FALSE(document.hasChildNodes());
    EXPECT_FALSE(racine.hasChildNodes());
}

TEST(Couleurs, AssombrirEtEclaircirParComposante)
{
    // Each component is lowered by itself, and kept as it is when the result would not stay above
    // zero: 10 stays 10, 30 gives 10, 50 gives 30. In the next case 20 stays 20, since 0 is not
    // above zero, while 21 gives 1.
    EXPECT_EQ(AssombrirCouleur(Couleur(0x0A1E32), 20), Couleur(0x0A0A1E));
    EXPECT_EQ(AssombrirCouleur(Couleur(0x141516), 20), Couleur(0x140102));
    EXPECT_EQ(AssombrirCouleur(Couleur(0xFFFFFF), 0), Couleur(0xFFFFFF));
    EXPECT_EQ(EclaircirCouleur(CouleurRVB(205, 205, 205), 20), CouleurRVB(225, 225, 225));
    // The upper limit works likewise: 234 gives 254, but 235 would reach 255 and is kept, as is
    // 236.
    EXPECT_EQ(EclaircirCouleur(CouleurRVB(234, 235, 236), 20), CouleurRVB(254, 235, 236));
    // A system colour is shaded from its plain value.
    EXPECT_FALSE(EstCouleurSysteme(AssombrirCouleur(Couleur(0xFF000005), 20)));
}

TEST(TesterLecteur, DossierLisibleOuNon)
{
    DossierTest d;
    EXPECT_TRUE(TesterLecteur(d.chemin()));
    EXPECT_FALSE(TesterLecteur(d.fichier("absent/")));
    EXPECT_FALSE(TesterLecteur(QString()));
}

TEST(FichiersOutils, NomSourceImportEtAngle)
{
    EXPECT_EQ(qv::GetNomSourceImport(1), QString("Chronalde et GEP"));
    EXPECT_EQ(qv::GetNomSourceImport(6), QString("Fichier texte"));
    // 0 and 7 lie just outside the known numbers and get a name all the same.
    EXPECT_EQ(qv::GetNomSourceImport(7), QString("Inconnu"));
    EXPECT_EQ(qv::GetNomSourceImport(0), QString("Inconnu"));
    struct Cas { int dx, dy, angle; };
    // Angles are in tenths of a degree and take their sign from dy; the sign of dx does not count,
    // so (-3, 3) gives 450 like (3, 3). A zero dx gives 900 or -900, and (0, 0) gives 0 instead of
    // a division by zero. For (1, 2), 63.43 degrees becomes 634.
    for (const Cas c : {Cas{0, 5, 900}, Cas{0, -7, -900}, Cas{-3, 0, 0}, Cas{3, 3, 450}, Cas{-3, 3, 450},
                        Cas{1, 2, 634}, Cas{0, 0, 0}})
        EXPECT_EQ(qv::CalculerAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
    // Every diagonal is 45 degrees, however its sine rounds.
    for (int k = 1; k <= 100; ++k) {
        EXPECT_EQ(qv::CalculerAngle(k, k), 450) << k;
        EXPECT_EQ(qv::CalculerAngle(-k, -k), -450) << k;
    }
}
