/*
 * Deletes, inserts, swaps and sorts whole student rows, working column by column through one
 * shared walk so that a row's cells in every period block stay together. The sort touches no table
 * itself: it works on row numbers through two callbacks, for which the row swap and the keys built
 * here can serve.
 */
#include "tables/lignestableau.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "tables/grilletableau.h"

#include <algorithm>

namespace qv {

namespace {

using disposition::M;

// Every document column a student row occupies.
template <class F>
void PourColonnesLigne(const TGrilleTableau& Tableau, F&& Action)
{
    Action(0);
    Action(1);
    // The bound is inclusive: the block after the last period is the year's.
    for (int f = 0; f <= Tableau.GetNombrePeriodes(); ++f) {
        const int debut = TGrilleTableau::DebutBloc(f);
        for (int c = debut + 2; c <= debut + M() + 6 && c < Tableau.NombreColonnes(); ++c)
            Action(c);
    }
}

} // namespace

void SupprimerLigneDocument(TGrilleTableau& Tableau, int Eleve)
{
    const int n = Tableau.GetNombreLignesEleves();
    if (Eleve < 0 || Eleve >= n)
        return;
    const int base = TGrilleTableau::LigneEleves;
    PourColonnesLigne(Tableau, [&](int c) {
        // Runs upwards so each row is read before it is overwritten: with n = 4 and Eleve = 1, row
        // 2 goes to 1, row 3 to 2, then row 3 is emptied.
        for (int r = Eleve; r < n - 1; ++r)
            Tableau.SetCellule(c, base + r, Tableau.GetCellule(c, base + r + 1));
        Tableau.SetCellule(c, base + n - 1, QString());
    });
    Tableau.SetNombreLignesEleves(n - 1);
}

void InsererLigneDocument(TGrilleTableau& Tableau, int Eleve)
{
    const int n = std::max(0, Tableau.GetNombreLignesEleves());
    // Eleve equal to n is accepted and appends the row.
    if (Eleve < 0 || Eleve > n)
        return;
    const int base = TGrilleTableau::LigneEleves;
    if (Tableau.NombreLignes() < base + n + 1)
        Tableau.SetNombreLignes(base + n + 1);
    PourColonnesLigne(Tableau, [&](int c) {
        // Runs downwards, or the row at Eleve would be copied into all those below it.
        for (int r = n; r > Eleve; --r)
            Tableau.SetCellule(c, base + r, Tableau.GetCellule(c, base + r - 1));
        Tableau.SetCellule(c, base + Eleve, QString());
    });
    Tableau.SetNombreLignesEleves(n + 1);
}

void EchangerLignesDocument(TGrilleTableau& Tableau, int A, int B)
{
    if (A == B)
        return;
    const int a = TGrilleTableau::LigneEleves + A;
    const int b = TGrilleTableau::LigneEleves + B;
    PourColonnesLigne(Tableau, [&](int c) {
        const QString texte = Tableau.GetCellule(c, a);
        Tableau.SetCellule(c, a, Tableau.GetCellule(c, b));
        Tableau.SetCellule(c, b, texte);
    });
}

void TrierLignes(int Nombre, const std::function<bool(int, int)>& HorsOrdre,
                 const std::function<void(int, int)>& Echanger)
{
    // With Nombre = 5 the gaps are 2, then 1; with 0 or 1 the loop never starts.
    for (int g = Nombre / 2; g >= 1; g /= 2) {
        for (int i = 0; i <= Nombre - g - 1; ++i) {
            // HorsOrdre is asked about the rows' present places, so Echanger must move whatever it
            // compares.
            for (int j = i; j >= 0 && HorsOrdre(j, j + g); j -= g)
                Echanger(j, j + g);
        }
    }
}

QString CleTriAlphabetique(const QString& Nom, const QString& Prenom)
{
    return SupprimerAccents(Nom) + QLatin1Char(' ') + SupprimerAccents(Prenom);
}

QString CleTriClasse(const QString& Classe, const QString& Nom, const QString& Prenom)
{
    return Classe + QLatin1Char(' ') + CleTriAlphabetique(Nom, Prenom);
}

double CleTriMoyenne(const TGrilleTableau& Tableau, int Periode, int Eleve)
{
    return ConvertirEnReel(
        Tableau.GetCellule(TGrilleTableau::DebutBloc(Periode) + M() + 4, TGrilleTableau::LigneEleves + Eleve));
}

} // namespace qv
