#include "tables/copietableaux.h"

#include "base/choixdossiers.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/pedago.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/renommagetableau.h"

#include <QFile>

#include <algorithm>

namespace qv {

namespace {

const QString kSuffixeCopie = QStringLiteral(" (bis)");
const QString kSeparateurNomsProfesseurs = QStringLiteral("/np/");

// The teacher list of a synthesis column as SetSousTitreColonne takes it,
// the old teacher replaced by the new one.
QString ProfesseursRemplaces(const TGrilleTableau& Synthese, int Periode, int Colonne, int32_t Ancien,
                             int32_t Nouveau)
{
    const int nombre = Synthese.GetProfesseurColonne(Periode, Colonne, 0, true);
    QString texte;
    for (int n = 1; n <= nombre; ++n) {
        int32_t id = Synthese.GetProfesseurColonne(Periode, Colonne, n, false);
        if (id == Ancien)
            id = Nouveau;
        const QString nom = GetNomProfesseur(id) + kSeparateurDossier + GetPrenomProfesseur(id);
        texte += nombre == 1 ? nom : nom + kSeparateurNomsProfesseurs;
    }
    return texte;
}

// A file beside a table (its council, its teaching team) carried to the
// same kind of file of the new table; a stale file there is replaced.
void DeplacerFichierAnnexe(const QString& Source, const QString& Destination)
{
    if (Source.isEmpty() || Destination.isEmpty() || !ExisteFichier(Source))
        return;
    const QString cible = ResoudreChemin(Destination);
    if (ExisteFichier(cible))
        QFile::remove(cible);
    CopierFichier(ResoudreChemin(Source), cible);
}

} // namespace

QString NomTableauDestination(const QString& Nom, bool Copie, bool Synthese, int32_t IdDossier)
{
    const int genre = Synthese ? 1 : 0;
    const QString nom = (Copie ? Nom + kSuffixeCopie : Nom).left(kLongueurNomTableau);
    if (ValiderNomTableau(genre, IdDossier, nom, false, Synthese))
        return nom;
    for (int n = 1;; ++n) {
        const QString suffixe = QStringLiteral("-") + QString::number(n);
        // Up to n = 99 the first 22 characters stay; beyond, fewer, so the
        // name still fits the list's 25 characters.
        const QString numerote = nom.left(std::min(22, kLongueurNomTableau - int(suffixe.size()))) + suffixe;
        if (ValiderNomTableau(genre, IdDossier, numerote, false, Synthese))
            return numerote;
    }
}

QString TexteRefusCopie(EtatCopie Etat, const QString& Dossier, const QString& Tableau)
{
    const QString debut = QStringLiteral("Impossible de récupérer le tableau ") + Dossier + QStringLiteral("/") + Tableau;
    switch (Etat) {
    case EtatCopie::Endommage:
        return debut + QStringLiteral(" car celui-ci est endommagé.");
    case EtatCopie::EnUsage:
        return debut + QStringLiteral(" car celui-ci est déjà ouvert sur un autre poste.");
    case EtatCopie::Copie:
    case EtatCopie::EchecEcriture:
        break;
    }
    return {};
}

QString TexteLiensNonMisAJour(const QStringList& NonMisesAJour)
{
    if (NonMisesAJour.isEmpty())
        return {};
    return QStringLiteral("Les liens d'importation des synthèses suivantes n'ont pas pu être mis à jour "
                          "(synthèse ouverte sur un autre poste ou endommagée) : ")
        + NonMisesAJour.join(QStringLiteral(", ")) + QStringLiteral(".");
}

EtatCopie CopierDeplacerTableau(bool Synthese, bool Deplacer, const QString& DossierSource, int32_t IdDossierSource,
                                const QString& Nom, int32_t IdTableau, const QString& DossierDestination,
                                int32_t IdDossierDestination, QStringList& NonMisesAJour)
{
    // A document of its own: the shared ones may hold a table on screen.
    TGrilleTableau document;
    document.Reinitialiser();
    document.NomDossier = DossierSource;
    document.NomTableau = Nom;
    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    document.ChargerFichier(libre, etat, false, false, CheminBase, Synthese);
    QString source;
    ConstruireCheminTableau(CheminBase, DossierSource, Nom, source, FichierTableau, Synthese);
    if (libre && etat != EtatChargement::Charge) {
        AfficherMessage(TypeMessage::Information, TexteRefusCopie(EtatCopie::Endommage, DossierSource, Nom));
        return EtatCopie::Endommage;
    }
    if (!libre) {
        // A missing file is no other workstation's doing.
        if (EstMarqueUtilisation(source)) {
            AfficherMessage(TypeMessage::Information, TexteRefusCopie(EtatCopie::EnUsage, DossierSource, Nom));
            return EtatCopie::EnUsage;
        }
        AfficherMessage(TypeMessage::Information, TexteRefusCopie(EtatCopie::Endommage, DossierSource, Nom));
        return EtatCopie::Endommage;
    }
    QString vurorerSource;
    QString pedagoSource;
    if (Synthese) {
        ConstruireCheminTableau(CheminBase, DossierSource, Nom, vurorerSource, FichierVurorer, true);
        ConstruireCheminTableau(CheminBase, DossierSource, Nom, pedagoSource, FichierPedago, true);
    }

    document.Chemin.clear();
    document.NomDossier = DossierDestination;
    document.NomTableau = NomTableauDestination(Nom, !Deplacer, Synthese, IdDossierDestination);
    document.SetVersion(GetNumeroVersion());
    document.SetCellule(1, 0, Maintenant().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    if (!AjouterTableauDossier(document, DossierDestination, document.GetIdClasse() != 0, true))
        return EtatCopie::EchecEcriture;
    // Without the new file, the source must stay where it is.
    if (!document.Enregistrer())
        return EtatCopie::EchecEcriture;
    if (IdDossierDestination == IdDossierSource)
        LireFichierListeTableaux(ListeTableaux, Synthese, IdDossierSource);
    if (!Deplacer)
        return EtatCopie::Copie;

    if (Synthese) {
        // The council and the team follow the synthesis under its new number;
        // left behind, they would be picked up by the next synthesis that
        // draws the old number.
        QString vurorer;
        QString pedago;
        ConstruireCheminTableau(CheminBase, DossierDestination, document.NomTableau, vurorer, FichierVurorer, true);
        ConstruireCheminTableau(CheminBase, DossierDestination, document.NomTableau, pedago, FichierPedago, true);
        DeplacerFichierAnnexe(vurorerSource, vurorer);
        DeplacerFichierAnnexe(pedagoSource, pedago);
    }
    OterMarqueUtilisation(source);
    SupprimerFichiersTableau(ListeTableaux, source, vurorerSource, pedagoSource, Nom, IdDossierSource, Synthese);
    if (!Synthese) {
        LireFichierListeTableaux(ListeTableaux, false, IdDossierDestination);
        if (const auto nouveau = ChercherTableauParNom(ListeTableaux, document.NomTableau))
            MettreAJourLiensSyntheses(IdDossierSource, IdDossierDestination, *nouveau, IdTableau, NonMisesAJour);
    }
    return EtatCopie::Copie;
}

void MettreAJourLiensSyntheses(int32_t AncienProfesseur, int32_t NouveauProfesseur, const TListTableaux& Nouveau,
                               int32_t AncienTableau, QStringList& NonMisesAJour)
{
    if (Nouveau.Genre != TypeTableau::Professeur && Nouveau.Genre != TypeTableau::Recapitulatif)
        return;
    for (const auto& dossier : ListeDossSynth) {
        if (dossier->Nom == kNomDossierBrevet)
            continue;
        ListeBase<TListTableaux> syntheses;
        if (!LireFichierListeTableaux(syntheses, true, dossier->Id))
            continue;
        for (const auto& synthese : syntheses) {
            bool concernee = Nouveau.Genre == TypeTableau::Recapitulatif;
            if (Nouveau.Genre == TypeTableau::Professeur) {
                concernee = Nouveau.SurClasse ? synthese->RattachementId == Nouveau.RattachementId
                                              : EstClasseDansRegroupement(synthese->RattachementId,
                                                                          Nouveau.RattachementId);
            }
            if (!concernee)
                continue;
            ListeBase<TPedago> equipe;
            if (!LireFichierPedago(equipe, synthese->Id, dossier->Id))
                continue;
            const bool importe = std::any_of(equipe.begin(), equipe.end(), [&](const auto& e) {
                return e->IdDossierLien == AncienProfesseur && e->IdTableauLien == AncienTableau;
            });
            if (importe
                && !MettreAJourLiensSynthese(dossier->Id, synthese->Id, Nouveau.Id, NouveauProfesseur, AncienTableau,
                                             AncienProfesseur))
                NonMisesAJour.append(dossier->Nom + QStringLiteral("/") + synthese->Nom);
        }
    }
}

bool MettreAJourLiensSynthese(int32_t IdDossier, int32_t IdSynthese, int32_t NouveauTableau,
                              int32_t NouveauProfesseur, int32_t AncienTableau, int32_t AncienProfesseur)
{
    TGrilleTableau synthese;
    if (!synthese.Ouvrir(GetNomDossierSynthese(IdDossier), GetNomTableau(IdSynthese, IdDossier, true), false, false,
                         CheminBase, true))
        return false;
    const int premiere = synthese.GetNombrePeriodesNormales() == 2 ? 1 : 2;
    const int derniere = synthese.GetNombrePeriodes() - 1;
    for (int p = premiere; p <= derniere; ++p) {
        if (synthese.GetTypePeriode(p, true) >= 2)
            continue;
        const int colonnes = synthese.GetNombreColonnes(p, true);
        for (int c = 0; c < colonnes; ++c) {
            if (synthese.GetIdDossierLien(c, p) != AncienProfesseur || synthese.GetIdTableauLien(c, p) != AncienTableau)
                continue;
            if (synthese.GetProfesseurColonne(p, c, 0, true) > 0)
                synthese.SetSousTitreColonne(p, c,
                                             ProfesseursRemplaces(synthese, p, c, AncienProfesseur, NouveauProfesseur));
            synthese.SetDossierLien(c, p, QString::number(NouveauProfesseur), true);
            synthese.SetTableauLien(c, p, QString::number(NouveauTableau), true);
        }
    }
    try {
        synthese.ConstruireEquipePedagogique();
    } catch (const ErreurFichierBase&) {
        return false;
    }
    return synthese.Enregistrer();
}

} // namespace qv
