#include "commun/affichage.h"
#include "commun/autrecopie.h"
#include "commun/dossiertest.h"
#include "commun/enfanttue.h"
#include "commun/fichiersnonordinaires.h"
#include "commun/petitdisque.h"
#include "commun/zipzeros.h"

#include "base/archive.h"
#include "base/fichiersoutils.h"
#include "base/reprisedonnees.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/verroutableau.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <zip.h>

#include <csignal>
#include <optional>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::DossierTest;
using qvtest::FabriquerZipDeZeros;
using qvtest::PetitDisque;

namespace {

// The entry names of a zip, read by libzip directly.
QStringList Entrees(const QString& archive)
{
    int erreur = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &erreur);
    if (zip == nullptr)
        return {QStringLiteral("<illisible>")};
    QStringList noms;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        noms.append(QString::fromUtf8(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0)));
    zip_discard(zip);
    noms.sort();
    return noms;
}

struct EntreeFabriquee
{
    QByteArray nom;
    QByteArray contenu;
    uint32_t modeUnix = S_IFREG | 0644;
};

// A zip written entry by entry, names taken as they are.
void FabriquerZip(const QString& archive, const std::vector<EntreeFabriquee>& entrees)
{
    int erreur = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    ASSERT_NE(zip, nullptr);
    for (const EntreeFabriquee& e : entrees) {
        void* copie = malloc(static_cast<size_t>(std::max<qsizetype>(1, e.contenu.size())));
        memcpy(copie, e.contenu.constData(), static_cast<size_t>(e.contenu.size()));
        zip_source_t* source = zip_source_buffer(zip, copie, static_cast<zip_uint64_t>(e.contenu.size()), 1);
        const zip_int64_t index = zip_file_add(zip, e.nom.constData(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.nom.constData();
        zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, e.modeUnix << 16);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

QStringList FichiersSous(const QString& dossier)
{
    QStringList fichiers;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        fichiers.append(QDir(dossier).relativeFilePath(it.next()));
    fichiers.sort();
    return qvtest::SansTemoins(fichiers);
}

// Everything under a folder, hidden entries and folders included, each
// file with its content and in-use mark: what a failed extraction must
// leave as it found it.
QStringList Arbre(const QString& dossier)
{
    QStringList arbre;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString relatif = QDir(dossier).relativeFilePath(chemin);
        if (qv::EstTemoin(it.fileName()))
            continue;
        if (QFileInfo(chemin).isDir()) {
            arbre.append(relatif + QLatin1Char('/'));
        } else {
            QFile f(chemin);
            f.open(QIODevice::ReadOnly);
            arbre.append(relatif + (EstMarqueUtilisation(chemin) ? " (marqué) = " : " = ")
                         + QString::fromLatin1(f.readAll().toHex()));
        }
    }
    arbre.sort();
    return arbre;
}

// A file outside the test's own folder (on a small disk).
void EcrireFichier(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(octets), octets.size());
}

QByteArray OctetsAleatoires(qsizetype taille)
{
    std::mt19937 tirage(7);
    QByteArray octets(taille, Qt::Uninitialized);
    for (char& c : octets)
        c = char(tirage());
    return octets;
}

// Changes the stored checksum of an entry in both its headers.
void FausserSomme(QByteArray& zip, const QByteArray& nom)
{
    for (const auto& [signature, decalageSomme, decalageNom] :
         {std::tuple{QByteArray("PK\x03\x04", 4), 14, 30}, std::tuple{QByteArray("PK\x01\x02", 4), 16, 46}}) {
        for (qsizetype i = zip.indexOf(signature); i >= 0; i = zip.indexOf(signature, i + 1))
            if (zip.mid(i + decalageNom, nom.size()) == nom)
                zip[i + decalageSomme] = char(zip[i + decalageSomme] ^ 0x5A);
    }
}

ErreurArchive ErreurDe(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ErreurArchive& erreur) {
        return erreur;
    }
    ADD_FAILURE() << "no failure";
    return ErreurArchive(ErreurArchive::Genre::Absente, {}, {});
}

// A data folder with, beside each masked file, one that a mask leaves out.
void EcrireDonnees(const DossierTest& d, const QString& racine)
{
    const char* fichiers[] = {
        "txt/a.txt",          "txt/sous/b.txt",         "txt/c.doc",
        "plans/pl1.dat",      "plans/PLAN",             "plans/autre",
        "Notes/internet.htm", "Notes/Doss1/tableau.1",  "Notes/Doss1/Appr.txt",
        "Notes/Doss1/table.tab", "Notes/Doss1/image.jpg", "Notes/Doss1/calcul.1",
        "Synth/Doss2/synth.3", "Synth/Doss2/select.2",  "Synth/Doss2/Appr4.1",
        "Synth/Doss2/vurorer.3", "Synth/Doss2/pedago.3", "Synth/Doss2/matiere.3",
        "Synth/Doss2/tableau.3", "Synth/Doss2/Appr3.2",  "Synth/Doss2/Appr.txt",
        "Synth/Doss2/autre.dat", "QUARVELO.DB0",          "quarvelo.db1u",
        "qvoption.env",       "notanet.qv3",            "QvGep2026.txt",
        "QvPel.dat",          "actionQV.qva",           "quarvelg.env",
        "simul.qv",           "vsqv.zip",               "notes.txt",
        "photo.jpg",          "Sous/quarvelo.db0",
    };
    for (const char* f : fichiers)
        d.ecrire(racine + QString::fromLatin1(f), QByteArray("contenu de ") + f);
}

const QStringList kAttendus = {
    "Notes/Doss1/Appr.txt", "Notes/Doss1/table.tab", "Notes/Doss1/tableau.1", "Notes/internet.htm",
    "QUARVELO.DB0",         "QvGep2026.txt",         "QvPel.dat",             "Synth/Doss2/Appr.txt",
    "Synth/Doss2/Appr3.2",  "Synth/Doss2/Appr4.1",   "Synth/Doss2/matiere.3", "Synth/Doss2/pedago.3",
    "Synth/Doss2/select.2", "Synth/Doss2/synth.3",   "Synth/Doss2/tableau.3", "Synth/Doss2/vurorer.3",
    "actionQV.qva",         "notanet.qv3",           "plans/PLAN",            "plans/pl1.dat",
    "quarvelg.env",         "quarvelo.db1u",         "qvoption.env",          "simul.qv",
    "txt/a.txt",            "vsqv.zip",
};

} // namespace

TEST(Archive, ContientExactementLesFichiersDesMasques)
{
    DossierTest d;
    EcrireDonnees(d, QStringLiteral("Donnees/"));
    const QString donnees = d.fichier("Donnees/");
    std::vector<int> etapes;

    const int nombre = CreerArchiveSauvegarde(d.fichier("sauv.qvc"), donnees, donnees,
                                              [&etapes](int position, int maximum) {
                                                  EXPECT_EQ(maximum, 7);
                                                  etapes.push_back(position);
                                              });

    EXPECT_EQ(Entrees(d.fichier("sauv.qvc")), kAttendus);
    EXPECT_EQ(nombre, kAttendus.size());
    EXPECT_EQ(etapes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Only the archive is left behind, no temporary file.
    EXPECT_EQ(qvtest::SansTemoins(QDir(d.chemin()).entryList(QDir::Files | QDir::Hidden)),
              QStringList{"sauv.qvc"});
}

TEST(Archive, SansDossiersTxtNiPlansEtRemplaceLAncienneArchive)
{
    DossierTest d;
    d.ecrire("Donnees/quarvelo.db0", "base");
    d.ecrire("Donnees/Synth/Doss1/synth.1", "synthese");
    d.ecrire("sauv.qvc", "ancienne archive");

    EXPECT_EQ(CreerArchiveSauvegarde(d.fichier("sauv.qvc"), d.fichier("Donnees/"), d.fichier("Donnees/")), 2);
    EXPECT_EQ(Entrees(d.fichier("sauv.qvc")), (QStringList{"Synth/Doss1/synth.1", "quarvelo.db0"}));

    // Nothing to carry still makes a valid, empty archive.
    QDir().mkpath(d.fichier("Vide"));
    EXPECT_EQ(CreerArchiveSauvegarde(d.fichier("vide.qvc"), d.fichier("Vide/"), d.fichier("Vide/")), 0);
    EXPECT_EQ(Entrees(d.fichier("vide.qvc")), QStringList());
}

// A backup chosen inside the data folder matches "*.qv*": neither the older
// archive it replaces nor the one being written may end up inside it.
TEST(Archive, ArchiveDansLeDossierDesDonneesNeSeContientPas)
{
    DossierTest d;
    d.ecrire("Donnees/quarvelo.db0", "base");
    d.ecrire("Donnees/sauv.qvc", "ancienne archive");

    EXPECT_EQ(CreerArchiveSauvegarde(d.fichier("Donnees/SAUV.qvc"), d.fichier("Donnees/"), d.fichier("Donnees/")),
              1);
    EXPECT_EQ(Entrees(d.fichier("Donnees/sauv.qvc")), QStringList{"quarvelo.db0"});
    EXPECT_EQ(QDir(d.fichier("Donnees")).entryList(QDir::Files), (QStringList{"quarvelo.db0", "sauv.qvc"}));
}

// A run killed in the middle of a backup or an extraction leaves its
// temporary file or folder in the data folder: no mask takes them, and the
// next opening removes them with all they hold.
TEST(Archive, RestesDUnArretBrutalJamaisArchivesEtOtesALOuverture)
{
    DossierTest d;
    d.ecrire("Donnees/quarvelo.db0", "base");
    d.ecrire("Donnees/Notes/tableau.1", "notes");
    FabriquerZip(d.fichier("recu.qvc"), {{"quarvelo.db0", "base reçue"}, {"Notes/tableau.1", "notes reçues"}});
    const QString donnees = d.fichier("Donnees/");
    const QStringList avant = Arbre(donnees);

    // Each run dies at a step where its temporary file or folder is there.
    const auto mourirA = [](int etape) {
        return [etape](int position, int) {
            if (position == etape)
                ::kill(::getpid(), SIGKILL);
        };
    };
    // The extraction's folder first: the backup's run, certainly gone once
    // killed, would have its file removed by the next run's first save.
    const std::vector<std::function<void()>> travaux = {
        [&] { DezipperArchive(true, d.fichier("recu.qvc"), donnees, mourirA(6)); },
        [&] { CreerArchiveSauvegarde(donnees + "sauv.qvc", donnees, donnees, mourirA(2)); },
    };
    for (const auto& travail : travaux) {
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            try {
                travail();
            } catch (...) {
            }
            ::_exit(0);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
        ASSERT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL);
    }
    QStringList restes =
        qvtest::SansTemoins(QDir(donnees).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    restes.removeAll("quarvelo.db0");
    restes.removeAll("Notes");
    ASSERT_EQ(restes.size(), 2) << restes.join(' ').toStdString();
    for (const QString& reste : restes)
        for (const MasqueArchive& masque : MasquesArchive())
            EXPECT_FALSE(CorrespondMasque(reste, masque.Nom)) << reste.toStdString() << " " << masque.Nom.toStdString();

    EXPECT_EQ(CreerArchiveSauvegarde(d.fichier("sauv.qvc"), donnees, donnees), 2);
    EXPECT_EQ(Entrees(d.fichier("sauv.qvc")), (QStringList{"Notes/tableau.1", "quarvelo.db0"}));

    ReprendreDossierDonnees(donnees);
    EXPECT_EQ(Arbre(donnees), avant);
}

// The lock of a table another copy has open is no data, and no leftover
// either while it is held, however long the table has been open: the
// backup leaves it out and the opening's recovery leaves it there. Once
// its copy is gone, the recovery removes it.
TEST(Archive, LeVerrouDUnTableauOuvertNiArchiveNiOteTantQuIlEstTenu)
{
    DossierTest d;
    d.ecrire("Donnees/quarvelo.db0", "base");
    d.ecrire("Donnees/Notes/Doss7/tableau.2", "notes");
    const QString donnees = d.fichier("Donnees/");
    const QString tableau = d.fichier("Donnees/Notes/Doss7/tableau.2");
    const QByteArray verrou = QFile::encodeName(CheminVerrouTableau(tableau));
    qvtest::AutreCopieTableau autre(tableau);
    ASSERT_TRUE(autre.Ouverte());
    // Open since well before the age past which a leftover is abandoned.
    const struct timespec jadis[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * kAgeRestesAbandonnes, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, verrou.constData(), jadis, 0), 0);

    EXPECT_EQ(CreerArchiveSauvegarde(d.fichier("sauv.qvc"), donnees, donnees), 2);
    EXPECT_EQ(Entrees(d.fichier("sauv.qvc")), (QStringList{"Notes/Doss7/tableau.2", "quarvelo.db0"}));
    EXPECT_EQ(CreerArchiveSauvegarde(donnees + "sauv.qvc", donnees, donnees), 2);
    EXPECT_EQ(Entrees(donnees + "sauv.qvc"), (QStringList{"Notes/Doss7/tableau.2", "quarvelo.db0"}));
    ReprendreDossierDonnees(donnees);
    EXPECT_TRUE(QFile::exists(QFile::decodeName(verrou)));
    EXPECT_TRUE(VerrouTableauTenuAilleurs(tableau));

    autre.Tuer();
    ReprendreDossierDonnees(donnees);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(verrou)));
    EXPECT_EQ(d.lire("Donnees/Notes/Doss7/tableau.2"), "notes");
}

TEST(Archive, EchecDEcritureLaisseLAncienneArchiveEntiere)
{
    DossierTest d;
    d.ecrire("Donnees/quarvelo.db0", "base");
    d.ecrire("sauv.qvc", "ancienne archive");
    // The archive's name is a folder: the new archive cannot take its place.
    QDir().mkpath(d.fichier("dossier.qvc/x"));
    EXPECT_THROW(CreerArchiveSauvegarde(d.fichier("dossier.qvc"), d.fichier("Donnees/"), d.fichier("Donnees/")),
                 ErreurArchive);
    EXPECT_THROW(CreerArchiveSauvegarde(d.fichier("absent/sauv.qvc"), d.fichier("Donnees/"), d.fichier("Donnees/")),
                 ErreurArchive);
    EXPECT_EQ(d.lire("sauv.qvc"), QByteArray("ancienne archive"));
    EXPECT_EQ(qvtest::SansTemoins(QDir(d.chemin()).entryList(QDir::Files | QDir::Hidden)),
              QStringList{"sauv.qvc"});
}

namespace {

// The content of one entry, read by libzip directly.
QByteArray ContenuEntree(const QString& archive, const char* nom)
{
    int erreur = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &erreur);
    if (zip == nullptr)
        return "<illisible>";
    QByteArray contenu;
    if (zip_file_t* f = zip_fopen(zip, nom, 0)) {
        char tampon[256];
        for (zip_int64_t lus; (lus = zip_fread(f, tampon, sizeof tampon)) > 0;)
            contenu.append(tampon, lus);
        zip_fclose(f);
    }
    zip_discard(zip);
    return contenu;
}

} // namespace

// A FIFO a mask takes would hold the backup for ever, a device would fill
// the disk: only regular files go in, the others are named for the backup's
// message, in the order of the groups.
TEST(Archive, SeulsLesFichiersOrdinairesYEntrentLesAutresSontNommes)
{
    DossierTest d;
    d.ecrire("Donnees/quarvelo.db0", "base");
    d.ecrire("Donnees/Synth/Doss1/synth.1", "synthese");
    const qvtest::FichierSpecial piege(d.fichier("Donnees/piege.qv1"), qvtest::GenreSpecial::Fifo);
    const qvtest::FichierSpecial sous(d.fichier("Donnees/Synth/Doss1/synth.2"), qvtest::GenreSpecial::Fifo);
    // No mask takes it: left out without a word, as any such file.
    const qvtest::FichierSpecial horsMasque(d.fichier("Donnees/tube"), qvtest::GenreSpecial::Fifo);
    ASSERT_TRUE(piege.Cree() && sous.Cree() && horsMasque.Cree());
    // A character device (the null one: a reader that took it would store
    // an empty entry, not fill the disk), where the system lets one be made.
    const bool peripherique =
        ::mknod(QFile::encodeName(d.fichier("Donnees/nul.qv2")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    QStringList ecartes{"d'avant"};
    QElapsedTimer montre;
    montre.start();
    EXPECT_EQ(CreerArchiveSauvegarde(d.fichier("sauv.qvc"), d.fichier("Donnees/"), d.fichier("Donnees/"), {},
                                     &ecartes),
              2);
    EXPECT_LT(montre.elapsed(), 500);
    EXPECT_FALSE(piege.Debloquee());
    EXPECT_FALSE(sous.Debloquee());
    EXPECT_EQ(Entrees(d.fichier("sauv.qvc")), (QStringList{"Synth/Doss1/synth.1", "quarvelo.db0"}));
    EXPECT_EQ(ContenuEntree(d.fichier("sauv.qvc"), "quarvelo.db0"), "base");
    QStringList attendus{"Synth/Doss1/synth.2", "piege.qv1"};
    if (peripherique)
        attendus.insert(1, "nul.qv2");
    EXPECT_EQ(ecartes, attendus);

    // A data set of regular files alone names none.
    d.ecrire("Propre/quarvelo.db0", "base");
    CreerArchiveSauvegarde(d.fichier("propre.qvc"), d.fichier("Propre/"), d.fichier("Propre/"), {}, &ecartes);
    EXPECT_EQ(ecartes, QStringList());
}

// A data file may be kept behind a link, which every save writes through;
// the backup follows no link, so it names each one it leaves out: a link a
// mask takes, dangling or not, a link to a folder the walk would enter, a
// group's folder that is a link. The data folder itself may be reached
// through one.
TEST(Archive, UnLienQuUnMasquePrendEstNommeSansEtreSuivi)
{
    DossierTest d;
    DossierTest dehors;
    dehors.ecrire("eleves", "eleves");
    dehors.ecrire("Doss3/tableau.1", "tableau");
    dehors.ecrire("Plans/pl1.x", "plan");
    d.ecrire("Donnees/quarvelo.db0", "base");
    d.ecrire("Donnees/Synth/Doss1/synth.1", "synthese");
    QDir().mkpath(d.fichier("Donnees/Notes/Doss1"));
    const struct
    {
        const char* lien;
        QString cible;
    } liens[] = {
        {"Donnees/Quarvelo.db1", dehors.fichier("eleves")},
        {"Donnees/Notes/Doss1/tableau.2", dehors.fichier("Doss3/tableau.1")},
        {"Donnees/Notes/Doss3", dehors.fichier("Doss3")},
        {"Donnees/Synth/Doss1/synth.9", dehors.fichier("absent")},
        {"Donnees/plans", dehors.fichier("Plans")},
        // No mask takes it: left out without a word, as any such file.
        {"Donnees/Notes/Doss1/lien.bin", dehors.fichier("eleves")},
        {"Acces", d.fichier("Donnees")},
    };
    for (const auto& l : liens)
        ASSERT_TRUE(QFile::link(l.cible, d.fichier(l.lien))) << l.lien;
    const QStringList attendus{"plans", "Notes/Doss1/tableau.2", "Notes/Doss3", "Synth/Doss1/synth.9",
                               "Quarvelo.db1"};

    for (const char* donnees : {"Donnees/", "Acces/"}) {
        SCOPED_TRACE(donnees);
        QStringList ecartes;
        EXPECT_EQ(CreerArchiveSauvegarde(d.fichier("sauv.qvc"), d.fichier(donnees), d.fichier(donnees), {},
                                         &ecartes),
                  2);
        EXPECT_EQ(Entrees(d.fichier("sauv.qvc")), (QStringList{"Synth/Doss1/synth.1", "quarvelo.db0"}));
        EXPECT_EQ(ecartes, attendus);
    }
    EXPECT_FALSE(QFileInfo::exists(dehors.fichier("absent")));
}

// The archive takes the place of what its name holds only when that is a
// file: a FIFO or a device chosen as the backup's name is refused before
// anything is written, and stays as it was.
TEST(Archive, UneArchiveNeRemplaceQueUnFichier)
{
    DossierTest d;
    d.ecrire("Donnees/quarvelo.db0", "base");
    QStringList noeuds;
    if (::mkfifo(QFile::encodeName(d.fichier("fifo.qvc")).constData(), 0644) == 0)
        noeuds.append("fifo.qvc");
    if (::mknod(QFile::encodeName(d.fichier("nul.qvc")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        noeuds.append("nul.qvc");
    ASSERT_FALSE(noeuds.isEmpty());
    for (const QString& noeud : std::as_const(noeuds)) {
        const ErreurArchive erreur = ErreurDe(
            [&] { CreerArchiveSauvegarde(d.fichier(noeud), d.fichier("Donnees/"), d.fichier("Donnees/")); });
        EXPECT_EQ(erreur.Nature(), ErreurArchive::Genre::Ecriture);
        EXPECT_EQ(erreur.Texte(), kPasFichierOrdinaire);
        EXPECT_FALSE(QFileInfo(d.fichier(noeud)).isFile()) << noeud.toStdString();
    }
    const QStringList presents = QDir(d.chemin()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    EXPECT_EQ(qvtest::SansTemoins(presents), noeuds);
}

// A file put aside for a FIFO or a link to /dev/zero after the listing,
// while the archive is being written: the backup fails at once, saying
// why, and the older archive stays whole.
TEST(Archive, FichierDevenuAutreChosePendantLaCopieLaFaitEchouerSansAttendre)
{
    DossierTest d;
    d.ecrire("sauv.qvc", "ancienne archive");
    for (const auto genre : qvtest::kGenresSpeciaux) {
        d.ecrire("Donnees/quarvelo.db0", "base");
        d.ecrire("Donnees/quarvelo.db1", "eleves");
        std::optional<qvtest::FichierSpecial> special;
        // The last step of the listing: the files are opened after it.
        const JaugeArchive jauge = [&](int position, int) {
            if (position == 6)
                special.emplace(d.fichier("Donnees/quarvelo.db1"), genre);
        };
        QElapsedTimer montre;
        montre.start();
        const ErreurArchive erreur = ErreurDe(
            [&] { CreerArchiveSauvegarde(d.fichier("sauv.qvc"), d.fichier("Donnees/"), d.fichier("Donnees/"), jauge); });
        ASSERT_TRUE(special && special->Cree());
        EXPECT_LT(montre.elapsed(), 500) << special->Nom();
        EXPECT_FALSE(special->Debloquee()) << special->Nom();
        EXPECT_EQ(erreur.Nature(), ErreurArchive::Genre::Ecriture);
        EXPECT_EQ(erreur.Texte(), kPasFichierOrdinaire) << special->Nom();
        EXPECT_EQ(d.lire("sauv.qvc"), QByteArray("ancienne archive"));
        EXPECT_EQ(qvtest::SansTemoins(QDir(d.chemin()).entryList(QDir::Files | QDir::Hidden)),
              QStringList{"sauv.qvc"});
    }
}

TEST(Archive, ExtractionRemplaceLesFichiersMarquesEtGardeLesMarques)
{
    DossierTest d;
    EcrireDonnees(d, QStringLiteral("Donnees/"));
    PoserMarqueUtilisation(d.fichier("Donnees/Notes/Doss1/tableau.1"));
    const QString donnees = d.fichier("Donnees/");
    CreerArchiveSauvegarde(d.fichier("sauv.qvc"), donnees, donnees);

    d.ecrire("Temp/Notes/Doss1/tableau.1", "ancien tableau");
    d.ecrire("Temp/Synth/Doss2/synth.3", "ancienne synthese");
    PoserMarqueUtilisation(d.fichier("Temp/Notes/Doss1/tableau.1"));
    PoserMarqueUtilisation(d.fichier("Temp/Synth/Doss2/synth.3"));

    EXPECT_EQ(DezipperArchive(true, d.fichier("sauv.qvc"), d.fichier("Temp/")), kAttendus.size());

    EXPECT_EQ(FichiersSous(d.fichier("Temp")), kAttendus);
    EXPECT_EQ(d.lire("Temp/Notes/Doss1/tableau.1"), QByteArray("contenu de Notes/Doss1/tableau.1"));
    EXPECT_EQ(d.lire("Temp/Synth/Doss2/synth.3"), QByteArray("contenu de Synth/Doss2/synth.3"));
    EXPECT_TRUE(EstMarqueUtilisation(d.fichier("Temp/Notes/Doss1/tableau.1")));
    EXPECT_FALSE(EstMarqueUtilisation(d.fichier("Temp/Synth/Doss2/synth.3")));
}

TEST(Archive, ExtractionCompleteOuSelonLesMasques)
{
    DossierTest d;
    FabriquerZip(d.fichier("recu.qvc"), {{"quarvelo.db0", "base"},
                                         {"Notes\\Doss1\\tableau.1", "tableau"},
                                         {"autre/x.bin", "x"},
                                         {"Synth/", "", S_IFDIR | 0755}});

    EXPECT_EQ(DezipperArchive(true, d.fichier("recu.qvc"), d.fichier("Tout/")), 3);
    EXPECT_EQ(FichiersSous(d.fichier("Tout")),
              (QStringList{"Notes/Doss1/tableau.1", "autre/x.bin", "quarvelo.db0"}));
    EXPECT_TRUE(QFileInfo(d.fichier("Tout/Synth")).isDir());

    EXPECT_EQ(DezipperArchive(false, d.fichier("recu.qvc"), d.fichier("Masques/")), 2);
    EXPECT_EQ(FichiersSous(d.fichier("Masques")), (QStringList{"Notes/Doss1/tableau.1", "quarvelo.db0"}));
}

TEST(Archive, ExtractionLaisseLesFichiersTemporairesEtLesMarqueurs)
{
    // A received set holding a writer's temporary file, a marker that would
    // rename it over the students file at an opening, and a temporary folder
    // with a table in it: whole or by the masks, none of them comes in.
    DossierTest d;
    FabriquerZip(d.fichier("recu.qvc"), {{"Quarvelo.db1", "eleves"},
                                         {".~qvtmp-x", "planté"},
                                         {".~qvtmp-POSTE.4242.renommages-1", ".~qvtmp-x\nQuarvelo.db1\n"},
                                         {".~qvtmp-renommages", ".~qvtmp-x\nQuarvelo.db1\n"},
                                         {"Notes/.~qvtmp-POSTE.4242.extraction-1/tableau.1", "t"},
                                         {"Notes\\.~qvtmp-y", "t"},
                                         {".~qvtmp-z/", "", S_IFDIR | 0755}});
    for (const bool complet : {true, false}) {
        SCOPED_TRACE(complet);
        const QString cible = d.fichier(complet ? "Tout/" : "Masques/");
        EXPECT_EQ(DezipperArchive(complet, d.fichier("recu.qvc"), cible), 1);
        EXPECT_EQ(FichiersSous(cible), QStringList{"Quarvelo.db1"});
        EXPECT_EQ(qvtest::RestesTemporaires(cible).join(' ').toStdString(), "");
    }
}

TEST(Archive, EntreeHorsDuDossierRefuseeSansRienExtraire)
{
    struct Cas
    {
        const char* description;
        EntreeFabriquee entree;
    };
    const Cas cas[] = {
        {"remontee", {"../evade.txt", "x"}},
        {"remontee au milieu", {"Notes/../../evade.txt", "x"}},
        {"remontee Windows", {"Notes\\..\\..\\evade.txt", "x"}},
        {"chemin absolu", {"/tmp/evade.txt", "x"}},
        {"lettre de lecteur", {"C:/evade.txt", "x"}},
        {"lettre de lecteur sans barre", {"c:evade.txt", "x"}},
        {"lien symbolique", {"Notes/lien", "/etc/passwd", S_IFLNK | 0777}},
    };
    for (const Cas& c : cas) {
        DossierTest d;
        FabriquerZip(d.fichier("piege.qvc"), {{"quarvelo.db0", "base"}, c.entree, {"zzz.qv", "apres"}});
        QDir().mkpath(d.fichier("Temp/Notes"));
        try {
            DezipperArchive(true, d.fichier("piege.qvc"), d.fichier("Temp/"));
            ADD_FAILURE() << c.description << " : accepted";
        } catch (const ErreurArchive& erreur) {
            EXPECT_EQ(erreur.Nature(), ErreurArchive::Genre::Endommagee) << c.description;
            EXPECT_EQ(erreur.Texte(), kArchiveEndommagee) << c.description;
        }
        EXPECT_EQ(FichiersSous(d.fichier("Temp")), QStringList()) << c.description;
        EXPECT_FALSE(QFileInfo::exists(d.fichier("evade.txt"))) << c.description;
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evade.txt"))) << c.description;
    }
}

TEST(Archive, LienDejaDansLeDossierCibleNeMeneNullePart)
{
    DossierTest d;
    QDir().mkpath(d.fichier("dehors"));
    QDir().mkpath(d.fichier("Temp"));
    QFile::link(d.fichier("dehors"), d.fichier("Temp/Notes"));
    FabriquerZip(d.fichier("recu.qvc"), {{"Notes/tableau.1", "x"}});

    EXPECT_THROW(DezipperArchive(true, d.fichier("recu.qvc"), d.fichier("Temp/")), ErreurArchive);
    EXPECT_EQ(FichiersSous(d.fichier("dehors")), QStringList());
}

TEST(Archive, ArchiveAbsenteEndommageeOuMultivolume)
{
    DossierTest d;
    auto nature = [&d](const QString& nom) {
        try {
            DezipperArchive(true, d.fichier(nom), d.fichier("Temp/"));
        } catch (const ErreurArchive& erreur) {
            return erreur.Nature();
        }
        ADD_FAILURE() << nom.toStdString() << " accepted";
        return ErreurArchive::Genre::Ecriture;
    };
    EXPECT_EQ(nature("absente.qvc"), ErreurArchive::Genre::Absente);
    d.ecrire("texte.qvc", "ceci n'est pas une archive");
    EXPECT_EQ(nature("texte.qvc"), ErreurArchive::Genre::Endommagee);
    d.ecrire("disquette1.qvc", QByteArray("PK\x07\x08PK\x03\x04", 8) + QByteArray(100, '\0'));
    EXPECT_EQ(nature("disquette1.qvc"), ErreurArchive::Genre::Multivolume);

    // The last diskette of a set: its end record names another disk.
    FabriquerZip(d.fichier("derniere.qvc"), {{"quarvelo.db0", "base"}});
    QByteArray octets = d.lire("derniere.qvc");
    const qsizetype fin = octets.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GE(fin, 0);
    octets[fin + 4] = 2; // number of this disk
    octets[fin + 6] = 0;
    d.ecrire("derniere.qvc", octets);
    EXPECT_EQ(nature("derniere.qvc"), ErreurArchive::Genre::Multivolume);
    EXPECT_EQ(FichiersSous(d.fichier("Temp")), QStringList());
}

// Any failure after the first entry has been read: the target holds exactly
// what it held before, old files (marked in use or not) and folders alike,
// and an absent target stays absent.
TEST(Archive, EchecEnCoursLaisseLaCibleCommeAvant)
{
    struct Cas
    {
        const char* description;
        const char* cible;
        const char* dossierGenant; // a folder already where the last entry's file goes
        ErreurArchive::Genre genre;
    };
    const Cas cas[] = {
        {"somme de contrôle fausse", "Temp/", nullptr, ErreurArchive::Genre::Endommagee},
        {"somme fausse, cible absente", "Neuve/Sous/", nullptr, ErreurArchive::Genre::Endommagee},
        {"fichier à la place d'un dossier", "Temp/", "zzz.qv", ErreurArchive::Genre::Ecriture},
    };
    for (const Cas& c : cas) {
        DossierTest d;
        FabriquerZip(d.fichier("recu.qvc"), {{"quarvelo.db0", "nouvelle base"},
                                             {"Notes/Doss1/tableau.1", "tableau"},
                                             {"Synth/garde.txt", "nouvelle garde"},
                                             {"zzz.qv", "dernier fichier"}});
        if (!c.dossierGenant) {
            QByteArray zip = d.lire("recu.qvc");
            FausserSomme(zip, "zzz.qv");
            d.ecrire("recu.qvc", zip);
        }
        d.ecrire("Temp/quarvelo.db0", "ancienne base");
        PoserMarqueUtilisation(d.fichier("Temp/quarvelo.db0"));
        d.ecrire("Temp/Synth/garde.txt", "ancienne garde");
        if (c.dossierGenant)
            QDir().mkpath(d.fichier("Temp/") + c.dossierGenant);
        const QStringList avant = Arbre(d.fichier("Temp"));

        const ErreurArchive erreur =
            ErreurDe([&] { DezipperArchive(true, d.fichier("recu.qvc"), d.fichier(c.cible)); });
        EXPECT_EQ(erreur.Nature(), c.genre) << c.description;
        EXPECT_FALSE(erreur.Texte().isEmpty()) << c.description;
        EXPECT_EQ(Arbre(d.fichier("Temp")), avant) << c.description;
        EXPECT_FALSE(QFileInfo::exists(d.fichier("Neuve"))) << c.description;
    }
}

// A gigabyte of zeros in a few megabytes: refused before anything is
// written when it cannot fit, and stopped as soon as an entry yields more
// than it declares, whatever the free space says.
TEST(Archive, BombeRefuseeSansRienLaisser)
{
    struct Cas
    {
        const char* description;
        uint64_t declaree;
        ErreurArchive::Genre genre;
        QString texte;
    };
    const Cas cas[] = {
        {"taille déclarée", 0, ErreurArchive::Genre::Ecriture, kEspaceInsuffisant},
        {"taille déclarée mensongère", 64 * 1024, ErreurArchive::Genre::Endommagee, kArchiveEndommagee},
    };
    for (const Cas& c : cas) {
        PetitDisque disque(4 * 1024);
        EXIGER_PETIT_DISQUE(disque);
        DossierTest d;
        FabriquerZipDeZeros(d.fichier("bombe.qvc"), "quarvelo.db0", uint64_t(1) << 30, c.declaree);
        EXPECT_LT(QFileInfo(d.fichier("bombe.qvc")).size(), 8 * 1024 * 1024);
        EcrireFichier(disque.chemin() + "Temp/quarvelo.db0", "ancienne base");
        const QStringList avant = Arbre(disque.chemin());
        const auto extraire = [&] { DezipperArchive(true, d.fichier("bombe.qvc"), disque.chemin() + "Temp/"); };

        const int pic = qvtest::PicMemoireEnfant([&] {
            try {
                extraire();
            } catch (const ErreurArchive&) {
            }
        });
        EXPECT_TRUE(pic >= 0 && pic < 16) << c.description << " : " << pic << " Mio";
        const ErreurArchive erreur = ErreurDe(extraire);
        EXPECT_EQ(erreur.Nature(), c.genre) << c.description;
        EXPECT_EQ(erreur.Texte(), c.texte) << c.description;
        EXPECT_EQ(Arbre(disque.chemin()), avant) << c.description;
    }
}

// An entry is written piece by piece: extracting 64 MiB takes far less
// memory than the entry itself.
TEST(Archive, GrandeEntreeExtraiteAMemoireBornee)
{
    DossierTest d;
    constexpr qint64 taille = 64 * 1024 * 1024;
    FabriquerZipDeZeros(d.fichier("grande.qvc"), "quarvelo.db0", taille);

    const int pic = qvtest::PicMemoireEnfant([&] { DezipperArchive(true, d.fichier("grande.qvc"), d.fichier("Temp/")); });
    EXPECT_TRUE(pic >= 0 && pic < 16) << pic << " Mio";
    EXPECT_EQ(FichiersSous(d.fichier("Temp")), QStringList{"quarvelo.db0"});
    EXPECT_EQ(QFileInfo(d.fichier("Temp/quarvelo.db0")).size(), taille);
}

// A disk that fills midway: the cause is told in French, the target keeps
// its old files, and an older archive stays whole.
TEST(Archive, DisquePleinDitEnFrancais)
{
    {
        // Each small file takes a whole page of the disk: the declared
        // content fits, the files do not.
        PetitDisque disque(64);
        EXIGER_PETIT_DISQUE(disque);
        DossierTest d;
        std::vector<EntreeFabriquee> entrees = {{"quarvelo.db0", "nouvelle base"}};
        for (int i = 0; i < 40; ++i)
            entrees.push_back({QByteArray("Notes/tab") + QByteArray::number(i) + ".1", QByteArray(100, 'n')});
        FabriquerZip(d.fichier("recu.qvc"), entrees);
        EcrireFichier(disque.chemin() + "Temp/quarvelo.db0", "ancienne base");
        const QStringList avant = Arbre(disque.chemin());

        const ErreurArchive erreur =
            ErreurDe([&] { DezipperArchive(true, d.fichier("recu.qvc"), disque.chemin() + "Temp/"); });
        EXPECT_EQ(erreur.Nature(), ErreurArchive::Genre::Ecriture);
        EXPECT_EQ(erreur.Texte(), kEspaceInsuffisant);
        EXPECT_EQ(Arbre(disque.chemin()), avant);
    }
    {
        PetitDisque disque(64);
        EXIGER_PETIT_DISQUE(disque);
        DossierTest d;
        d.ecrire("Donnees/quarvelo.db0", OctetsAleatoires(256 * 1024));
        EcrireFichier(disque.chemin() + "sauv.qvc", "ancienne archive");

        const ErreurArchive erreur = ErreurDe([&] {
            CreerArchiveSauvegarde(disque.chemin() + "sauv.qvc", d.fichier("Donnees/"), d.fichier("Donnees/"));
        });
        EXPECT_EQ(erreur.Nature(), ErreurArchive::Genre::Ecriture);
        EXPECT_EQ(erreur.Texte(), kEspaceInsuffisant);
        EXPECT_EQ(Arbre(disque.chemin()), QStringList{"sauv.qvc = " + QByteArray("ancienne archive").toHex()});
    }
}
