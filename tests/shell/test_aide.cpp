/*
 * Checks the commands that hand something to the desktop (videos, web pages, the help file, the
 * installation folder) and the loading of Qt's French translation. The fixture points
 * CheminProgramme at a temporary program folder, which the tests fill with just the files their
 * case needs. After a command they look at its return value, the files written, the addresses
 * recorded in ouvertures and the messages shown. Options and the two path globals outlive a test,
 * so whatever changes them first puts a guard on them.
 */
#include "shell/pagesweb.h"
#include "shell/systemeaide.h"
#include "shell/traductionqt.h"
#include "shell/videos.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "commun/autreutilisateur.h"
#include "commun/basetest.h"
#include "commun/enfanttue.h"
#include "commun/ouverturesenregistrees.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QUrl>

#include <sys/stat.h>

using namespace qv;
using qvtest::DossierTest;

namespace {

// A program folder of its own, with the default addresses.
class Aide : public qvtest::BaseTest
{
protected:
    // The base set-up runs first and the paths and addresses are set after it, so these values are
    // the ones the tests see.
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminProgramme = programme.chemin();
        Options.AdresseSiteWeb = QStringLiteral("https://www.zeq.fr");
        Options.AdresseAssistance = QStringLiteral("https://assistance.zeq.fr/");
    }
    // The player and the pages of the videos installed.
    void InstallerVideos(const QStringList& Pages)
    {
        programme.ecrire("videos/llp3.jar", "jar");
        for (const QString& page : Pages)
            programme.ecrire("videos/" + page, "<html></html>");
    }
    DossierTest programme;
    qvtest::OuverturesEnregistrees ouvertures;
    // Members are built before SetUp runs, so the guards receive the globals as they stood before
    // the fixture changed them.
    qvtest::Garder<QString> cheminProgramme_{CheminProgramme};
    qvtest::Garder<TFichierOptions> options_{Options};
};

} // namespace

TEST(PageVideo, OctetsExacts)
{
    // The expected page is written out byte for byte. \xe9 is the single Latin-1 byte for é, in
    // line with the iso-8859-1 charset the page declares; in UTF-8 it would be two bytes. The
    // escape ends by itself before the o, which is not a hexadecimal digit.
    const QByteArray attendu = "<html>\r\n"
                               "        <head>\r\n"
                               "                <meta http-equiv=\"content-type\" "
                               "content=\"text/html;charset=iso-8859-1\">\r\n"
                               "                <title>Vid\xe9o Quarvelo</title>\r\n"
                               "<script language=\"JavaScript\" src=\"tdemo.js\"></script>\r\n"
                               "        </head>\r\n"
                               "        <body bgcolor=\"#FFFFFF\">\r\n"
                               "                <center>\r\n"
                               " <table border=\"0\" cellspacing=\"2\" width=\"900\">\r\n"
                               "    <tr>\r\n"
                               "      <td height=\"108\"> <p><font face=\"Verdana, Arial, Helvetica, sans-serif\"> "
                               "Pour lancer\r\n"
                               "          la vid\xe9o de <font face=\"Verdana, Arial, Helvetica, "
                               "sans-serif\"><b>Quarvelo</b>, cliquez ici </font>\r\n"
                               "        <font face=\"Arial, Helvetica, sans-serif\"> <a "
                               "href=\"javascript:openDemo('vtbajEx',875,620);\"><img src=\"bouton.bmp\" "
                               "width=\"64\" height=\"64\" border=\"0\"></a></font>\r\n"
                               "         </p>\r\n"
                               "        </td>\r\n"
                               "    </tr>\r\n"
                               " </table>\r\n"
                               "                </center>\r\n"
                               "        </body>\r\n"
                               "</html>\r\n";
    EXPECT_EQ(TextePageVideo("vtbajEx"), attendu);
    // Guards the expected text itself: 20 lines, each ended by CR LF, the last one included.
    EXPECT_EQ(attendu.count("\r\n"), 20);
}

// The generated page has one fixed name, videosqv.htm, so a second video overwrites the page of
// the first instead of adding another.
TEST_F(Aide, DeuxVideosLaissentUnePageAuNomDeLaSeconde)
{
    InstallerVideos({"vdbajel.htm", "vtbsm.htm"});
    ASSERT_TRUE(OuvrirVideo(0));
    ASSERT_TRUE(OuvrirVideo(6));
    EXPECT_EQ(programme.lire("videos/videosqv.htm"), TextePageVideo("vtbsm"));
    // Three installed files and one generated page. Hidden files are listed as well, so the check
    // covers more than the visible names.
    EXPECT_EQ(qvtest::SansTemoins(QDir(programme.fichier("videos")).entryList(QDir::Files | QDir::Hidden)),
              (QStringList{"llp3.jar", "vdbajel.htm", "videosqv.htm", "vtbsm.htm"}));
    const QString page = programme.fichier("videos/videosqv.htm");
    // The same path is opened twice; what differs between the two openings is the content of the
    // page at that moment.
    EXPECT_EQ(ouvertures.Textes(), (QStringList{page, page}));
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(Aide, LaPageSEcritLaOuLeProgrammeEcritEtRenvoieAuxVideosInstallees)
{
    // A program folder the user cannot write: the page goes to the folder
    // the program writes, and its links lead back to the installed player.
    InstallerVideos({"vtbsm.htm"});
    DossierTest parUtilisateur;
    // This guard is local because the other tests of the fixture, apart from the shared-folder
    // one, leave the data path alone.
    qvtest::Garder<QString> donnees(CheminDonneesProgramme);
    CheminDonneesProgramme = parUtilisateur.chemin();
    ASSERT_TRUE(OuvrirVideo(6));
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("videos/videosqv.htm")));
    const QByteArray page = parUtilisateur.lire("videos/videosqv.htm");
    // Links such as tdemo.js and bouton.bmp are relative, so a page stored elsewhere needs a base
    // element. The path keeps its final slash: without it a browser would drop the last segment,
    // videos, when resolving them.
    const QByteArray base = "                <base href=\"" + QUrl::fromLocalFile(programme.fichier("videos/")).toEncoded()
                            + "\">\r\n";
    QByteArray attendu = TextePageVideo("vtbsm");
    // The base line goes right after the head tag: "<head>\r\n" is 6 + 2 = 8 bytes long, hence the
    // + 8.
    attendu.insert(attendu.indexOf("<head>\r\n") + 8, base);
    EXPECT_EQ(page, attendu);
    // Passing the installed folder as second argument gives the same bytes as the file on disk, so
    // the inserted line comes from TextePageVideo and not from the writing step.
    EXPECT_EQ(TextePageVideo("vtbsm", programme.fichier("videos/")), attendu);
    EXPECT_EQ(ouvertures.Textes(), QStringList{parUtilisateur.fichier("videos/videosqv.htm")});
    EXPECT_TRUE(messages->Messages().isEmpty());
}

// The page's folder, made where the program writes, a folder the users of
// the machine share: under umask 077, the group's, as its folder gives.
TEST_F(Aide, LeDossierDeLaPagePrendLAccesDuDossierPartage)
{
    InstallerVideos({"vtbsm.htm"});
    DossierTest parUtilisateurs;
    ASSERT_EQ(::chmod(QFile::encodeName(parUtilisateurs.chemin()).constData(), 02770), 0);
    qvtest::Garder<QString> donnees(CheminDonneesProgramme);
    CheminDonneesProgramme = parUtilisateurs.chemin();
    // The call runs under the private mask and its result comes back through SousUmask, so a
    // refused opening fails here, before the modes are looked at.
    EXPECT_TRUE(qvtest::SousUmask(077, [] { return OuvrirVideo(6); }));
    // With the mask alone the folder would lose its group bits and the page would be 0600. Both
    // modes must instead follow the 02770 of the parent.
    EXPECT_EQ(qvtest::ModeDe(parUtilisateurs.fichier("videos")), 02770u);
    EXPECT_EQ(qvtest::ModeDe(parUtilisateurs.fichier("videos/videosqv.htm")), 0660u);
}

// Two stages are tested in turn: first no player at all, then a player without the page of the
// video asked for. Each has its own message, and neither may leave a generated page or open
// anything.
TEST_F(Aide, LecteurOuPageAbsentsAvertissentSansRienEcrire)
{
    OuvrirVideo(3);
    EXPECT_EQ(messages->Textes(),
              (QStringList{"Les vidéos ne sont pas disponibles sur Quarvelo module Vurorer.",
                           "Les vidéos ne sont pas accessibles depuis cette installation. Vous pouvez les "
                           "télécharger sur le site https://www.zeq.fr."}));

    // Emptied so that the next comparison holds the second stage's message alone.
    messages->Vider();
    // An empty list installs the player without a page, which takes OuvrirVideo past the player
    // check to the check on vdbspelr.htm, the page of video 3.
    InstallerVideos({});
    EXPECT_FALSE(OuvrirVideo(3));
    EXPECT_EQ(messages->Textes(), QStringList{"Le fichier " + programme.fichier("videos/vdbspelr.htm")
                                              + " n'existe pas. Impossible de lancer la vidéo."});
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("videos/videosqv.htm")));
    EXPECT_TRUE(ouvertures->Adresses().isEmpty());
}

// The address comes from the first line of pam.txt in the program folder. An absent, empty or
// unreadable file, an empty first line or a first line that is not a web address falls back to the
// configured address followed by "code".
TEST_F(Aide, AdresseAssistanceLuePremiereLigneDePamTxt)
{
    const QString defaut = "https://assistance.zeq.fr/code";
    struct Cas
    {
        const char* nom;
        std::optional<QByteArray> contenu; // nothing: no file
        QString attendue;
    };
    // Both line endings are covered: the CR of a CR LF must not stay in the address, and a bare LF
    // ends the line too. With an empty first line the valid address on the second is not taken up;
    // the default is.
    const Cas cas[] = {
        {"absent", std::nullopt, defaut},
        {"vide", QByteArray(), defaut},
        {"premiere ligne seule", "https://aide.exemple.fr/session?id=4\r\nhttps://autre.fr\r\n",
         "https://aide.exemple.fr/session?id=4"},
        {"fin de ligne nue", "http://aide.exemple.fr\nsuite", "http://aide.exemple.fr"},
        {"premiere ligne vide", "\r\nhttps://aide.exemple.fr\r\n", defaut},
        // Anything but a web page would be opened by whatever the desktop
        // associates with it.
        {"fichier local", "file:///bin/sh\r\n", defaut},
        {"programme", "/usr/bin/xterm", defaut},
        {"script", "javascript:alert(1)", defaut},
    };
    for (const Cas& c : cas) {
        // Removing the file first keeps one case's content from reaching the next, and makes the
        // case without content a truly absent file.
        QFile::remove(programme.fichier("pam.txt"));
        if (c.contenu)
            programme.ecrire("pam.txt", *c.contenu);
        EXPECT_EQ(LireAdresseAssistance(), c.attendue) << c.nom;
    }
    // Unreadable: a folder of that name.
    QFile::remove(programme.fichier("pam.txt"));
    // The name exists but cannot be read as a file, which sets this case apart from the absent
    // one.
    ASSERT_TRUE(QDir().mkpath(programme.fichier("pam.txt")));
    EXPECT_EQ(LireAdresseAssistance(), defaut);
}

TEST_F(Aide, SeulesLesPagesWebSontOuvertes)
{
    EXPECT_TRUE(OuvrirPageSite(kPageClub));
    // An empty page name opens the site's own address, with no slash or path added to it.
    EXPECT_TRUE(OuvrirPageSite(QString()));
    EXPECT_EQ(ouvertures.Textes(),
              (QStringList{"https://www.zeq.fr/zeq/page.asp?page=club", "https://www.zeq.fr"}));
    EXPECT_TRUE(messages->Messages().isEmpty());

    ouvertures->Vider();
    // The site address is an option, so it can hold any scheme. The check applies to the full
    // address built from it, as the message with /support/teledemo.asp shows, and OuvrirPageWeb
    // applies it to an address passed directly.
    Options.AdresseSiteWeb = QStringLiteral("file:///bin");
    EXPECT_FALSE(OuvrirPageSite(kPageDemos));
    EXPECT_FALSE(OuvrirPageWeb(QStringLiteral("smb://serveur/partage")));
    EXPECT_TRUE(ouvertures->Adresses().isEmpty());
    EXPECT_EQ(messages->Textes(),
              (QStringList{"L'adresse \"file:///bin/support/teledemo.asp\" n'est pas celle d'une page web.",
                           "L'adresse \"smb://serveur/partage\" n'est pas celle d'une page web."}));
}

TEST_F(Aide, FichierAideAbsentDitEnFrancais)
{
    TSystemeAide aide;
    aide.DefinirFichier(programme.fichier("aideqv12.chm"));
    // With the file missing, the topic is refused before anything is handed to the desktop.
    EXPECT_FALSE(aide.AfficherRubrique(28));
    EXPECT_EQ(messages->Textes(), QStringList{"Le fichier d'aide " + programme.fichier("aideqv12.chm")
                                              + " est introuvable. L'aide ne peut pas être affichée."});
    EXPECT_TRUE(ouvertures->Adresses().isEmpty());

    // Four bytes are enough: the content is not examined before the file is opened.
    programme.ecrire("aideqv12.chm", "ITSF");
    EXPECT_TRUE(aide.AfficherRubrique(28));
    // The desktop receives the file's path without the topic number, so the number asked for is
    // checked through DerniereRubrique.
    EXPECT_EQ(aide.DerniereRubrique(), 28);
    EXPECT_EQ(ouvertures.Textes(), QStringList{programme.fichier("aideqv12.chm")});
}

TEST_F(Aide, LeLecteurEtLesPagesSontTrouvesQuelleQueSoitLaCasse)
{
    // Installed from a Windows medium: the menu and the command agree.
    programme.ecrire("Videos/LLP3.jar", "jar");
    // Folder, player and page all differ in case from the names used elsewhere. On a
    // case-sensitive file system an exact look-up would miss them, and the generated page has to
    // land in the existing Videos folder, not in a new videos beside it.
    programme.ecrire("Videos/VTBSM.HTM", "<html></html>");
    EXPECT_TRUE(LecteurVideoPresent());
    ASSERT_TRUE(OuvrirVideo(6));
    EXPECT_EQ(programme.lire("Videos/videosqv.htm"), TextePageVideo("vtbsm"));
    EXPECT_EQ(ouvertures.Textes(), QStringList{programme.fichier("Videos/videosqv.htm")});
    EXPECT_TRUE(messages->Messages().isEmpty());
    // The page is still there, so the answer depends on the player alone.
    QFile::remove(programme.fichier("Videos/LLP3.jar"));
    EXPECT_FALSE(LecteurVideoPresent());
}

TEST_F(Aide, UnBureauQuiNePeutRienOuvrirLeDitEnFrancais)
{
    InstallerVideos({"vtbsm.htm"});
    // The help file and the video must exist here, or the commands would stop at their
    // missing-file messages before reaching the desktop.
    programme.ecrire("aideqv12.chm", "ITSF");
    TSystemeAide aide;
    aide.DefinirFichier(programme.fichier("aideqv12.chm"));
    // From here on openings are reported as failed. Each of the four commands must return false
    // and add one message of its own, in the order of the calls.
    ouvertures->DefinirReussite(false);
    EXPECT_FALSE(OuvrirPageSite(kPageClub));
    EXPECT_FALSE(aide.AfficherRubrique(28));
    EXPECT_FALSE(OuvrirVideo(6));
    EXPECT_FALSE(OuvrirRepertoireInstallation());
    EXPECT_EQ(messages->Textes(),
              (QStringList{"Aucun navigateur n'a pu ouvrir la page https://www.zeq.fr/zeq/page.asp?page=club.",
                           "Aucun programme n'a pu afficher le fichier d'aide " + programme.fichier("aideqv12.chm")
                               + ".",
                           "Aucun navigateur n'a pu ouvrir la page " + programme.fichier("videos/videosqv.htm") + ".",
                           "Aucun programme n'a pu ouvrir le répertoire " + QDir(programme.chemin()).absolutePath()
                               + "."}));
}

TEST(TraductionQt, FichierAbsentNEmpechePasDeDemarrer)
{
    DossierTest vide;
    // An empty folder holds no translation: the function answers false and the program carries on.
    EXPECT_FALSE(InstallerTraductionQt(vide.chemin()));
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The second half needs Qt's own French file, which not every installation has, so the test is
    // skipped there and not failed.
    if (!QFileInfo::exists(dossier + "/qtbase_fr.qm"))
        GTEST_SKIP() << "qtbase_fr.qm absent de " << dossier.toStdString();
    EXPECT_TRUE(InstallerTraductionQt());
    // Without an installed translator, translate returns its source text, "Cancel"; "Annuler"
    // proves that the file was loaded and is in use.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Annuler"));
}
