#include "base/sauvegarde.h"

#include "base/fichiermatieres.h"
#include "base/fichiersbase.h"
#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/jeurecu.h"
#include "base/listesbase.h"
#include "base/optionsbase.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "base/tableauxtenus.h"
#include "base/vcons.h"
#include "platform/nomsfichiers.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

QString NomArchiveSauvegarde()
{
    const QString nom = VConsCourant ? NomSansChemin(VConsCourant->NomSelection) : QString();
    return (nom + QStringLiteral(".qvc")).left(29);
}

QString DossierSauvegardeDisque()
{
    const QString dossier = Options.DossierSauvegardeModule;
    if (dossier.isEmpty() || dossier.compare(QStringLiteral("A:\\"), Qt::CaseInsensitive) == 0)
        return AvecSeparateurFinal(DossierEcritureProgramme());
    return AvecSeparateurFinal(CheminDepuisWindows(dossier));
}

QString CibleSauvegarde(const QString& Texte)
{
    return ForcerExtensionDocument(CheminDepuisWindows(Texte), 5);
}

void RetenirDossierSauvegarde(const QString& Archive)
{
    Options.DossierSauvegardeModule = CheminVersWindows(AvecSeparateurFinal(QFileInfo(Archive).absolutePath()));
    EnregistrerParametresModule(CheminBase);
}

QString QuestionRemplacerSauvegarde(const QString& Cible, const QString& Place)
{
    return QStringLiteral("Le fichier ") + QDir::toNativeSeparators(Cible) + QStringLiteral(" existe déjà ") + Place
           + QStringLiteral("Voulez-vous le remplacer ?");
}

bool EcrireCopieSauvegarde(const QString& Archive, const QString& Message, QStringList* Ecartes)
{
    try {
        CreerArchiveSauvegarde(Archive, CheminBase, CheminBase, {}, Ecartes);
    } catch (const ErreurArchive& erreur) {
        SignalerErreur(Message + QStringLiteral(" (") + QDir::toNativeSeparators(Archive) + QStringLiteral(")  : "),
                       erreur.Texte());
        return false;
    }
    return true;
}

QString TexteFichiersEcartes(const QStringList& Ecartes)
{
    if (Ecartes.isEmpty())
        return {};
    QString texte = QStringLiteral("Ces fichiers du dossier des données ne sont pas dans la copie de sauvegarde, "
                                   "car ce ne sont pas des fichiers ordinaires :");
    for (const QString& nom : Ecartes.mid(0, kEcartesNommes))
        texte += QLatin1Char('\n') + QDir::toNativeSeparators(nom);
    if (Ecartes.size() > kEcartesNommes)
        texte += QStringLiteral("\net ") + QString::number(Ecartes.size() - kEcartesNommes)
                 + QStringLiteral(" autres.");
    return texte;
}

QString TexteFinRestauration(bool Restaure, const QString& Raison)
{
    if (Restaure)
        return kRestaurationTerminee;
    return QStringLiteral("Aucune donnée n'a été restaurée : ") + Raison + QStringLiteral("\nCliquez sur \"Fermer\"");
}

bool RestaurerSauvegarde(const QString& Archive, const JaugeArchive& Jauge, QString* Raison)
{
    const auto echec = [Raison](const QString& Texte) {
        if (Raison)
            *Raison = Texte;
    };
    if (!VConsCourant) {
        echec(QStringLiteral("aucun jeu de données n'est ouvert."));
        return false;
    }
    const TVCons jeu = *VConsCourant;
    const QString baseGardee = CheminBase;
    bool installe = false;
    QString refus;
    // The open set is renamed to its previous copy, and that one deleted:
    // another copy of the program that has one of their tables open would
    // go on saving into the restored set, so nothing is unzipped for it. A
    // backup that cannot be read whole is not put in place at all: the
    // unzip leaves nothing behind, and the open copy stays as it is.
    if (RefuserSiTableauxOuvertsAilleurs({CheminJeu(jeu.NumDossier, jeu.NumSelection, jeu.Genre),
                                          CheminJeu(jeu.NumDossier, jeu.NumSelection, jeu.Genre, true)},
                                         kRestaurationRefusee, &refus)) {
        echec(refus);
    } else if (DezipperJeuRecu(Archive, Jauge)) {
        const bool conforme = VerifierJeuCharge(jeu, true);
        CheminBase = baseGardee;
        if (conforme) {
            installe = InstallerJeuCharge(true, jeu.NumDossier, jeu.NumSelection, jeu.Genre, jeu.NomSelection,
                                          &refus);
            if (!installe) {
                echec(!refus.isEmpty() ? refus
                                       : QStringLiteral("les données de la sauvegarde n'ont pas pu remplacer celles "
                                                        "de cet ordinateur, qui restent en place."));
                // The copy in place keeps its own names and password, which
                // the check had taken from the backup.
                *VConsCourant = jeu;
            }
        } else {
            InstallerJeuCharge(false, jeu.NumDossier, jeu.NumSelection, jeu.Genre, jeu.NomSelection);
            echec(QStringLiteral("cette sauvegarde n'est pas celle du jeu de données ouvert."));
        }
    } else {
        echec(QStringLiteral("l'archive de sauvegarde n'a pas pu être lue en entier."));
    }
    CheminBase = baseGardee;
    const TVCons& courant = *VConsCourant;
    MettreAJourRegistre(kRegistreModifier, courant.NumDossier, courant.NumSelection, courant.NomDossier,
                        courant.NomSelection, courant.MotDePasse, courant.Genre);

    // The lists show whatever copy is now in place.
    ChargerBase();
    // The school year goes into the options of a copy just put in place;
    // a refused backup leaves the options file as it is, and so does one
    // whose options could not be read whole.
    const bool optionsLues = LireOptionsBase(CheminBase) || !ExisteOptionsBase(CheminBase);
    if (installe && optionsLues) {
        // A year the file cannot take (the writer has said why) is not kept:
        // memory holds what the restored file holds.
        const QString debut = Options.AnneeDebutBase;
        const QString fin = Options.AnneeFinBase;
        Options.AnneeDebutBase = AnneeDebut;
        Options.AnneeFinBase = AnneeFin;
        if (!EnregistrerOptionsBase()) {
            Options.AnneeDebutBase = debut;
            Options.AnneeFinBase = fin;
        }
    }
    CreerMatieresFixes();
    CreerClasseElevesSupprimes();
    ServicesFenetres().ActualiserMenusAccueil();
    return installe;
}

} // namespace qv
