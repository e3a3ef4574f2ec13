/*
 * Works out which columns of a recap table are counted, builds every case from their number, and
 * keeps the resulting settings in step between the globals, the options grid and the calculation
 * files. ColonnesCalcul comes first in each path; EnumererCasCalcul then turns a column count into
 * masks, and the settings are stored column after column, with cases 1 to n inside each.
 * ListeCalculMoy and its two counts describe one table at a time. Opening another table replaces
 * them, so the copy into other tables rereads the open table's settings around each load.
 */
#include "tables/cascalcul.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace qv {

std::vector<int> ColonnesCalcul(TGrilleTableau& Tableau, int Periode)
{
    std::vector<int> colonnes;
    const int n = Tableau.GetNombreColonnes(Periode, true);
    // The list holds real column indices, not ranks: coefficients 1, M, 2 give {0, 2}, so the
    // counted column of rank 1 is column 2.
    for (int c = 0; c < n; ++c)
        if (!EstEgalSansAccents(Tableau.GetCoefficient(Periode, c), QStringLiteral("M")))
            colonnes.push_back(c);
    return colonnes;
}

int CompterColonnesCalcul(TGrilleTableau& Tableau)
{
    return static_cast<int>(ColonnesCalcul(Tableau, 0).size());
}

int IdLienColonneCalcul(TGrilleTableau& Tableau, int K)
{
    const std::vector<int> colonnes = ColonnesCalcul(Tableau, 0);
    if (K < 0 || K >= static_cast<int>(colonnes.size()))
        return 0;
    return Tableau.GetIdTableauLien(colonnes[static_cast<size_t>(K)], 0);
}

std::vector<uint32_t> EnumererCasCalcul(int N)
{
    std::vector<uint32_t> cas;
    // The bounds also keep the shifts below defined: N is never negative here, and 16 bits fit in
    // the 32-bit mask.
    if (N < 2 || N > kMaxColonnesCalcul)
        return cas;
    // The exact count: all 2^N subsets, less the N single columns and the empty set. N = 3 gives 8
    // - 3 - 1 = 4.
    cas.reserve((size_t(1) << N) - size_t(N) - 1);
    // Counting down makes case 1 the one with every column. For N = 3 the masks kept are 111, 110,
    // 101 and 011; the order fixes the case numbers stored in the files, so it must not change.
    for (uint32_t masque = (uint32_t(1) << N) - 1; masque > 0; --masque)
        if (std::popcount(masque) >= 2)
            cas.push_back(masque);
    return cas;
}

bool ColonneDansCas(uint32_t Cas, int N, int K)
{
    // Column 0 is the highest bit: in mask 110 with N = 3, column 0 is shifted by 2 and is
    // counted, while column 2 is shifted by 0 and is not. K is checked first so that the shift
    // stays within 0 .. N - 1.
    return K >= 0 && K < N && (Cas >> (N - 1 - K)) & 1u;
}

namespace {

// The counted columns of the current period, as many as period 0 has: the
// settings are keyed by period 0's count.
std::vector<int> ColonnesCalculCourantes(TGrilleTableau& Tableau)
{
    std::vector<int> colonnes = ColonnesCalcul(Tableau, Tableau.GetPeriodeCourante());
    const size_t n = static_cast<size_t>(CompterColonnesCalcul(Tableau));
    if (colonnes.size() > n)
        colonnes.resize(n);
    return colonnes;
}

} // namespace

void InitialiserCasCalcul(TGrilleTableau& Tableau)
{
    ListeCalculMoy.clear();
    const int n = CompterColonnesCalcul(Tableau);
    NombreColonnesCalcul = n;
    const std::vector<uint32_t> cas = EnumererCasCalcul(n);
    // Both counts are set before the early return, so a table without cases leaves an empty list
    // and a case count of 0 that agree.
    NombreCasCalcul = static_cast<int32_t>(cas.size());
    if (cas.empty())
        return;
    const int p = Tableau.GetPeriodeCourante();
    const std::vector<int> colonnes = ColonnesCalculCourantes(Tableau);
    ListeCalculMoy.reserve(colonnes.size() * cas.size());
    // The setting of column k in case r lands at k * cases + r - 1: with three columns and four
    // cases, column 1 in case 2 is entry 5 of 12. A column left out of a case still keeps its
    // coefficient there.
    for (size_t k = 0; k < colonnes.size(); ++k) {
        const int c = colonnes[k];
        const int lien = Tableau.GetIdTableauLien(c, p);
        const QString coef = Tableau.GetCoefficient(p, c);
        for (size_t r = 0; r < cas.size(); ++r)
            ListeCalculMoy.push_back(std::make_shared<TCalculMoy>(static_cast<int32_t>(r + 1), lien,
                                                                  ColonneDansCas(cas[r], n, static_cast<int>(k)),
                                                                  coef));
    }
}

// The pointers returned are borrowed from the settings ListeCalculMoy holds: clearing or reloading
// that list can leave them dangling, so the index must be built again afterwards.
std::vector<std::vector<const TCalculMoy*>> IndexerCalculMoy(const std::vector<int32_t>& Liens, int NombreCas)
{
    // Case numbers start at 1 and index the row directly, so slot 0 stays null; four cases make
    // rows of five. A negative count is taken as 0.
    const size_t cas = static_cast<size_t>(std::max(0, NombreCas)) + 1;
    std::vector<std::vector<const TCalculMoy*>> index(Liens.size(), std::vector<const TCalculMoy*>(cas, nullptr));
    // Two columns may name one table: each takes the same settings.
    std::unordered_map<int32_t, std::vector<size_t>> colonnes;
    for (size_t k = 0; k < Liens.size(); ++k)
        colonnes[Liens[k]].push_back(k);
    // The settings are stored table after table: the last table found
    // usually serves the next setting too.
    auto trouve = colonnes.end();
    for (const auto& reglage : ListeCalculMoy) {
        // Case numbers outside the rows are dropped here, before they serve as an index below.
        if (!reglage || reglage->NumeroCas < 1 || static_cast<size_t>(reglage->NumeroCas) >= cas)
            continue;
        // The map is searched again only when the table changes: three linked columns of four
        // cases cost three searches, not twelve.
        if (trouve == colonnes.end() || trouve->first != reglage->IdTableau)
            trouve = colonnes.find(reglage->IdTableau);
        if (trouve == colonnes.end())
            continue;
        for (const size_t k : trouve->second) {
            const TCalculMoy*& place = index[k][static_cast<size_t>(reglage->NumeroCas)];
            // The first setting met for a table and case wins; later duplicates are ignored.
            if (!place)
                place = reglage.get();
        }
    }
    return index;
}

void EnregistrerCasCalcul(TGrilleTableau& Tableau, bool Actif, int NombreCas,
                          const std::vector<std::vector<CelluleCas>>& Cellules)
{
    const bool actifAvant = CalculMoyActif;
    // The old list is copied before the clear. The loop below adds new objects and alters none of
    // the old ones, so this copy can be put back as it was.
    ListeBase<TCalculMoy> listeAvant = ListeCalculMoy;
    const int32_t casAvant = NombreCasCalcul;
    const int32_t colonnesAvant = NombreColonnesCalcul;
    CalculMoyActif = Actif;
    ListeCalculMoy.clear();
    const int p = Tableau.GetPeriodeCourante();
    const std::vector<int> colonnes = ColonnesCalculCourantes(Tableau);
    // The grid keeps a row below its header even without any case: fewer
    // than two counted columns make no case to write.
    NombreCas = std::min(NombreCas, static_cast<int>(EnumererCasCalcul(static_cast<int>(colonnes.size())).size()));
    NombreCasCalcul = NombreCas;
    for (size_t k = 0; k < colonnes.size() && k < Cellules.size(); ++k) {
        const int lien = Tableau.GetIdTableauLien(colonnes[k], p);
        // Cellules should bring NombreCas cells for each counted column: a shorter column gives
        // fewer settings than cases times columns, a set the copy into other tables refuses.
        for (int r = 1; r <= NombreCas && r <= static_cast<int>(Cellules[k].size()); ++r) {
            const CelluleCas& cellule = Cellules[k][static_cast<size_t>(r - 1)];
            ListeCalculMoy.push_back(std::make_shared<TCalculMoy>(r, lien, cellule.Actif, cellule.Coef));
        }
    }
    NombreColonnesCalcul = static_cast<int32_t>(colonnes.size());
    try {
        Tableau.EcrireCalculMoyennes(ListeCalculMoy);
    } catch (const ErreurFichierBase&) {
        // The averages go on being computed as the file holds them.
        CalculMoyActif = actifAvant;
        ListeCalculMoy = std::move(listeAvant);
        NombreCasCalcul = casAvant;
        NombreColonnesCalcul = colonnesAvant;
        throw;
    }
}

BilanCopieCas CopierCasCalculRecapitulatifs(TGrilleTableau& Tableau, const std::function<void(int, int)>& Progression)
{
    BilanCopieCas bilan;
    if (!TableauAuxiliaire)
        return bilan;
    // Loading a recap table reads its own settings into ListeCalculMoy and
    // the counts: the open table's are read back before each copy and at
    // the end.
    const auto relireOuvert = [&Tableau] { return Tableau.LireCalculMoyennes(ListeCalculMoy); };
    // Without a saved file there is nothing to copy, and its stale counts
    // would give the targets a file that cannot be read back.
    if (!relireOuvert())
        return bilan;
    // Kept in a local because opening a target overwrites NombreColonnesCalcul.
    const int colonnesOuvert = NombreColonnesCalcul;
    const int32_t dossierOuvert = GetNumeroDossier(Tableau.NomDossier, false);
    const int32_t idOuvert = GetIdTableauParNom(Tableau.NomTableau, dossierOuvert, false);
    TGrilleTableau& cible = *TableauAuxiliaire;
    const int maximum = static_cast<int>(ListeProfesseurs.size()) - 1;
    const ListeBase<TProfesseur> professeurs = ListeProfesseurs;

    for (size_t i = 0; i < professeurs.size(); ++i) {
        const TProfesseur& professeur = *professeurs[i];
        // The same folder rule as the open command's.
        if (!GetProtectionDossier(false, professeur.CodeProf, NiveauAcces).Verrouille) {
            ListeBase<TListTableaux> tableaux;
            bool lue = false;
            try {
                lue = LireFichierListeTableaux(tableaux, false, professeur.Id);
            } catch (const ErreurFichierBase&) {
                // A teacher whose table list cannot be read is passed over and is not entered in
                // Echecs.
                lue = false;
            }
            const QString nomDossier = GetNomDossierProfesseur(professeur);
            for (const auto& entree : lue ? tableaux : ListeBase<TListTableaux>{}) {
                if (entree->Genre != TypeTableau::Recapitulatif
                    || (professeur.Id == dossierOuvert && entree->Id == idOuvert))
                    continue;
                if (!cible.Ouvrir(nomDossier, entree->Nom, true, CheminBase, false))
                    continue;
                // Columns are paired by rank alone, so a different count would leave some without
                // a partner.
                if (CompterColonnesCalcul(cible) != colonnesOuvert)
                    continue;
                try {
                    // Opening the target has just put its settings in the globals; without this
                    // reread, CopierCalculMoy would search the wrong table's list.
                    if (!relireOuvert())
                        continue;
                    ListeBase<TCalculMoy> copies;
                    for (int k = 0; k < colonnesOuvert; ++k) {
                        const int lien = IdLienColonneCalcul(Tableau, k);
                        // A column without a link gives no copies, so the size check below then
                        // drops this target whole.
                        if (lien <= 0)
                            continue;
                        const int lienCible = IdLienColonneCalcul(cible, k);
                        for (int c = 1; c <= NombreCasCalcul; ++c) {
                            std::unique_ptr<TCalculMoy> copie = CopierCalculMoy(c, lien);
                            if (!copie)
                                continue;
                            // Only the key changes: membership and coefficient stay those of the
                            // open table.
                            copie->IdTableau = lienCible;
                            copies.push_back(std::move(copie));
                        }
                    }
                    // A partial set would read back as a damaged file.
                    if (static_cast<int64_t>(copies.size()) != int64_t(NombreCasCalcul) * NombreColonnesCalcul)
                        continue;
                    cible.EcrireCalculMoyennes(copies);
                    ++bilan.Copies;
                } catch (const ErreurFichierBase& e) {
                    // One failed target is noted and the loop goes on to the next.
                    bilan.Echecs.append(nomDossier + QStringLiteral(" / ") + entree->Nom + QStringLiteral(" : ")
                                        + e.Texte());
                }
            }
        }
        // Outside the lock test, so locked folders move the progress on too.
        if (Progression)
            Progression(maximum, static_cast<int>(i));
    }
    if (Progression)
        Progression(maximum, maximum);
    relireOuvert();
    return bilan;
}

} // namespace qv
