#include "base/nomecole.h"

#include "base/brouillage.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/semaphore.h"
#include "platform/arretprogramme.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

std::array<TBlocEntete, 4> EnteteEtablissement;
QString CodeEtablissement;

namespace {

// The code comes from a file handed over with the program; as part of a
// file name it must not lead into another folder.
QString CodeCommeNom(QString code)
{
    code.remove(QLatin1Char('/'));
    code.remove(QLatin1Char('\\'));
    code.remove(QLatin1Char(':'));
    code.remove(QStringLiteral(".."));
    return code;
}

void ArreterApresErreur()
{
    if (SemaphoreChargement)
        SemaphoreChargement->Deverrouiller();
    ArreterProgramme(0);
}

// Copies Source over Cible only once the copy is complete, so a failed copy
// leaves the old header in place.
bool RemplacerParCopie(const QString& source, const QString& cible)
{
    QByteArray contenu;
    if (!LireFichierOctets(source, contenu))
        return false;
    return RemplacerFichier(cible, contenu);
}

} // namespace

void LireFichierNomEcole(const QString& Chemin)
{
    const QString chemin = ResoudreChemin(Chemin.isEmpty() ? CheminProgramme + kNomFichierNomEcole : Chemin);
    if (!QFileInfo(chemin).isFile()) {
        AfficherMessage(TypeMessage::Erreur, QStringLiteral("Erreur dans la lecture du fichier nomecole.qv"),
                        BoutonsMessage::Ok);
        if (NiveauAcces != 0)
            ArreterApresErreur();
        return;
    }
    QStringList lignes;
    QString erreur;
    if (!LireLignesTexte(chemin, lignes, &erreur)) {
        SignalerErreur(QStringLiteral("Erreur (NomEcole.qv) : "), erreur);
        return;
    }
    // Lines missing at the end read as empty, as a short text file does.
    auto ligne = [&lignes](int n) { return n < lignes.size() ? lignes[n] : QString(); };
    for (int bloc = 0; bloc < 4; ++bloc) {
        TBlocEntete& entete = EnteteEtablissement[bloc];
        entete.Texte = BrouillerTexte(ligne(3 * bloc));
        entete.X = ConvertirEnEntier(ligne(3 * bloc + 1));
        entete.Y = ConvertirEnEntier(ligne(3 * bloc + 2));
    }
    CodeEtablissement = BrouillerTexte(ligne(12));
    for (int bloc = 0; bloc < 4; ++bloc) {
        TBlocEntete& entete = EnteteEtablissement[bloc];
        if (entete.Texte.contains(QLatin1Char('|'))) {
            const QStringList parties = entete.Texte.split(QLatin1Char('|'));
            auto partie = [&parties](int n) { return n < parties.size() ? parties[n] : QString(); };
            entete.Texte = partie(0);
            entete.Police = partie(1);
            entete.Taille = ConvertirEnEntier(partie(2));
            entete.Style = ConvertirEnEntier(partie(3));
        } else {
            entete.Police = QStringLiteral("Times New Roman");
            entete.Taille = bloc == 3 ? 8 : 12;
            entete.Style = bloc == 0 ? 1 : 0;
        }
    }
}

bool CopierNomEcoleEtLogo(const QString& Source, const QString& Cible)
{
    const QString entete = ResoudreChemin(Source + kNomFichierNomEcole);
    if (!QFileInfo(entete).isFile())
        return false;
    RemplacerParCopie(entete, ResoudreChemin(Cible + kNomFichierNomEcole));
    LireFichierNomEcole();

    const QStringList recherche = {QStringLiteral(".jpeg"), QStringLiteral(".jpg"), QStringLiteral(".bmp")};
    const bool trouve = std::any_of(recherche.begin(), recherche.end(), [&Source](const QString& extension) {
        return ExisteFichier(CheminLogo(Source, extension));
    });
    if (!trouve)
        return false;

    for (const QString& extension : {QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".jpeg")}) {
        const QString defaut = Cible + kCodeLogoParDefaut + extension;
        if (ExisteFichier(defaut)) {
            QFile::remove(ResoudreChemin(defaut));
            break;
        }
    }
    for (const QString& extension : {QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".jpeg")}) {
        const QString logo = CheminLogo(Source, extension);
        if (ExisteFichier(logo)) {
            CopierFichier(logo, CheminLogo(Cible, extension));
            break;
        }
    }
    return true;
}

QString CheminLogo(const QString& Dossier, const QString& Extension)
{
    return Dossier + CodeCommeNom(CodeEtablissement) + Extension;
}

QString GetFichierLogo()
{
    for (const QString& extension : {QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".jpeg")}) {
        const QString logo = CheminLogo(CheminProgramme, extension);
        if (ExisteFichier(logo))
            return ResoudreChemin(logo);
    }
    return {};
}

} // namespace qv
