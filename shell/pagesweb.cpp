/*
 * Builds web addresses from the settings or the assistance file and hands them to the desktop.
 * Pages of the site go through OuvrirPageWeb, which checks the address before anything opens. The
 * program folder takes a separate path, as a local file address would fail that check.
 */
#include "shell/pagesweb.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/ouverturebureau.h"

#include <QDir>
#include <QStringList>
#include <QUrl>

namespace qv {

namespace {

QString SansBarreFinale(QString Adresse)
{
    // Removes every final slash, so a base ending in "//" joined to "/code" keeps just one between
    // them.
    while (Adresse.endsWith(QLatin1Char('/')))
        Adresse.chop(1);
    return Adresse;
}

} // namespace

bool EstAdresseWeb(const QString& Adresse)
{
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl adresse(Adresse, QUrl::StrictMode);
    const QString schema = adresse.scheme().toLower();
    return adresse.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https"))
           && !adresse.host().isEmpty();
}

QString AdressePageSite(const QString& Chemin)
{
    return SansBarreFinale(Options.AdresseSiteWeb) + Chemin;
}

QString LireAdresseAssistance()
{
    const QString defaut = SansBarreFinale(Options.AdresseAssistance) + kCheminAssistance;
    QByteArray contenu;
    if (!LireFichierOctets(CheminProgramme + kNomFichierAssistance, contenu))
        return defaut;
    const QStringList lignes = DecouperLignes(contenu);
    // Tested before first() is called, which needs a list that is not empty.
    if (lignes.isEmpty())
        return defaut;
    // Spaces around the address are dropped before the strict check.
    const QString premiere = lignes.first().trimmed();
    return !premiere.isEmpty() && EstAdresseWeb(premiere) ? premiere : defaut;
}

bool OuvrirPageWeb(const QString& Adresse)
{
    if (!EstAdresseWeb(Adresse)) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("L'adresse \"") + Adresse + QStringLiteral("\" n'est pas celle d'une page web."));
        return false;
    }
    // Parsed in the same mode as in EstAdresseWeb, so the address opened is the one that was
    // checked.
    return OuvrirAvecBureau(QUrl(Adresse, QUrl::StrictMode),
                            QStringLiteral("Aucun navigateur n'a pu ouvrir la page ") + Adresse + QLatin1Char('.'));
}

bool OuvrirPageSite(const QString& Chemin)
{
    return OuvrirPageWeb(AdressePageSite(Chemin));
}

bool OuvrirRepertoireInstallation()
{
    const QString dossier = QDir(CheminProgramme).absolutePath();
    return OuvrirAvecBureau(QUrl::fromLocalFile(dossier), QStringLiteral("Aucun programme n'a pu ouvrir le répertoire ")
                                                              + QDir::toNativeSeparators(dossier) + QLatin1Char('.'));
}

} // namespace qv
