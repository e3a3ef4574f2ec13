/*
 * Refuses or carries out the renaming of a table, and words the refusal for the user.
 * RenommerTableau first reads the folder's list, then opens the table's file on trial, and only
 * after both succeed changes the list in memory, writes it and moves it into the shared
 * ListeTableaux. Each refusal returns before the first change, so the list on disk and
 * ListeTableaux stay as they were.
 */
#include "tables/renommagetableau.h"

#include "base/choixdossiers.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"
#include "tables/cheminstableaux.h"
#include "tables/grilletableau.h"

namespace qv {

// ListeIllisible gives an empty text like Renomme, because RenommerTableau has already reported
// that error itself.
QString TexteRefusRenommage(ResultatRenommage Resultat)
{
    const QString debut = QStringLiteral("Action impossible : le tableau que vous voulez renommer est ");
    switch (Resultat) {
    case ResultatRenommage::EnUsage:
        return debut + QStringLiteral("ouvert sur un autre poste.");
    case ResultatRenommage::Endommage:
        return debut + QStringLiteral("endommagé.");
    case ResultatRenommage::Renomme:
    case ResultatRenommage::ListeIllisible:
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
    // The empty name is tested first, so ValiderNomTableau is not asked about it. The last
    // comparison respects case: "Maths" to "maths" passes it.
    return !Nouveau.isEmpty() && ValiderNomTableau(Genre, NumDossier, Nouveau, false, Synthese) && Nouveau != Ancien;
}

ResultatRenommage RenommerTableau(bool Synthese, const QString& Dossier, int32_t IdDossier, const QString& Ancien,
                                  const QString& Nouveau)
{
    // A list that can no longer be read whole is neither renamed nor written
    // back: writing what was read would empty the folder.
    ListeBase<TListTableaux> liste;
    QString erreur;
    if (!LireFichierListeTableaux(liste, Synthese, IdDossier, &erreur)) {
        // An empty erreur means the read failed without giving a reason, so the list's own path is
        // rebuilt to choose between the two texts.
        if (erreur.isEmpty()) {
            QString chemin;
            ConstruireCheminTableau(CheminBase, Dossier, QString(), chemin, FichierListeDossier, Synthese);
            erreur = EstMarqueUtilisation(chemin) ? kFichierLectureSeule : kFichierIntrouvable;
        }
        SignalerErreur(QStringLiteral("Erreur pendant la lecture de la liste des tableaux du dossier : "), erreur);
        return ResultatRenommage::ListeIllisible;
    }

    // The file is read into a document of its own: the shared ones may hold
    // a table on screen.
    TGrilleTableau essai;
    essai.NomDossier = Dossier;
    essai.NomTableau = Ancien;
    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    essai.ChargerFichier(libre, etat, false, CheminBase, Synthese);
    if (!libre) {
        QString chemin;
        ConstruireCheminTableau(CheminBase, Dossier, Ancien, chemin, FichierTableau, Synthese);
        // A missing file is no other workstation's doing.
        return EstMarqueUtilisation(chemin) ? ResultatRenommage::EnUsage : ResultatRenommage::Endommage;
    }
    if (etat != EtatChargement::Charge)
        return ResultatRenommage::Endommage;

    RenommerEntreesListe(liste, Ancien, Nouveau);
    // The write comes before the move: if it throws, ListeTableaux still holds the former list.
    EnregistrerFichierListeTableaux(liste, CheminBase, Synthese, IdDossier);
    ListeTableaux = std::move(liste);
    return ResultatRenommage::Renomme;
}

} // namespace qv
