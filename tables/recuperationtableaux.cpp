#include "tables/recuperationtableaux.h"

#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "tables/cheminstableaux.h"
#include "tables/grilletableau.h"

namespace qv {

namespace {

// The copy takes the table's place in one rename, through the program's own
// writer: a failed write leaves the table as it was, and a killed run leaves
// only a temporary file that the next opening knows and removes.
bool RemplacerTableau(const QString& Source, const QString& Cible, QString& Erreur)
{
    QByteArray contenu;
    return LireFichierOctets(Source, contenu, &Erreur) && RemplacerFichier(Cible, contenu, &Erreur);
}

} // namespace

QString DossierVerifarc()
{
    // Before any school year is loaded, the current year's folder of the
    // program's written files, which is the folder the menu command checks.
    const QString annee = CheminAnneeScolaire.isEmpty()
                              ? AvecSeparateurFinal(DossierEcritureProgramme()) + QStringLiteral("QVA") + AnneeDebut
                              : CheminAnneeScolaire;
    return AvecSeparateurFinal(annee) + QStringLiteral("verifarc/");
}

EtatRecuperation RecupererTableau(const QString& Nom, bool Synthese, const QString& Sauvegarde)
{
    const QString dossier = GetNomDossierCourant(Synthese);
    QString cible;
    QString source;
    ConstruireCheminTableau(CheminBase, dossier, Nom, cible, FichierTableau, Synthese);
    ConstruireCheminTableau(Sauvegarde, dossier, Nom, source, FichierTableau, Synthese);
    if (!EstCheminTableauConnu(cible))
        return EtatRecuperation::Absente;
    // Replacing a table another workstation has open would lose its work
    // at that workstation's next save, or this copy at it.
    if (ExisteFichier(cible) && EstMarqueUtilisation(cible))
        return EtatRecuperation::Occupee;
    if (!ExisteFichier(source))
        return EtatRecuperation::Absente;
    if (GetTailleFichiers(source) <= 0)
        return EtatRecuperation::Endommagee;

    OterMarqueUtilisation(source);
    TGrilleTableau document;
    document.NomDossier = dossier;
    document.NomTableau = Nom;
    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    document.ChargerFichier(libre, etat, true, Sauvegarde, Synthese);
    if (!libre)
        return EtatRecuperation::Illisible;
    if (etat != EtatChargement::Charge)
        return EtatRecuperation::Endommagee;
    QString erreur;
    if (!RemplacerTableau(source, cible, erreur)) {
        SignalerErreur(QStringLiteral("Impossible de remplacer le tableau ") + Nom + QStringLiteral(" du dossier ")
                           + dossier + QStringLiteral(" : "),
                       erreur);
        return EtatRecuperation::Echec;
    }
    return EtatRecuperation::Remplace;
}

void RecupererTableaux(const QStringList& Noms, bool Synthese, const QString& Sauvegarde)
{
    const QString dossier = GetNomDossierCourant(Synthese);
    for (const QString& nom : Noms) {
        const QString debut = QStringLiteral("Le tableau ") + nom + QStringLiteral(" du dossier ") + dossier;
        switch (RecupererTableau(nom, Synthese, Sauvegarde)) {
        case EtatRecuperation::Endommagee:
            AfficherMessage(TypeMessage::Avertissement, debut + QStringLiteral(" est endommagé dans la sauvegarde."));
            break;
        case EtatRecuperation::Occupee:
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Action impossible : ") + debut + QStringLiteral(" est ouvert sur un autre poste."));
            break;
        case EtatRecuperation::Absente:
            AfficherMessage(TypeMessage::Information, debut + QStringLiteral(" n'existe pas dans la sauvegarde."));
            break;
        default:
            break;
        }
    }
    AfficherMessage(TypeMessage::Information, kRecuperationTerminee);
}

} // namespace qv
