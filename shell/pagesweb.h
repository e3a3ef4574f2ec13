#pragma once
// The maker's web pages and the remote-assistance page, shown by the web
// browser. Only web addresses (http, https) are ever handed to the desktop:
// an address read from a file could otherwise name a program or a document
// to open.
#include <QString>

namespace qv {

// The pages of the maker's site, relative to Options.AdresseSiteWeb; an
// empty path is the home page.
inline const QString kPageClub = QStringLiteral("/zeq/page.asp?page=club");
inline const QString kPageSousVersion = QStringLiteral("/produits/qv.asp");
inline const QString kPageQuestions = QStringLiteral("/support/faqlistquest.asp");
inline const QString kPageManuel = QStringLiteral("/zeq/page.asp?page=qvmanuel");
inline const QString kPageEntete = QStringLiteral("/zeq/page.asp?page=qventete");
inline const QString kPageDemos = QStringLiteral("/support/teledemo.asp");
inline const QString kPageDocumentation = QStringLiteral("/zeq/page.asp?page=docs");
inline const QString kPageTarifs = QStringLiteral("/zeq/page.asp?page=tarif");
inline const QString kPageLettre = QStringLiteral("/zeq/page.asp?page=lettre");
inline const QString kCheminAssistance = QStringLiteral("/code");
inline const QString kNomFichierAssistance = QStringLiteral("pam.txt");

// True for a complete http or https address with a host.
bool EstAdresseWeb(const QString& Adresse);

// The site's address followed by Chemin.
QString AdressePageSite(const QString& Chemin);

// The remote-assistance address: the first line of "pam.txt" in the program
// folder when that file holds a web address there; the service's own
// address (Options.AdresseAssistance + "/code") when the file is missing,
// empty, unreadable or names anything else.
QString LireAdresseAssistance();

// Has the browser show the page; anything but a web address is refused with
// a message. False when nothing was opened.
bool OuvrirPageWeb(const QString& Adresse);
bool OuvrirPageSite(const QString& Chemin);

// The program folder in the file browser.
bool OuvrirRepertoireInstallation();

} // namespace qv
