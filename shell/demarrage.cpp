#include "shell/demarrage.h"

#include "base/fichiereleves.h"
#include "base/fichiermatieres.h"
#include "base/fichieroptions.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/jeudemonstration.h"
#include "base/listesbase.h"
#include "base/modefichier.h"
#include "base/nomecole.h"
#include "base/optionsbase.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/reglesbase.h"
#include "base/reprisedonnees.h"
#include "base/sauvegarde.h"
#include "base/semaphore.h"
#include "base/synthclasses.h"
#include "base/vcons.h"
#include "platform/arretprogramme.h"
#include "platform/boitemessage.h"
#include "platform/dossiers.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/verroufichier.h"
#include "printing/pageimpression.h"
#include "shell/niveauacces.h"
#include "shell/systemeaide.h"
#include "tables/tableauxpartages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <optional>

namespace qv {

QString TitreLogiciel = kTitreAccueil;
QString CheminTravail;
QString FichierAide;
QString FichierGlypheAide;
QString FichierGlypheBouton;
QString FichierGlypheGrandBouton;
QString FichierGlypheBouton1;
QString FichierGlypheParcourir;
QString PoliceInterface = QStringLiteral("Tahoma");
QString AnneeEnCoursDebut;
QString AnneeEnCoursFin;
QString AnneePrecedenteDebut;
QString AnneePrecedenteFin;
QString AnneeAvantPrecedenteDebut;
QString AnneeAvantPrecedenteFin;
bool IndicateurOuvertureTableau = false;
bool ModeAjoutRegroupement = false;
bool ModeRetraitRegroupement = false;
int ColonneTriEleves = -1;
int HauteurBarreOutils = 0;
int HauteurZoneClient = 0;
int LargeurZoneClient = 0;
int ContexteAide = 0;
TColor CouleurSeparateur = CouleurRVB(192, 192, 192);
TColor CouleurMiseEnEvidence = Couleur(0x0000FFFF);
int HauteurBoutonDefilement = 0;

namespace {

int descripteurInstance = -1;
constexpr unsigned long kPauseEssaisVerrouMs = 15;

// The system's text of Erreur, met on Chemin, as a sentence the advice may
// follow.
QString RaisonTerminee(int Erreur, const QString& Chemin)
{
    QString raison = TexteErreurErrno(Erreur, Chemin);
    if (!raison.endsWith(QLatin1Char('.')))
        raison += QLatin1Char('.');
    return raison;
}

// Neither lock can be taken while its name holds what the program may not
// replace with its own file: the user is told where, not that another copy runs.
QString TexteVerrouIrremplacable(const QString& Chemin)
{
    return QStringLiteral("Le fichier de verrouillage ") + QDir::toNativeSeparators(Chemin)
           + QStringLiteral(" n'est pas un fichier ordinaire et ne peut pas être remplacé. Supprimez-le, puis "
                            "relancez ")
           + TitreLogiciel.trimmed() + QStringLiteral(". Lancement stoppé.");
}

// Nor when no lock file can be made in its folder: the user is told where
// and the system's reason, which waiting would not change. One that another
// user left closed to this one, where nothing tells whether a run of
// theirs still holds it, is said so: the folder is not at fault.
QString TexteVerrouNonCreable(const QString& Chemin, int Erreur)
{
    const QString raison = RaisonTerminee(Erreur, Chemin);
    struct stat laisse {};
    if (::lstat(QFile::encodeName(Chemin).constData(), &laisse) == 0 && S_ISREG(laisse.st_mode)
        && laisse.st_uid != ::geteuid())
        return QStringLiteral("Le fichier de verrouillage ") + QDir::toNativeSeparators(Chemin)
               + QStringLiteral(" a été laissé par un autre utilisateur et ne peut pas être ouvert : ") + raison
               + QStringLiteral(" Si ") + TitreLogiciel.trimmed()
               + QStringLiteral(" n'est plus ouvert sur cet ordinateur, supprimez ce fichier, puis relancez ")
               + TitreLogiciel.trimmed() + QStringLiteral(". Lancement stoppé.");
    return QStringLiteral("Le fichier de verrouillage ") + QDir::toNativeSeparators(Chemin)
           + QStringLiteral(" ne peut être ni créé ni ouvert : ") + raison
           + QStringLiteral(" Vérifiez que son dossier existe et qu'il est accessible en écriture, puis relancez ")
           + TitreLogiciel.trimmed() + QStringLiteral(". Lancement stoppé.");
}

// A private folder (temporary files, the program's data) that cannot be
// made, or whose name another user took first or turned into a link: the
// user is told where and why, and nothing of his goes there.
QString TexteDossierPriveRefuse(const QString& Dossier, int Erreur)
{
    const QString raison = RaisonTerminee(Erreur, Dossier);
    return QStringLiteral("Le dossier ") + QDir::toNativeSeparators(Dossier)
           + QStringLiteral(" ne peut pas servir de dossier privé : ") + raison
           + QStringLiteral(" Ce doit être un dossier à vous seul, que les autres utilisateurs ne peuvent ni ouvrir "
                            "ni remplacer par un lien. Vérifiez ce qui porte ce nom, puis relancez ")
           + TitreLogiciel.trimmed() + QStringLiteral(". Lancement stoppé.");
}

// A lock file that is there but cannot be locked: the user is told where
// and the system's reason, and whether waiting may help (a shortage of the
// system) or not (a disk that keeps no lock). Neither is the folder's
// rights, nor another copy running.
QString TexteVerrouRefuse(const QString& Chemin, EtatVerrouFichier Etat, int Erreur)
{
    const QString raison = RaisonTerminee(Erreur, Chemin);
    const QString suite = Etat == EtatVerrouFichier::Penurie
                              ? QStringLiteral(" Le système manque de ressources pour l'instant : relancez ")
                                    + TitreLogiciel.trimmed() + QStringLiteral(" dans un moment.")
                              : QStringLiteral(" Le disque de son dossier ne permet pas de verrouiller un fichier.");
    return QStringLiteral("Le fichier de verrouillage ") + QDir::toNativeSeparators(Chemin)
           + QStringLiteral(" ne peut pas être verrouillé : ") + raison + suite
           + QStringLiteral(" Lancement stoppé.");
}

// What stopped a lock that is no other copy's, when it is one of those.
std::optional<QString> TexteVerrouImpossible(const QString& Chemin, EtatVerrouFichier Etat, int Erreur)
{
    switch (Etat) {
    case EtatVerrouFichier::Irremplacable:
        return TexteVerrouIrremplacable(Chemin);
    case EtatVerrouFichier::NonCreable:
        return TexteVerrouNonCreable(Chemin, Erreur);
    case EtatVerrouFichier::SansVerrou:
    case EtatVerrouFichier::Penurie:
        return TexteVerrouRefuse(Chemin, Etat, Erreur);
    default:
        return std::nullopt;
    }
}

void LibererVerrouChargement()
{
    if (SemaphoreChargement)
        SemaphoreChargement->Deverrouiller();
}

bool Existe(const QString& Nom)
{
    return QFileInfo::exists(CheminFichierBase(CheminBase, Nom));
}

// An empty base file; the creation is tried twice, as a busy disk may
// refuse the first.
bool CreerFichierVide(const QString& Nom)
{
    ModeEcritureFichier modeEcriture;
    for (int essai = 0; essai < 2; ++essai) {
        QFile fichier(CheminBase + Nom);
        if (fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            DonnerAccesDossier(fichier.handle(), CheminBase);
            return true;
        }
    }
    return false;
}

// Reads a present file, or creates it empty and sets its counter to 1.
// True when the list now matches the file: read whole, or just created.
template <class Lecteur>
bool LireOuCreer(const QString& Nom, Lecteur&& Lire, int32_t* Compteur = nullptr)
{
    if (Existe(Nom))
        return Lire();
    if (!CreerFichierVide(Nom))
        return false;
    if (Compteur)
        *Compteur = 1;
    return true;
}

// For the readers whose failures are thrown: reported, and counted as not read.
template <class Action>
bool SansException(const QString& Message, Action&& Agir)
{
    try {
        return Agir();
    } catch (const std::exception& erreur) {
        SignalerErreur(Message, QString::fromUtf8(erreur.what()));
        return false;
    }
}

} // namespace

// The single-copy lock lives outside the installation, so a refused copy
// writes nothing there; its name is keyed on the installation, so two
// installations run side by side.
QString FichierInstanceUnique()
{
    const QString dossier = DossierExecutionPrive();
    const QByteArray cle =
        QCryptographicHash::hash(DossierDonneesProgramme().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return dossier + QStringLiteral("PremierLancementQV-") + QString::fromLatin1(cle) + QStringLiteral(".lck");
}

bool VerifierInstanceUnique()
{
    if (descripteurInstance >= 0)
        return true;
    // Its folder is judged first: a lock is worth nothing in a folder that
    // is not the user's own, which is said as any private folder refused
    // (another user may have taken its name first), not as the lock file's.
    int erreur = 0;
    const QString dossier = DossierExecutionPrive(&erreur);
    if (erreur != 0) {
        AfficherMessage(TypeMessage::Avertissement, TexteDossierPriveRefuse(SansSeparateurFinal(dossier), erreur));
        return false;
    }
    const QString chemin = FichierInstanceUnique();
    // A shortage of the system may end in a moment: it is given the time
    // the program folder's lock waits for, no more.
    EtatVerrouFichier etat = EtatVerrouFichier::NonCreable;
    QElapsedTimer attente;
    attente.start();
    descripteurInstance = PrendreVerrouFichier(chemin, 0600, etat, &erreur);
    while (etat == EtatVerrouFichier::Penurie && attente.elapsed() < kDelaiSemaphoreMs) {
        QThread::msleep(kPauseEssaisVerrouMs);
        descripteurInstance = PrendreVerrouFichier(chemin, 0600, etat, &erreur);
    }
    if (descripteurInstance >= 0)
        return true;
    if (const auto texte = TexteVerrouImpossible(chemin, etat, erreur))
        AfficherMessage(TypeMessage::Avertissement, *texte);
    else
        AfficherMessage(TypeMessage::Information, TitreLogiciel + QStringLiteral(" est déjà ouvert...\rSélectionnez ")
                                                      + TitreLogiciel + QStringLiteral(" dans la barre des tâches."));
    return false;
}

void LibererInstanceUnique()
{
    if (descripteurInstance < 0)
        return;
    ::close(descripteurInstance);
    descripteurInstance = -1;
}

void PreparerDossiersProgramme()
{
    // The installation is read where the executable is; what the program
    // writes goes where it may write.
    CheminProgramme = DossierExecutable();
    RefusDossierPrive refusDonnees;
    CheminDonneesProgramme = DossierDonneesProgramme(&refusDonnees);
    CheminBase = CheminDonneesProgramme;
    CheminParametres = CheminDonneesProgramme;
    const QString curseurs = CheminProgramme + QStringLiteral("curseurs/");
    FichierGlypheAide = curseurs + QStringLiteral("help.bmp");
    FichierGlypheBouton = curseurs + QStringLiteral("wbxcla.bmp");
    FichierGlypheGrandBouton = curseurs + QStringLiteral("wbxclagd.bmp");
    FichierGlypheBouton1 = curseurs + QStringLiteral("wbxcla1.bmp");
    FichierGlypheParcourir = curseurs + QStringLiteral("parcour.bmp");
    // A pending "Install.ex_" is left as it is: nothing here is ever given
    // the name of a program to run.
    CheminTravail = CheminDonneesProgramme + QStringLiteral("WorkQV");
    RefusDossierPrive refusTemporaire;
    QString temporaire = DossierTemporairePrive(&refusTemporaire);
    if (temporaire.endsWith(QLatin1Char('/')))
        temporaire.chop(1);
    // Neither folder is used when it is not the user's own.
    for (const RefusDossierPrive& refus : {refusDonnees, refusTemporaire})
        if (refus.Erreur != 0) {
            AfficherMessage(TypeMessage::Avertissement, TexteDossierPriveRefuse(refus.Dossier, refus.Erreur));
            ArreterProgramme(0);
        }
    CheminTemp = temporaire;
    ModeModule = true;
    if (!CreerDossiersDonnees(CheminTravail))
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("La création du répertoire temporaire de Quarvelo a échouée. "));
    FichierAide = CheminProgramme + kNomFichierAide;
    SystemeAide.DefinirFichier(FichierAide);
}

void PrendreVerrouChargement()
{
    SemaphoreChargement = std::make_unique<TSemaphore>(DossierEcritureProgramme() + kNomFichierSemaphore, kDelaiSemaphoreMs);
    TSemaphore& verrou = *SemaphoreChargement;
    if (verrou.Verrouiller()) {
        // A run that stops before its end (the wizard's "Annuler", a school
        // header that cannot be read) takes its lock file with it.
        static const bool inscrit = std::atexit(LibererVerrouChargement) == 0;
        (void)inscrit;
        return;
    }
    if (const auto texte = TexteVerrouImpossible(verrou.NomFichier, verrou.Etat, verrou.Erreur))
        AfficherMessage(TypeMessage::Avertissement, *texte);
    else
        AfficherMessage(TypeMessage::Avertissement,
                        TitreLogiciel + QStringLiteral(" est déjà ouvert sur votre ordinateur... Lancement stoppé."));
    ArreterProgramme(0);
}

void CreerListesGlobales()
{
    CouleurSeparateur = CouleurRVB(192, 192, 192);
    CouleurMiseEnEvidence = Couleur(0x0000FFFF);
    ModeAjoutRegroupement = false;
    ModeRetraitRegroupement = false;
    InitialiserListesBase();
    ColonneTriEleves = -1;
    CreerTableauxPartages();
}

void LibererListesGlobales()
{
    LibererTableauxPartages();
    ListeVCons.clear();
    LibererListesBase();
}

void ReprendreDossiersProgramme()
{
    QStringList faits;
    for (const QString& dossier : {DossierDonneesProgramme(), CheminProgramme, CheminParametres}) {
        const QString absolu = QDir(dossier).absolutePath();
        if (dossier.isEmpty() || faits.contains(absolu))
            continue;
        faits.append(absolu);
        ReprendreDossierDonnees(absolu);
    }
}

void InitialiserDonnees(IFenetreDemarrage& Fenetre)
{
    IndicateurOuvertureTableau = false;
    ReprendreDossiersProgramme();
    FormatA3 = false;
    LireParametresGeneraux(CheminParametres);
    GetAnneeScolaire(0, AnneeDebut, AnneeFin);
    AnneeEnCoursDebut = AnneeDebut;
    AnneeEnCoursFin = AnneeFin;
    GetAnneeScolaire(1, AnneePrecedenteDebut, AnneePrecedenteFin);
    GetAnneeScolaire(2, AnneeAvantPrecedenteDebut, AnneeAvantPrecedenteFin);

    QString nomEcole = CheminNomEcole();
    if (nomEcole.isEmpty()
        && AfficherMessage(TypeMessage::Information, kMessageNomEcoleAbsent, BoutonsMessage::OuiNon)
               == ReponseMessage::Oui) {
        const QString choisi = Fenetre.ChoisirFichierNomEcole();
        if (!choisi.isEmpty()) {
            CopierNomEcoleEtLogo(QFileInfo(choisi).absolutePath() + QLatin1Char('/'), DossierEcritureProgramme());
            nomEcole = CheminNomEcole();
        }
    }
    if (!nomEcole.isEmpty())
        LireFichierNomEcole(nomEcole);

    PreparerDossierAnnee();
    ViderDossierTemp();
    ListeVCons.clear();
    InstallerJeuDemonstration();
    OuvrirRegistreDonnees([&] { Fenetre.MontrerAssistant(); });
    // The data set may live outside the program's folders.
    ReprendreDossierDonnees(CheminBase);
    LireParametres();
    CodeEtablissement = Options.CodeEcole;
    DefinirNiveauAcces(4);
    Options.NombreMaxColonnes = 100;
}

void LireParametres()
{
    // The settings a new data set starts with are written as one group, in
    // the data set's folder and the settings folder alike: a failed file, or
    // a run killed between the two, leaves both as they were.
    TGroupeEcritures groupe(CheminBase);
    bool ecrits = true;
    if (QFileInfo::exists(CheminFichierBase(CheminBase, QStringLiteral("qvoption.env")))) {
        LireOptionsBase(CheminBase);
    } else {
        InitialiserParametresDefaut(0);
        ecrits = EnregistrerOptionsBase();
    }
    if (QFileInfo::exists(CheminFichierBase(CheminBase, QStringLiteral("quarvelg.env")))) {
        LireParametresGeneraux(CheminBase);
    } else {
        InitialiserParametresDefaut(1);
        ecrits = EnregistrerParametresGeneraux() && ecrits;
    }
    if (Options.NumeroVersion != GetNumeroVersion()) {
        Options.NumeroVersion = GetNumeroVersion();
        ecrits = EnregistrerParametresGeneraux() && ecrits;
    }
    QString erreur;
    if (ecrits && !groupe.Valider(&erreur))
        SignalerErreur(QStringLiteral("Erreur dans l'enregistrement du fichier Quarvelg.env :  (") + CheminParametres
                           + QStringLiteral("quarvelg.env) "),
                       erreur);
}

void LireFichiersBase()
{
    const bool classesSures = LireOuCreer(
        kFichierClasses, [] { return LireFichierClasses(ListeClasses); }, &ProchainIdClasse);
    LireOuCreer(kFichierRegroupements, [] { return LireFichierRegroupements(ListeRgpments); }, &ProchainIdRgpment);
    const bool matieresSures = LireOuCreer(
        QStringLiteral("Quarvelo.db3"), [] { return LireFichierMatieres(ListeMatieres, CheminBase); },
        &ProchainIdMatiere);
    LireOuCreer(
        kFichierProfesseurs, [] { return LireFichierProfesseurs(ListeProfesseurs); }, &ProchainIdProfesseur);
    if (!CreerDossiersDonnees(CheminBase + QStringLiteral("Notes")))
        AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Impossible de créer le répertoire Notes"));
    LireOuCreer(QStringLiteral("Quarvelo.db1"), [] { return LireFichierEleves(ListeEleves); }, &ProchainIdEleve);
    LireOuCreer(QStringLiteral("Quarvelo.db5"), [] { return LireFichierResponsables(ListeParents); });
    LireOuCreer(kFichierElevesRegroupements, [] { return LireFichierElevesRegroupements(ListeElevesRgr); });
    LireOuCreer(
        kFichierDossiersSynthese, [] { return LireFichierDossiersSynthese(ListeDossSynth); }, &ProchainIdDossSynth);
    // A file that failed to read holds more than its list: adding to it
    // would rewrite it from what was read.
    if (matieresSures)
        CreerMatieresFixes();
    LireOuCreer(kFichierElevesSupprimes, [] {
        return SansException(kErreurLectureElevesSupprimes, [] { return LireFichierElevesSupprimes(); });
    });
    LireOuCreer(kFichierNiveaux, [] { return LireFichierNiveaux(ListeNiveaux); });
    const QString syntheses = QStringLiteral("Quarvelo.dba");
    if (Existe(syntheses)) {
        LireFichierSynthesesClasses(ListeSynth);
    } else if (CreerFichierVide(syntheses)) {
        SansException(QStringLiteral("Erreur à l'enregistrement du fichier des synthèses par classe (Quarvelo.dba)  : "),
                      [] {
                          ReconstruireSynthesesClasses(ListeSynth, true);
                          return true;
                      });
    }
    const QString archivePrecedente = DossierEcritureProgramme() + QStringLiteral("QVA") + AnneePrecedenteDebut
                                      + QStringLiteral("/BD") + AnneePrecedenteDebut + QLatin1Char('/');
    if (!Existe(kFichierLibellesRedoublements)
        && QFileInfo::exists(CheminFichierBase(archivePrecedente, kFichierLibellesRedoublements))) {
        if (LireFichierLibellesRedoublements(archivePrecedente))
            EnregistrerFichierLibellesRedoublements();
    } else {
        LireFichierLibellesRedoublements(CheminBase);
    }
    if (classesSures)
        CreerClasseElevesSupprimes();
}

void ConvertirEtatReprise()
{
    if (Options.DrapeauConversion && Options.ValeurConversion == 2) {
        Options.DrapeauConversion = false;
        Options.ValeurConversion = 3;
        EnregistrerParametresGeneraux();
    }
}

void DemarrerDonnees(IFenetreDemarrage& Fenetre)
{
    if (!VerifierInstanceUnique())
        ArreterProgramme(0);
    ModeFichierLecture = 0;
    ModeFichierEcriture = 2;
    FileMode = ModeFichierLecture;
    PreparerDossiersProgramme();
    PrendreVerrouChargement();
    CreerListesGlobales();
    InitialiserDonnees(Fenetre);
    ConvertirEtatReprise();
    LireFichiersBase();
    if (!CreerDossiersDonnees(CheminBase + QStringLiteral("Synth")))
        AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Impossible de créer le répertoire Synth."));
}

QString ChoisirPoliceInterface(const QStringList& Familles)
{
    return Familles.contains(QStringLiteral("Tahoma"), Qt::CaseSensitive) ? QStringLiteral("Tahoma")
                                                                          : QStringLiteral("MS Sans Sherif");
}

QString TitrePrincipal()
{
    return QStringLiteral("Quarvelo module Vurorer Année 20") + AnneeDebut + QStringLiteral("-20") + AnneeFin;
}

QString CheminArchiveSortie()
{
    if (!VConsCourant)
        return {};
    return CheminTravail + QStringLiteral("/sauvC") + QString::number(VConsCourant->NumSelection)
           + QStringLiteral(".qvc");
}

bool EcrireArchiveSortie()
{
    EcrireDateDerniereUtilisation(CheminBase);
    const QString archive = CheminArchiveSortie();
    if (archive.isEmpty())
        return false;
    // The old archive is kept until the new one is complete: the writer
    // replaces it in one step.
    CreerDossiersDonnees(CheminTravail);
    QStringList ecartes;
    if (!EcrireCopieSauvegarde(archive,
                               QStringLiteral("La copie de sauvegarde de fin de séance n'a pas pu être écrite"),
                               &ecartes))
        return false;
    if (!ecartes.isEmpty())
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("La copie de sauvegarde de fin de séance est écrite.\n\n")
                            + TexteFichiersEcartes(ecartes),
                        BoutonsMessage::Ok);
    return true;
}

void TerminerProgramme()
{
    LibererListesGlobales();
    LibererVerrouChargement();
    LibererInstanceUnique();
}

} // namespace qv
