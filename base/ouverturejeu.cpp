/*
 * Carries out the steps of opening a data set: listing the sets, checking the password, finding
 * archives, then loading an archive or deleting the set. The steps share VConsCourant, the chosen
 * set, without which the password check, the replacement and the deletion answer false.
 * PreparerEtapeSource must run before RetenirDossierArchives, as it sets the folder the latter
 * saves to. A replacement or deletion is refused while another copy of the program has a table of
 * the set open.
 */
#include "base/ouverturejeu.h"

#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/jeurecu.h"
#include "base/optionsbase.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/tableauxtenus.h"
#include "platform/boitemessage.h"
#include "platform/nomsfichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

const QString kSeparateurLibelle = QStringLiteral(" - ");
const QString kExtensionArchive = QStringLiteral(".qvc");

QString NomJeuMessage(const TVCons& Jeu)
{
    return QStringLiteral("la synthèse ") + Jeu.NomSelection;
}

// The set's folder and its previous copy, which a load over the set or its
// deletion replaces or removes whole.
QStringList CopiesJeu(const TVCons& Jeu)
{
    return {CheminJeu(Jeu.NumDossier, Jeu.NumSelection, Jeu.Genre),
            CheminJeu(Jeu.NumDossier, Jeu.NumSelection, Jeu.Genre, true)};
}

} // namespace

QString LibelleJeu(const TVCons& Jeu)
{
    QString libelle = Jeu.NomDossier + kSeparateurLibelle + Jeu.NomSelection;
    // The mark tells apart two sets that have the same folder and name but are of different kinds.
    if (Jeu.Genre == kGenreSelection)
        libelle += kMarqueSelection;
    return libelle;
}

QStringList ListerJeuxAssistant()
{
    // Sorts ListeVCons itself, so a row of the returned list is also an index for
    // ChercherJeuAssistant. Sorting or changing ListeVCons between the two calls would make that
    // index point to another set.
    TrierListeVCons();
    QStringList libelles;
    for (const auto& jeu : ListeVCons)
        libelles.append(LibelleJeu(*jeu));
    return libelles;
}

std::shared_ptr<TVCons> ChercherJeuAssistant(int Index)
{
    // The negative test comes first, because -1 cast to size_t would become a huge number.
    if (Index < 0 || std::size_t(Index) >= ListeVCons.size())
        return nullptr;
    return ListeVCons[std::size_t(Index)];
}

bool MotDePasseAccepte(const QString& Saisi, const TVCons& Jeu)
{
    // Case and accents do not count: "élan" matches "ELAN".
    if (EstEgalSansAccents(Saisi, Jeu.MotDePasse))
        return true;
    // An empty emergency password is ruled out first; otherwise an empty entry would match it for
    // any set.
    return !Options.MotDePasseSecours.isEmpty() && EstEgalSansAccents(Saisi, Options.MotDePasseSecours);
}

bool ValiderMotDePasse(const QString& Saisi)
{
    if (VConsCourant && MotDePasseAccepte(Saisi, *VConsCourant))
        return true;
    AfficherMessage(TypeMessage::Avertissement, kMotDePasseErrone);
    // The count rises before the test, so the module closes on wrong entry number
    // kEssaisMotDePasse itself, not on the one after. Having no current set counts as a wrong
    // entry too, and a right entry does not reset the count here.
    if (++NombreEssaisMotDePasse >= kEssaisMotDePasse)
        FermerModule(2);
    return false;
}

QStringList ArchivesDonnees(const QString& Dossier)
{
    QStringList archives;
    const QString dossier = ResoudreChemin(AvecSeparateurFinal(Dossier));
    // An empty path must stop here, since QDir would take it for the current directory.
    if (dossier.isEmpty())
        return archives;
    const QFileInfoList entrees = QDir(dossier).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entree : entrees)
        // The extension counts as written: "BACKUP.QVC" is not a data file.
        if (entree.fileName().endsWith(kExtensionArchive, Qt::CaseSensitive))
            archives.append(entree.filePath());
    return archives;
}

// Folder of the set whose module file remembers where archives are. It keeps its earlier value
// when PreparerEtapeSource runs with no current set.
QString CheminModule;

QString PreparerEtapeSource()
{
    if (VConsCourant)
        CheminModule = CheminJeu(VConsCourant->NumDossier, VConsCourant->NumSelection, VConsCourant->Genre);
    // Without a readable module file, Options could still hold the archive folder of another set,
    // so the program's folder replaces it.
    if (!LireParametresModule(AvecSeparateurFinal(CheminModule)))
        Options.DossierDonneesModule = DossierProgrammeOptions();
    const QString date = LireDateDerniereUtilisation(CheminJeuDonnees);
    if (date.isEmpty())
        return kContinuerPoste + QLatin1Char('.');
    return kContinuerPoste + QStringLiteral(" le ") + date + QLatin1Char('.');
}

void RetenirDossierArchives(const QString& Archive)
{
    // Qt gives the path with '/', so it is turned back to the Windows form before it is stored.
    Options.DossierDonneesModule = CheminVersWindows(AvecSeparateurFinal(QFileInfo(Archive).absolutePath()));
    EnregistrerParametresModule(AvecSeparateurFinal(CheminModule));
}

QString MessageArchiveAbsente(const QString& Archive)
{
    return QStringLiteral("Le fichier de données ") + Archive + QStringLiteral(" n'est pas dans le répertoire indiqué. ")
           + QStringLiteral("Veuillez vérifier le chemin d'accès à vos données, ")
           + QStringLiteral("ou cliquez sur le bouton Annuler pour quitter l'application.");
}

bool ChargerArchiveJeu(const QString& Archive)
{
    if (!VConsCourant)
        return false;
    // Not even unzipped while another copy has a table of the set open.
    if (RefuserSiTableauxOuvertsAilleurs(CopiesJeu(*VConsCourant), kInstallationRefusee))
        return false;
    if (!DezipperJeuRecu(Archive))
        return false;
    const QString temp = AvecSeparateurFinal(CheminTemp);
    // An archive without quarvelg.env is accepted; only a file that is there and cannot be read
    // stops the load.
    if (ExisteFichier(temp + QStringLiteral("quarvelg.env")) && !LireParametresGeneraux(temp)) {
        // The content cannot be trusted: the version test is not made.
        FermerModule(3);
        return false;
    }
    if (!LireVersionJeuRecu()) {
        AfficherMessage(TypeMessage::Avertissement, kJeuVersionIncompatible);
        return false;
    }

    // The check can change both CheminBase and the current set, so both are kept. CheminBase is
    // put back whatever the result, the set only when the installation fails.
    const QString baseAvant = CheminBase;
    const TVCons avant = *VConsCourant;
    const bool conforme = VerifierJeuCharge(*VConsCourant, true);
    CheminBase = baseAvant;
    // Copied after the check, so the registry receives the archive's names and password, while
    // avant still holds the earlier ones.
    const TVCons jeu = *VConsCourant;
    // A failed check does not return by itself: conforme is passed on, and the answer of
    // InstallerJeuCharge decides.
    if (!InstallerJeuCharge(conforme, jeu.NumDossier, jeu.NumSelection, jeu.Genre, jeu.NomSelection)) {
        // The copy in place keeps its own names and password, which the
        // check had taken from the archive: the password step still asks
        // for that copy's.
        *VConsCourant = avant;
        return false;
    }
    // The registry is changed only once the installation has succeeded, so a refused archive
    // leaves its entry as it was.
    MettreAJourRegistre(kRegistreModifier, jeu.NumDossier, jeu.NumSelection, jeu.NomDossier, jeu.NomSelection,
                        jeu.MotDePasse, jeu.Genre);
    CheminBase = AvecSeparateurFinal(CheminJeuDonnees);
    return true;
}

bool ChargerNouveauJeu(const QString& Archive)
{
    // Needs no current set, unlike ChargerArchiveJeu: nothing chosen is being replaced, and
    // ChargerJeuRecu does the rest.
    if (!DezipperJeuRecu(Archive))
        return false;
    return ChargerJeuRecu();
}

bool SupprimerJeuCourant(const QString& Saisi)
{
    if (!VConsCourant || !MotDePasseAccepte(Saisi, *VConsCourant))
        return false;
    // A copy, so the names and numbers used down to the folder loop do not depend on what happens
    // to the current set.
    const TVCons jeu = *VConsCourant;
    // Never under another copy that has one of its tables open: asked
    // before the questions, and again once they are answered.
    const QString refus
        = QStringLiteral("La synthèse ") + jeu.NomSelection + QStringLiteral(" n'a pas été supprimée : ");
    if (RefuserSiTableauxOuvertsAilleurs(CopiesJeu(jeu), refus))
        return false;
    if (AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Etes-vous sûr de vouloir supprimer ") + NomJeuMessage(jeu)
                            + QStringLiteral(" ?"),
                        BoutonsMessage::OuiNon)
        != ReponseMessage::Oui)
        return false;
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("ATTENTION ! Vous allez supprimer ") + NomJeuMessage(jeu)
                            + QStringLiteral(" (numéro ") + QString::number(jeu.NumSelection) + QStringLiteral(")")
                            + QStringLiteral(". Etes-vous sûr de vouloir continuer ?"),
                        BoutonsMessage::OuiNon)
        != ReponseMessage::Oui)
        return false;
    // Another copy may have opened a table while the questions were on screen.
    if (RefuserSiTableauxOuvertsAilleurs(CopiesJeu(jeu), refus))
        return false;

    MettreAJourRegistre(kRegistreSupprimer, jeu.NumDossier, jeu.NumSelection, jeu.NomDossier, jeu.NomSelection,
                        jeu.MotDePasse, jeu.Genre);
    // Only the set's own folders go, found from its numbers and kind under
    // the yearly tree: nothing else of the program folder is touched.
    for (const bool ancienne : {false, true}) {
        // The first pass takes the set's folder, the second its previous copy.
        const QString dossier = CheminJeu(jeu.NumDossier, jeu.NumSelection, jeu.Genre, ancienne);
        const QString reel = ResoudreChemin(dossier);
        // A symbolic link is left alone, as deleting through it would empty a folder outside the
        // yearly tree.
        if (QFileInfo(reel).isDir() && !QFileInfo(reel).isSymLink())
            SupprimerDossier(AvecSeparateurFinal(reel));
        const QString journal = ResoudreChemin(dossier + QStringLiteral("journal.qvc"));
        if (QFileInfo(journal).isFile())
            QFile::remove(journal);
    }
    // With no current set, the password check and the load refuse until another set is chosen.
    VConsCourant.reset();
    return true;
}

} // namespace qv
