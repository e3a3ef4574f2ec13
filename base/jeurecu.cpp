#include "base/jeurecu.h"

#include "base/archive.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/selections.h"
#include "base/tableauxtenus.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace qv {

namespace {

const QString kNomInternet = QStringLiteral("internet");

// What the unzipped content says it is, read from its own base.
struct ContenuRecu
{
    int32_t NumDossier = 0;
    QString NomDossier;
    QString MotDePasse;
    ListeBase<TListTableaux> Syntheses;
    int32_t NumSelection = 0; // 0: no set
    QString NomSelection;
    uint8_t Genre = kGenreConseil;
};

// Reads the content of CheminBase; false unless it holds exactly one
// synthesis folder whose table list can be read.
bool AnalyserContenu(ContenuRecu& Contenu)
{
    ListeBase<TDossSynth> dossiers;
    LireFichierDossiersSynthese(dossiers);
    if (dossiers.size() != 1)
        return false;
    const TDossSynth& dossier = *dossiers.front();
    Contenu.NumDossier = dossier.Id;
    Contenu.NomDossier = dossier.Nom;
    Contenu.MotDePasse = dossier.MotDePasse;
    try {
        LireFichierListeTableauxOuLever(Contenu.Syntheses, true, Contenu.NumDossier);
    } catch (const ErreurFichierBase&) {
        return false;
    }

    if (ExisteFichier(CheminFichierSelections(Contenu.NumDossier))) {
        const int32_t numero = ChargerSelections(Contenu.NumDossier, Contenu.Syntheses);
        // Only the 36 selections have a name: any other number carries none.
        if (numero >= 1 && numero <= kNombreSelections) {
            Contenu.NumSelection = numero;
            Contenu.NomSelection = NomsSelections[numero];
            Contenu.Genre = kGenreSelection;
        }
    } else if (Contenu.Syntheses.size() == 1) {
        Contenu.NumSelection = Contenu.Syntheses.front()->Id;
        Contenu.NomSelection = Contenu.Syntheses.front()->Nom;
        Contenu.Genre = kGenreConseil;
    }
    return true;
}

bool CopierArbre(const QString& Source, const QString& Cible)
{
    if (!QDir().mkdir(Cible))
        return false;
    const QDir source(Source);
    const QFileInfoList entrees =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entree : entrees) {
        // A link is not data of the set: never followed, never copied; nor
        // is a FIFO or a device, which would hold the copy for ever or fill
        // the disk.
        if (entree.isSymLink() || !(entree.isDir() || entree.isFile()))
            continue;
        const QString cible = Cible + QLatin1Char('/') + entree.fileName();
        if (entree.isDir() ? !CopierArbre(entree.filePath(), cible) : !QFile::copy(entree.filePath(), cible))
            return false;
    }
    QFile::setPermissions(Cible, QFileInfo(Source).permissions());
    return true;
}

// A rename; across file systems (the temporary folder may sit on another
// one) a copy followed by the deletion of the source. Refused when the
// target exists, so nothing already there is ever merged or replaced.
bool DeplacerDossier(const QString& Source, const QString& Cible)
{
    const QFileInfo source(Source);
    if (!source.isDir() || source.isSymLink() || QFileInfo::exists(Cible) || QFileInfo(Cible).isSymLink())
        return false;
    if (std::rename(QFile::encodeName(Source).constData(), QFile::encodeName(Cible).constData()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!CopierArbre(Source, Cible)) {
        SupprimerDossier(Cible + QLatin1Char('/'));
        return false;
    }
    SupprimerDossier(Source + QLatin1Char('/'));
    return true;
}

// The received content, unpacked in the private temporary folder, becomes
// the set Cible, with the access its new place gives.
bool InstallerDossierTemp(const QString& Cible)
{
    if (!DeplacerDossier(CheminTemp, Cible))
        return false;
    DonnerAccesArbre(Cible);
    return true;
}

// The received content takes the place of Courant, whose copy becomes
// Ancien. When the content cannot be put in place, Courant is given back,
// so the set never ends up without its folder.
bool RemplacerCopie(const QString& Courant, const QString& Ancien)
{
    if (QFileInfo::exists(Ancien))
        SupprimerDossier(Ancien + QLatin1Char('/'));
    const bool ecartee = DeplacerDossier(Courant, Ancien);
    if (InstallerDossierTemp(Courant))
        return true;
    if (ecartee)
        DeplacerDossier(Ancien, Courant);
    return false;
}

void SignalerInstallationImpossible(const QString& Dossier)
{
    SignalerErreur(QStringLiteral("Impossible d'installer les données reçues dans le répertoire ") + Dossier
                       + QStringLiteral("."),
                   QString());
}

// A set installed here must be registered, or it is never offered again:
// its entry is refreshed, or added when the registry lost it.
void EnregistrerJeu(const ContenuRecu& c)
{
    if (ChercherVCons(c.NumDossier, c.NumSelection, c.Genre)) {
        VConsCourant = std::make_shared<TVCons>(c.NomDossier, c.NomSelection, c.NumDossier, c.NumSelection,
                                                c.MotDePasse, c.Genre);
        MettreAJourRegistre(kRegistreModifier, c.NumDossier, c.NumSelection, c.NomDossier, c.NomSelection,
                            c.MotDePasse, c.Genre);
    } else {
        MettreAJourRegistre(kRegistreAjouter, c.NumDossier, c.NumSelection, c.NomDossier, c.NomSelection,
                            c.MotDePasse, c.Genre);
    }
}

} // namespace

bool VersionJeuConforme()
{
    const QString recue = QString::number(Options.NumeroVersion);
    const QString programme = QString::number(GetNumeroVersion());
    return recue.size() >= 4 && programme.size() >= 4 && recue.left(4).toInt() == programme.left(4).toInt();
}

bool LireVersionJeuRecu()
{
    const QString dossier = AvecSeparateurFinal(CheminTemp);
    if (!ExisteFichier(dossier + QStringLiteral("quarvelg.env")))
        return false;
    return LireParametresGeneraux(dossier) && VersionJeuConforme();
}

bool DezipperJeuRecu(const QString& Archive, const JaugeArchive& Jauge)
{
    ViderDossierTemp();
    try {
        DezipperArchive(true, Archive, CheminTemp, Jauge);
    } catch (const ErreurArchive& erreur) {
        if (erreur.Nature() == ErreurArchive::Genre::Multivolume)
            AfficherMessage(TypeMessage::Avertissement, kArchiveMultivolume);
        else if (erreur.Nature() == ErreurArchive::Genre::Ecriture)
            // The data are sound: the disk could not take them.
            SignalerErreur(QStringLiteral("Impossible d'extraire l'archive ") + Archive + QStringLiteral(". "),
                           erreur.Texte());
        else
            FermerModule(3);
        return false;
    }
    return true;
}

std::shared_ptr<TVCons> DecrireJeuRecu()
{
    const QString baseAvant = CheminBase;
    CheminBase = AvecSeparateurFinal(CheminTemp);
    ContenuRecu recu;
    const bool lu = AnalyserContenu(recu);
    CheminBase = baseAvant;
    if (!lu || recu.NumSelection == 0)
        return nullptr;
    return std::make_shared<TVCons>(recu.NomDossier, recu.NomSelection, recu.NumDossier, recu.NumSelection,
                                    recu.MotDePasse, recu.Genre);
}

bool ChargerJeuRecu()
{
    CheminBase = AvecSeparateurFinal(CheminTemp);
    if (!LireVersionJeuRecu()) {
        AfficherMessage(TypeMessage::Avertissement, kJeuVersionIncompatible);
        return false;
    }
    ContenuRecu recu;
    if (!AnalyserContenu(recu) || recu.NumSelection == 0) {
        AfficherMessage(TypeMessage::Avertissement, kJeuInvalide);
        return false;
    }

    const QString cible = CheminJeu(recu.NumDossier, recu.NumSelection, recu.Genre);
    bool arreter = false;
    if (!QFileInfo::exists(cible)) {
        const QString parent = CheminDossierJeux(recu.NumDossier);
        if (!QFileInfo(parent).isDir() && !CreerDossiersDonnees(parent)) {
            AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Impossible de créer le répertoire ") + parent
                                                            + QStringLiteral(". ")
                                                            + QStringLiteral("Exécution stoppée. "));
            arreter = true;
        } else if (!InstallerDossierTemp(cible)) {
            SignalerInstallationImpossible(cible);
            return false;
        } else {
            MettreAJourRegistre(kRegistreAjouter, recu.NumDossier, recu.NumSelection, recu.NomDossier,
                                recu.NomSelection, recu.MotDePasse, recu.Genre);
        }
    } else if (!recu.Syntheses.empty() && recu.NumSelection == recu.Syntheses.front()->Id) {
        // The set here is renamed to its previous copy and that one deleted:
        // never under another copy that has one of their tables open, asked
        // before the question and again once it is answered.
        const QStringList copies{cible, CheminJeu(recu.NumDossier, recu.NumSelection, recu.Genre, true)};
        if (RefuserSiTableauxOuvertsAilleurs(copies, kInstallationRefusee))
            return false;
        if (AfficherMessage(TypeMessage::Confirmation, kJeuExisteDeja, BoutonsMessage::OuiNon)
            != ReponseMessage::Oui) {
            arreter = true;
        } else if (RefuserSiTableauxOuvertsAilleurs(copies, kInstallationRefusee)) {
            return false;
        } else if (!RemplacerCopie(cible, copies[1])) {
            SignalerInstallationImpossible(cible);
            return false;
        } else {
            EnregistrerJeu(recu);
        }
    } else {
        // A selection already here is opened as it is; the current set is
        // its registry entry, which the backups name their archive after.
        if (const auto entree = ChercherVCons(recu.NumDossier, recu.NumSelection, recu.Genre))
            VConsCourant = std::make_shared<TVCons>(*entree);
        else
            EnregistrerJeu(recu);
    }

    CheminBase = cible + QLatin1Char('/');
    if (arreter)
        FermerModule(2);
    return true;
}

bool VerifierJeuCharge(TVCons Jeu, bool IdsSeuls)
{
    CheminBase = AvecSeparateurFinal(CheminTemp);
    ContenuRecu recu;
    const bool lu = AnalyserContenu(recu);
    NombreEssaisMotDePasse = 0;
    if (!lu)
        return false;

    bool conforme = recu.NumSelection != 0 && recu.NumDossier == Jeu.NumDossier
                    && recu.NumSelection == Jeu.NumSelection;
    if (!IdsSeuls)
        conforme = conforme && recu.NomDossier == Jeu.NomDossier && recu.NomSelection == Jeu.NomSelection;
    if (!conforme)
        return false;

    if (VConsCourant)
        VConsCourant->Create(recu.NomDossier, recu.NomSelection, Jeu.NumDossier, Jeu.NumSelection, recu.MotDePasse,
                             Jeu.Genre);
    else
        VConsCourant = std::make_shared<TVCons>(recu.NomDossier, recu.NomSelection, Jeu.NumDossier,
                                                Jeu.NumSelection, recu.MotDePasse, Jeu.Genre);
    return true;
}

bool InstallerJeuCharge(bool Conforme, int32_t NumDossier, int32_t NumSelection, uint8_t Genre,
                        const QString& NomSelection, QString* Refus)
{
    if (Refus)
        Refus->clear();
    if (!Conforme) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Les données de cette sauvegarde ne sont pas celles du professeur ")
                            + NomSelection + QStringLiteral(". ") + QLatin1Char('\n')
                            + QStringLiteral("Les données chargées sont celles enregistrées sur le disque dur de "
                                             "cet ordinateur."));
        return true;
    }
    const QString courant = CheminJeu(NumDossier, NumSelection, Genre);
    const QString ancien = CheminJeu(NumDossier, NumSelection, Genre, true);
    // Nothing moves under another copy that has a table of either copy open.
    if (RefuserSiTableauxOuvertsAilleurs({courant, ancien}, kInstallationRefusee, Refus))
        return false;
    // The published pages are the one part of the current copy that the
    // received one does not replace.
    const QString internetGarde = DossierEcritureProgramme() + kNomInternet;
    DeplacerDossier(ResoudreChemin(courant + QLatin1Char('/') + kNomInternet), internetGarde);
    const bool installe = RemplacerCopie(courant, ancien);
    DeplacerDossier(internetGarde, courant + QLatin1Char('/') + kNomInternet);
    if (!installe)
        SignalerInstallationImpossible(courant);
    return installe;
}

bool OuvrirJeuEnregistre(const TVCons& Jeu, const ChoisirArchiveJeu& ChoisirArchive)
{
    const QString dossier = CheminJeu(Jeu.NumDossier, Jeu.NumSelection, Jeu.Genre);
    if (QFileInfo(dossier).isDir()) {
        CheminJeuDonnees = dossier;
        return true;
    }

    // The set's folder has gone: it can come back only from an archive that
    // holds that very set.
    const QString archive = ChoisirArchive ? ChoisirArchive(kTitreChoixArchive, kFiltreChoixArchive) : QString();
    if (archive.isEmpty())
        return false;
    const TVCons jeu = Jeu;
    const QString baseAvant = CheminBase;
    if (!DezipperJeuRecu(archive))
        return false;
    if (!LireVersionJeuRecu()) {
        AfficherMessage(TypeMessage::Avertissement, kJeuVersionIncompatible);
        return false;
    }
    const bool conforme = VerifierJeuCharge(jeu, false);
    CheminBase = baseAvant;
    if (!conforme) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Les données de cette sauvegarde ne sont pas celles du professeur ")
                            + jeu.NomSelection + QStringLiteral(". "));
        return false;
    }
    const QString parent = CheminDossierJeux(jeu.NumDossier);
    if ((!QFileInfo(parent).isDir() && !CreerDossiersDonnees(parent)) || !InstallerDossierTemp(dossier)) {
        SignalerInstallationImpossible(dossier);
        return false;
    }
    MettreAJourRegistre(kRegistreModifier, VConsCourant->NumDossier, VConsCourant->NumSelection,
                        VConsCourant->NomDossier, VConsCourant->NomSelection, VConsCourant->MotDePasse,
                        VConsCourant->Genre);
    CheminJeuDonnees = dossier;
    return true;
}

} // namespace qv
