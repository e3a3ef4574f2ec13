#include "printing/cacheappreciations.h"

#include "base/globales.h"
#include "printing/cachetableauxlies.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <algorithm>

namespace qv {

std::unique_ptr<TListCal> CacheAppreciations;

namespace {

// The comment of row LigneEleve's student in the teacher table column
// Colonne is linked to; false when there is no link, the table does not
// open or the student is not in it.
bool LireAppreciationLiee(TGrilleTableau& Tableau, int Colonne, int LigneEleve, QString& Texte)
{
    const QString dossier = Tableau.GetNomDossierLien(Colonne, 0);
    const QString nom = Tableau.GetNomTableauLien(Colonne, 0);
    if (dossier.isEmpty() || nom.isEmpty())
        return false;
    // Within a print run the table the subject rows read serves here too.
    std::shared_ptr<TGrilleTableau> garde;
    if (TableauxLiesGardes()) {
        bool libre = false;
        EtatChargement etat = EtatChargement::Charge;
        garde = ChargerTableauLieGarde(dossier, nom, libre, etat);
        if (!garde)
            return false;
    } else {
        if (!TableauAuxiliaire2)
            TableauAuxiliaire2 = std::make_unique<TGrilleTableau>();
        if (!TableauAuxiliaire2->Ouvrir(dossier, nom, false, CheminBase, false))
            return false;
    }
    TGrilleTableau& prof = garde ? *garde : *TableauAuxiliaire2;
    const int ligne = TGrilleTableau::LigneEleves + LigneEleve;
    const QString eleve = Tableau.GetCellule(0, ligne) + Tableau.GetCellule(1, ligne);
    const int n = prof.GetNombreLignesEleves();
    for (int j = 0; j < n; ++j) {
        const int lj = TGrilleTableau::LigneEleves + j;
        const QString id = prof.GetCellule(0, lj);
        const QStringView reste = QStringView(eleve).mid(std::min(id.size(), eleve.size()));
        if (!eleve.startsWith(id) || reste != prof.GetCellule(1, lj))
            continue;
        int periode = Tableau.GetPeriodeCourante();
        if (periode == Tableau.GetNombrePeriodes())
            periode = prof.GetNombrePeriodes();
        Texte = prof.GetAppreciation(periode, j);
        return true;
    }
    return false;
}

} // namespace

void ConstruireCacheAppreciations(TGrilleTableau& Tableau, int LigneEleve)
{
    if (CacheAppreciations)
        CacheAppreciations->Clear();
    else
        CacheAppreciations = std::make_unique<TListCal>();
    if (LigneEleve < 0)
        return;
    // A table that cannot be read only leaves its subjects without comment.
    try {
        const int n = Tableau.GetNombreColonnes(0, true);
        for (int i = 0; i < n; ++i) {
            QString texte;
            if (LireAppreciationLiee(Tableau, i, LigneEleve, texte))
                CacheAppreciations->Ajouter(i, texte);
        }
    } catch (...) {
    }
}

void GetAppreciationMatiere(TGrilleTableau& Tableau, int Colonne, int LigneEleve, QString& Texte)
{
    Texte.clear();
    if (CacheAppreciations) {
        const int i = CacheAppreciations->IndexDeCle(Colonne);
        if (i >= 0)
            Texte = CacheAppreciations->Items(i).Appreciation;
        return;
    }
    if (LigneEleve == -1)
        return;
    try {
        LireAppreciationLiee(Tableau, Colonne, LigneEleve, Texte);
    } catch (...) {
        Texte.clear();
    }
}

} // namespace qv
