#include "printing/cachetableauxlies.h"

#include "base/globales.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"


#include <map>
#include <utility>

namespace qv {
namespace {

struct TableauLieEnMemoire
{
    EtatFichier Etat;
    std::shared_ptr<TGrilleTableau> Tableau;
};

int PorteesTableauxLies = 0;
// By the table's file path.
std::map<QString, TableauLieEnMemoire> TableauxLiesEnMemoire;
std::shared_ptr<TGrilleTableau> TableauLieRetenu;
// Each linked table's file, by its folder's and its own names.
std::map<std::pair<QString, QString>, QString> CheminsTableauxLies;

} // namespace

TPorteeTableauxLies::TPorteeTableauxLies()
{
    ++PorteesTableauxLies;
}

TPorteeTableauxLies::~TPorteeTableauxLies()
{
    if (--PorteesTableauxLies == 0) {
        TableauxLiesEnMemoire.clear();
        CheminsTableauxLies.clear();
        TableauLieRetenu.reset();
    }
}

TGrilleTableau* TableauLie()
{
    if (TableauLieRetenu)
        return TableauLieRetenu.get();
    // Within a run TableauAuxiliaire is not loaded: what it holds is some
    // other table's.
    return TableauxLiesGardes() ? nullptr : TableauAuxiliaire.get();
}

void RetenirTableauLie(std::shared_ptr<TGrilleTableau> Tableau)
{
    TableauLieRetenu = std::move(Tableau);
}

bool TableauxLiesGardes()
{
    return PorteesTableauxLies > 0;
}

void ChargerEtCalculerTableauLie(TGrilleTableau& Cible, const QString& Dossier, const QString& Tableau, bool& Libre,
                                 EtatChargement& Etat)
{
    Libre = false;
    Etat = EtatChargement::Charge;
    Cible.Reinitialiser();
    Cible.NomDossier = Dossier;
    Cible.NomTableau = Tableau;
    Cible.ChargerFichier(Libre, Etat, false, CheminBase, false);
    if (!Libre || Etat != EtatChargement::Charge)
        return;
    const bool calcul = OptionCalculPeriode;
    OptionCalculPeriode = false;
    Cible.CalculerTout();
    OptionCalculPeriode = calcul;
}

std::shared_ptr<TGrilleTableau> ChargerTableauLieGarde(const QString& Dossier, const QString& Tableau, bool& Libre,
                                                       EtatChargement& Etat)
{
    // The file is named by the folder's and the table's numbers, which a
    // rename keeps: it is looked for once a run.
    const auto cle = std::make_pair(Dossier, Tableau);
    auto nomme = CheminsTableauxLies.find(cle);
    if (nomme == CheminsTableauxLies.end()) {
        QString chemin;
        ConstruireCheminTableau(CheminBase, Dossier, Tableau, chemin, FichierTableau, false);
        nomme = CheminsTableauxLies.emplace(cle, ResoudreChemin(chemin)).first;
    }
    const QString& chemin = nomme->second;
    const EtatFichier fichier = LireEtatFichier(chemin);
    const bool present = fichier.Fichier && !fichier.Marque;
    const auto garde = TableauxLiesEnMemoire.find(chemin);
    if (present && garde != TableauxLiesEnMemoire.end() && garde->second.Etat == fichier) {
        Libre = true;
        Etat = EtatChargement::Charge;
        return garde->second.Tableau;
    }
    if (garde != TableauxLiesEnMemoire.end())
        TableauxLiesEnMemoire.erase(garde);
    auto tableau = std::make_shared<TGrilleTableau>();
    ChargerEtCalculerTableauLie(*tableau, Dossier, Tableau, Libre, Etat);
    if (!Libre || Etat != EtatChargement::Charge)
        return nullptr;
    // The state read before the load: a save during it is seen next time.
    if (present)
        TableauxLiesEnMemoire[chemin] = TableauLieEnMemoire{fichier, tableau};
    return tableau;
}

} // namespace qv
