#include "tables/renommagetableau.h"

#include "base/choixdossiers.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"

namespace qv {

QString TexteRefusRenommage(ResultatRenommage Resultat)
{
    const QString debut = QStringLiteral("Action impossible : le tableau que vous voulez renommer est ");
    switch (Resultat) {
    case ResultatRenommage::EnUsage:
        return debut + QStringLiteral("ouvert sur un autre poste.");
    case ResultatRenommage::Endommage:
        return debut + QStringLiteral("endommagé.");
    case ResultatRenommage::Renomme:
        break;
    }
    return {};
}

int RenommerEntreesListe(ListeBase<TListTableaux>& Liste, const QString& Ancien, const QString& Nouveau)
{
    int renommes = 0;
    for (const auto& entree : Liste) {
        if (entree->Nom == Ancien) {
            entree->Nom = Nouveau.left(kLongueurNomTableau);
            ++renommes;
        }
    }
    return renommes;
}

bool NouveauNomAcceptable(int Genre, int32_t NumDossier, const QString& Ancien, const QString& Nouveau,
                          bool Synthese)
{
    return !Nouveau.isEmpty() && ValiderNomTableau(Genre, NumDossier, Nouveau, false, Synthese) && Nouveau != Ancien;
}

ResultatRenommage RenommerTableau(bool Synthese, const QString& Dossier, int32_t IdDossier, const QString& Ancien,
                                  const QString& Nouveau)
{
    // The file is read into a document of its own: the shared ones may hold
    // a table on screen.
    TGrilleTableau essai;
    essai.NomDossier = Dossier;
    essai.NomTableau = Ancien;
    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    essai.ChargerFichier(libre, etat, false, false, CheminBase, Synthese);
    if (!libre) {
        QString chemin;
        ConstruireCheminTableau(CheminBase, Dossier, Ancien, chemin, FichierTableau, Synthese);
        // A missing file is no other workstation's doing.
        return EstMarqueUtilisation(chemin) ? ResultatRenommage::EnUsage : ResultatRenommage::Endommage;
    }
    if (etat != EtatChargement::Charge)
        return ResultatRenommage::Endommage;

    LireFichierListeTableaux(ListeTableaux, Synthese, IdDossier);
    RenommerEntreesListe(ListeTableaux, Ancien, Nouveau);
    EnregistrerFichierListeTableaux(ListeTableaux, CheminBase, Synthese, IdDossier);
    return ResultatRenommage::Renomme;
}

} // namespace qv
