#include "commun/affichage.h"
#include "commun/dossiertest.h"

#include "base/archive.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <zip.h>

#include <sys/stat.h>

using namespace qv;
using qvtest::DossierTest;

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
    return fichiers;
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
    EXPECT_EQ(QDir(d.chemin()).entryList(QDir::Files), QStringList{"sauv.qvc"});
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
    EXPECT_EQ(QDir(d.chemin()).entryList(QDir::Files), QStringList{"sauv.qvc"});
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
