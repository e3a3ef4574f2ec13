/*
 * Checks how a student's photo is found and loaded, and how the program exchanges data with the
 * photo assistant, a library loaded from the program's folder. A search tries the association file
 * PhotosA.xml first and falls back on file names made from the student's code. For the assistant,
 * the program writes Iniphoto.xml, calls the library, reads back the folder it chose and saves
 * that in the options file. The tests share the globals Options, CheminProgramme, ListeClasses and
 * ListeEleves, so each fixture sets them up inside temporary folders before a test runs.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"

#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/optionsbase.h"
#include "base/photos.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QBuffer>
#include <QDomDocument>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::Garder;

namespace {

// Gives each test an empty photos folder inside a temporary program folder, with one class, 5A.
// The helpers create photos and association files there and return search results relative to that
// folder.
class PhotosTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        QDir().mkpath(photos());
        // The option keeps its path in Windows form with a final backslash, while the tests work
        // with the local form. Comparisons must convert one into the other.
        Options.DossierPhotos = CheminVersWindows(photos());
        ListeClasses.push_back(std::make_shared<TClasse>(1, QStringLiteral("5A"), QStringLiteral("5e A"), 0, 0, 0, 0, 0));
    }

    QString photos() const { return programme_.chemin() + QStringLiteral("photos/"); }
    void photo(const QString& nom) const
    {
        // The name may contain a subfolder, which is created first. The photo itself stays empty,
        // because the search goes by name and does not open the image.
        QDir().mkpath(QFileInfo(photos() + nom).path());
        QFile f(photos() + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString nomTrouve(const QString& code) const
    {
        QString fichier;
        // When nothing is found the result is a null string, which compares equal to the empty
        // names expected in the table of cases.
        if (!ChercherPhotoParCode(code, fichier))
            return {};
        return QDir(photos()).relativeFilePath(fichier);
    }
    // The association file the assistant writes, one line per student.
    void associations(const QString& lignes) const
    {
        // Opening for writing empties the file, so each call replaces the former associations. The
        // text is written as Latin-1 to agree with the declared encoding. An empty argument still
        // gives a well-formed file.
        QFile f(photos() + QStringLiteral("PhotosA.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<associations>\r\n");
        f.write(lignes.toLatin1());
        f.write("</associations>\r\n");
    }
    // Class 1 is the 5A made by SetUp, which the associations must name in code_div. The name and
    // birth date are those used by the association cases.
    static TEleve eleve(const QString& code)
    {
        TEleve e;
        e.Id = 7;
        e.Nom = QStringLiteral("DURAND");
        e.Prenom = QStringLiteral("Zoé");
        e.DateNaissance = QStringLiteral("12/03/2012");
        e.ClasseId = 1;
        e.CodeGep = code;
        return e;
    }
    QString trouve(const TEleve& e) const
    {
        QString fichier;
        bool ok = false;
        ChercherPhoto(fichier, e, ok);
        // A marker that cannot be a photo's name, so that a failed search is never taken for a
        // path.
        return ok ? QDir(photos()).relativeFilePath(fichier) : QStringLiteral("<aucune>");
    }

    qvtest::DossierTest programme_;
    // Members are built before SetUp runs, so both guards take hold of the globals before any test
    // value goes in.
    Garder<TFichierOptions> options_{Options};
    Garder<QString> cheminProgramme_{CheminProgramme};
};

TEST_F(PhotosTest, ParCodeLOrdreDesSondesPuisDesExtensions)
{
    struct Cas {
        QStringList fichiers;
        QString code;
        QString attendu;
    };
    // Files present, code sought, photo expected. For one name, .jpg comes before .bmp and .bmp
    // before .jpeg, but the name tried first wins whatever its extension: with 123.jpeg and
    // 000123.jpg, code 00123 finds 123.jpeg. Zeros are added up to six digits, so 0000007.jpg is
    // not found for 7. An empty code finds nothing, nor does one containing a path, even where the
    // path leads to a real photo.
    const Cas cas[] = {
        {{"000007.jpg"}, "7", "000007.jpg"},
        {{"12345.bmp"}, "012345", "12345.bmp"},
        {{"123.bmp", "123.jpg"}, "123", "123.jpg"},
        {{"123.jpeg", "123.bmp"}, "123", "123.bmp"},
        {{"123.jpeg"}, "123", "123.jpeg"},
        // 00123 probes 00123, 0123, 123, then 0123, 00123, 000123.
        {{"123.jpeg", "0123.jpg"}, "00123", "0123.jpg"},
        {{"123.jpeg", "000123.jpg"}, "00123", "123.jpeg"},
        {{"000123.jpg"}, "00123", "000123.jpg"},
        {{"4.JPG"}, "4", "4.JPG"},
        {{"0000007.jpg"}, "7", ""},
        {{".jpg"}, "", ""},
        {{"x.jpg"}, "../photos/x", ""},
    };
    for (const Cas& c : cas) {
        // The folder starts empty for each case, as a photo left from the one before could answer
        // an earlier probe.
        QDir(photos()).removeRecursively();
        QDir().mkpath(photos());
        for (const QString& f : c.fichiers)
            photo(f);
        EXPECT_EQ(nomTrouve(c.code), c.attendu) << c.code.toStdString() << " " << c.fichiers.join(',').toStdString();
    }
}

TEST_F(PhotosTest, DossierAbsentOuVideEtSeparateurFinalAjoute)
{
    photo(QStringLiteral("1.jpg"));
    // Removes the final backslash. The search must still work, and it has a side effect: it writes
    // the completed path back into Options.
    Options.DossierPhotos = CheminVersWindows(photos()).chopped(1);
    EXPECT_EQ(trouve(eleve(QStringLiteral("1"))), QStringLiteral("1.jpg"));
    EXPECT_EQ(Options.DossierPhotos, CheminVersWindows(photos()));

    Options.DossierPhotos.clear();
    // An empty option means that there is no photo folder; it must not end up as a search
    // somewhere else. A folder that does not exist gives the same result, without an error.
    EXPECT_EQ(trouve(eleve(QStringLiteral("1"))), QStringLiteral("<aucune>"));
    Options.DossierPhotos = CheminVersWindows(programme_.chemin() + QStringLiteral("absent\\"));
    EXPECT_EQ(trouve(eleve(QStringLiteral("1"))), QStringLiteral("<aucune>"));
}

TEST_F(PhotosTest, UnDossierRelatifEstDansLeDossierDuProgramme)
{
    // A relative folder is resolved against CheminProgramme, so this must be set before the
    // search.
    CheminProgramme = programme_.chemin();
    photo(QStringLiteral("1.jpg"));
    Options.DossierPhotos = QStringLiteral("photos\\");
    EXPECT_EQ(trouve(eleve(QStringLiteral("1"))), QStringLiteral("1.jpg"));
    // The demonstration set's options name that folder.
    const QString demo = qvtest::CopierJeuDemo(dossier);
    Options.DossierPhotos.clear();
    // The option was cleared just before, so the folder checked next can only come from the
    // demonstration set's options file.
    ASSERT_TRUE(LireOptionsBase(demo));
    EXPECT_EQ(DossierPhotosLocal(), photos()) << Options.DossierPhotos.toStdString();
}

TEST_F(PhotosTest, LAssociationPasseAvantLeCodeEtSesTroisPasses)
{
    // The fallback found by code. Wherever 9.jpg is expected below, the association was not used.
    photo(QStringLiteral("9.jpg"));
    struct Cas {
        const char* ligne;
        const char* attendu;
    };
    // None of the associated photos is created, so a matching association is returned by its name
    // without the file having to exist. A path is judged as a whole: 5A/../../f.jpg begins in a
    // subfolder but ends above the photo folder, and is refused. Backslashes count as separators,
    // hence 5A/e.jpg for 5A\e.jpg.
    const Cas cas[] = {
        // By code, accents and case ignored, in the student's class only.
        {R"(<eleve codegep="9" code_div="5a" nom="X" prenom="Y" date_nais="" nomphoto="a.jpg"/>)", "a.jpg"},
        {R"(<eleve codegep="9" code_div="6B" nom="DURAND" prenom="Zoé" date_nais="12/03/2012" nomphoto="b.jpg"/>)",
         "9.jpg"},
        // By surname and first name, then with the birth date.
        {R"(<eleve codegep="1" code_div="5A" nom="durand" prenom="ZOE" date_nais="" nomphoto="c.jpg"/>)", "c.jpg"},
        {R"(<eleve code_div="5A" nom="DURAND" prenom="Léa" date_nais="12/03/2012" nomphoto="d.jpg"/>)", "9.jpg"},
        // Subfolders are fine; anything that leaves the folder is not.
        {R"(<eleve codegep="9" code_div="5A" nomphoto="5A\e.jpg"/>)", "5A/e.jpg"},
        {R"(<eleve codegep="9" code_div="5A" nomphoto="..\f.jpg"/>)", "9.jpg"},
        {R"(<eleve codegep="9" code_div="5A" nomphoto="5A/../../f.jpg"/>)", "9.jpg"},
        {R"(<eleve codegep="9" code_div="5A" nomphoto="/etc/passwd"/>)", "9.jpg"},
        {R"(<eleve codegep="9" code_div="5A" nomphoto="C:\f.jpg"/>)", "9.jpg"},
        {R"(<eleve codegep="9" code_div="5A" nomphoto=""/>)", "9.jpg"},
    };
    for (const Cas& c : cas) {
        // The literals are UTF-8 in the source; decoding them here lets the helper write each
        // accent as its single Latin-1 byte.
        associations(QString::fromUtf8(c.ligne) + QStringLiteral("\r\n"));
        EXPECT_EQ(trouve(eleve(QStringLiteral("9"))), QString::fromLatin1(c.attendu)) << c.ligne;
    }
}

TEST_F(PhotosTest, UnLienQuiSortDuDossierEstRefuse)
{
    photo(QStringLiteral("9.jpg"));
    // The target really exists, so it cannot be refused merely for being absent.
    QFile dehors(programme_.chemin() + QStringLiteral("dehors.jpg"));
    ASSERT_TRUE(dehors.open(QIODevice::WriteOnly));
    // The link stands inside the photo folder but leads to its parent. The path lien/dehors.jpg
    // has no parent step in it, so only following the link shows that it leaves the folder.
    ASSERT_TRUE(QFile::link(programme_.chemin(), photos() + QStringLiteral("lien")));
    associations(QStringLiteral(R"(<eleve codegep="9" code_div="5A" nomphoto="lien/dehors.jpg"/>)"));
    EXPECT_EQ(trouve(eleve(QStringLiteral("9"))), QStringLiteral("9.jpg"));
}

TEST_F(PhotosTest, UneAssociationEnLectureSeuleOuAbimeeEstIgnoree)
{
    photo(QStringLiteral("9.jpg"));
    associations(QStringLiteral(R"(<eleve codegep="9" code_div="5A" nomphoto="a.jpg"/>)"));
    // A marked association file is passed over and the search goes on by code, with no failure for
    // the caller.
    ASSERT_TRUE(PoserMarqueUtilisation(photos() + QStringLiteral("PhotosA.xml")));
    EXPECT_EQ(trouve(eleve(QStringLiteral("9"))), QStringLiteral("9.jpg"));
    OterMarqueUtilisation(photos() + QStringLiteral("PhotosA.xml"));

    QFile f(photos() + QStringLiteral("PhotosA.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The only element carries a usable match, but its tags are never closed. Nothing is taken
    // from a file that does not parse to its end.
    f.write("<associations><eleve codegep=\"9\" code_div=\"5A\" nomphoto=\"a.jpg\">");
    f.close();
    EXPECT_EQ(trouve(eleve(QStringLiteral("9"))), QStringLiteral("9.jpg"));
}

TEST_F(PhotosTest, ImagesJpegEtBitmapSelonLaDerniereLettre)
{
    QImage source(40, 30, QImage::Format_RGB32);
    source.fill(QColor(200, 30, 40));
    ASSERT_TRUE(source.save(photos() + QStringLiteral("a.jpg"), "JPG"));
    ASSERT_TRUE(source.save(photos() + QStringLiteral("b.bmp"), "BMP"));
    // An upper-case .JPEG must reach the same decoder as .jpg.
    QFile::copy(photos() + QStringLiteral("a.jpg"), photos() + QStringLiteral("c.JPEG"));
    QFile::copy(photos() + QStringLiteral("b.bmp"), photos() + QStringLiteral("d.jpg"));

    const QImage jpeg = ChargerImagePhoto(photos() + QStringLiteral("a.jpg"));
    ASSERT_EQ(jpeg.size(), QSize(40, 30));
    // JPEG compression is lossy, so the red value of 200 may come back as anything from 192 to
    // 208.
    EXPECT_NEAR(qRed(jpeg.pixel(20, 15)), 200, 8);
    EXPECT_EQ(ChargerImagePhoto(photos() + QStringLiteral("b.bmp")).size(), QSize(40, 30));
    EXPECT_EQ(ChargerImagePhoto(photos() + QStringLiteral("c.JPEG")).size(), QSize(40, 30));
    // A bitmap named ".jpg" goes to the JPEG decoder, which refuses it.
    EXPECT_TRUE(ChargerImagePhoto(photos() + QStringLiteral("d.jpg")).isNull());

    QFile tronque(photos() + QStringLiteral("e.jpg"));
    ASSERT_TRUE(tronque.open(QIODevice::WriteOnly));
    QFile entier(photos() + QStringLiteral("a.jpg"));
    ASSERT_TRUE(entier.open(QIODevice::ReadOnly));
    // A third of the file keeps a valid JPEG beginning. The close that follows matters, as it
    // flushes these bytes before the loader opens the file.
    tronque.write(entier.read(entier.size() / 3));
    tronque.close();
    // A cut file is a damaged photo: none.
    EXPECT_TRUE(ChargerImagePhoto(photos() + QStringLiteral("e.jpg")).isNull());
}

// Adds what the assistant needs: the program's path, two students in 5A and a class 6B without
// students. The library itself is absent until a test copies it in.
class AssistantPhotoTest : public PhotosTest
{
protected:
    void SetUp() override
    {
        PhotosTest::SetUp();
        // Iniphoto.xml and the assistant's library are both looked for under this path, so it must
        // point to the temporary folder before any assistant call.
        CheminProgramme = programme_.chemin();
        auto e = std::make_shared<TEleve>(eleve(QStringLiteral("00012")));
        // The Œ and the curly apostrophe do not exist in ISO-8859-1, whereas é and ë do. These
        // names therefore exercise both ways of writing a character.
        e->Nom = QStringLiteral("CŒUR");
        e->Prenom = QStringLiteral("Noël’s");
        ListeEleves.push_back(e);
        auto f = std::make_shared<TEleve>(eleve(QStringLiteral("13")));
        f->Id = 8;
        f->Nom = QStringLiteral("BÉAL");
        ListeEleves.push_back(f);
        ListeClasses.push_back(std::make_shared<TClasse>(2, QStringLiteral("6B"), QStringLiteral("6e B"), 0, 0, 0, 0, 0));
    }
    QString ini() const { return programme_.chemin() + QStringLiteral("Iniphoto.xml"); }
};

TEST_F(AssistantPhotoTest, LeFichierDeLAssistantSEcritEnIso88591)
{
    Options.DossierPhotos = QStringLiteral("P:\\Photos élèves\\");
    ASSERT_TRUE(EcrireFichierAssistantPhoto());
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // Bytes are compared, not decoded text, because the encoding itself is under test: é must be
    // the single byte E9. Œ is U+0152, so its reference is 338, and the apostrophe U+2019 gives
    // 8217.
    EXPECT_TRUE(octets.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<classes>")) << octets.constData();
    EXPECT_TRUE(octets.contains("<logiciel logiciel=\"Quarvelo\"/>"));
    EXPECT_TRUE(octets.contains("destination=\"P:\\Photos \xE9l\xE8ves\\\""));
    // Outside ISO-8859-1: character references, never a "?".
    EXPECT_TRUE(octets.contains("nom=\"C&#338;UR\""));
    EXPECT_TRUE(octets.contains("prenom=\"No\xEBl&#8217;s\""));
    // The class lists its students last first; an empty class is still there.
    const qsizetype beal = octets.indexOf("nom=\"B\xC9" "AL\"");
    // The literal for BÉAL is split in two because a hexadecimal escape takes in all the hex
    // digits after it: the A of "AL" would otherwise join C9.
    const qsizetype coeur = octets.indexOf("nom=\"C&#338;UR\"");
    // CŒUR was added to ListeEleves first and must come out second. The test on beal is needed
    // because indexOf returns -1 when nothing is found, which would satisfy the comparison alone.
    EXPECT_TRUE(beal >= 0 && coeur > beal);
    EXPECT_TRUE(octets.contains("<classe nom=\"6B\"/>"));
    EXPECT_TRUE(octets.contains("code_ele=\"8\""));
    EXPECT_TRUE(octets.contains("code_gep=\"00012\""));

    // Read back, the folder is the one written.
    Options.DossierPhotos.clear();
    EXPECT_TRUE(LireDossierPhotosAssistant());
    EXPECT_EQ(Options.DossierPhotos, QStringLiteral("P:\\Photos élèves\\"));
}

TEST_F(AssistantPhotoTest, UnFichierAbimeNEmpechePasSaReconstruction)
{
    QFile f(ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Cut in the middle of an attribute value, so the parser fails before it has a complete
    // destination.
    f.write("<classes><param><destination destination=\"X");
    f.close();
    Options.DossierPhotos = QStringLiteral("Q:\\p\\");
    EXPECT_FALSE(LireDossierPhotosAssistant());
    ASSERT_EQ(messages->Textes().size(), 2);
    EXPECT_TRUE(messages->Textes()[0].startsWith(
        QStringLiteral("Enregistrement du chemin d'accès des photos a echoué. Erreur à l'ouverture du fichier ")
        + CheminProgramme + QStringLiteral("Iniphoto.xml. ")));
    EXPECT_EQ(messages->Textes()[1],
              QStringLiteral("Utilisez la commande Fichier / Intialisations - onglet Chemin d'accès pour le définir."));
    // A failed reading leaves the folder that was already set.
    EXPECT_EQ(Options.DossierPhotos, QStringLiteral("Q:\\p\\"));

    messages->Vider();
    // Writing replaces the damaged file without complaint, after which reading works again. The
    // user is not left with a file that blocks the assistant for good.
    EXPECT_TRUE(EcrireFichierAssistantPhoto());
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_TRUE(LireDossierPhotosAssistant());
}

namespace {

// Profondeur elements: Debut, then a chain of <x> down to that depth, then Fin
// inside the first element; every tag closed, so the file is well formed.
QByteArray Imbrique(int Profondeur, const QByteArray& Racine, const QByteArray& Contenu)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<" + Racine + ">" + Contenu;
    // The root counts as the first level, hence the minus one: a depth of 3 gives the root and two
    // nested x elements. Contenu goes before the chain, so a usable entry is present even in a
    // file that is too deep.
    xml += QByteArray("<x>").repeated(Profondeur - 1) + QByteArray("</x>").repeated(Profondeur - 1);
    return xml + "</" + Racine + ">\r\n";
}

} // namespace

TEST_F(AssistantPhotoTest, UnFichierTropProfondEstRefuseAvantDEtreConstruit)
{
    // Both photos exist, so the result tells which route was taken: a.jpg through the association,
    // 9.jpg through the code.
    photo(QStringLiteral("9.jpg"));
    photo(QStringLiteral("a.jpg"));
    const QByteArray eleve = R"(<eleve codegep="9" code_div="5A" nomphoto="a.jpg"/>)";
    const QByteArray destination = R"(<param><destination destination="P:\Photos\"/></param>)";
    // The issue's 30,000 levels took the recursive clearing's stack and
    // seconds to build; one level beyond the bound is refused as well.
    for (const int profondeur : {kProfondeurMaxXML, kProfondeurMaxXML + 1, 30000}) {
        // The bound itself is accepted and one level more is refused, which pins down the
        // comparison exactly.
        const bool admis = profondeur <= kProfondeurMaxXML;
        QElapsedTimer montre;
        montre.start();
        QFile a(photos() + QStringLiteral("PhotosA.xml"));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(Imbrique(profondeur, "associations", eleve));
        a.close();
        // The qualified name is needed because the local byte array eleve hides the fixture's
        // function.
        EXPECT_EQ(trouve(PhotosTest::eleve(QStringLiteral("9"))), admis ? QStringLiteral("a.jpg") : QStringLiteral("9.jpg"))
            << profondeur;

        QFile i(ini());
        ASSERT_TRUE(i.open(QIODevice::WriteOnly));
        i.write(Imbrique(profondeur, "classes", destination));
        i.close();
        messages->Vider();
        Options.DossierPhotos = QStringLiteral("Q:\\");
        EXPECT_EQ(LireDossierPhotosAssistant(), admis) << profondeur;
        EXPECT_EQ(Options.DossierPhotos, admis ? QStringLiteral("P:\\Photos\\") : QStringLiteral("Q:\\"));
        if (!admis) {
            ASSERT_FALSE(messages->Textes().isEmpty());
            EXPECT_TRUE(messages->Textes()[0].endsWith(
                QStringLiteral("Iniphoto.xml. les éléments sont imbriqués sur plus de 32 niveaux")))
                << messages->Textes()[0].toStdString();
        }
        Options.DossierPhotos = CheminVersWindows(photos());
        // The second covers both files. A refusal that came only after building the whole tree
        // could exceed it at 30,000 levels.
        EXPECT_LT(montre.elapsed(), 1000) << profondeur;
    }
}

TEST_F(AssistantPhotoTest, LeDossierRelu)
{
    struct Cas {
        const char* contenu;
        bool lu;
        const char* dossier;
    };
    // With two destinations the last one wins, and a missing final backslash is added: B:\y
    // becomes B:\y\. An empty destination, or a root other than classes, returns false and leaves
    // the option as it was. The last case holds a raw E9 byte, which must be decoded as the
    // declaration says.
    const Cas cas[] = {
        {"<classes><param><destination destination=\"A:\\x\"/><destination destination=\"B:\\y\\\"/></param></classes>",
         true, "B:\\y\\"},
        {"<classes><param><destination destination=\"\"/></param></classes>", false, "avant\\"},
        {"<autre><param><destination destination=\"C:\\\"/></param></autre>", false, "avant\\"},
        {"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><classes><param><destination destination=\"D:\\\xE9\"/>"
         "</param></classes>",
         true, "D:\\é\\"},
    };
    for (const Cas& c : cas) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenu);
        f.close();
        Options.DossierPhotos = QStringLiteral("avant\\");
        EXPECT_EQ(LireDossierPhotosAssistant(), c.lu) << c.contenu;
        EXPECT_EQ(Options.DossierPhotos, QString::fromUtf8(c.dossier)) << c.contenu;
    }
    QFile::remove(ini());
    // A missing file is a failed reading too.
    EXPECT_FALSE(LireDossierPhotosAssistant());
}

TEST_F(AssistantPhotoTest, UnDossierRenduQuiNEstPasUnDossierEstIgnore)
{
    // What the assistant hands back becomes a setting, written to the
    // options file: a folder path of at most 255 characters with its final
    // backslash, or nothing changes.
    const QString longueurMax = "C:\\" + QString(251, u'p') + "\\";
    struct Cas
    {
        QString destination;
        bool lu;
    };
    const Cas cas[] = {
        {QString(1024 * 1024, u'x'), false},
        {"C:\\" + QString(1024 * 1024, u'x'), false},
        {longueurMax, true},
        {longueurMax.chopped(1), true},
        {"C:\\" + QString(252, u'p'), false},
        {"photos\\", false},
        {"C:photos", false},
        {"C:\\a\r\nb", false},
        {"C:\\a|b", false},
        {"C:\\a\\b:c", false},
        {"\\\\serveur\\photos", true},
        {"/srv/photos/", true},
        {"Z:/photos", true},
    };
    for (const Cas& c : cas) {
        // The trace is cut at 40 characters because two of the values are over a million
        // characters long.
        SCOPED_TRACE(c.destination.left(40).toStdString());
        // Building the document through the DOM leaves the quoting of the attribute to the
        // library, so odd values still give a file that parses and the refusal concerns the folder
        // itself.
        QDomDocument document;
        QDomElement classes = document.createElement("classes");
        QDomElement param = document.createElement("param");
        QDomElement destination = document.createElement("destination");
        destination.setAttribute("destination", c.destination);
        param.appendChild(destination);
        classes.appendChild(param);
        document.appendChild(classes);
        programme_.ecrire(kFichierAssistantPhoto, document.toByteArray());
        Options.DossierPhotos = QStringLiteral("avant\\");
        EXPECT_EQ(LireDossierPhotosAssistant(), c.lu);
        // A backslash is added unless the path already ends in one, whatever separators it uses:
        // Z:/photos becomes Z:/photos\.
        const QString attendu = c.destination.endsWith('\\') ? c.destination : c.destination + '\\';
        EXPECT_EQ(Options.DossierPhotos, c.lu ? attendu : QStringLiteral("avant\\"));
    }
}

TEST_F(AssistantPhotoTest, UnFichierQuOnNePeutEcrireEstSignale)
{
    // The folder does not exist, so the file cannot be created there. The failure must give false
    // and a single message.
    CheminProgramme = programme_.chemin() + QStringLiteral("absent/");
    EXPECT_FALSE(EcrireFichierAssistantPhoto());
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Impossible de créer le fichier Iniphoto.xml . ")));
}

TEST_F(AssistantPhotoTest, SansBibliothequeRienNEstAppele)
{
    EXPECT_FALSE(AssistantPhotoPresent());
    // Starts as true so that the check below proves the call sets it to false.
    bool chargee = true;
    EXPECT_FALSE(AppelerAssistantPhoto(chargee));
    EXPECT_FALSE(chargee);
    // Nothing is returned here: the point is that the call comes back quietly when there is no
    // library.
    MettreAJourPhotosEleve(1, QStringLiteral("5A"), QStringLiteral("6B"), QStringLiteral("X"), QStringLiteral("Y"),
                           QString(), QString());
    // Only the absolute path in the program's folder counts.
    EXPECT_EQ(CheminBibliothequeAssistantPhoto(), programme_.chemin() + kBibliothequeAssistantPhoto);
}

TEST_F(AssistantPhotoTest, SeuleLaBibliothequeDuDossierDuProgrammeEstChargee)
{
    // A library of the same name that the loader could find by its name
    // alone: one already loaded from elsewhere, which a search by name
    // matches at once.
    qvtest::DossierTest ailleurs;
    const QString leurre = ailleurs.fichier(kBibliothequeAssistantPhoto);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_ASSISTANT_PHOTO), leurre));
    // Loading the decoy beforehand puts it in the process, where a request by bare name could be
    // answered with it. It stays loaded during both attempts.
    void* charge = ::dlopen(QFile::encodeName(leurre).constData(), RTLD_NOW);
    ASSERT_NE(charge, nullptr);
    // The test library leaves one of these files when it is called. Either of them in the decoy's
    // folder would show that the wrong library had answered.
    const auto appels = [&] {
        return QFile::exists(ailleurs.fichier(QStringLiteral("appels.txt")))
               || QFile::exists(ailleurs.fichier(QStringLiteral("majphotos.txt")));
    };
    const auto appeler = [&] {
        bool chargee = true;
        EXPECT_FALSE(AppelerAssistantPhoto(chargee));
        EXPECT_FALSE(chargee);
        // Without an association file the update would stop before it looked for the library, and
        // the check would prove nothing.
        associations(QString());
        MettreAJourPhotosEleve(1, QStringLiteral("5A"), QStringLiteral("6B"), QStringLiteral("X"),
                               QStringLiteral("Y"), QString(), QString());
    };
    // Absent from the program folder, then there but damaged.
    appeler();
    // Now the path exists but holds plain text, so loading fails. That failure must not lead to a
    // second search by name.
    programme_.ecrire(kBibliothequeAssistantPhoto, "pas une bibliothèque");
    appeler();
    ::dlclose(charge);
    EXPECT_FALSE(appels());
}

TEST_F(AssistantPhotoTest, LAssistantEstAppeleEtSonDossierEnregistre)
{
    messages->Vider();
    LancerAssistantPhoto();
    // The library is checked first: when it is absent the user is told, and Iniphoto.xml is not
    // written at all.
    ASSERT_EQ(messages->Textes(), QStringList{QStringLiteral("Le fichier libqvassistantphoto.so est absent du "
                                                             "répertoire d'installation de Quarvelo. Lancement de "
                                                             "l'assistant photo impossible.")});
    EXPECT_FALSE(QFile::exists(ini()));

    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_ASSISTANT_PHOTO), CheminBibliothequeAssistantPhoto()));
    // The test library reads this file and hands its content back as the folder chosen. It has no
    // final backslash, so the completed form expected below comes from the program.
    programme_.ecrire(QStringLiteral("nouveaudossier.txt"), "N:\\Nouveau");
    messages->Vider();
    LancerAssistantPhoto();
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('\n').toStdString();
    EXPECT_EQ(programme_.lire(QStringLiteral("appels.txt")), QByteArray("0\n"));
    EXPECT_EQ(Options.DossierPhotos, QStringLiteral("N:\\Nouveau\\"));
    // The options file of the data set holds the new folder.
    Options.DossierPhotos.clear();
    // Read again from disk after clearing the option, which shows that the folder was saved and
    // not just kept in memory.
    ASSERT_TRUE(LireOptionsBase(dossier.chemin()));
    EXPECT_EQ(Options.DossierPhotos, QStringLiteral("N:\\Nouveau\\"));

    // The presence of this file makes the test library report a failure. The messages were empty
    // until here, so the one expected is the only one raised.
    programme_.ecrire(QStringLiteral("echec"), "");
    LancerAssistantPhoto();
    EXPECT_EQ(messages->Textes(),
              QStringList{QStringLiteral("Un problème est survenu lors de l'appel de l'assistant photo.")});
}

TEST_F(AssistantPhotoTest, UnDossierQueLesOptionsNePeuventPrendreNEstPasGarde)
{
    // The options file is marked in use: the assistant's folder is said
    // lost, and memory keeps the folder the file holds.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_ASSISTANT_PHOTO), CheminBibliothequeAssistantPhoto()));
    // The options file must exist before it can be marked, and it must hold the folder that memory
    // is expected to keep.
    ASSERT_TRUE(EnregistrerOptionsBase());
    const QString avant = Options.DossierPhotos;
    const QString options = dossier.fichier(QStringLiteral("qvoption.env"));
    ASSERT_TRUE(PoserMarqueUtilisation(options));
    ASSERT_TRUE(EstMarqueUtilisation(options));
    // Taken after the mark is set and compared at the end: a refused save may not leave any extra
    // file in the data folder.
    const auto fichiers = qvtest::FichiersSousDossier(dossier.chemin());
    programme_.ecrire(QStringLiteral("nouveaudossier.txt"), "N:\\Nouveau");
    messages->Vider();
    LancerAssistantPhoto();
    // Shows that the assistant did run, so the refusal happens when its answer is saved and not
    // earlier.
    EXPECT_EQ(programme_.lire(QStringLiteral("appels.txt")), QByteArray("0\n"));
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join('\n').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier qvoption.env")))
        << messages->Textes()[0].toStdString();
    // Memory and file must agree: the new folder is dropped because it could not be saved.
    EXPECT_EQ(Options.DossierPhotos, avant);
    EXPECT_EQ(qvtest::FichiersSousDossier(dossier.chemin()), fichiers);
}

TEST_F(AssistantPhotoTest, UnDossierDuProgrammeQueLUtilisateurNePeutEcrireEstNomme)
{
    // A system-wide installation with the assistant: the user cannot write
    // the folder where the assistant exchanges its file. Root writes
    // anywhere: the command runs in a child that has become "nobody".
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_ASSISTANT_PHOTO), CheminBibliothequeAssistantPhoto()));
    const QByteArray installation = QFile::encodeName(programme_.chemin());
    // Root ignores permission bits, so the two situations need different set-ups. Run as root, the
    // folder gets 0755 and the child, being another user, cannot write to it; otherwise 0555 takes
    // the right away from its own owner.
    const bool root = ::geteuid() == 0;
    constexpr uid_t kPersonne = 65534;
    ASSERT_EQ(::chmod(installation.constData(), root ? 0755 : 0555), 0);
    const QString attendu = "Le répertoire d'installation de Quarvelo " + QDir::toNativeSeparators(programme_.chemin())
                            + " n'est pas accessible en écriture : l'assistant photo ne peut pas y échanger le "
                              "fichier Iniphoto.xml. Lancement de l'assistant photo impossible.";
    // A process that gives up root cannot take it back, so the change is made in a child and the
    // following tests keep their rights.
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // The group must change first: once the user is no longer root, setgid would be refused.
        // Status 2 tells this failure apart from a wrong message, which gives 1.
        if (root && (::setgid(kPersonne) != 0 || ::setuid(kPersonne) != 0))
            _exit(2);
        messages->Vider();
        LancerAssistantPhoto();
        // The child's messages live in its own memory, so the comparison is made here and only its
        // result goes back as the exit status. _exit skips the clean-up at exit, which belongs to
        // the parent.
        _exit(messages->Textes() == QStringList{attendu} ? 0 : 1);
    }
    int etat = 0;
    ::waitpid(enfant, &etat, 0);
    ::chmod(installation.constData(), 0700);
    // The assertions come after the permissions are restored, so that a failure here still leaves
    // a folder that can be deleted.
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    // The check on writing comes before the call: the library left no trace.
    EXPECT_FALSE(QFile::exists(programme_.fichier(QStringLiteral("appels.txt"))));
}

TEST_F(AssistantPhotoTest, LeChangementDeClasseEstDitALAssistant)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_ASSISTANT_PHOTO), CheminBibliothequeAssistantPhoto()));
    // Used twice with the same arguments, so the association file is the only difference between
    // the two calls.
    const auto appel = [] {
        MettreAJourPhotosEleve(1, QStringLiteral("5A"), QStringLiteral("6B"), QStringLiteral("BÉAL"),
                               QStringLiteral("Zoé"), QStringLiteral("12/03/2012"), QStringLiteral("13"));
    };
    // Without the association file the assistant has nothing to update.
    appel();
    EXPECT_FALSE(QFile::exists(programme_.fichier(QStringLiteral("majphotos.txt"))));
    // An association file without any student is enough: its presence decides whether the
    // assistant is called.
    associations(QString());
    appel();
    // The library writes down what it received, separated by bars. The photo folder is not among
    // the caller's arguments: the program adds it in second place, in Windows form.
    EXPECT_EQ(QString::fromUtf8(programme_.lire(QStringLiteral("majphotos.txt"))),
              QStringLiteral("1|") + CheminVersWindows(photos()) + QStringLiteral("|5A|6B|BÉAL|Zoé|12/03/2012|13\n"));
}

} // namespace
