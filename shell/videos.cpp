/*
 * Starts a demonstration video by writing a small HTML page and letting the desktop open it in a
 * browser. OuvrirVideo checks the number, the player and the video's own page in turn, and each
 * failure past the number is told to the user. It then has TextePageVideo build the launch page,
 * which may be written outside the installed videos folder. The same page file is replaced for
 * each video.
 */
#include "shell/videos.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/modefichier.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"
#include "platform/ouverturebureau.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace qv {

QString DossierVideos()
{
    // The final separator is relied on: callers append file names directly, and the base address
    // of the page needs it to mean the folder itself.
    return AvecSeparateurFinal(ResoudreChemin(CheminProgramme + QStringLiteral("videos/")));
}

bool LecteurVideoPresent()
{
    return ExisteFichier(DossierVideos() + kNomLecteurVideo);
}

QString MessageVideosInaccessibles()
{
    return QStringLiteral("Les vidéos ne sont pas accessibles depuis cette installation. Vous pouvez les "
                          "télécharger sur le site ")
           + Options.AdresseSiteWeb + QLatin1Char('.');
}

QByteArray TextePageVideo(const QString& Demo, const QString& DossierLecteur)
{
    QStringList lignes = {
        QStringLiteral("<html>"),
        QStringLiteral("        <head>"),
        QStringLiteral("                <meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\">"),
        QStringLiteral("                <title>Vidéo Quarvelo</title>"),
        QStringLiteral("<script language=\"JavaScript\" src=\"tdemo.js\"></script>"),
        QStringLiteral("        </head>"),
        QStringLiteral("        <body bgcolor=\"#FFFFFF\">"),
        QStringLiteral("                <center>"),
        QStringLiteral(" <table border=\"0\" cellspacing=\"2\" width=\"900\">"),
        QStringLiteral("    <tr>"),
        QStringLiteral("      <td height=\"108\"> <p><font face=\"Verdana, Arial, Helvetica, sans-serif\"> Pour lancer"),
        QStringLiteral("          la vidéo de <font face=\"Verdana, Arial, Helvetica, sans-serif\"><b>Quarvelo</b>, "
                       "cliquez ici </font>"),
        QStringLiteral("        <font face=\"Arial, Helvetica, sans-serif\"> <a href=\"javascript:openDemo('") + Demo
            + QStringLiteral("',875,620);\"><img src=\"bouton.bmp\" width=\"64\" height=\"64\" "
                             "border=\"0\"></a></font>"),
        QStringLiteral("         </p>"),
        QStringLiteral("        </td>"),
        QStringLiteral("    </tr>"),
        QStringLiteral(" </table>"),
        QStringLiteral("                </center>"),
        QStringLiteral("        </body>"),
        QStringLiteral("</html>"),
    };
    // Inserted at index 2, right after the head tag, because a base address must come before the
    // relative links it governs, here tdemo.js and bouton.bmp. Full encoding turns blanks and
    // accents in the folder's path into percent codes.
    if (!DossierLecteur.isEmpty())
        lignes.insert(2, QStringLiteral("                <base href=\"")
                             + QUrl::fromLocalFile(DossierLecteur).toString(QUrl::FullyEncoded) + QStringLiteral("\">"));
    return JoindreLignes(lignes);
}

bool OuvrirVideo(int Numero)
{
    // Tested while still signed: a negative number cast to size_t would become a huge index.
    if (Numero < 0 || Numero >= static_cast<int>(NomsVideos.size()))
        return false;
    const std::size_t numero = static_cast<std::size_t>(Numero);
    const QString dossier = DossierVideos();
    if (!LecteurVideoPresent()) {
        AfficherMessage(TypeMessage::Avertissement, kVideosIndisponibles);
        AfficherMessage(TypeMessage::Avertissement, MessageVideosInaccessibles());
        return false;
    }
    // NomsVideos and PagesVideos are read at the same index but the range test counts NomsVideos,
    // so the two tables must keep the same length and order.
    const QString pageVideo = ResoudreChemin(dossier + PagesVideos[numero]);
    // The launch page would open even without this one, and the user would learn of the gap only
    // after clicking, so it is checked first.
    if (!QFileInfo::exists(pageVideo)) {
        AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Le fichier ") + QDir::toNativeSeparators(pageVideo)
                                                        + QStringLiteral(" n'existe pas. Impossible de lancer la vidéo."));
        return false;
    }
    // The page is written where the program writes; away from the player,
    // it points the browser back at the installed videos.
    const QString dossierPage = AvecSeparateurFinal(ResoudreChemin(DossierEcritureProgramme() + QStringLiteral("videos/")));
    const QString page = ResoudreChemin(dossierPage + kNomPageVideo);
    {
        // The inner block ends this object's life before the desktop is asked to open the page.
        ModeEcritureFichier modeEcriture;
        QString erreur;
        // Must come before the comparison below: canonicalFilePath gives an empty string for a
        // folder that does not exist.
        CreerDossiersDonnees(dossierPage);
        // Canonical paths see through links and different spellings of one folder. When both are
        // the same the page lies beside the player, and an empty lecteur leaves out the base line.
        const QString lecteur = QFileInfo(dossierPage).canonicalFilePath() == QFileInfo(dossier).canonicalFilePath()
                                    ? QString()
                                    : dossier;
        // On failure no browser is started, since the page on disk could be missing or still be
        // that of the video asked before.
        if (!RemplacerFichier(page, TextePageVideo(NomsVideos[numero], lecteur), &erreur)) {
            AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Impossible d'écrire le fichier ")
                                                            + QDir::toNativeSeparators(page)
                                                            + QStringLiteral(". Impossible de lancer la vidéo.\r")
                                                            + erreur);
            return false;
        }
    }
    return OuvrirAvecBureau(QUrl::fromLocalFile(page), QStringLiteral("Aucun navigateur n'a pu ouvrir la page ")
                                                           + QDir::toNativeSeparators(page) + QLatin1Char('.'));
}

} // namespace qv
