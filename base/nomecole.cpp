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
int32_t TypeEtablissement = 2;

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

// The extension of the first of SansExtension + ".jpg", ".bmp", ".jpeg"
// that exists, empty when none does.
QString ExtensionTrouvee(const QString& SansExtension)
{
    for (const QString& extension : {QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".jpeg")})
        if (ExisteFichier(SansExtension + extension))
            return extension;
    return {};
}

// CodeEtablissement's logo in Dossier (".jpg", ".bmp" then ".jpeg"), empty
// when there is none.
QString LogoDans(const QString& Dossier)
{
    const QString extension = ExtensionTrouvee(CheminLogo(Dossier, QString()));
    return extension.isEmpty() ? QString() : CheminLogo(Dossier, extension);
}

// The first path CheminDans gives, in the folder the program writes, then
// in the program's; Dossier receives the folder it was found in.
template <typename F>
QString TrouverDansDossiersProgramme(F CheminDans, QString* Dossier = nullptr)
{
    for (const QString& dossier : {DossierEcritureProgramme(), CheminProgramme}) {
        const QString chemin = CheminDans(dossier);
        if (!chemin.isEmpty()) {
            if (Dossier)
                *Dossier = dossier;
            return chemin;
        }
    }
    return {};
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

QString CheminNomEcole()
{
    return TrouverDansDossiersProgramme([](const QString& dossier) {
        const QString chemin = ResoudreChemin(dossier + kNomFichierNomEcole);
        return QFileInfo(chemin).isFile() ? chemin : QString();
    });
}

QString DossierLogo()
{
    QString dossier;
    TrouverDansDossiersProgramme(LogoDans, &dossier);
    return dossier;
}

void LireFichierNomEcole(const QString& Chemin)
{
    const QString chemin = Chemin.isEmpty() ? CheminNomEcole() : ResoudreChemin(Chemin);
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

    const QString extension = ExtensionTrouvee(CheminLogo(Source, QString()));
    if (extension.isEmpty())
        return false;
    // Only the first default logo found gives way to the school's.
    const QString defaut = ExtensionTrouvee(Cible + kCodeLogoParDefaut);
    if (!defaut.isEmpty())
        QFile::remove(ResoudreChemin(Cible + kCodeLogoParDefaut + defaut));
    CopierFichier(CheminLogo(Source, extension), CheminLogo(Cible, extension));
    return true;
}

QString CheminLogo(const QString& Dossier, const QString& Extension)
{
    return Dossier + CodeCommeNom(CodeEtablissement) + Extension;
}

QString GetFichierLogo()
{
    return ResoudreChemin(TrouverDansDossiersProgramme(LogoDans));
}

} // namespace qv
